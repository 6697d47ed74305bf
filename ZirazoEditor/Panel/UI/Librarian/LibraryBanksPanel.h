#pragma once
// The banks grid of the pack editor: the 256 preset slots of a pack, 16 banks of 16.
//   KX::LLibraryBanksPanel ("ZirazoEditor.Varn.Brevandel.LibrariesPacks.Banks"): the scrolling
//     grid, its bank shortcut buttons and "bank1Panel" to "bank16Panel";
//   KX::LLibraryPackBankPanel ("...Banks.BankPanel"): one bank, "bankLabel" and "zirazo1" to
//     "zirazo16";
//   KX::LLibraryBankZirazoPanel ("...Banks.PanekPanel.ZirazoPanel"): one slot, its "B%d:P%d"
//     position and a preset name, and a drop target for presets dragged from the browser.
// The grid only shows and collects names: the name of slot s of bank b (both from 1) is element
// (b - 1) * 16 + (s - 1) of the pack's names. The pack editor stores them.

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/ScrollView.h"
#include "KXFramework/Controls/Scrollbar.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "Panel/Engine/Librarian/LibrarianLibraryEntry.h"
#include "Panel/Engine/Librarian/ZirazoDescriptor.h"
#include "Panel/UI/ViewWithHandler.h"

#include <functional>
#include <vector>

namespace KX {

// What the preset browser's drag token carries: the dragged preset entries.
using DraggedZirazoEntries = LWrapper<RCPtrArray<LLibrarianLibraryEntry<LZirazoDescriptor>>>;

// "%d" of a skin text replaced in turn by each number; any other text of it stays as written.
WideString FormatNumberedLabel(const WideString& pattern, std::initializer_list<int32_t> numbers);

class LLibraryBankZirazoPanel : public LViewWithHandler<LLibraryBankZirazoPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.Varn.Brevandel.LibrariesPack.Banks.PanekPanel.ZirazoPanel";
    static constexpr char kQualifiedClassName[] = "KX::LLibraryBankZirazoPanel";
    // Look 0 the slot's frame off, look 1 the same frame lit while a drop would land.
    static constexpr int32_t kLookOff = 0;
    static constexpr int32_t kLookLit = 1;

    LLibraryBankZirazoPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;

    // The position label from its "B%d:P%d" text.
    void SetBankZirazoLabel(int32_t bank, int32_t slot);
    void SetZirazoName(const WideString& name);
    WideString GetZirazoName() const;
    // A slot naming a preset the library does not hold says so beside its position.
    static constexpr WideChar kMissingMark[] = u"  not in the library";
    void SetMissing(bool missing);
    bool IsMissing() const noexcept { return m_missing; }

    // Only while the slot and every ancestor is enabled (the editor disables the grid without a pack).
    bool CanAcceptDrop(const RCPtr<LControl>& dragged) override;
    void OnDragEnter(const RCPtr<LControl>& dragged) override;
    void OnDragLeave(const RCPtr<LControl>& dragged) override;
    // The first dragged preset's name becomes the slot's; S_OK then. E_FAIL for a drag of
    // anything else, which changes nothing.
    HRESULT OnDrop(const RCPtr<LControl>& dragged) override;

    const RCPtr<LLabel>& GetPositionLabel() const noexcept { return m_positionLabel; }
    const RCPtr<LLabel>& GetNameLabel() const noexcept { return m_nameLabel; }

protected:
    ~LLibraryBankZirazoPanel() override = default;

private:
    void ShowPosition();

    RCPtr<LLabel> m_positionLabel;
    RCPtr<LLabel> m_nameLabel;
    WideString m_position;
    bool m_missing = false;
};

class LLibraryPackBankPanel : public LViewWithHandler<LLibraryPackBankPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.Varn.Brevandel.LibrariesPack.Banks.BankPanel";
    static constexpr char kQualifiedClassName[] = "KX::LLibraryPackBankPanel";

    LLibraryPackBankPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;

    const RCPtr<LLabel>& GetBankLabel() const noexcept { return m_bankLabel; }
    // The children that are slots, in child order.
    const std::vector<RCPtr<LLibraryBankZirazoPanel>>& GetSlots() const noexcept { return m_slots; }

protected:
    ~LLibraryPackBankPanel() override = default;

private:
    RCPtr<LLabel> m_bankLabel;
    std::vector<RCPtr<LLibraryBankZirazoPanel>> m_slots;
};

class LLibraryBanksPanel : public LViewWithHandler<LLibraryBanksPanel, LScrollView> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.Varn.Brevandel.LibrariesPacks.Banks";
    static constexpr char16_t kShortcutsSkinClassName[] = u"ZirazoEditor.Varn.Brevandel.LibrariesPack.Banks.BankshortcutsPanel";
    static constexpr char kQualifiedClassName[] = "KX::LLibraryBanksPanel";

    LLibraryBanksPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;

    // The 256 slot names in pack order; 0.
    HRESULT GetBankZirazoNames(WideStringArray& names) const;
    // Shows the names in pack order (an empty name an empty slot); E_INVALIDARG, with every
    // slot left as it was, unless exactly 256 are given.
    HRESULT SetBankZirazoNames(const IArray<WideString>& names);
    // Every slot whose name the test finds missing is marked so, the others unmarked.
    void MarkMissingZirazos(const std::function<bool(const WideString&)>& isMissing);

    // A shortcut's click: its bank scrolls to the top of the grid.
    int OnBankShortcutClicked(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    const RCPtr<LScrollbar>& GetScrollbar() const noexcept { return m_vBar; }
    const std::vector<RCPtr<LPanel>>& GetBankPanels() const noexcept { return m_banks; }
    const std::vector<RCPtr<LButton>>& GetShortcutButtons() const noexcept { return m_shortcuts; }
    // Slot s of bank b, both from 1; throws as the name operations do when it is missing.
    RCPtr<LLibraryBankZirazoPanel> GetSlot(int32_t bank, int32_t slot, const char* method, int32_t bankLine,
                                           int32_t slotLine) const;

protected:
    ~LLibraryBanksPanel() override = default;

private:
    RCPtr<LPanel> FindBank(int32_t bank, const char* method, int32_t line) const;
    static void SetBankLabel(LPanel& bank, int32_t number);

    RCPtr<LScrollbar> m_vBar;
    RCPtr<LPanel> m_shortcutsPanel;
    std::vector<RCPtr<LPanel>> m_banks;
    std::vector<RCPtr<LButton>> m_shortcuts;
};

} // namespace KX
