// The list box's records, selection, activation, sorting and its items from a string table.

#include "KXFramework/Controls/List/ListBox.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Controls/List/ListBoxItem.h"
#include "KXFramework/Notification/Notification.h"

#include <algorithm>
#include <numeric>

namespace KX {

namespace {

constexpr char16_t kItemPrefix[] = u"ITEM.";
// Must equal the number of characters in kItemPrefix without its terminator, since TableItemNumber
// skips this many units to reach the digits.
constexpr uint32_t kItemPrefixLength = 5;
// The highest "ITEM." number a table may give: an edited table with "ITEM.99999999" would
// otherwise make a hundred million items.
constexpr int64_t kHighestTableItem = 4095;

const LListBox::Item& EmptyRecord()
{
    // Static, so the reference that GetItem hands out for a bad index stays valid after the call.
    static const LListBox::Item empty;
    return empty;
}

// The decimal number after "ITEM.", or -1 when there is none or it lies outside 0 … 4,095.
int32_t TableItemNumber(const WideString& id)
{
    // The caller must have checked the prefix already; a shorter id would be read past its end.
    const char16_t* digits = id.GetConstBuffer() + kItemPrefixLength;
    if (*digits < u'0' || *digits > u'9')
        return -1;
    int64_t number = 0;
    // Stops at the first character that is no digit, so "ITEM.12b" gives 12, and leading zeros do
    // not matter. The limit is tested after each digit, so the number stays below 41,000 and
    // cannot overflow.
    for (; *digits >= u'0' && *digits <= u'9'; ++digits) {
        number = number * 10 + (*digits - u'0');
        if (number > kHighestTableItem)
            return -1;
    }
    return int32_t(number);
}

} // namespace

RCPtr<LRefCountedObject> CreateStringable(const WideString& text)
{
    return RCPtr<LRefCountedObject>(new LStringItem(text));
}

WideString TextOfStringable(const LRefCountedObject* text)
{
    return text ? text->ToString() : WideString();
}

int32_t CompareIgnoringCase(const WideString& a, const WideString& b)
{
    return a.Compare(b, false);
}

// Like a text box, a list takes the keyboard focus (for its arrow keys) in panels that are no
// tab stops themselves.
LListBox::LListBox(LControl* parent, const Text& name) : LClientWithHandler(parent, name)
{
    SetFocusScope(true);
}

LListBox::~LListBox() = default;

// ---------------------------------------------------------------- the five record operations

int32_t LListBox::GetItemCount() const
{
    return int32_t(m_items.size());
}

LListBox::Item& LListBox::GetItemRecord(int32_t index)
{
    return m_items[size_t(index)];
}

const LListBox::Item& LListBox::GetItemRecord(int32_t index) const
{
    return m_items[size_t(index)];
}

HRESULT LListBox::InsertItemRecord(int32_t index)
{
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > GetItemCount())
        return E_INVALIDARG;
    m_items.insert(m_items.begin() + index, Item());
    return S_OK;
}

HRESULT LListBox::EraseItemRecord(int32_t index)
{
    if (index < 0 || index >= GetItemCount())
        return E_INVALIDARG;
    // Removes the record alone. The selected count, the anchor, the current item and the rows are
    // left to the caller, as RemoveItem shows.
    m_items.erase(m_items.begin() + index);
    return S_OK;
}

HRESULT LListBox::SwapItems(int32_t a, int32_t b)
{
    const int32_t count = GetItemCount();
    if (a < 0 || b < 0 || a >= count || b >= count)
        return E_INVALIDARG;
    // The selected count stays right because both records remain in the list, but the anchor and
    // the current item do not move along; SortItems adjusts those itself.
    std::swap(GetItemRecord(a), GetItemRecord(b));
    return S_OK;
}

// ---------------------------------------------------------------- reading records

const LListBox::Item& LListBox::GetItem(int32_t index) const
{
    // Out of range the readers built on this answer 0, false or the empty text instead of failing.
    return index >= 0 && index < GetItemCount() ? GetItemRecord(index) : EmptyRecord();
}

double LListBox::GetItemValue(int32_t index) const
{
    return GetItem(index).value;
}

bool LListBox::IsItemSelected(int32_t index) const
{
    return index >= 0 && index < GetItemCount() && GetItemRecord(index).IsSelected();
}

bool LListBox::IsItemAlternate(int32_t index) const
{
    return GetItem(index).alternate;
}

