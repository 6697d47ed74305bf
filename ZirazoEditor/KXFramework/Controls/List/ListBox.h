#pragma once
// KX::LListBox: the framework's scrolling list of text items. The items are records (text,
// value, three flags); they are shown through a column of item controls cloned from the child
// "templateItem", one per visible row, which scrolling refills instead of moving. It offers
// single and multiple selection with an anchor and a current item, activation, and a menu mode
// (hovering selects, releasing activates) for drop-down lists and popup menus.
//
// Every operation reaches the records only through the five record operations, so a subclass
// that keeps larger records moves its extra fields with the items.

#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"
#include "KXFramework/Controls/ScrollView.h"
#include "KXFramework/Controls/Scrollbar.h"
#include "KXFramework/ObjectBase/Pair.h"

#include <memory>
#include <vector>

namespace KX {

class LListBoxItem;

inline constexpr WideChar NID_SELECTION_CHANGE[] = u"NID_SELECTION_CHANGE";
inline constexpr WideChar NID_ITEM_ACTIVATED[] = u"NID_ITEM_ACTIVATED";
inline constexpr WideChar NID_ITEM_DOUBLE_CLICKED[] = u"NID_ITEM_DOUBLE_CLICKED";
inline constexpr WideChar NID_ITEM_RIGHT_CLICK[] = u"NID_ITEM_RIGHT_CLICK";
inline constexpr WideChar NID_ITEM_EDITED[] = u"NID_ITEM_EDITED";
inline constexpr WideChar NID_ITEM_CONTROL_CREATED[] = u"NID_ITEM_CONTROL_CREATED";
inline constexpr WideChar NID_ITEM_HOVER_CONDITION_CHANGE[] = u"NID_ITEM_HOVER_CONDITION_CHANGE";
inline constexpr WideChar NID_ITEM_LEFT_DRAG_CONDITION_CHANGE[] = u"NID_ITEM_LEFT_DRAG_CONDITION_CHANGE";

// The counted text object that list items usually hold.
using LStringItem = LWrapperStringable<WideString, &StringToString>;
// Wraps a copy of the text into a new counted stringable.
RCPtr<LRefCountedObject> CreateStringable(const WideString& text);
// The text form of an item's text object; the empty text for none.
WideString TextOfStringable(const LRefCountedObject* text);
// Lower-case folding of UTF-16 units, as the lists compare texts that ignore case.
int32_t CompareIgnoringCase(const WideString& a, const WideString& b);

// The payload of NID_ITEM_HOVER_CONDITION_CHANGE and NID_ITEM_LEFT_DRAG_CONDITION_CHANGE.
class LItemConditionsParam : public LConditionsParam {
public:
    LItemConditionsParam() = default;

    int32_t m_itemIndex = -1;
    // The item control's active look, -1 when none.
    int32_t m_activeLook = -1;
    bool m_hover = false;

protected:
    ~LItemConditionsParam() override = default;
};

class LListBox : public LViewWithHandler<LListBox, LScrollView> {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.ListBox";
    // The skin class names the factory makes list boxes for.
    static constexpr const char16_t* kSkinClassNames[] = {u"Framework.ListBox", u"Framework.listboxNoScroll",
        u"Framework.ListBox.NoScrollEditableText", u"Framework.listboxNoScrollEditable",
        u"Framework.ListBox.NoScrollEditableComboBox"};
    static constexpr char kQualifiedClassName[] = "KX::LListBox";
    static constexpr int32_t kDefaultItemHeight = 14;
    // Looks of the list itself.
    static constexpr int32_t kLookNormal = 0;
    static constexpr int32_t kLookDisabled = 1;
    static constexpr int32_t kLookFocused = 2;

    // One item. Copying a record shares its text object.
    struct Item {
        RCPtr<LRefCountedObject> text;
        // Selected at 0.5 or more; the list writes 1 and 0.
        double value = 0.0;
        bool alternate = false;
        bool separator = false;
        bool hidden = false;

        bool IsSelected() const noexcept { return value >= 0.5; }
        bool IsEmpty() const noexcept { return !text && value == 0.0 && !alternate && !separator && !hidden; }
    };

    LListBox(LControl* parent, const Text& name);

