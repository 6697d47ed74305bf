/*
 * Fills the preset list from the library and keeps it in step with the filter controls and the
 * library's notifications. A change of either leads to RebuildList, which filters anew, refills
 * the columns, puts back the header sort and the selection, and then reports the selection if it
 * differs from m_reported. Items of the first column are the library entries themselves, so
 * EntryAtRow finds a row's preset after any sorting. Initialize must run before SetPersonality,
 * which chooses between loading by double click and dragging the selected presets.
 */
#include "Panel/UI/Librarian/ZirazoBrowserPanel.h"

#include "KXFramework/Application/RootWindowCalls.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Controls/List/CheckedListBox.h"
#include "KXFramework/Controls/Dropper.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/Notification/AutoNotificationDisabler.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/Notification/NotificationPayload.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/Librarian/BankNames.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/UI/Librarian/LibrarianMessages.h"
#include "Panel/UI/Librarian/LibrarianNotifications.h"
#include "Panel/UI/EditorSectionPanel.h"

#include <algorithm>
#include <unordered_map>

namespace KX {

namespace {

constexpr char kInitialize[] = "KX::LZirazoBrowserPanel::Initialize";
constexpr char kSource[] = "ZirazoBrowserPanel";

using Panel = LZirazoBrowserPanel;
using Disabler = CAutoNotificationDisabler<Panel>;

// A null control, or one that is no distributor, gives a null pointer, which the callers have to
// allow for.
RCPtr<LNotificationDistributor> DistributorOf(LRefCountedObject* control)
{
    return RCPtr<LNotificationDistributor>(dynamic_cast<LNotificationDistributor*>(control));
}

[[noreturn]] void ThrowPersonalityFailure(HRESULT result, int line)
{
    ThrowFailedResult("Failed Result : " + FormatFailedResult(result) + " : KX::LZirazoBrowserPanel::SetPersonality : "
                      + kSource + " : Line " + std::to_string(line));
}

// The tag text of a set, made once for every set that reads the same.
const WideString& TagTextOf(const ZirazoTags& tags, std::unordered_map<uint32_t, WideString>& made)
{
    // The key packs the count and the first three numbers into eight bits each: two tags 5 and 2
    // give 0x02050200. The count keeps a lone 5 apart from a 5 followed by 0. Numbers must stay
    // below 256, or they would run into their neighbours.
    uint32_t key = tags.GetCount();
    for (uint32_t i = 0; i < 3; ++i)
        key = key << 8 | (i < tags.GetCount() ? *tags.GetAt(i) : 0u);
    const auto found = made.find(key);
    // A reference into an unordered_map stays valid when later texts are added, so the caller may
    // hold it while the map grows.
    return found != made.end() ? found->second : made.emplace(key, ZirazoTagText(tags)).first->second;
}

} // namespace

HRESULT LZirazoBrowserPanel::Initialize()
{
    // Kept for StoreFavourite, which needs the services to tell the player that a star was not
    // saved.
    m_services = &TakeServices(*this, kInitialize);
    if (const HRESULT base = LPanel::Initialize(); Failed(base))
        return base;
    CreateHandler();
    m_tagFilter = RequireChild<LCheckedComboBox>(*this, u"tagsFilterCheckedComboBox", {kInitialize, kSource, 38});
    const RCPtr<LControl> searchParent = GetChildControl(Text(u"searchTextBox"));
    if (!searchParent)
        ThrowChildControlNotFound({kInitialize, kSource, 42});
    m_searchBox = RequireChild<LTextBox>(*searchParent, u"textBox", {kInitialize, kSource, 42});
    // A search longer than the box shows where it is being typed.
    m_searchBox->SetAutoScroll(0, true);
    m_countLabel = RequireChild<LLabel>(*this, u"zirazoCountLabel", {kInitialize, kSource, 43});
    m_list = RequireChild<LMultiColumnListBox>(*this, u"presetsMultiColumnListBox", {kInitialize, kSource, 46});
    m_favourites = RequireChild<LButton>(*m_list, u"favoriteButton", {kInitialize, kSource, 47});
    // The skin's text is saved before ShowCount first overwrites the label; read later, it would
    // have lost its "%d".
    m_countFormat = m_countLabel->GetStringProperty(Text(u"LABEL"));

    m_favourites->SetAutoValueSet(true);
    // A source that is missing or no distributor is passed over, so the browser also works,
    // without live updates, when there is no library center.
    const auto listen = [this](LRefCountedObject* source, const WideChar* name, auto handler, uint32_t flags) {
        if (const RCPtr<LNotificationDistributor> distributor = DistributorOf(source))
            m_handler->RegisterNotification(handler, distributor, name, flags);
    };
    listen(m_tagFilter.Get(), NID_SELECTION_CHANGE, &Panel::OnTagFilterSelectionChange, 0);
    listen(m_tagFilter.Get(), NID_ITEM_CHECK_CHANGE, &Panel::OnFilterChange, 0);
    listen(m_searchBox.Get(), NID_TEXTBOX_TEXT_CHANGE, &Panel::OnFilterChange, 0);
    listen(m_list.Get(), NID_SELECTION_CHANGE, &Panel::OnListSelectionChange, 0);
    listen(m_list.Get(), NID_ITEM_ACTIVATED, &Panel::OnItemActivated, 0);
    if (const RCPtr<LCheckedListBox> first = FirstColumn())
        listen(first.Get(), NID_ITEM_CHECK_CHANGE, &Panel::OnFavouriteCheckChange, 0);
    listen(m_favourites.Get(), NID_VALUE_CHANGE, &Panel::OnFilterChange, 0);
    listen(m_list.Get(), NID_SIBLING_KEY, &Panel::OnListKey, 0);

    // The items stand in the order of BankNames, which lets GetFilter use an item's index as the
    // index of its tag.
    std::vector<WideString> tagNames(std::begin(BankNames), std::end(BankNames));
    m_tagFilter->SetItems(tagNames);
    m_tagFilter->SetSelectedIndex(0);
    ClearTagPick();

    // Of a burst of library changes only the latest reaches the browser, at the next drain.
    m_libraryCenter = GetNamedNotificationCenter(kZirazoLibraryCenterName);
    constexpr uint32_t posted = LNotificationDistributor::kLatestPostedOnly;
    listen(m_libraryCenter.Get(), NID_ZIRAZO_LIBRARY_ENTRY_MODIFIED, &Panel::OnEntryModified, posted);
    listen(m_libraryCenter.Get(), NID_ZIRAZO_LIBRARY_ENTRY_ADDED, &Panel::OnEntryAdded, posted);
    listen(m_libraryCenter.Get(), NID_ZIRAZO_LIBRARY_ENTRY_REMOVED, &Panel::OnEntryRemoved, posted);

    // Nothing is selected yet, so this first fill selects the top row and reports it.
    RebuildList(CurrentSelection());
    // The panel's width follows its children, so a window narrower than the list scrolls sideways.
    SetAutoClientExtent(1, 0, 0);
    return S_OK;
}

// ---------------------------------------------------------------- personalities

void LZirazoBrowserPanel::RemovePersonalityHandler(int32_t personality)
{
    // Both personalities must use the same notification name and sources here as in
    // RegisterPersonalityHandler, or the old handler would stay active beside the new one.
    const WideChar* name = personality == kLoadOnDoubleClick ? NID_ITEM_DOUBLE_CLICKED : NID_ITEM_LEFT_DRAG_CONDITION_CHANGE;
    // The double click comes from the table; the drag conditions from each column's rows.
    std::vector<RCPtr<LNotificationDistributor>> sources;
    if (personality == kLoadOnDoubleClick)
        sources.push_back(DistributorOf(m_list.Get()));
    else
        for (uint32_t column = 0; column < m_list->GetColumnCount(); ++column)
            sources.push_back(DistributorOf(m_list->GetColumn(int32_t(column)).Get()));
    // On the first call of SetPersonality there is no earlier handler, so only those that are
    // found are taken out.
    for (const RCPtr<LNotificationDistributor>& source : sources)
        if (source && m_handler->FindHandler(source.Get(), name) != nullptr) {
            m_handler->UnregisterNotification(source.Get(), name);
            LNotificationClient::RemoveRegistration(source, name);
        }
}

void LZirazoBrowserPanel::RegisterPersonalityHandler(int32_t personality, int line)
{
    if (personality == kLoadOnDoubleClick) {
        const HRESULT result = m_handler->RegisterNotification(&Panel::OnItemDoubleClicked, DistributorOf(m_list.Get()),
                                                               NID_ITEM_DOUBLE_CLICKED, 0);
        if (Failed(result))
            ThrowPersonalityFailure(result, line);
        return;
    }
    // A drag can begin on any cell of a row, so each column is listened to.
    for (uint32_t column = 0; column < m_list->GetColumnCount(); ++column) {
        const HRESULT result = m_handler->RegisterNotification(&Panel::OnItemLeftDrag,
            DistributorOf(m_list->GetColumn(int32_t(column)).Get()), NID_ITEM_LEFT_DRAG_CONDITION_CHANGE, 0);
        if (Failed(result))
            ThrowPersonalityFailure(result, line);
    }
}

HRESULT LZirazoBrowserPanel::SetPersonality(int32_t personality)
{
    if (personality != kLoadOnDoubleClick && personality != kDragToSlots)
        return E_INVALIDARG;
    if (!m_handler || !m_list)
        return E_FAIL;
    // The other personality goes first, so that a double click never loads a preset while the list
    // serves for dragging.
    RemovePersonalityHandler(personality == kLoadOnDoubleClick ? kDragToSlots : kLoadOnDoubleClick);
    RegisterPersonalityHandler(personality, personality == kLoadOnDoubleClick ? 107 : 117);
    m_personality = personality;
    return S_OK;
}

int LZirazoBrowserPanel::OnItemDoubleClicked(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    LoadFirstSelected();
    return 1;
}

// Enter on a row loads it as a double click does, where a double click loads.
int LZirazoBrowserPanel::OnItemActivated(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (m_personality == kLoadOnDoubleClick)
        LoadFirstSelected();
    return 1;
}

void LZirazoBrowserPanel::LoadFirstSelected()
{
    // With several rows selected only the first is loaded, since the live editor is sent one file
    // path.
    const Selection selected = GetSelectedEntries();
    if (selected.GetCount() > 0 && *selected.GetAt(0) && (*selected.GetAt(0))->GetDescriptor())
        PostLoadZirazoFileInLiveEditor((*selected.GetAt(0))->GetDescriptor()->GetFilePath());
}

int LZirazoBrowserPanel::OnItemLeftDrag(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* conditions = NotificationPayload<LItemConditionsParam>(notification);
    if (!conditions)
        return 1;
    using ControlConditions::kLeftDrag;
    // Only the change from not dragging to dragging counts. Later condition changes of the same
    // drag still carry the bit and would otherwise each make another dropper.
    const bool began = (uint32_t(conditions->m_currentConditions) & kLeftDrag) != 0
                       && (uint32_t(conditions->m_previousConditions) & kLeftDrag) == 0;
    const std::vector<uint32_t> rows = m_list->GetSelectedIndexes();
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    if (!began || rows.empty() || !app || !app->GetControlFactory())
        return 1;
    const RCPtr<LControlFactory>& factory = app->GetControlFactory();
    const RCPtr<LControlDescriptor> descriptor = factory->FindControlDescriptor(Text(kDropperName), RCPtr<LAppSkin>());
    if (!descriptor)
        return 1;
    const RCPtr<LControl> made = factory->CreateControl(ConstRCPtr<LControlDescriptor>(descriptor), RCPtr<LControl>(this));
    const RCPtr<LDropper> dropper(dynamic_cast<LDropper*>(made.Get()));
    if (!dropper)
        return 1;
    // The payload carries the entries and not their rows, so it stays right if the list is rebuilt
    // or sorted during the drag.
    RCPtr<DragPayload> payload(new DragPayload());
    for (const uint32_t row : rows)
        if (const RCPtr<Entry> entry = EntryAtRow(int32_t(row)))
            payload->Add(entry);
    // The dropper already exists as a child of this panel at this point, so it has to be closed
    // and not just forgotten.
    if (payload->GetCount() == 0) {
        dropper->Close();
        return 1;
    }
    dropper->SetPayload(RCPtr<LRefCountedObject>(payload.Get()));
    dropper->SetClip(false);
    const PointT<double> size = dropper->GetSize();
    // The dropper is placed so that the pressed point lies 3 from its left edge and three quarters
    // down its first row. At a height of 20, h is 15: the top edge goes 15 above the press, and
    // the mouse press passed on below at (3, 15) falls on the very same point.
    const int32_t h = int32_t(0.75 * size.y);
    const PointT<double> at{conditions->m_pressPosition.x - 3, conditions->m_pressPosition.y - h};
    // The height grows with the number of presets: three of them at a height of 20 make 60. The
    // grip was worked out from the single height, so it stays in the first row.
    dropper->SetPositionAndSize(at, {size.x, size.y * double(payload->GetCount())});
    dropper->SetVisible(true);
    // The real press went to the list, so the dropper is given one of its own to start from.
    dropper->OnMouseDown(LMouseButtonParam::Create(1, {3, h}, 0, 0, 1, 0));
    dropper->SetText(Text((*payload->GetAt(0))->GetName()));
    return 1;
}

// ---------------------------------------------------------------- selection

RCPtr<LCheckedListBox> LZirazoBrowserPanel::FirstColumn() const
{
    // The favourite stars are the check marks of this column. The result is empty when there is no
    // column or when the first one has no check boxes.
    return m_list && m_list->GetColumnCount() > 0 ? RCPtr<LCheckedListBox>(dynamic_cast<LCheckedListBox*>(m_list->GetColumn(0).Get()))
                                                   : RCPtr<LCheckedListBox>();
}

// The first column's item of a row is the entry itself, and a header click moves it with its
// row: the row's entry is read there, never by the row's place in the rebuilt order.
RCPtr<LZirazoBrowserPanel::Entry> LZirazoBrowserPanel::EntryAtRow(int32_t row) const
{
    if (!m_list || m_list->GetColumnCount() == 0 || row < 0 || row >= m_list->GetItemCount())
        return RCPtr<Entry>();
    return RCPtr<Entry>(dynamic_cast<Entry*>(m_list->GetItem(0, row).text.Get()));
}

LZirazoBrowserPanel::Selection LZirazoBrowserPanel::GetSelectedEntries() const
{
    Selection selected;
    if (!m_list)
        return selected;
    // Rows that hold no entry are left out, so the result may be shorter than the list's own
    // selection.
    for (const uint32_t row : m_list->GetSelectedIndexes())
        if (const RCPtr<Entry> entry = EntryAtRow(int32_t(row)))
            selected.Add(ConstRCPtr<Entry>(entry));
    return selected;
}

std::vector<const LZirazoBrowserPanel::Entry*> LZirazoBrowserPanel::CurrentSelection() const
{
    // These pointers own nothing. They serve to compare identities, in RebuildList and against
    // m_reported, and must not be followed once the rows are gone.
    std::vector<const Entry*> entries;
    const Selection selected = GetSelectedEntries();
    for (uint32_t i = 0; i < selected.GetCount(); ++i)
        entries.push_back(selected.GetAt(i)->Get());
    return entries;
}

void LZirazoBrowserPanel::ReportSelectionIfChanged()
{
    std::vector<const Entry*> now = CurrentSelection();
    // The order counts too: the same entries in another order are reported again.
    if (now == m_reported)
        return;
    // Stored before the notification goes out, so that a listener that leads back here does not
    // set off the same report again.
    m_reported = std::move(now);
    RCPtr<SelectionPayload> payload(new SelectionPayload(GetSelectedEntries()));
    // Holds a reference to the panel for the length of the call, in case a listener lets go of it.
    const RCPtr<LControl> self(this);
    SendControlNotification(NID_SELECTION_CHANGE, ConstRCPtr<LRefCountedObject>(payload.Get()));
}

int LZirazoBrowserPanel::OnListSelectionChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    ReportSelectionIfChanged();
    return 1;
}