WideString LListBox::GetItemText(int32_t index) const
{
    return TextOfStringable(GetItem(index).text.Get());
}

bool LListBox::IsItemSelectable(int32_t) const
{
    return true;
}

int32_t LListBox::FindItem(const WideString& text, bool caseSensitive) const
{
    for (int32_t index = GetItemCount(); index-- > 0;) {
        const Item& item = GetItemRecord(index);
        // An item without a text object matches nothing, not even a search for the empty text.
        if (!item.text)
            continue;
        const WideString own = item.text->ToString();
        if (caseSensitive ? own == text : CompareIgnoringCase(own, text) == 0)
            return index;
    }
    return -1;
}

// ---------------------------------------------------------------- changing records

HRESULT LListBox::SetItemValue(int32_t index, double value)
{
    if (index < 0 || index >= GetItemCount())
        return E_INVALIDARG;
    Item& item = GetItemRecord(index);
    // The selected count is kept in step with the records by counting only crossings of 0.5: going
    // from 0 to 1 adds one, from 1 to 0.7 changes nothing. No notification goes out here; the
    // selection methods send one after all their changes.
    const bool wasSelected = item.IsSelected();
    if (wasSelected != (value >= 0.5))
        m_selectedCount += wasSelected ? -1 : 1;
    item.value = value;
    int32_t row = -1;
    // Called for its effect of showing the changed record in the item's row; the row number and
    // the result are not needed.
    GetItemControl(index, row);
    return S_OK;
}

HRESULT LListBox::SetItemText(int32_t index, const RCPtr<LRefCountedObject>& text)
{
    if (index < 0 || index >= GetItemCount())
        return E_INVALIDARG;
    // Measured before the text is replaced, because the old width decides below how the list width
    // is updated.
    const int32_t oldWidth = m_loading ? 0 : MeasureItemWidth(index);
    GetItemRecord(index).text = text;
    RefreshItem(index);
    if (m_loading)
        return S_OK;
    // An old text as wide as the list may have been the widest, so all widths count again.
    // Otherwise the list can only grow: at a list width of 120, replacing a text of 80 by one of
    // 150 gives 150, and by one of 100 leaves 120.
    if (oldWidth == m_listWidth)
        UpdateListWidth();
    else if (const int32_t width = MeasureItemWidth(index); width > m_listWidth)
        SetListWidth(width);
    return S_OK;
}

int32_t LListBox::InsertItem(int32_t index, const RCPtr<LRefCountedObject>& text)
{
    const HRESULT inserted = InsertItemRecord(index);
    if (Failed(inserted))
        return inserted;
    GetItemRecord(index).text = text;
    // An item inserted exactly at the anchor pushes it down too: with the anchor at 3, an
    // insertion at 3 makes it 4. An anchor of -1 stays, since the index is at least 0 here. The
    // current item follows the same rule.
    if (index <= m_anchor)
        ++m_anchor;
    if (index <= m_currentItem)
        ++m_currentItem;
    if (!m_loading) {
        EnsureItemControls();
        RefreshItemControls(index);
        UpdateClientExtent();
        if (const int32_t width = MeasureItemWidth(index); width > m_listWidth)
            SetListWidth(width);
        UpdateMenuHeight();
    }
    // Reports where the record stands after the updates. The text objects are compared by address,
    // so another item with an equal text does not match.
    const int32_t count = GetItemCount();
    if (index < count && GetItemRecord(index).text.Get() == text.Get())
        return index;
    for (int32_t at = count; at-- > 0;)
        if (GetItemRecord(at).text.Get() == text.Get())
            return at;
    return -1;
}

HRESULT LListBox::SetItemRecord(int32_t index, const RCPtr<LRefCountedObject>& text, double value, bool alternate, bool separator)
{
    if (index < 0 || index >= GetItemCount())
        return E_INVALIDARG;
    Item& item = GetItemRecord(index);
    const bool wasSelected = item.IsSelected();
    if (wasSelected != (value >= 0.5))
        m_selectedCount += wasSelected ? -1 : 1;
    item.text = text;
    item.value = value;
    item.alternate = alternate;
    item.separator = separator;
    RefreshItem(index);
    return S_OK;
}

HRESULT LListBox::SetItemAlternate(int32_t index, bool alternate)
{
    if (index < 0 || index >= GetItemCount())
        return E_INVALIDARG;
    GetItemRecord(index).alternate = alternate;
    int32_t row = -1;
    GetItemControl(index, row);
    return S_FALSE;
}

