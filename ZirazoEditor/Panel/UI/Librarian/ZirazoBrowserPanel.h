#pragma once
// KX::LZirazoBrowserPanel ("ZirazoEditor.LibrarianPanel.ZirazosPanel.ZirazosBrowserPanel"): the
// preset library as a three-column list (name with its favourite star, tags, author) with a tag
// filter, a search box, a favourites switch and a preset count. It keeps no model of its own:
// every change of a filter or of the library rebuilds the rows from the library and keeps the
// selection by entry identity. Its owner switches it to loading presets on a double click
// (personality 0) or to dragging them (personality 1).

#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/CheckedComboBox.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/List/MultiColumnListBox.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/ObjectBase/Wrapper.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/UI/Librarian/ZirazoBrowserFilter.h"
#include "Panel/UI/ViewWithHandler.h"

#include <vector>

namespace KX {

class IApplicationServices;

class LCheckedListBox;

class LZirazoBrowserPanel : public LViewWithHandler<LZirazoBrowserPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.LibrarianPanel.ZirazosPanel.ZirazosBrowserPanel";
    static constexpr char kQualifiedClassName[] = "KX::LZirazoBrowserPanel";
    static constexpr char16_t kDropperName[] = u"zirazoBrowserDropper";
    static constexpr char16_t kFilterText[] = u"Filter";
    static constexpr int32_t kLoadOnDoubleClick = 0;
    static constexpr int32_t kDragToSlots = 1;

    using Entry = LZirazoLibrary::Entry;
    using Selection = ConstRCPtrArray<Entry, 1, 0>;
    using SelectionPayload = LWrapper<Selection, LRefCountedObject>;
    using DragPayload = LWrapper<RCPtrArray<Entry, 1, 0>, LRefCountedObject>;

    LZirazoBrowserPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    HRESULT Initialize() override;

    // 0: a double click loads the first selected preset into the live editor; 1: dragging the
    // selected rows shows a dropper carrying their entries. E_INVALIDARG for any other value.
    HRESULT SetPersonality(int32_t personality);
    int32_t GetPersonality() const noexcept { return m_personality; }

    // The entries of the selected rows in row order.
    Selection GetSelectedEntries() const;
    // Each selects exactly one row and returns it; S_FALSE (1) at the end in that direction, with
    // nothing changed; E_FAIL on an empty list.
    int32_t SelectFirst();
    int32_t SelectNext();
    int32_t SelectPrevious();

    // The filter the controls show.
    ZirazoBrowserFilter GetFilter() const;
    // Rebuilds the rows, selecting the given entries (by identity) or the first row when none of
    // them is listed; NID_SELECTION_CHANGE goes out only when the selection changed.
    void RebuildList(const std::vector<const Entry*>& reselect);
    // How many rebuilds ran (for the posted-only registrations' tests and the benchmark).
    uint64_t GetRebuildCount() const noexcept { return m_rebuilds; }

    const RCPtr<LCheckedComboBox>& GetTagFilter() const noexcept { return m_tagFilter; }
    const RCPtr<LTextBox>& GetSearchBox() const noexcept { return m_searchBox; }
    const RCPtr<LLabel>& GetCountLabel() const noexcept { return m_countLabel; }
    const RCPtr<LMultiColumnListBox>& GetList() const noexcept { return m_list; }
    const RCPtr<LButton>& GetFavouritesSwitch() const noexcept { return m_favourites; }

    int OnTagFilterSelectionChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnFilterChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnListSelectionChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnFavouriteCheckChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnEntryModified(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnEntryAdded(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnEntryRemoved(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnItemDoubleClicked(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnItemActivated(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnItemLeftDrag(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    // The keys a desktop player presses on the chosen rows, offered by the list when no column
    // took them: Space stars the current row or takes its star away, as a click on the star
    // does; Delete sends NID_EDIT_DELETE_REQ, the owner's cue to remove the chosen presets as its
    // remove button does, confirmation and all.
    int OnListKey(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

protected:
    ~LZirazoBrowserPanel() override = default;

private:
    RCPtr<LCheckedListBox> FirstColumn() const;
    // The entry the row shows, in whatever order the table has put the rows; null out of range.
    RCPtr<Entry> EntryAtRow(int32_t row) const;
    std::vector<const Entry*> CurrentSelection() const;
    // Sends NID_SELECTION_CHANGE when the selection differs from the one last reported.
    void ReportSelectionIfChanged();
    // Selects the row alone and returns it.
    int32_t SelectOnly(int32_t row);
    void ShowCount(int32_t count);
    // The row's favourite stored in the library as its star shows it; a change the file did not
    // take is told and the star shows the stored state again.
    void StoreFavourite(int32_t row, bool favourite);
    // Space on the list: the current row's star switched; false with no current row.
    bool SwitchCurrentStar();
    void ShowTypedTextFirst();
    // From this many presets on, a keystroke's character is painted before the list is rebuilt.
    static constexpr uint32_t kTypedTextFirstFrom = 1000;
    void KeepHeaderSort();
    void LoadFirstSelected();
    void ClearTagPick();
    void RegisterPersonalityHandler(int32_t personality, int line);
    void RemovePersonalityHandler(int32_t personality);

    RCPtr<LCheckedComboBox> m_tagFilter;
    RCPtr<LTextBox> m_searchBox;
    RCPtr<LLabel> m_countLabel;
    RCPtr<LMultiColumnListBox> m_list;
    RCPtr<LButton> m_favourites;
    RCPtr<LNotificationCenter> m_libraryCenter;
    Text m_countFormat;
    // The selection last reported to the listeners (by identity).
    std::vector<const Entry*> m_reported;
    int32_t m_personality = -1;
    uint64_t m_rebuilds = 0;
    // The application's services the main control hands down; taken first in Initialize.
    IApplicationServices* m_services = nullptr;
};

} // namespace KX
