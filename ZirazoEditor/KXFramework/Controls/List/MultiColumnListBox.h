#pragma once
// KX::LMultiColumnListBox: a table whose columns are list boxes given by the skin
// ("listboxNoScroll1", "listboxNoScroll2", ... up to the first gap), with optional header buttons
// ("buttonColumnHeader1", ...). The columns hold the same rows and move as one: a selection,
// a hover and the vertical scroll position reach every column; a header click sorts every row by
// that column's texts, ascending and descending in turn. The columns' item notifications reach
// the table's users with the column and the row.
//
// The table is a scroll view (its vertical bar scrolls all columns; the columns are docked on the
// vertical axis so that they stay in place while their rows scroll).

#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/List/ListBox.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"

#include <vector>

namespace KX {

class LButton;

class LMultiColumnListBox : public LViewWithHandler<LMultiColumnListBox, LScrollView> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.listbox2ColumnSortable";
    static constexpr const char16_t* kSkinClassNames[] = {u"Framework.listbox2ColumnSortable",
        u"Framework.ListBox2ColumnSortableEditable",
        u"Framework.ControlEditorDialog.ChildViewPanel.ChildViewMultiColumnListBox",
        u"Framework.AppChildrenPanel.MultiColumnListBox2ndColumnTextBoxEditable",
        u"Framework.AppChildrenPanel.MultiColumnListBox2ndColumnComboBoxEditable"};
    static constexpr char kQualifiedClassName[] = "KX::LMultiColumnListBox";
    static constexpr char16_t kColumnPrefix[] = u"listboxNoScroll";
    static constexpr char16_t kHeaderPrefix[] = u"buttonColumnHeader";

    // Decimal text without leading zeros: the text form of the (column, row) payload.
    static WideString SIndexToString(int value);

    LMultiColumnListBox(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // ------------------------------------------------------------ control and scroll-view slots
    // The table's own offset changed: every column takes the vertical offset.
    HRESULT ScrollRenderCache(PointT<double> oldOffset, PointT<double> newOffset) override;
    // The last column's bounds changed: the extent follows.
    void UpdateRenderCacheDirty(LControl* child) override;
    // From the first column's position, the table's width less the vertical bar, the first
    // column's height; empty without a column.
    RectT<double> GetClientSize() const override;
    HRESULT Initialize() override;
    void PostInitialize() override;

    // ------------------------------------------------------------ the table's own slot
    // The row of the first column that shows the row; -1 without a column.
    virtual int32_t GetItemControlIndex(int32_t row) const;

    // ------------------------------------------------------------ rows and cells
    // An operation over every column runs from the last column to the first and stops at the
    // first negative result, which it returns.
    int32_t GetItemCount() const;
    // E_INVALIDARG past the row count or when the texts are not one per column.
    HRESULT InsertRow(int32_t index, const RCPtrArray<LRefCountedObject>& texts);
    // The new row count, or a negative result.
    int32_t RemoveRow(int32_t index);
    HRESULT SetRowTexts(int32_t index, const RCPtrArray<LRefCountedObject>& texts);
    bool RemoveAllItems();
    HRESULT SetItemCount(int32_t count);
    // The list box's empty record out of range.
    const LListBox::Item& GetItem(int32_t column, int32_t row) const;
    WideString GetItemText(int32_t column, int32_t row) const;
    int32_t FindItem(const WideString& text, int32_t column, bool caseSensitive) const;
    int32_t GetSelectedIndex() const;
    std::vector<uint32_t> GetSelectedIndexes() const;
    HRESULT SetSelectedIndex(int32_t index, int32_t end, bool exclusive);
    HRESULT SetItemAlternate(int32_t row, bool alternate);
    void SetMultiSelect(bool on);
    HRESULT SetColumnHeaderText(int32_t column, const Text& text);

    // ------------------------------------------------------------ sorting
    void SortByColumn(int32_t column, bool ascending);
    // Sorts every row by the column's texts in the column's direction, then flips it. The
    // selection stays on the same rows; the table's users hear no selection change for it.
    void PerformSort(int32_t column);
    int32_t GetSortedColumn() const noexcept { return m_sortedColumn; }
    // True: the next sort of the column ascends.
    bool GetSortDirection(int32_t column) const;

    HRESULT UpdateClientExtent();

    uint32_t GetColumnCount() const noexcept { return m_columns.GetCount(); }
    RCPtr<LListBox> GetColumn(int32_t column) const;
    RCPtr<LButton> GetColumnHeader(int32_t column) const;

protected:
    ~LMultiColumnListBox() override;

private:
    class SelectionRegistrations;

    template <class T>
    RCPtr<T> NumberedChild(const char16_t* prefix, int32_t number) const;
    static void DockVertically(LControl& child);
    void BindColumns();
    void BindHeaders();
    HRESULT RegisterColumn(const RCPtr<LListBox>& column);
    void ApplyColumnSizeLimits(LListBox& column);
    int32_t ColumnIndexOf(const LNotificationDistributor* distributor) const;
    // Runs the step on every column from the last to the first; the first negative result.
    template <class Step>
    HRESULT ForEachColumn(Step step);
    template <class Change>
    void SuspendedFor(LListBox& column, const WideChar* name, Change change);

    int OnColumnItemHover(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnColumnSelectionChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnColumnItemNotification(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnColumnItemControlCreated(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnColumnScrollOffsetChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnColumnClientExtentChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnCellMouseDown(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnHeaderClicked(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);

    // The sort, with the selection registrations already suspended.
    void SortRows(int32_t column);

    RCPtrArray<LListBox> m_columns;
    RCPtrArray<LButton> m_headers;
    std::vector<bool> m_sortDirections;
    // The table selects and hovers whole rows.
    int32_t m_rowSelection = 1;
    int32_t m_sortedColumn = -1;
};

// The payload of the item notifications the table sends on: (column, row), -1 when not found.
using LColumnRowParam = LPair<int, int, &LMultiColumnListBox::SIndexToString, LTaggableObject>;

} // namespace KX
