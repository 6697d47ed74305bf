#pragma once
// KX::LMainMenu: the menu bar of a window, a row of combo menus (its entries) made from the
// template child "templateMenu". It inserts menus at a position or before a named entry, reads
// and replaces an entry's menu, sends every entry's item notifications to its root window's
// queue, lets one owner decide which items are enabled and checked, and remembers the control
// that had the focus before the bar took it, which gets it back when an item is chosen.
//
// Positions: absolute ones count every entry; user positions count the entries added after the
// entries that the skin itself makes (the predefined ones).

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/MenuItemUpdater.h"
#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"

namespace KX {

class LComboMenu;

class LMainMenu : public LControl {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.MainMenu";
    static constexpr char kQualifiedClassName[] = "KX::LMainMenu";
    // Labels are numbered from 0 to this.
    static constexpr int32_t kMaxLabelNumber = 4095;

    LMainMenu(LControl* parent, const Text& name) : LControl(parent, name) {}

    // ------------------------------------------------------------ control slots
    ConstRCPtr<LStringTable> GetEffectiveStringTable() const override;
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    HRESULT RegisterNotifications() override;
    HRESULT IsCommandEnabled(const RCPtr<LMenuDescriptor>& menu, int32_t index, const Text& name,
        MenuItemInfo& info) override;
    HRESULT ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor) override;
    HRESULT Initialize() override;
    HRESULT CreateChildControl(const RCPtr<LControl>& existing, const ConstRCPtr<LControlDescriptor>& descriptor) override;

    // ------------------------------------------------------------ entries
    uint32_t GetMenuEntryCount() const;
    // At an absolute position; empty past the end.
    RCPtr<LComboMenu> GetMenuEntry(int32_t position) const;
    // At a user position; empty when there is no entry there.
    Text GetMenuEntryName(int32_t position) const;
    // E_INVALIDARG when a child has the name.
    HRESULT AddMenuEntry(const Text& name);
    // The user position of the new menu, or E_INVALIDARG past the user entries.
    HRESULT InsertMenu(int32_t position, const Text& name, const Text& label, const RCPtr<LMenuDescriptor>& menu);
    // Before the user entry of that name (appended for an empty name); E_INVALIDARG for a name no
    // entry has or that names a predefined entry.
    HRESULT InsertMenuBefore(const Text& beforeName, const Text& name, const Text& label,
        const RCPtr<LMenuDescriptor>& menu);
    // The popup's own copy at an absolute position; empty past the end.
    RCPtr<LMenuDescriptor> GetSubMenu(int32_t position) const;
    HRESULT SetSubMenu(int32_t position, const RCPtr<LMenuDescriptor>& menu);
    // 1 when it is the owner already.
    HRESULT SetMenuOwner(const RCPtr<LMenuItemUpdater>& owner);
    const RCPtr<LMenuItemUpdater>& GetMenuOwner() const noexcept { return m_menuOwner; }
    const RCPtr<LControl>& GetTargetControl() const noexcept { return m_targetControl; }
    int32_t GetPredefinedEntryCount() const noexcept { return m_predefinedEntryCount; }
    bool IsTemplateFound() const noexcept { return m_templateFound; }

protected:
    ~LMainMenu() override;

private:
    void CollectEntries(std::vector<RCPtr<LComboMenu>>& entries) const;
    void PrepareEntry(LComboMenu& entry);
    void ReadLabels(std::vector<Text>& labels) const;
    // Moves name, text and menu of every entry from n on one place towards the end.
    void ShiftEntries(int32_t n);
    HRESULT RenameEntry(LComboMenu& entry, const Text& name);

    RCPtr<LControl> m_targetControl;
    ConstRCPtr<LControlDescriptor> m_templateDescriptor;
    RCPtr<LMenuItemUpdater> m_menuOwner;
    int32_t m_predefinedEntryCount = 0;
    bool m_templateFound = false;
};

} // namespace KX