int32_t LZirazoBrowserPanel::SelectOnly(int32_t row)
{
    // The last argument drops the rest of the selection; RebuildList passes false there to add
    // rows to it.
    m_list->SetSelectedIndex(row, -1, true);
    return row;
}

int32_t LZirazoBrowserPanel::SelectFirst()
{
    if (!m_list || m_list->GetItemCount() <= 0)
        return E_FAIL;
    return SelectOnly(0);
}

int32_t LZirazoBrowserPanel::SelectNext()
{
    if (!m_list || m_list->GetItemCount() <= 0)
        return E_FAIL;
    const int32_t current = m_list->GetSelectedIndex();
    // With nothing selected, the step forward starts at the top, as the step back in
    // SelectPrevious starts at the bottom.
    if (current < 0)
        return SelectOnly(0);
    // At the end the selection stays and S_FALSE tells the caller so: of 5 rows, row 4 is the
    // last. There is no wrap to the top.
    if (current >= m_list->GetItemCount() - 1)
        return S_FALSE;
    return SelectOnly(current + 1);
}

int32_t LZirazoBrowserPanel::SelectPrevious()
{
    if (!m_list || m_list->GetItemCount() <= 0)
        return E_FAIL;
    const int32_t current = m_list->GetSelectedIndex();
    if (current < 0)
        return SelectOnly(m_list->GetItemCount() - 1);
    // S_FALSE marks the top end in the same way, apart from the E_FAIL of an empty list.
    if (current == 0)
        return S_FALSE;
    return SelectOnly(current - 1);
}