HRESULT LListBox::SetItemSeparator(int32_t index, bool separator)
{
    if (index < 0 || index >= GetItemCount())
        return E_INVALIDARG;
    GetItemRecord(index).separator = separator;
    int32_t row = -1;
    GetItemControl(index, row);
    return S_FALSE;
}

HRESULT LListBox::SetItemHot(int32_t index, bool hot)
{
    // The hot state goes to the row's control and not into the record, so an item without a row
    // has nothing to set.
    const RCPtr<LListBoxItem> control = GetRowControl(GetItemControlIndex(index));
    if (!control)
        return S_FALSE;
    control->SetHot(hot);
    return S_OK;
}

HRESULT LListBox::ShowItemLook(int32_t index, int32_t look)
{
    const RCPtr<LListBoxItem> control = GetRowControl(GetItemControlIndex(index));
    // The test for a negative look has to come before the cast, which would turn it into a large
    // number.
    if (!control || look < 0 || uint32_t(look) >= control->GetLookCount())
        return S_FALSE;
    return control->ShowLook(look);
}

HRESULT LListBox::SetItemHidden(int32_t index, bool hidden)
{
    if (index < 0 || index >= GetItemCount())
        return E_INVALIDARG;
    Item& item = GetItemRecord(index);
    if (item.hidden == hidden)
        return S_FALSE;
    item.hidden = hidden;
    if (!hidden)
        return S_OK;
    // A hidden item must not stay selected, so this may move the anchor and the current item and
    // send a selection change.
    DeselectItem(index);
    if (index == m_firstShownItem) {
        // The item count is an index that no item has, so the item just hidden no longer stands as
        // the top one when the list scrolls.
        m_firstShownItem = GetItemCount();
        ScrollToItem(index);
    }
    return S_OK;
}

int32_t LListBox::SetItemCount(int32_t count)
{
    count = std::max(0, count);
    const bool wasLoading = m_loading;
    // While this is set, InsertItem and RemoveItem leave out the rows, widths and extent, which
    // follow once below. The former value is restored, so a caller that is itself loading does
    // that work at its own end.
    m_loading = true;
    while (GetItemCount() < count)
        if (InsertItem(GetItemCount(), RCPtr<LRefCountedObject>()) < 0)
            break;
    // Shrinking goes through RemoveItem, so each selected item cut off is still deselected with a
    // notification, even during a bulk change.
    while (GetItemCount() > count)
        if (RemoveItem(GetItemCount() - 1) < 0)
            break;
    m_loading = wasLoading;
    if (!m_loading) {
        EnsureItemControls();
        // Rows of a list not on screen take their items without laying their texts out now.
        const bool wasHolding = m_holdRows;
        m_holdRows = !IsDisplayed(true);
        RefreshItemControls(m_firstShownItem);
        m_holdRows = wasHolding;
        UpdateClientExtent();
        UpdateListWidth();
        UpdateMenuHeight();
    }
    const int32_t actual = GetItemCount();
    // If 10 items were asked for and only 6 could be made, the answer is -6.
    return actual == count ? count : -actual;
}

HRESULT LListBox::SetItems(const std::vector<WideString>& texts)
{
    RCPtrArray<LRefCountedObject> items;
    for (const WideString& text : texts)
        items.Add(CreateStringable(text));
    return SetItemTexts(&items);
}

HRESULT LListBox::SetItemTexts(const RCPtrArray<LRefCountedObject>* texts)
{
    if (!texts)
        return E_INVALIDARG;
    const int32_t count = int32_t(texts->GetCount());
    // A bulk fill: the count and the texts go into the records alone; the rows, the extent and
    // the widths follow once at the end, not once per item.
    const bool wasLoading = m_loading;
    m_loading = true;
    const int32_t set = SetItemCount(count);
    if (set >= 0)
        for (int32_t index = count; index-- > 0;)
            GetItemRecord(index).text = *texts->GetAt(uint32_t(index));
    m_loading = wasLoading;
    if (!m_loading) {
        EnsureItemControls();
        // Rows of a list not on screen take their items without laying their texts out now.
        const bool wasHolding = m_holdRows;
        m_holdRows = !IsDisplayed(true);
        RefreshItemControls(m_firstShownItem);
        m_holdRows = wasHolding;
        UpdateClientExtent();
        UpdateListWidth();
        UpdateMenuHeight();
    }
    return set < 0 ? set : S_OK;
}

