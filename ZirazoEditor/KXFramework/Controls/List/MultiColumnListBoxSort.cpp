// The table's header sort: every row moves by one column's texts, the selection, the alternate
// flags and a checked column's checks go with their rows, and the columns' selection
// notifications are kept away from the table while they change.

#include "KXFramework/Controls/List/MultiColumnListBox.h"

#include "KXFramework/Controls/List/CheckedListBox.h"

#include "KXFramework/ObjectBase/Exception.h"

#include <algorithm>
#include <string>

namespace KX {

// The table's NID_SELECTION_CHANGE registrations with the columns, taken out for a sort. What
// was taken out is put back when the sort ends, also when it ends with an exception, so that the
// columns go on selecting in step.
class LMultiColumnListBox::SelectionRegistrations {
public:
    explicit SelectionRegistrations(LMultiColumnListBox& table) : m_table(table) {}
    SelectionRegistrations(const SelectionRegistrations&) = delete;
    SelectionRegistrations& operator=(const SelectionRegistrations&) = delete;

    ~SelectionRegistrations()
    {
        while (!m_suspended.empty()) {
            Register(m_suspended.back());
            m_suspended.pop_back();
        }
    }

    // Every column, from the last to the first.
    void Suspend()
    {
        for (uint32_t index = m_table.m_columns.GetCount(); index-- > 0;) {
            LListBox* column = m_table.m_columns.GetAt(index)->Get();
            const RCPtr<LNotificationDistributor> source(column);
            const bool unmapped = m_table.m_handler->UnregisterNotification(column, NID_SELECTION_CHANGE);
            const HRESULT removed = m_table.LNotificationClient::RemoveRegistration(source, NID_SELECTION_CHANGE);
            if (unmapped && removed == S_OK)
                m_suspended.push_back(column);
            if (!unmapped || removed != S_OK)
                Fail(Failed(removed) ? removed : E_FAIL, "938");
        }
    }

    // From the last column to the first, in the order they were taken out.
    void Restore()
    {
        for (size_t at = 0; at < m_suspended.size();) {
            const HRESULT result = Register(m_suspended[at]);
            m_suspended.erase(m_suspended.begin() + std::ptrdiff_t(at));
            if (Failed(result))
                Fail(result, "981");
        }
    }

private:
    HRESULT Register(LListBox* column)
    {
        return m_table.m_handler->RegisterNotification(&LMultiColumnListBox::OnColumnSelectionChange,
            RCPtr<LNotificationDistributor>(column), NID_SELECTION_CHANGE);
    }

    [[noreturn]] static void Fail(HRESULT code, const char* line)
    {
        ThrowFailedResult("Failed Result : " + FormatFailedResult(code)
            + " : KX::LMultiColumnListBox::PerformSort : ZirazoEditor/KXFramework/Controls/MultiColumnListBox : Line "
            + line);
    }

    LMultiColumnListBox& m_table;
    std::vector<LListBox*> m_suspended;
};

void LMultiColumnListBox::SortByColumn(int32_t column, bool ascending)
{
    if (column >= 0 && size_t(column) < m_sortDirections.size())
        m_sortDirections[size_t(column)] = ascending;
    PerformSort(column);
}

void LMultiColumnListBox::PerformSort(int32_t column)
{
    if (column < 0 || uint32_t(column) >= m_columns.GetCount())
        return;
    const RCPtr<LControl> self(this);
    SelectionRegistrations registrations(*this);
    registrations.Suspend();
    SortRows(column);
    registrations.Restore();
    m_sortedColumn = column;
}

namespace {

struct SortEntry {
    int32_t formerRow;
    const LRefCountedObject* object;
    WideString key;
};

// A checked column's checks and icons belong to its items, not to the places: they go with the
// items to their new rows (the rows show them when the texts are set).
void MoveChecksWithRows(LListBox& list, const std::vector<SortEntry>& entries)
{
    auto* checked = dynamic_cast<LCheckedListBox*>(&list);
    if (checked == nullptr || checked->GetItemCount() != int32_t(entries.size()))
        return;
    std::vector<LCheckedListBox::CheckedItem> former;
    former.reserve(entries.size());
    for (int32_t row = 0; row < int32_t(entries.size()); ++row)
        former.push_back(checked->GetCheckedItem(row));
    for (int32_t row = 0; row < int32_t(entries.size()); ++row) {
        const LCheckedListBox::CheckedItem& moved = former[size_t(entries[size_t(row)].formerRow)];
        checked->GetCheckedItem(row).icon = moved.icon;
        checked->SetItemChecked(row, moved.checked);
    }
}

} // namespace

void LMultiColumnListBox::SortRows(int32_t column)
{
    const int32_t rows = GetItemCount();
    LListBox& sorted = **m_columns.GetAt(uint32_t(column));
    const LListBox& first = **m_columns.GetAt(0);
    std::vector<SortEntry> entries(static_cast<size_t>(rows));
    std::vector<bool> alternate(static_cast<size_t>(rows));
    for (int32_t row = 0; row < rows; ++row) {
        const LListBox::Item& cell = sorted.GetItem(row);
        entries[size_t(row)] = {row, cell.text.Get(), TextOfStringable(cell.text.Get())};
        alternate[size_t(row)] = first.IsItemAlternate(row);
    }
    std::vector<bool> wasSelected(static_cast<size_t>(rows));
    for (const uint32_t row : sorted.GetSelectedIndexes())
        if (row < uint32_t(rows))
            wasSelected[row] = true;
    for (uint32_t index = m_columns.GetCount(); index-- > 0;)
        (*m_columns.GetAt(index))->ClearSelection();

    const bool ascending = m_sortDirections[size_t(column)];
    std::sort(entries.begin(), entries.end(), [ascending](const SortEntry& a, const SortEntry& b) {
        if (a.object == b.object)
            return false;
        const int32_t order = CompareIgnoringCase(a.key, b.key);
        return ascending ? order < 0 : order > 0;
    });
    m_sortDirections[size_t(column)] = !ascending;

    for (uint32_t index = m_columns.GetCount(); index-- > 0;) {
        LListBox& list = **m_columns.GetAt(index);
        RCPtrArray<LRefCountedObject> texts(static_cast<uint32_t>(rows));
        for (int32_t row = 0; row < rows; ++row)
            *texts.GetAt(uint32_t(row)) = list.GetItem(entries[size_t(row)].formerRow).text;
        MoveChecksWithRows(list, entries);
        list.SetItemTexts(&texts);
    }
    for (int32_t row = rows; row-- > 0;) {
        const int32_t former = entries[size_t(row)].formerRow;
        for (uint32_t index = m_columns.GetCount(); index-- > 0;) {
            LListBox& list = **m_columns.GetAt(index);
            if (list.IsItemAlternate(row) != alternate[size_t(former)])
                list.SetItemAlternate(row, alternate[size_t(former)]);
            if (wasSelected[size_t(former)])
                list.SetSelectedIndex(row, -1, false);
        }
    }
}

} // namespace KX