// ---------------------------------------------------------------- rebuilding

ZirazoBrowserFilter LZirazoBrowserPanel::GetFilter() const
{
    ZirazoBrowserFilter filter;
    if (m_searchBox)
        filter.search = m_searchBox->GetText();
    // The button's value counts as on from the middle up. A control that is missing leaves its
    // part of the filter open.
    filter.favouritesOnly = m_favourites && m_favourites->GetNormalizedValue() >= 0.5;
    if (m_tagFilter && m_tagFilter->GetCheckedListBox()) {
        const RCPtr<LCheckedListBox>& items = m_tagFilter->GetCheckedListBox();
        for (uint32_t i = 0; i < filter.tags.size(); ++i)
            filter.tags[i] = items->IsItemChecked(int32_t(i));
    }
    return filter;
}

void LZirazoBrowserPanel::ShowCount(int32_t count)
{
    // The skin's text with its "%d" replaced literally: a skin text is never a format string.
    WideString text(m_countFormat);
    const WideString number = WideString::Format(u"%d", count);
    const int32_t at = text.Find(WideString(u"%d"), 0);
    // With 12 presets, "%d presets" is found at 0 and becomes "12 presets"; Mid(at + 2) skips the
    // two characters of the mark. A text without the mark is shown unchanged.
    if (at >= 0)
        text = text.Mid(0, uint32_t(at)) + number + text.Mid(at + 2);
    m_countLabel->SetText(Text(text));
}