int32_t LListBox::RemoveItem(int32_t index)
{
    if (index < 0 || index >= GetItemCount())
        return E_INVALIDARG;
    const int32_t width = m_loading ? 0 : MeasureItemWidth(index);
    // Deselecting needs the record still in place: it lowers the selected count and finds a new
    // anchor and current item among the neighbours.
    DeselectItem(index);
    const HRESULT erased = EraseItemRecord(index);
    if (Failed(erased))
        return erased;
    FixIndexesAfterErase(index);
    if (!m_loading) {
        EnsureItemControls();
        RefreshItemControls(index);
        // The removed item may have been the widest; a narrower one cannot change the list width.
        if (width == m_listWidth)
            UpdateListWidth();
        UpdateMenuHeight();
        if (GetItemCount() > 0)
            ScrollToItem(std::min(m_firstShownItem, GetItemCount() - 1));
        UpdateClientExtent();
    }
    return GetItemCount();
}

void LListBox::FixIndexesAfterErase(int32_t index)
{
    // Erasing item 3 with the anchor at 5 and the current item at 7 gives 4 and 6. Erasing item 6
    // would break the range between them, so both are dropped, and erasing item 8 leaves them
    // alone.
    const bool beforeAnchor = index < m_anchor;
    const bool beforeCurrent = index < m_currentItem;
    if (beforeAnchor && beforeCurrent) {
        --m_anchor;
        --m_currentItem;
    } else if (beforeAnchor != beforeCurrent) {
        m_anchor = m_currentItem = -1;
    }
}

HRESULT LListBox::RemoveAllItems()
{
    if (GetItemCount() == 0)
        return S_FALSE;
    ScrollToItem(0);
    // Done while the records still exist, so listeners get a single notification and can still
    // read the items.
    ClearSelection();
    HRESULT result = S_OK;
    // Going from the end means no remaining record has to move up, and the indexes still to come
    // stay valid.
    for (int32_t index = GetItemCount(); index-- > 0 && Succeeded(result);)
        result = EraseItemRecord(index);
    m_selectedCount = 0;
    EnsureItemControls();
    RefreshItemControls(0);
    UpdateClientExtent();
    UpdateListWidth();
    UpdateMenuHeight();
    return Failed(result) ? E_FAIL : S_OK;
}

// ---------------------------------------------------------------- selection

int32_t LListBox::SetSelectedIndex(int32_t index, int32_t end, bool exclusive)
{
    const int32_t count = GetItemCount();
    if (index < 0 || index >= count)
        return E_INVALIDARG;
    if (end < 0)
        end = index;
    end = std::min(end, count - 1);
    // The item is already selected as asked, so it is just scrolled into view: the anchor and the
    // current item stay and nobody is notified.
    if (end == index && IsItemSelected(index) && (!exclusive || m_selectedCount == 1)) {
        ScrollToItem(index);
        return index;
    }
    m_anchor = index;
    m_currentItem = end;
    const int32_t low = std::min(index, end);
    const int32_t high = std::max(index, end);
    bool changed = false;
    // An exclusive selection makes every item match the range. With index 6 and end 3, items 3 to
    // 6 are on and the rest off, the anchor is 6 and the current item 3.
    if (exclusive) {
        for (int32_t at = count; at-- > 0;) {
            const bool inside = at >= low && at <= high;
            if (inside != IsItemSelected(at)) {
                SetItemValue(at, inside ? 1.0 : 0.0);
                changed = true;
            }
        }
    } else {
        // Adding to the selection walks from the index to the end in either direction and leaves
        // items outside the range as they are. The test at the bottom of the loop lets the end
        // item be handled too.
        const int32_t step = end >= index ? 1 : -1;
        for (int32_t at = index;; at += step) {
            if (!IsItemSelected(at)) {
                SetItemValue(at, 1.0);
                changed = true;
            }
            if (at == end)
                break;
        }
    }
    ScrollToItem(m_currentItem);
    // One notification covers the whole range, and none is sent when no item changed.
    if (changed)
        NotifySelectionChange();
    return index;
}

HRESULT LListBox::DeselectItem(int32_t index)
{
    if (!IsItemSelected(index))
        return S_FALSE;
    SetItemValue(index, 0.0);
    if (m_selectedCount == 0)
        m_anchor = m_currentItem = -1;
    else
        FixAnchorAfterDeselect(index);
    NotifySelectionChange();
    return S_OK;
}

