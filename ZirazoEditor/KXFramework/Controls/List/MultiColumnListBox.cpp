// The table: its columns and headers from the skin, rows in every column, the selection, hover
// and scroll position kept in step, the columns' item notifications passed on, and cell editors.

#include "KXFramework/Controls/List/MultiColumnListBox.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/List/ListBoxEditor.h"
#include "KXFramework/Controls/List/ListBoxItem.h"
#include "KXFramework/Notification/AutoNotificationDisabler.h"
#include "KXFramework/Notification/NotificationPayload.h"
#include "KXFramework/ObjectBase/Holder.h"

#include <cmath>

namespace KX {

namespace {

// GetItem returns a reference, so a request for a column that does not exist still needs a real
// object behind it. The local static is built on the first call and lasts until the program ends,
// so the reference does not dangle.
const LListBox::Item& EmptyRecord()
{
    static const LListBox::Item empty;
    return empty;
}

// The item notifications of a column that reach the table's users as (column, row).
constexpr const WideChar* kPassedOnNames[] = {NID_ITEM_ACTIVATED, NID_ITEM_DOUBLE_CLICKED, NID_ITEM_RIGHT_CLICK,
    NID_ITEM_EDITED};

} // namespace

WideString LMultiColumnListBox::SIndexToString(int value)
{
    return WideString::Format(u"%d", value);
}

LMultiColumnListBox::~LMultiColumnListBox() = default;

// ---------------------------------------------------------------- creation

HRESULT LMultiColumnListBox::Initialize()
{
    const HRESULT result = LScrollView::Initialize();
    // A focus scope, as a list box is: it takes the keyboard focus (for its arrow keys) in panels
    // that are no tab stops themselves.
    SetFocusScope(true);
    // The handler comes first because binding the columns and headers registers their
    // notifications through m_handler.
    CreateHandler();
    BindColumns();
    BindHeaders();
    // This must follow BindColumns, which fixes the number of columns. The starting value true is
    // also what GetSortDirection answers for an index outside the list.
    m_sortDirections.assign(m_columns.GetCount(), true);
    SetAutoClientExtent(0, 0, 0);
    // The step is 0 for now; PostInitialize replaces it with the first column's item height.
    SetStepScroll(1, true, 0);
    return result;
}

// The child's name is the prefix followed by the number in decimal, so number 3 looks for the
// prefix plus "3". A missing child and a child of another type both give null, and either one ends
// the caller's numbering loop.
template <class T>
RCPtr<T> LMultiColumnListBox::NumberedChild(const char16_t* prefix, int32_t number) const
{
    const RCPtr<LControl> child = GetChildControl(Text(prefix) + Text::Format(u"%d", number));
    return RCPtr<T>(dynamic_cast<T*>(child.Get()));
}

// The table's own vertical scrolling leaves a docked child in place.
void LMultiColumnListBox::DockVertically(LControl& child)
{
    if (child.GetLayout())
        child.GetLayout()->yDocked = true;
}

// Numbers start at 1 and the first gap ends the search: with children 1, 2 and 4 present, two
// columns are bound, at indexes 0 and 1.
void LMultiColumnListBox::BindColumns()
{
    for (int32_t number = 1;; ++number) {
        const RCPtr<LListBox> column = NumberedChild<LListBox>(kColumnPrefix, number);
        if (!column)
            break;
        m_columns.Add(column);
        RegisterColumn(column);
        // Cells that already exist get their mouse registration here; cells created later get
        // theirs in OnColumnItemControlCreated.
        for (uint32_t row = 0; row < column->GetRowCount(); ++row)
            if (const RCPtr<LListBoxItem> cell = column->GetRowControl(int32_t(row)))
                m_handler->RegisterNotification(&LMultiColumnListBox::OnCellMouseDown,
                    RCPtr<LNotificationDistributor>(cell.Get()), NID_MOUSE_DOWN);
        DockVertically(*column);
    }
}

HRESULT LMultiColumnListBox::RegisterColumn(const RCPtr<LListBox>& column)
{
    const RCPtr<LNotificationDistributor> source(column.Get());
    // The selection and scroll notifications registered here are the ones SuspendedFor switches
    // off by column and name while the table itself changes a column, so the names must be the
    // same in both places.
    m_handler->RegisterNotification(&LMultiColumnListBox::OnColumnItemHover, source, NID_ITEM_HOVER_CONDITION_CHANGE);
    m_handler->RegisterNotification(&LMultiColumnListBox::OnColumnSelectionChange, source, NID_SELECTION_CHANGE);
    for (const WideChar* name : kPassedOnNames)
        m_handler->RegisterNotification(&LMultiColumnListBox::OnColumnItemNotification, source, name);
    m_handler->RegisterNotification(&LMultiColumnListBox::OnColumnItemControlCreated, source, NID_ITEM_CONTROL_CREATED);
    m_handler->RegisterNotification(&LMultiColumnListBox::OnColumnScrollOffsetChange, source, NID_SCROLL_OFFSET_CHANGE);
    return m_handler->RegisterNotification(&LMultiColumnListBox::OnColumnClientExtentChange, source, NID_CLIENT_EXTENT_CHANGE);
}

// Headers are numbered like columns, from 1 to the first gap. A header's place in m_headers is
// therefore its number less one, and OnHeaderClicked passes that index to PerformSort.
void LMultiColumnListBox::BindHeaders()
{
    for (int32_t number = 1;; ++number) {
        const RCPtr<LButton> header = NumberedChild<LButton>(kHeaderPrefix, number);
        if (!header)
            break;
        m_headers.Add(header);
        m_handler->RegisterNotification(&LMultiColumnListBox::OnHeaderClicked,
            RCPtr<LNotificationDistributor>(header.Get()), NID_LEFT_CLICK);
        DockVertically(*header);
    }
}

void LMultiColumnListBox::PostInitialize()
{
    LScrollView::PostInitialize();
    bool anyEditable = false;
    // Counts down and leaves out column 0: with three columns it visits 2 and then 1. The first
    // column is handled afterwards, because its focus depends on what is found here.
    for (uint32_t column = m_columns.GetCount(); column-- > 1;) {
        LListBox& list = **m_columns.GetAt(column);
        list.SetNotFocusable(!list.IsEditable());
        anyEditable = anyEditable || list.IsEditable();
    }
    // The first column is made focusable if another column is editable; otherwise its focus
    // setting stays as it was.
    if (anyEditable)
        (*m_columns.GetAt(0))->SetNotFocusable(false);
    if (m_columns.GetCount() > 0)
        SetStepScroll(1, true, (*m_columns.GetAt(0))->GetItemHeight());
    UpdateScrollBars();
    for (uint32_t column = m_columns.GetCount(); column-- > 0;)
        ApplyColumnSizeLimits(**m_columns.GetAt(column));
    // The extent is measured last, after the size limits are set, because its width comes from the
    // last column's position and size.
    UpdateClientExtent();
}

// A limit of 0 from the skin means "none"; a column is never shorter than one row.
void LMultiColumnListBox::ApplyColumnSizeLimits(LListBox& column)
{
    LimitPlacement minimum;
    LimitPlacement maximum;
    // For the width (dimension 0) just the maximum is adjusted; the minimum that was read is
    // written back unchanged. The relative part is cleared too, since a leftover share would still
    // act as a limit.
    if (Succeeded(column.GetSizeLimits(0, minimum, maximum)) && maximum.absOffset == 0.0) {
        maximum.relOffset = 0.0f;
        column.SetSizeLimits(0, minimum, maximum);
    }
    if (Failed(column.GetSizeLimits(1, minimum, maximum)))
        return;
    // With a row height of 20 and a minimum of 0 from the skin, the minimum becomes 20 absolute
    // with no relative part.
    if (minimum.absOffset == 0.0) {
        minimum.relOffset = 0.0f;
        minimum.absOffset = column.GetItemHeight();
    }
    if (maximum.absOffset == 0.0)
        maximum.relOffset = 0.0f;
    column.SetSizeLimits(1, minimum, maximum);
}

// ---------------------------------------------------------------- notifications

// A change that must not come back through the table's own registration; a registration that
// is already suspended (a nested change) stays so.
template <class Change>
void LMultiColumnListBox::SuspendedFor(LListBox& column, const WideChar* name, Change change)
{
    // An unmapped registration means an outer call has already suspended it. The change then runs
    // directly, so that the inner call does not end the outer suspension early.
    if (!m_handler->IsMapped(&column, name)) {
        change();
        return;
    }
    // The disabler works by scope: it has to live until change() has returned.
    CAutoNotificationDisabler<LMultiColumnListBox> quiet(m_handler, RCPtr<LNotificationDistributor>(&column), name);
    change();
}

// Finds a column by identity, comparing both sides as distributor pointers. The result is -1 when
// the sender is not one of the columns, which callers must check before using it as an index.
int32_t LMultiColumnListBox::ColumnIndexOf(const LNotificationDistributor* distributor) const
{
    for (uint32_t column = 0; column < m_columns.GetCount(); ++column)
        if (static_cast<const LNotificationDistributor*>(m_columns.GetAt(column)->Get()) == distributor)
            return int32_t(column);
    return -1;
}

int LMultiColumnListBox::OnColumnSelectionChange(const RCPtr<LNotificationDistributor>& distributor,
                                                 const RCPtr<LNotification>&)
{
    auto* sender = dynamic_cast<LListBox*>(distributor.Get());
    if (!sender)
        return 1;
    // Holds a reference to the table until the method returns, so a listener that releases the
    // table cannot destroy it halfway through.
    const RCPtr<LControl> self(this);
    if (ColumnIndexOf(sender) >= 0) {
        const bool multi = (*m_columns.GetAt(0))->IsMultiSelect();
        // The sender's state is copied row by row to the other columns. If the user moves a single
        // selection from row 0 to row 2 in column 1, row 2 is selected in the other columns, and
        // row 0 is deselected wherever it is still selected.
        for (int32_t row = sender->GetItemCount(); row-- > 0;) {
            const bool selected = sender->IsItemSelected(row);
            for (uint32_t index = m_columns.GetCount(); index-- > 0;) {
                const RCPtr<LListBox>& column = *m_columns.GetAt(index);
                if (column.Get() == sender || column->IsItemSelected(row) == selected)
                    continue;
                const auto follow = [&] {
                    // With multiple selection the call is not exclusive, so rows selected earlier
                    // in this column stay selected; with single selection the new row replaces
                    // them.
                    if (selected)
                        column->SetSelectedIndex(row, -1, !multi);
                    else
                        column->DeselectItem(row);
                };
                // Without the suspension each copied change would re-enter this method with the
                // half-updated column as sender, and its state would be copied back over the
                // others.
                SuspendedFor(*column, NID_SELECTION_CHANGE, follow);
            }
        }
    }
    // Sent once, after the columns agree, so a listener can read the selection from whichever
    // column it likes.
    SendControlNotification(NID_SELECTION_CHANGE, ConstRCPtr<LRefCountedObject>());
    return 1;
}

int LMultiColumnListBox::OnColumnItemHover(const RCPtr<LNotificationDistributor>& distributor,
                                           const RCPtr<LNotification>& notification)
{
    const auto* param = NotificationPayload<LItemConditionsParam>(notification);
    const int32_t sender = ColumnIndexOf(distributor.Get());
    if (!param || sender < 0)
        return 1;
    using ControlConditions::kHoverOrHot;
    // The two bits are tested together, so a move from one of them to the other counts as staying
    // hot and ends in the last branch below.
    const bool wasHot = (uint32_t(param->m_previousConditions) & kHoverOrHot) != 0;
    const bool isHot = (uint32_t(param->m_currentConditions) & kHoverOrHot) != 0;
    const RCPtr<LControl> self(this);
    for (uint32_t index = m_columns.GetCount(); index-- > 0;) {
        if (int32_t(index) == sender)
            continue;
        LListBox& column = **m_columns.GetAt(index);
        // A row that becomes hot is passed on only when m_hover is set, but a row that stops being
        // hot is cleared in the other columns whatever m_hover says. If hotness did not change,
        // just the look of the row is copied.
        if (isHot && !wasHot) {
            if (param->m_hover)
                column.SetItemHot(param->m_itemIndex, true);
        } else if (wasHot && !isHot) {
            column.SetItemHot(param->m_itemIndex, false);
        } else {
            column.ShowItemLook(param->m_itemIndex, param->m_activeLook);
        }
    }
    return 1;
}

// A column names the row in an item-index holder; an activation or a double click carries
// none, and then the row is the column's current item, the one the user acted on.
int LMultiColumnListBox::OnColumnItemNotification(const RCPtr<LNotificationDistributor>& distributor,
                                                  const RCPtr<LNotification>& notification)
{
    if (!notification)
        return 1;
    RCPtr<LColumnRowParam> pair(new LColumnRowParam(-1, -1));
    // A double click on row 4 of the second column goes out as (1, 4). A part that cannot be found
    // stays -1, and the notification is sent all the same.
    pair->m_first = ColumnIndexOf(distributor.Get());
    if (const auto* row = NotificationPayload<LHolder<int>>(notification))
        pair->m_second = **row;
    else if (pair->m_first >= 0)
        pair->m_second = (*m_columns.GetAt(uint32_t(pair->m_first)))->GetCurrentItem();
    const RCPtr<LControl> self(this);
    // The name is reused as it came, so users register on the table for the same names a column
    // sends.
    SendControlNotification(notification->GetName().GetConstBuffer(), ConstRCPtr<LRefCountedObject>(pair.Get()));
    return 1;
}

int LMultiColumnListBox::OnColumnItemControlCreated(const RCPtr<LNotificationDistributor>&,
                                                    const RCPtr<LNotification>& notification)
{
    // The payload is handed out as const, but registering needs a non-const distributor, hence the
    // cast.
    if (const auto* cell = NotificationPayload<LListBoxItem>(notification))
        m_handler->RegisterNotification(&LMultiColumnListBox::OnCellMouseDown,
            RCPtr<LNotificationDistributor>(const_cast<LListBoxItem*>(cell)), NID_MOUSE_DOWN);
    return 1;
}

// A click on a cell without an editor moves the focus to the row's editable cell; a click on a
// combo box cell works as Enter on the combo box.
int LMultiColumnListBox::OnCellMouseDown(const RCPtr<LNotificationDistributor>& distributor,
                                         const RCPtr<LNotification>&)
{
    const RCPtr<LListBoxItem> cell(dynamic_cast<LListBoxItem*>(distributor.Get()));
    auto* list = cell ? dynamic_cast<LListBox*>(cell->GetParent()) : nullptr;
    if (!cell || !list)
        return 0;
    const RCPtr<LControl> self(this);
    if (!cell->HasEditor()) {
        // The row index is turned into a control position, because GetRowControl takes the latter.
        // The position is looked up in the first column and used for the others too, so it relies
        // on the columns showing the same rows. A negative value means there is no cell control to
        // go to.
        const int32_t position = GetItemControlIndex(list->GetItemIndexOfControl(cell.Get()));
        if (position < 0)
            return 0;
        // The search runs from the first column, so in a row with several editors the one in the
        // lowest column gets the focus.
        for (uint32_t index = 0; index < m_columns.GetCount(); ++index)
            if (const RCPtr<LListBoxItem> other = (*m_columns.GetAt(index))->GetRowControl(position);
                other && other->HasEditor()) {
                other->SetFocus(true);
                break;
            }
        return 0;
    }
    // A combo box gets the key directly and SetFocus is not called on its cell; other editors just
    // receive the focus.
    if (LComboBox* combo = ListBoxEditor::AsComboBox(cell->GetEditor().Get())) {
        KeyCode enter;
        enter.code = KeyCode::KeyDownCode(VirtualKeys::kReturn);
        combo->OnKey(RCPtr<LKeyParam>(new LKeyParam(enter, 1)));
    } else {
        cell->SetFocus(true);
    }
    return 0;
}

int LMultiColumnListBox::OnHeaderClicked(const RCPtr<LNotificationDistributor>& distributor,
                                         const RCPtr<LNotification>&)
{
    for (uint32_t index = m_headers.GetCount(); index-- > 0;)
        if (static_cast<const LNotificationDistributor*>(m_headers.GetAt(index)->Get()) == distributor.Get()) {
            PerformSort(int32_t(index));
            break;
        }
    return 1;
}

// ---------------------------------------------------------------- scrolling in step

// The table follows the column that scrolled; the columns then follow the table.
int LMultiColumnListBox::OnColumnScrollOffsetChange(const RCPtr<LNotificationDistributor>& distributor,
                                                    const RCPtr<LNotification>&)
{
    // Only the vertical offset is taken over; the table keeps its own horizontal one.
    if (auto* column = dynamic_cast<LListBox*>(distributor.Get()))
        SetScrollOffset({GetScrollOffset().x, column->GetScrollOffset().y});
    return 1;
}

HRESULT LMultiColumnListBox::ScrollRenderCache(PointT<double> oldOffset, PointT<double> newOffset)
{
    // SuspendedFor uses m_handler, so the columns are moved only once the handler and at least one
    // column exist. The base class scrolls in either case.
    if (m_handler && m_columns.GetCount() > 0) {
        SuspendedFor(**m_columns.GetAt(0), NID_SCROLL_OFFSET_CHANGE, [&] {
            for (uint32_t index = m_columns.GetCount(); index-- > 0;) {
                LListBox& column = **m_columns.GetAt(index);
                // Each column keeps its own horizontal offset: when the table scrolls to y = 60, a
                // column at (5, 20) goes to (5, 60).
                column.SetScrollOffset({column.GetScrollOffset().x, newOffset.y});
            }
        });
    }
    return LScrollView::ScrollRenderCache(oldOffset, newOffset);
}

int LMultiColumnListBox::OnColumnClientExtentChange(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    if (m_columns.GetCount() == 0)
        return 1;
    // The scroll step is one row, so it is read again here in case the row height has changed with
    // the extent.
    SetStepScroll(1, true, (*m_columns.GetAt(0))->GetItemHeight());
    UpdateScrollBars();
    UpdateClientExtent();
    return 1;
}

void LMultiColumnListBox::UpdateRenderCacheDirty(LControl* child)
{
    // The last column's right edge sets the table's width, so a change there is answered by
    // measuring the extent again and does not go on to the base class. Other children take the
    // normal route.
    if (child && m_columns.GetCount() > 0 && child == m_columns.GetAt(m_columns.GetCount() - 1)->Get()) {
        UpdateClientExtent();
        return;
    }
    LScrollView::UpdateRenderCacheDirty(child);
}

HRESULT LMultiColumnListBox::UpdateClientExtent()
{
    if (m_columns.GetCount() == 0)
        return S_FALSE;
    const LListBox& last = **m_columns.GetAt(m_columns.GetCount() - 1);
    // The width is the right edge of the last column and the height is the first column's content
    // height. A last column at x = 300 that is 120 wide gives a width of 420.
    const PointT<double> extent{last.GetPosition().x + last.GetSize().x, (*m_columns.GetAt(0))->GetClientExtent().y};
    const PointT<double> current = GetClientExtent();
    // The extent is set only when one of the two sizes really differs; S_FALSE reports that
    // nothing changed. This keeps rounding differences from causing repeated updates.
    if (std::fabs(extent.x - current.x) < kExtentTolerance && std::fabs(extent.y - current.y) < kExtentTolerance)
        return S_FALSE;
    return SetClientExtent(extent);
}

RectT<double> LMultiColumnListBox::GetClientSize() const
{
    if (m_columns.GetCount() == 0)
        return {0.0, 0.0, 0.0, 0.0};
    const LListBox& first = **m_columns.GetAt(0);
    const double bar = GetVerticalBar() ? GetVerticalBar()->GetSize().x : 0.0;
    // The visible area starts at the first column's corner and has that column's height, but its
    // width is the whole table less the scroll bar: 500 with a bar of 16 gives 484. A missing bar
    // counts as 0.
    return {first.GetPosition().x, first.GetPosition().y, GetSize().x - bar, first.GetSize().y};
}

// ---------------------------------------------------------------- rows and cells

template <class Step>
HRESULT LMultiColumnListBox::ForEachColumn(Step step)
{
    // Columns are visited from last to first and the walk stops at the first failure; columns
    // already visited keep their change. Column 0 comes last, so GetItemCount, which asks that
    // column, reports the old count until the walk is nearly done. Without columns the result is
    // S_OK.
    HRESULT result = S_OK;
    for (uint32_t index = m_columns.GetCount(); index-- > 0;) {
        result = step(**m_columns.GetAt(index), index);
        if (result < 0)
            return result;
    }
    return result;
}

int32_t LMultiColumnListBox::GetItemControlIndex(int32_t row) const
{
    return m_columns.GetCount() > 0 ? (*m_columns.GetAt(0))->GetItemControlIndex(row) : -1;
}

int32_t LMultiColumnListBox::GetItemCount() const
{
    // The first column speaks for the whole table, which holds as long as rows are added and
    // removed in all columns together.
    return m_columns.GetCount() > 0 ? (*m_columns.GetAt(0))->GetItemCount() : 0;
}

HRESULT LMultiColumnListBox::InsertRow(int32_t index, const RCPtrArray<LRefCountedObject>& texts)
{
    // An index equal to the row count is allowed and appends: with 5 rows, 0 to 5 are valid. There
    // must be exactly one text for each column, as the step below reads them by column index.
    if (index < 0 || index > GetItemCount() || texts.GetCount() != m_columns.GetCount())
        return E_INVALIDARG;
    const RCPtr<LControl> self(this);
    const HRESULT result = ForEachColumn(
        [&](LListBox& column, uint32_t at) { return column.InsertItem(index, *texts.GetAt(at)); });
    // Runs after a failure as well, since some columns may already have the new row.
    UpdateClientExtent();
    return result;
}

int32_t LMultiColumnListBox::RemoveRow(int32_t index)
{
    if (index < 0 || index >= GetItemCount())
        return E_INVALIDARG;
    const RCPtr<LControl> self(this);
    const HRESULT result = ForEachColumn([&](LListBox& column, uint32_t) { return column.RemoveItem(index); });
    UpdateClientExtent();
    // On success the caller gets the number of rows left; a negative value is an error code.
    return result < 0 ? result : GetItemCount();
}

HRESULT LMultiColumnListBox::SetRowTexts(int32_t index, const RCPtrArray<LRefCountedObject>& texts)
{
    // Unlike in InsertRow, an index equal to the row count is refused, because the row must
    // already exist.
    if (index < 0 || index >= GetItemCount() || texts.GetCount() != m_columns.GetCount())
        return E_INVALIDARG;
    return ForEachColumn([&](LListBox& column, uint32_t at) { return column.SetItemText(index, *texts.GetAt(at)); });
}

bool LMultiColumnListBox::RemoveAllItems()
{
    bool none = true;
    // The call stands before "&& none" so that each column is cleared even after an earlier one
    // failed. With the operands swapped, the first failure would skip the rest.
    for (uint32_t index = m_columns.GetCount(); index-- > 0;)
        none = (*m_columns.GetAt(index))->RemoveAllItems() >= 0 && none;
    return none;
}

HRESULT LMultiColumnListBox::SetItemCount(int32_t count)
{
    const HRESULT result = ForEachColumn([&](LListBox& column, uint32_t) { return column.SetItemCount(count); });
    UpdateClientExtent();
    return result;
}

const LListBox::Item& LMultiColumnListBox::GetItem(int32_t column, int32_t row) const
{
    // The negative test comes first, because the cast would turn -1 into a very large unsigned
    // number.
    if (column < 0 || uint32_t(column) >= m_columns.GetCount())
        return EmptyRecord();
    return (*m_columns.GetAt(uint32_t(column)))->GetItem(row);
}

WideString LMultiColumnListBox::GetItemText(int32_t column, int32_t row) const
{
    return TextOfStringable(GetItem(column, row).text.Get());
}

int32_t LMultiColumnListBox::FindItem(const WideString& text, int32_t column, bool caseSensitive) const
{
    if (column < 0 || uint32_t(column) >= m_columns.GetCount())
        return -1;
    return (*m_columns.GetAt(uint32_t(column)))->FindItem(text, caseSensitive);
}

int32_t LMultiColumnListBox::GetSelectedIndex() const
{
    if (m_columns.GetCount() == 0)
        return -1;
    const int32_t current = (*m_columns.GetAt(0))->GetCurrentItem();
    // A current item at or beyond the row count is reported as no selection.
    return current < GetItemCount() ? current : -1;
}

std::vector<uint32_t> LMultiColumnListBox::GetSelectedIndexes() const
{
    return m_columns.GetCount() > 0 ? (*m_columns.GetAt(0))->GetSelectedIndexes() : std::vector<uint32_t>();
}

HRESULT LMultiColumnListBox::SetSelectedIndex(int32_t index, int32_t end, bool exclusive)
{
    const RCPtr<LControl> self(this);
    // Nothing is suspended here, so a selection notification from a column goes through
    // OnColumnSelectionChange, which brings the other columns into step and tells the table's
    // users.
    return ForEachColumn([&](LListBox& column, uint32_t) { return column.SetSelectedIndex(index, end, exclusive); });
}

HRESULT LMultiColumnListBox::SetItemAlternate(int32_t row, bool alternate)
{
    return ForEachColumn([&](LListBox& column, uint32_t) { return column.SetItemAlternate(row, alternate); });
}

void LMultiColumnListBox::SetMultiSelect(bool on)
{
    // The columns must share one mode, because OnColumnSelectionChange reads it from column 0 and
    // applies it to the others.
    for (uint32_t index = m_columns.GetCount(); index-- > 0;)
        (*m_columns.GetAt(index))->SetMultiSelect(on);
}

HRESULT LMultiColumnListBox::SetColumnHeaderText(int32_t column, const Text& text)
{
    // Checked against the headers, not the columns, since the two lists are bound separately and
    // may differ in length.
    if (column < 0 || uint32_t(column) >= m_headers.GetCount())
        return E_INVALIDARG;
    (*m_headers.GetAt(uint32_t(column)))->SetText(text);
    return S_OK;
}

RCPtr<LListBox> LMultiColumnListBox::GetColumn(int32_t column) const
{
    // An index out of range gives a null pointer, so callers must test the result.
    return column >= 0 && uint32_t(column) < m_columns.GetCount() ? *m_columns.GetAt(uint32_t(column)) : RCPtr<LListBox>();
}

RCPtr<LButton> LMultiColumnListBox::GetColumnHeader(int32_t column) const
{
    return column >= 0 && uint32_t(column) < m_headers.GetCount() ? *m_headers.GetAt(uint32_t(column)) : RCPtr<LButton>();
}

bool LMultiColumnListBox::GetSortDirection(int32_t column) const
{
    return column >= 0 && size_t(column) < m_sortDirections.size() ? bool(m_sortDirections[size_t(column)]) : true;
}

} // namespace KX