void LZirazoBrowserPanel::RebuildList(const std::vector<const Entry*>& reselect)
{
    if (!m_list || !m_handler)
        return;
    ++m_rebuilds;
    // Keeps the panel alive until the end, past the report that other code listens to.
    const RCPtr<LControl> self(this);
    {
        // Emptying and refilling the list changes its selection several times. The list's
        // notification is held back in this block, and the one report after it tells the final
        // state.
        const Disabler quiet(m_handler, DistributorOf(m_list.Get()), NID_SELECTION_CHANGE);
        const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
        m_list->RemoveAllItems();
        const std::vector<RCPtr<Entry>> rows = library ? FilterZirazoEntries(*library, GetFilter()) : std::vector<RCPtr<Entry>>();

        // The rows go in column by column: each column takes its texts at once.
        const uint32_t columns = m_list->GetColumnCount();
        // Every column gets a cell for each row up front, so the loop below can fill the cells by
        // index. Columns past the third keep empty cells.
        std::vector<RCPtrArray<LRefCountedObject>> cells(columns);
        for (RCPtrArray<LRefCountedObject>& column : cells)
            column.SetCount(uint32_t(rows.size()));
        // Presets share few tag sets: each set's text is made once a rebuild.
        std::unordered_map<uint32_t, WideString> tagTexts;
        for (uint32_t row = 0; row < rows.size(); ++row) {
            const RCPtr<Entry>& entry = rows[row];
            const ConstRCPtr<LZirazoDescriptor>& descriptor = entry->GetDescriptor();
            // The entry itself goes into the first column, and not just its name, because
            // EntryAtRow casts the item back.
            if (columns > 0)
                *cells[0].GetAt(row) = RCPtr<LRefCountedObject>(entry.Get());
            if (columns > 1)
                *cells[1].GetAt(row) = CreateStringable(TagTextOf(descriptor->GetTags(), tagTexts));
            if (columns > 2)
                *cells[2].GetAt(row) = CreateStringable(descriptor->GetAuthor());
        }
        for (uint32_t column = 0; column < columns; ++column)
            m_list->GetColumn(int32_t(column))->SetItemTexts(&cells[column]);
        m_list->UpdateClientExtent();
        // The stars are set by row number, so this must come after the texts are in and before the
        // sort, while row n still shows rows[n].
        if (const RCPtr<LCheckedListBox> first = FirstColumn())
            for (uint32_t row = 0; row < rows.size(); ++row)
                first->SetItemChecked(int32_t(row), rows[row]->GetDescriptor()->IsFavourite());
        // Has to come before the reselection, which works with the rows' final places.
        KeepHeaderSort();
        ShowCount(int32_t(rows.size()));
        std::vector<int32_t> reselected;
        // EntryAtRow is asked here and not rows, since after a sort the two may differ. Entries
        // that the filter now hides are not found and drop out of the selection.
        for (int32_t row = 0; row < int32_t(rows.size()); ++row)
            if (const RCPtr<Entry> entry = EntryAtRow(row);
                entry && std::find(reselect.begin(), reselect.end(), entry.Get()) != reselect.end())
                reselected.push_back(row);
        // When none of the wanted entries is left, the top row is chosen, so that a list with
        // presets does not stay without a selection.
        if (reselected.empty())
            m_list->SetSelectedIndex(0, -1, true);
        for (const int32_t row : reselected)
            m_list->SetSelectedIndex(row, -1, false);
    }
    ReportSelectionIfChanged();
}