    // ------------------------------------------------------------ the list's own slots
    virtual int32_t GetItemCount() const;
    // Grows with empty items or shrinks from the end; the count, or the negated actual count.
    virtual int32_t SetItemCount(int32_t count);
    virtual HRESULT SetItems(const std::vector<WideString>& texts);
    virtual HRESULT SetItemTexts(const RCPtrArray<LRefCountedObject>* texts);
    virtual bool IsEditable() const { return m_editable; }
    // The new item count; E_INVALIDARG at or past the end.
    virtual int32_t RemoveItem(int32_t index);
    virtual HRESULT RemoveAllItems();
    virtual bool SortAllItems();
    virtual HRESULT SetTemplateItem(const RCPtr<LControl>& control);
    virtual void OnSelectionChanged();
    // False stops the activation.
    virtual bool OnItemActivated();
    virtual int32_t GetItemControlIndex(int32_t item) const;
    virtual int32_t GetItemIndexOfControl(const LControl* control) const;
    virtual HRESULT SetItemHidden(int32_t index, bool hidden);
    // Adds the item control of the next row.
    virtual HRESULT CreateItemControls();
    // Shows the item in the control of its row; 1 when the item has no row.
    virtual HRESULT GetItemControl(int32_t item, int32_t& row);
    virtual int32_t MeasureItemWidth(int32_t index) const;
    virtual int32_t GetTotalItemsHeight() const;
    virtual bool IsItemSelectable(int32_t index) const;
    virtual HRESULT SwapItems(int32_t a, int32_t b);
    virtual HRESULT SortItems(int32_t start, int32_t count);
    // Unchecked access.
    virtual Item& GetItemRecord(int32_t index);
    virtual const Item& GetItemRecord(int32_t index) const;
    virtual HRESULT InsertItemRecord(int32_t index);
    virtual HRESULT EraseItemRecord(int32_t index);

    // ------------------------------------------------------------ control and scroll-view slots
    // The end of a rectangle change: rows for the new height, the top item kept in view.
    void UpdateRenderCache() override;
    // The scroll offset changed: the rows show the items now at the top.
    HRESULT ScrollRenderCache(PointT<double> oldOffset, PointT<double> newOffset) override;
    void UpdateRenderCacheDirty(LControl* child) override;
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    void OnChildRemoved(const RCPtr<LControl>& child, uint32_t formerPosition) override;
    HRESULT ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor) override;
    void OnLeftButtonUp(const RCPtr<LMouseButtonParam>& release) override;
    void OnMouseMoveHook(const RCPtr<LPointWithModifiersParam>& move) override;
    HRESULT SetScaleXY(double x, double y) override;
    // Showing a list whose rows were left behind while it was hidden refills them first.
    bool SetVisible(bool visible) override;
    HRESULT OnKeyHook(const RCPtr<LKeyParam>& key) override;
    HRESULT Initialize() override;
    // A fixed row "item<n>" takes row n; without a control only the "templateItem" is made.
    HRESULT CreateChildControl(const RCPtr<LControl>& existing, const ConstRCPtr<LControlDescriptor>& descriptor) override;
    void OnScrollBarVisibilityChanged(int32_t axis) override;

    // ------------------------------------------------------------ records
    // The shared empty record out of range.
    const Item& GetItem(int32_t index) const;
    double GetItemValue(int32_t index) const;
    bool IsItemSelected(int32_t index) const;
    bool IsItemAlternate(int32_t index) const;
    WideString GetItemText(int32_t index) const;
    // The setters of one item change nothing and answer E_INVALIDARG for an index out of range,
    // as the insertion and removal do.
    HRESULT SetItemValue(int32_t index, double value);
    HRESULT SetItemText(int32_t index, const RCPtr<LRefCountedObject>& text);
    // The index where a record holding the same text object stands; -1 when none.
    int32_t InsertItem(int32_t index, const RCPtr<LRefCountedObject>& text);
    HRESULT SetItemRecord(int32_t index, const RCPtr<LRefCountedObject>& text, double value, bool alternate, bool separator);
    HRESULT SetItemAlternate(int32_t index, bool alternate);
    HRESULT SetItemSeparator(int32_t index, bool separator);
    HRESULT SetItemHot(int32_t index, bool hot);
    HRESULT ShowItemLook(int32_t index, int32_t look);
    // The highest item of that text; -1 when none.
    int32_t FindItem(const WideString& text, bool caseSensitive) const;