void LListBox::FixAnchorAfterDeselect(int32_t index)
{
    // Prefers the next item, then the previous one. Positions outside the list need no test of
    // their own, because IsItemSelected answers false for them.
    const auto neighbour = [this](int32_t item, int32_t fallback) {
        if (IsItemSelected(item + 1))
            return item + 1;
        if (IsItemSelected(item - 1))
            return item - 1;
        return fallback;
    };
    if (index != m_currentItem) {
        if (index == m_anchor)
            m_anchor = neighbour(index, -1);
        return;
    }
    const bool anchorFollows = m_anchor == m_currentItem;
    // With items 2 to 4 selected, anchor 2 and current item 4, deselecting 4 makes 3 current and
    // keeps the anchor.
    int32_t current = neighbour(index, m_anchor);
    // Reached when no neighbour is selected and the anchor is no help either. With 1, 5 and 9
    // selected and both marks on 5, deselecting 5 falls back to 5 itself, so the search from the
    // end moves both marks to 9.
    if (current < 0 || current >= GetItemCount() || current == index) {
        current = -1;
        for (int32_t at = GetItemCount(); at-- > 0 && current < 0;)
            if (IsItemSelected(at))
                current = at;
        m_anchor = current;
    } else if (anchorFollows) {
        m_anchor = current;
    }
    m_currentItem = current;
}

void LListBox::ClearSelection()
{
    // Remembered up front, because the loop counts m_selectedCount down to 0 and stops as soon as
    // it gets there.
    const bool any = m_selectedCount > 0;
    for (int32_t index = GetItemCount(); index-- > 0 && m_selectedCount > 0;)
        if (IsItemSelected(index))
            SetItemValue(index, 0.0);
    m_anchor = m_currentItem = -1;
    if (any)
        NotifySelectionChange();
}

void LListBox::NotifySelectionChange()
{
    OnSelectionChanged();
    // In menu mode just the hook above runs, since hovering alone changes the selection there; the
    // user's choice is told by NID_ITEM_ACTIVATED.
    if (!m_menuMode)
        SendControlNotification(NID_SELECTION_CHANGE, ConstRCPtr<LRefCountedObject>());
}

void LListBox::OnSelectionChanged() {}

// The list is rebuilt in a member on each call, so a reference from an earlier call shows the new
// contents; copy it before changing the selection in a loop over it.
const std::vector<uint32_t>& LListBox::GetSelectedIndexes()
{
    m_selectedIndexes.clear();
    for (int32_t index = 0; index < GetItemCount(); ++index)
        if (IsItemSelected(index))
            m_selectedIndexes.push_back(uint32_t(index));
    return m_selectedIndexes;
}

int32_t LListBox::SelectMatchingItem(const WideString& text, int32_t after, bool caseSensitive)
{
    const int32_t count = GetItemCount();
    if (after < -1 || after >= count)
        after = -1;
    for (int32_t step = 1; step <= count; ++step) {
        // With 5 items and a start after 3, the order is 4, 0, 1, 2, 3, so the starting item
        // itself comes last. An empty list does not enter the loop, so there is no division by
        // zero.
        const int32_t index = (after + step) % count;
        const Item& item = GetItemRecord(index);
        if (!item.text)
            continue;
        const WideString own = item.text->ToString();
        if (caseSensitive ? own == text : CompareIgnoringCase(own, text) == 0) {
            SetSelectedIndex(index, -1, true);
            return index;
        }
    }
    return -1;
}

// ---------------------------------------------------------------- activation

bool LListBox::OnItemActivated()
{
    return true;
}

int32_t LListBox::ActivateItem(int32_t index)
{
    if (index < 0 || index >= GetItemCount())
        return GetItemCount();
    if (!IsItemSelectable(index))
        return 0;
    // Listeners may release the list while it is being activated; this reference holds it until
    // the end.
    const RCPtr<LControl> self(this);
    const bool activated = OnItemActivated();
    // A menu closes before the notification goes out, so the listener acts with the list already
    // hidden.
    if (activated && m_menuMode)
        SetVisible(false);
    if (activated && GetParent())
        SendControlNotification(NID_ITEM_ACTIVATED, ConstRCPtr<LRefCountedObject>());
    return S_OK;
}

void LListBox::SetMenuMode(bool on)
{
    m_menuMode = on;
    for (uint32_t row = 0; row < m_rows.size(); ++row)
        if (const RCPtr<LListBoxItem> control = GetRowControl(int32_t(row)))
            control->SetMenuMode(on);
}