// The rows go in in library order; a sort the player chose by a header is put back on them, so
// that a star, a tag or a removal leaves the rows where the player sees them.
void LZirazoBrowserPanel::KeepHeaderSort()
{
    // A negative column means that no header sort is set, and the rows stay in library order.
    const int32_t column = m_list->GetSortedColumn();
    if (column >= 0)
        m_list->SortByColumn(column, !m_list->GetSortDirection(column));
}

int LZirazoBrowserPanel::OnTagFilterSelectionChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    const int32_t item = m_tagFilter->GetSelectedIndex();
    // A pick toggles the tag's check, so several tags can be chosen one after another from a combo
    // that holds one current item.
    if (item >= 0 && m_tagFilter->GetCheckedListBox())
        m_tagFilter->SetItemChecked(item, !m_tagFilter->GetCheckedListBox()->IsItemChecked(item));
    // The picked index has been read above; clearing it sooner would lose the pick.
    ClearTagPick();
    // The argument is worked out before RebuildList empties the list, so it still holds the
    // player's selection. The other handlers that pass CurrentSelection rely on this too.
    RebuildList(CurrentSelection());
    return 1;
}

// The combo reports a pick only when its current item changes; with none current, every pick of
// a tag toggles it, the same tag picked twice included.
void LZirazoBrowserPanel::ClearTagPick()
{
    m_tagFilter->SetSelectedIndex(-1);
    m_tagFilter->SetText(Text(kFilterText));
}