    // ------------------------------------------------------------ selection and activation
    // Selects the first item matching after `after`, wrapping; its index, or -1.
    int32_t SelectMatchingItem(const WideString& text, int32_t after, bool caseSensitive);
    // An end below 0 means the index itself. The index, or E_INVALIDARG.
    int32_t SetSelectedIndex(int32_t index, int32_t end, bool exclusive);
    HRESULT DeselectItem(int32_t index);
    void ClearSelection();
    const std::vector<uint32_t>& GetSelectedIndexes();
    int32_t GetSelectedCount() const noexcept { return m_selectedCount; }
    int32_t ActivateItem(int32_t index);
    HRESULT LoadItemsFromStringTable(const ConstRCPtr<LStringTable>& table);
    void SetMenuMode(bool on);
    bool IsMenuMode() const noexcept { return m_menuMode; }
    void SetMultiSelect(bool on) noexcept { m_multiSelect = on; }
    // A drop-down list (the combo box's) leaves its rows alone while it is hidden: selecting,
    // scrolling and refilling keep the records, the selection and the scroll position up to
    // date, and the rows take what they show when the list is shown.
    void SetRefreshesRowsWhenShown(bool on);
    bool RefreshesRowsWhenShown() const noexcept { return m_refreshesRowsWhenShown; }
    // Whether the rows wait for the list to be shown to show their items.
    bool AreRowsBehind() const noexcept { return m_rowsBehind; }
    // Rows past the first that a hidden drop-down list counts but makes only when it is shown.
    int32_t GetPostponedRowCount() const noexcept { return m_postponedRows; }
    bool IsMultiSelect() const noexcept { return m_multiSelect; }
    int32_t GetAnchor() const noexcept { return m_anchor; }
    int32_t GetCurrentItem() const noexcept { return m_currentItem; }

    // ------------------------------------------------------------ rows, measures and scrolling
    HRESULT EnsureItemControls();
    void RefreshItemControls(int32_t from);
    void RefreshItem(int32_t item);
    RCPtr<LListBoxItem> GetRowControl(int32_t row) const;
    uint32_t GetRowCount() const noexcept { return uint32_t(m_rows.size()); }
    double GetRowBottom(int32_t row) const;
    int32_t GetFullyVisibleRowCount() const;
    int32_t CountShownItemsBefore(int32_t index) const;
    void UpdateListWidth();
    HRESULT SetListWidth(int32_t width);
    int32_t GetListWidth() const noexcept { return m_listWidth; }
    HRESULT UpdateClientExtent();
    HRESULT SetHeightForItems(int32_t height);
    int32_t GetHeightForRows(double maxHeight) const;
    void FitHeightToRows();
    HRESULT ScrollToItem(int32_t index);
    // The point in the list's own coordinates; -1 outside the client area or the items.
    int32_t HitTestItem(PointT<int32_t> point) const;
    RectT<double> GetItemRect(int32_t index) const;
    int32_t GetFirstShownItem() const noexcept { return m_firstShownItem; }
    int32_t GetItemHeight() const noexcept { return m_itemHeight; }
    // An item's height as the window shows it, in the units of the list's placements.
    double GetShownItemHeight() const;
    int32_t GetTextMargin() const noexcept { return m_textMargin; }
    // A negative margin asks the list's owner to measure it again.
    void SetTextMargin(int32_t margin) noexcept { m_textMargin = margin; }
    const ConstRCPtr<LControlDescriptor>& GetTemplateDescriptor() const noexcept { return m_templateDescriptor; }
    // Whether the template's font expands horizontally: the list's width follows its items.
    bool IsWidthFollowing() const;
    // Sets a control's width so that its client part is that wide.
    static HRESULT SetClientWidth(LControl& control, double width);
    // The control's height beyond the client height of its active look (0 without a look).
    static double NonClientHeight(const LControl& control);

protected:
    ~LListBox() override;