// ---------------------------------------------------------------- sorting

bool LListBox::SortAllItems()
{
    // Sorting an empty list answers S_FALSE, which is not negative and so counts as success.
    return SortItems(0, GetItemCount()) >= 0;
}

// The order is computed on the texts, then applied position by position through SwapItems so
// that a subclass's larger records move whole.
HRESULT LListBox::SortItems(int32_t start, int32_t count)
{
    if (count == 0)
        return S_FALSE;
    if (start < 0 || count < 0 || start + count > GetItemCount())
        return E_INVALIDARG;
    // The texts are fetched once, so the comparisons do not ask the items again and again.
    std::vector<WideString> texts(static_cast<size_t>(count));
    for (int32_t at = 0; at < count; ++at)
        texts[size_t(at)] = GetItemText(start + at);
    std::vector<int32_t> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // Afterwards order[p] is the old index of the record that belongs at p. The stable sort keeps
    // texts that differ only in case in their former order: "b", "A", "a" gives the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
        [&texts](int32_t a, int32_t b) { return CompareIgnoringCase(texts[size_t(a)], texts[size_t(b)]) < 0; });
    // where[i]: the current position of the record that started at i; at[p]: the original index now at p.
    std::vector<int32_t> where(static_cast<size_t>(count));
    std::vector<int32_t> at(static_cast<size_t>(count));
    std::iota(where.begin(), where.end(), 0);
    std::iota(at.begin(), at.end(), 0);
    // Moves an index along with its record by finding its new position in the order; an index
    // outside the sorted range, such as -1, stays.
    const auto follow = [&](int32_t& index) {
        if (index >= start && index < start + count)
            index = start + int32_t(std::find(order.begin(), order.end(), index - start) - order.begin());
    };
    follow(m_anchor);
    follow(m_currentItem);
    // For "b", "A", "a" position 0 wants record 1 and swaps with position 1, giving "A", "b", "a";
    // position 1 wants record 2 and swaps with position 2; position 2 already holds record 0. Each
    // position is settled by at most one swap.
    for (int32_t position = 0; position < count; ++position) {
        const int32_t wanted = order[size_t(position)];
        const int32_t from = where[size_t(wanted)];
        if (from == position)
            continue;
        const HRESULT swapped = SwapItems(start + position, start + from);
        if (Failed(swapped))
            return swapped;
        // Read before the swap below overwrites it: this record has just moved to the place the
        // wanted one came from.
        const int32_t displaced = at[size_t(position)];
        std::swap(at[size_t(position)], at[size_t(from)]);
        where[size_t(displaced)] = from;
        where[size_t(wanted)] = position;
    }
    RefreshItemControls(m_firstShownItem);
    if (m_currentItem >= 0 && m_currentItem < GetItemCount())
        ScrollToItem(m_currentItem);
    return S_OK;
}

// ---------------------------------------------------------------- items from a string table

HRESULT LListBox::LoadItemsFromStringTable(const ConstRCPtr<LStringTable>& table)
{
    if (!table)
        return E_INVALIDARG;
    RemoveAllItems();
    StringPairArray entries;
    table->GetAllStrings(entries);
    std::vector<WideString> texts;
    for (uint32_t entry = 0; entry < entries.GetCount(); ++entry) {
        const auto& pair = *entries.GetAt(entry);
        if (!pair.m_first.StartsWith(WideString(kItemPrefix)))
            continue;
        const int32_t number = TableItemNumber(pair.m_first);
        if (number < 0)
            continue;
        // The number is the item's index, whatever the order of the table. With only "ITEM.0" and
        // "ITEM.3" there are four items, and items 1 and 2 have empty texts.
        if (size_t(number) >= texts.size())
            texts.resize(size_t(number) + 1);
        texts[size_t(number)] = pair.m_second;
    }
    // Keeps SetItemCount and SetItemText from measuring widths and updating the extent for each
    // entry; that is done once after the loop.
    m_loading = true;
    SetItemCount(int32_t(texts.size()));
    for (size_t index = 0; index < texts.size(); ++index)
        SetItemText(int32_t(index), CreateStringable(texts[index]));
    m_loading = false;
    EnsureItemControls();
    RefreshItemControls(m_firstShownItem);
    UpdateClientExtent();
    UpdateListWidth();
    UpdateMenuHeight();
    return S_OK;
}

} // namespace KX
