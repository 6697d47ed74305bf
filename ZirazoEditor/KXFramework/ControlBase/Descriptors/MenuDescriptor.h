#pragma once
// KX::LMenuDescriptor and KX::LMenuItemDescriptor: the menu model. A menu is an ordered list of
// items; an item is itself a menu (an item with items of its own opens a submenu), so a whole
// menu is a tree. Each item holds its menu back through an internal reference, so the tree is a
// cycle that the last outside release breaks (ReleaseInternalReferences removes the items).
//
// Menus are built item by item in code, or from (key, text) pairs of a string table with
// KX::BuildMenuFromStrings. A popup menu shows its own deep copy of the menu it is given.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/ObjectBase/TaggableObject.h"
#include "KXFramework/ObjectBase/Pair.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <map>

namespace KX {

class LMenuItemDescriptor;

// The state of one item as menus and controls exchange it.
struct MenuItemInfo {
    bool enabled = false;
    bool checked = false;
    WideString label;
};

class LMenuDescriptor : public virtual LTaggableObject {
public:
    LMenuDescriptor() = default;

    // Creates an item (label, notification name, enabled, checked, not a separator) at the index.
    // The array's result: the index, or negative when the index lies past the end.
    HRESULT InsertItem(uint32_t index, const WideString& label, const WideString& notificationName,
        int32_t enabled, int32_t checked);
    // An enabled separator with empty texts at the index.
    HRESULT InsertSeparator(uint32_t index);
    // An existing item at the index; it takes this menu as its parent. E_INVALIDARG for an empty item.
    HRESULT InsertMenuItem(uint32_t index, const RCPtr<LMenuItemDescriptor>& item);
    // The output is the default first; E_INVALIDARG when the index is not below the count.
    HRESULT GetItemInfo(uint32_t index, MenuItemInfo& info) const;
    // Removes every item, clearing their parents and this menu's own parent. 0.
    HRESULT RemoveAllItems();
    // A deep copy: new items all the way down, the same tag object, no parent.
    virtual RCPtr<LMenuDescriptor> Clone() const;

    uint32_t GetItemCount() const noexcept { return m_items.GetCount(); }
    // The item at the index; the empty pointer when the index is not below the count.
    RCPtr<LMenuItemDescriptor> GetItem(uint32_t index) const;
    const RCPtrArray<LMenuItemDescriptor>& GetItems() const noexcept { return m_items; }

    const RCPtr<LMenuDescriptor>& GetParent() const noexcept { return m_parent; }
    // Replaces the parent link, keeping the internal-reference count of the old and the new parent.
    void SetParent(const RCPtr<LMenuDescriptor>& parent);

    HRESULT ReleaseInternalReferences() override;

protected:
    ~LMenuDescriptor() override;

private:
    HRESULT Adopt(uint32_t index, const RCPtr<LMenuItemDescriptor>& item);

    RCPtrArray<LMenuItemDescriptor> m_items;
    RCPtr<LMenuDescriptor> m_parent;
};

class LMenuItemDescriptor : public LMenuDescriptor {
public:
    LMenuItemDescriptor(const WideString& label, const WideString& notificationName, bool enabled, bool checked,
        bool separator);

    // The label.
    WideString ToString() const override;
    // A deep copy of the item with its items, states and texts; the same tag, no parent.
    RCPtr<LMenuDescriptor> Clone() const override;
    RCPtr<LMenuItemDescriptor> CloneItem() const;

    const WideString& GetLabel() const noexcept { return m_label; }
    const WideString& GetNotificationName() const noexcept { return m_notificationName; }
    const WideString& GetHotKeyText() const noexcept { return m_hotKeyText; }
    const WideString& GetHelpText() const noexcept { return m_helpText; }
    bool IsEnabled() const noexcept { return m_enabled; }
    bool IsChecked() const noexcept { return m_checked; }
    bool IsSeparator() const noexcept { return m_separator; }

    void SetLabel(const WideString& label) { m_label = label; }
    void SetHotKeyText(const WideString& text) { m_hotKeyText = text; }
    void SetHelpText(const WideString& text) { m_helpText = text; }
    void SetEnabled(bool enabled) noexcept { m_enabled = enabled; }
    void SetChecked(bool checked) noexcept { m_checked = checked; }
    void SetNotificationName(const WideString& name) { m_notificationName = name; }
    bool HasItems() const noexcept { return GetItemCount() > 0; }

protected:
    ~LMenuItemDescriptor() override = default;

private:
    WideString m_label;
    WideString m_hotKeyText;
    WideString m_helpText;
    WideString m_notificationName;
    bool m_enabled = false;
    bool m_checked = false;
    bool m_separator = false;
};

// ------------------------------------------------------------ menus from strings
// Keys: "n.NAME" an item of the top menu delivering NAME, "n.-" a separator, "n.SUB." an item that
// opens the submenu SUB; "SUB.n.NAME" and so on the same inside the submenu SUB. Texts: the label,
// optionally followed by "|" and the help text. Positions must arrive in order 0, 1, 2 per level.
using MenuStringPair = Pair<WideString, WideString>;
using MenuStringPairs = Array<MenuStringPair>;
using MenuStringGroups = std::map<WideString, MenuStringPairs>;

// The menu of the pairs; none when nothing could be built.
RCPtr<LMenuDescriptor> BuildMenuFromStrings(const MenuStringPairs& pairs);
// Fills the menu (made when empty) from one level of (name, text) pairs; submenus from the
// groups. A submenu that names itself, directly or through others, is cut where it repeats. 0.
HRESULT AddMenuItemsFromStrings(const MenuStringPairs& pairs, const MenuStringGroups& groups,
    RCPtr<LMenuDescriptor>& menu);

} // namespace KX