    void NotifySelectionChange();
    // The mouse handlers on the rows.
    int OnItemMouseDown(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnItemMouseUp(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnItemLeftDragConditionChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnItemHoverConditionChange(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    int OnItemEdited(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    void OnItemClicked(LListBoxItem& control, const LMouseButtonParam& press);
    void OnItemRightClicked(LListBoxItem& control, const LMouseButtonParam& press);

private:
    void RegisterRowNotifications(LListBoxItem& row);
    // The children "item1", "item2", ... as the rows of a list without template.
    void AdoptFixedRows();
    // A hidden drop-down list whose rows are all one fixed height makes its first row and counts
    // the others until it is shown.
    void AddRowsToVisibleBottom(bool mayPostpone = false);
    bool PostponesRows() const;
    // Counts the rows still wanted below the last one instead of making them; false when the
    // list makes its rows now.
    bool CountPostponedRows(bool mayPostpone);
    void MakePostponedRows();
    // True while the rows are left behind (a hidden drop-down list); marks them so.
    bool LeavesRowsBehind();
    // The rows left behind show their items now.
    void CatchUpRows();
    // The layout and name of the row after the last: the template's layout, docked under that row.
    RCPtr<LLayoutDescriptor> NextRowLayout() const;
    Text NextRowName() const;
    void ReskinFormerRows(const std::vector<RCPtr<LListBoxItem>>& formerRows);
    double VisibleBottom() const;
    void UpdateMenuHeight();
    void ShowListLook();
    // The first shown item for a vertical offset.
    int32_t ItemForOffset(double offset) const;
    // The rows follow the top item of a vertical offset.
    void SyncFirstShownItem(double offset);
    int32_t NearestShownItem(int32_t index) const;
    // The item `steps` shown items after (or before, negative) the index; -1 past the ends.
    int32_t StepShownItems(int32_t index, int32_t steps) const;
    // Moves the press and the focus to the row now showing the item.
    void MovePressToItemRow(LListBoxItem& pressed, int32_t item, const LMouseButtonParam& press);
    int32_t FindSelectable(int32_t from, int32_t step) const;
    const LScrollView* ScrollerForKeys() const;
    HRESULT SelectForKey(int32_t found, bool extend);
    void FixAnchorAfterDeselect(int32_t index);
    void FixIndexesAfterErase(int32_t index);
    PointT<int32_t> ToListPoint(const LControl& row, PointT<int32_t> point) const;

    int32_t m_textMargin = 0;
    int32_t m_listWidth = 0;
    ConstRCPtr<LControlDescriptor> m_templateDescriptor;
    std::vector<Item> m_items;
    std::vector<uint32_t> m_rows;
    int32_t m_anchor = -1;
    int32_t m_currentItem = -1;
    bool m_multiSelect = false;
    int32_t m_pendingItem = -1;
    bool m_menuMode = false;
    int32_t m_itemHeight = kDefaultItemHeight;
    std::vector<uint32_t> m_selectedIndexes;
    int32_t m_selectedCount = 0;
    uint32_t m_dragThreshold = 1;
    int32_t m_firstShownItem = 0;
    bool m_creatingRows = false;
    bool m_applyingDescriptor = false;
    bool m_templateSet = false;
    bool m_loading = false;
    bool m_editable = false;
    bool m_holdRows = false;
    bool m_templateWidthAbsolute = false;
    bool m_widthFollowing = false;
    bool m_refreshesRowsWhenShown = false;
    bool m_rowsBehind = false;
    bool m_catchingUpRows = false;
    bool m_rowsOneHeight = false;
    int32_t m_postponedRows = 0;
    // A length the window's scale sets: the length it was given and the scale since then.
    struct RescaledLength {
        double exact = 0.0;
        double scale = 1.0;
        int32_t shown = -1;
        // The length at `ratio` times the scale so far; a length set anew meanwhile starts again.
        int32_t Rescale(int32_t current, double ratio);
    };
    RescaledLength m_rescaledItemHeight;
    RescaledLength m_rescaledTextMargin;
    // The widths of the texts measured so far with one renderer and font: a long list filled
    // again (a search typed over a large library) holds mostly texts it held before.
    struct MeasuredTextWidths;
    mutable std::shared_ptr<MeasuredTextWidths> m_measuredWidths;
    float MeasuredTextWidth(LRenderer& renderer, const ConstRCPtr<LFont>& font, double scale, const WideString& text) const;
};

} // namespace KX