int LZirazoBrowserPanel::OnFilterChange(const RCPtr<LNotificationDistributor>& sender, const RCPtr<LNotification>&)
{
    // Tag checks and the favourites button share this handler; only typing needs the early paint.
    if (sender.Get() == DistributorOf(m_searchBox.Get()).Get())
        ShowTypedTextFirst();
    RebuildList(CurrentSelection());
    return 1;
}

// Over a large library a rebuild takes long enough to be seen: the typed character is put on the
// screen before it, so that the box answers each key at once and the list follows.
void LZirazoBrowserPanel::ShowTypedTextFirst()
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    const RCPtr<LRootWindow> window = GetRootWindowRef();
    // In a library below kTypedTextFirstFrom the extra paint is left out and the text appears with
    // the list.
    if (library && window && library->GetCount() >= kTypedTextFirstFrom)
        RootWindowCalls::PaintInvalidNow(*window.Get());
}

int LZirazoBrowserPanel::OnFavouriteCheckChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    // A notification without the expected payload changes nothing.
    if (const auto* check = NotificationPayload<LIndexedDataWithValueParam>(notification))
        StoreFavourite(check->m_index, check->m_value != 0.0);
    return 1;
}

void LZirazoBrowserPanel::StoreFavourite(int32_t row, bool favourite)
{
    const RCPtr<LZirazoLibrary> library = LibrarianLibraries::GetZirazoLibrary();
    const RCPtr<Entry> entry = EntryAtRow(row);
    if (!entry || !library)
        return;
    // A listed entry has a descriptor, since the filter drops entries without one. The change goes
    // into a new descriptor that copies the other fields, so the star alone differs.
    const ConstRCPtr<LZirazoDescriptor>& old = entry->GetDescriptor();
    const RCPtr<LZirazoDescriptor> changed =
        LZirazoDescriptor::Create(old->GetFilePath(), old->GetAuthor(), old->GetNotes(), old->GetTags(), favourite);
    // After a success nothing is redrawn here: the library's own notification brings
    // OnEntryModified, which rebuilds the list.
    if (const int32_t result = changed ? library->ModifyEntry(entry->GetName(), ConstRCPtr<LZirazoDescriptor>(changed)) : S_OK;
        result < 0) {
        TellZirazoNotSaved(*m_services, entry->GetName(), result);
        // The row already shows the new star. The rebuild reads the stars from the library again,
        // so the row shows what is really stored.
        RebuildList(CurrentSelection());
    }
}

int LZirazoBrowserPanel::OnEntryModified(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    const auto* data = NotificationPayload<LZirazoLibrary::ModifiedData>(notification);
    // Taken before the rebuild, which empties the list, and put back after it, so that a star set
    // far down does not move the view.
    const PointT<double> offset = m_list->GetScrollOffset();
    std::vector<const Entry*> reselect;
    // The library hands over a new entry object for the changed preset, so the old pointer would
    // match no row. Only this preset is reselected, whatever was selected before.
    if (data && data->m_newEntry)
        reselect.push_back(data->m_newEntry.Get());
    RebuildList(reselect);
    m_list->SetScrollOffset(offset);
    return 1;
}

int LZirazoBrowserPanel::OnEntryAdded(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    std::vector<const Entry*> reselect;
    // The added entry is itself the payload. It becomes the selection if it passes the filter; if
    // not, the top row does.
    if (const auto* added = NotificationPayload<Entry>(notification))
        reselect.push_back(added);
    RebuildList(reselect);
    return 1;
}

int LZirazoBrowserPanel::OnEntryRemoved(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // Nothing is passed for reselection, so the top row of what remains is chosen.
    RebuildList({});
    return 1;
}

} // namespace KX
