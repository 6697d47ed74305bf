// The list box's rows: item controls cloned from the template, refilled as the list scrolls,
// the measures of items and the list, scrolling to an item, and the list's life cycle.
//
// Rows are docked on the vertical axis, so they stay in view while the scroll offset moves;
// their bottoms and the visible bottom are both counted in content coordinates (offset included).

#include "KXFramework/Controls/List/ListBox.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Regions/ExtentLimits.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/List/ListBoxItem.h"
#include "KXFramework/Controls/Scrollbar.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Renderer/Renderer.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <cmath>

namespace KX {

namespace {

// The list's settings every row takes: menu mode, drag threshold and the list's tool tip, which a
// row whose own text fits shows.
void PrepareRow(LListBoxItem& row, bool menuMode, uint32_t dragThreshold)
{
    row.SetMenuMode(menuMode);
    row.SetDragThreshold(int32_t(dragThreshold));
    row.SetUsesParentToolTip(true);
}

constexpr char16_t kTemplateName[] = u"templateItem";
constexpr char16_t kComboListName[] = u"listBox";
// The rows a list without template names itself: "item1", "item2", ...
constexpr char16_t kFixedRowPrefix[] = u"item";
// Must equal the length of kFixedRowPrefix: CreateChildControl cuts this many characters off a
// name to read the row number, so "item12" gives 12.
constexpr int32_t kFixedRowPrefixLength = 4;

LControlFactory* Factory()
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    return app ? app->GetControlFactory().Get() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- small measures

double LListBox::NonClientHeight(const LControl& control)
{
    // The part of the height that borders and the like take up: a control 104 high with an inner
    // part of 100 gives 4. Without a look there is nothing to subtract.
    if (!control.GetLook(-1))
        return 0.0;
    return control.GetSize().y - control.GetVisualPartRect(-1).height;
}

// Sets the outer width so that the inner part becomes as wide as asked, and keeps the position.
// With a control 120 wide and an inner part of 112, a width of 200 gives 208. Any relative width
// is replaced by this absolute one.
HRESULT LListBox::SetClientWidth(LControl& control, double width)
{
    PositionPlacement position;
    SizePlacement size;
    const HRESULT read = control.GetPlacement(0, position, size);
    if (Failed(read))
        return read;
    const double nonClient = control.GetSize().x - control.GetVisualPartRect(-1).width;
    size.reference = kSizeSelf;
    size.referenceName = Text();
    size.relOffset = 0.0f;
    size.absOffset = std::round(nonClient + width);
    return control.SetPlacement(0, position, size);
}

bool LListBox::IsWidthFollowing() const
{
    return m_widthFollowing;
}

double LListBox::VisibleBottom() const
{
    return GetClientSize().height + GetScrollOffset().y;
}

// Each item that is not hidden counts with the same height, separators too: five items, two of
// them hidden, at a height of 20 make 60.
int32_t LListBox::GetTotalItemsHeight() const
{
    int32_t shown = 0;
    for (int32_t index = 0; index < GetItemCount(); ++index)
        shown += GetItemRecord(index).hidden ? 0 : 1;
    return shown * m_itemHeight;
}

// The index is clamped, so the item count itself is a valid argument and gives the number of all
// shown items.
int32_t LListBox::CountShownItemsBefore(int32_t index) const
{
    index = std::clamp(index, 0, GetItemCount());
    int32_t shown = 0;
    for (int32_t at = 0; at < index; ++at)
        shown += GetItemRecord(at).hidden ? 0 : 1;
    return shown;
}

// ---------------------------------------------------------------- rows

RCPtr<LListBoxItem> LListBox::GetRowControl(int32_t row) const
{
    // m_rows holds child indexes and not pointers, so both the row number and the index it leads
    // to are checked. A row of -1, as GetItemControlIndex returns it, gives an empty pointer.
    if (row < 0 || size_t(row) >= m_rows.size() || m_rows[size_t(row)] >= GetChildCount())
        return RCPtr<LListBoxItem>();
    return RCPtr<LListBoxItem>(dynamic_cast<LListBoxItem*>(GetChildAt(m_rows[size_t(row)]).Get()));
}

// A missing row has its bottom at 0. AddRowsToVisibleBottom relies on this when it asks for row -1
// of a list that has no rows yet.
double LListBox::GetRowBottom(int32_t row) const
{
    const RCPtr<LListBoxItem> control = GetRowControl(row);
    return control ? control->GetPosition().y + control->GetSize().y : 0.0;
}

// Counts the rows made whose bottom lies within the visible bottom, then the postponed ones by
// calculation. With the last bottom at 60, a row height of 20 and a visible bottom of 110, the
// postponed rows end at 80, 100 and 120, so two more count.
int32_t LListBox::GetFullyVisibleRowCount() const
{
    const double bottom = VisibleBottom();
    int32_t count = 0;
    while (size_t(count) < m_rows.size() && GetRowBottom(count) <= bottom)
        ++count;
    // Postponed rows lie one row height apart below the last row made.
    if (m_postponedRows > 0 && size_t(count) == m_rows.size()) {
        const double last = GetRowBottom(count - 1);
        const double height = GetRowControl(count - 1) ? GetRowControl(count - 1)->GetSize().y : 0.0;
        for (int32_t more = 1; more <= m_postponedRows && last + more * height <= bottom; ++more)
            ++count;
    }
    return count;
}

// The row is the number of shown items between the top item and this one. With top item 3 and item
// 4 hidden, item 6 is in row 2. Items that are hidden, above the top or below the last row give
// -1.
int32_t LListBox::GetItemControlIndex(int32_t item) const
{
    if (item < m_firstShownItem || item >= GetItemCount() || GetItemRecord(item).hidden)
        return -1;
    // Items far below the rows stop the count at once: filling a long list stays linear.
    const int32_t rows = int32_t(m_rows.size());
    int32_t row = 0;
    for (int32_t at = m_firstShownItem; at < item && row < rows; ++at)
        row += GetItemRecord(at).hidden ? 0 : 1;
    return row < rows ? row : -1;
}

// The reverse of GetItemControlIndex: it finds the row that holds the child, then steps through
// the shown items from the top until that many have passed. A row left empty below the last item
// gives -1.
int32_t LListBox::GetItemIndexOfControl(const LControl* control) const
{
    const int32_t child = GetChildIndex(control);
    if (child < 0)
        return -1;
    int32_t row = -1;
    for (size_t at = m_rows.size(); at-- > 0 && row < 0;)
        if (m_rows[at] == uint32_t(child))
            row = int32_t(at);
    if (row < 0)
        return -1;
    for (int32_t item = m_firstShownItem; item < GetItemCount(); ++item) {
        if (GetItemRecord(item).hidden)
            continue;
        if (row-- == 0)
            return item;
    }
    return -1;
}

// Finds the row of an item and also fills it with the item's record. When no row shows the item,
// or the rows are being left behind, it gives S_FALSE with row at -1, which callers do not treat
// as a failure.
HRESULT LListBox::GetItemControl(int32_t item, int32_t& row)
{
    row = -1;
    if (item < m_firstShownItem || item >= GetItemCount() || GetItemRecord(item).hidden)
        return S_FALSE;
    const int32_t found = GetItemControlIndex(item);
    if (found < 0)
        return S_FALSE;
    const RCPtr<LListBoxItem> control = GetRowControl(found);
    if (!control || LeavesRowsBehind())
        return S_FALSE;
    row = found;
    // While the rows are held, the record is taken over without an immediate update.
    control->SetItem(GetItemRecord(item), !m_holdRows);
    control->SetEnabled(item < GetItemCount());
    return S_OK;
}

void LListBox::RefreshItemControls(int32_t from)
{
    const int32_t rows = int32_t(m_rows.size());
    if (rows == 0 || LeavesRowsBehind())
        return;
    // A refresh that starts at or above the top item covers all rows, so nothing remains to catch
    // up on.
    if (from <= m_firstShownItem)
        m_rowsBehind = false;
    // The last row that shows an item, counting hidden items away.
    int32_t lastRow = -1;
    int32_t lastItem = -1;
    for (int32_t item = m_firstShownItem; item < GetItemCount() && lastRow < rows - 1; ++item)
        if (!GetItemRecord(item).hidden) {
            ++lastRow;
            lastItem = item;
        }
    // Rows below the last item get the empty record, or they would go on showing the items they
    // held before. With 5 rows and only two shown items left from the top, rows 2 to 4 are
    // emptied.
    for (int32_t row = rows - 1; row > lastRow; --row)
        if (const RCPtr<LListBoxItem> control = GetRowControl(row))
            control->SetItem(LListBox::Item(), true);
    if (lastRow < 0)
        return;
    int32_t ignored = -1;
    for (int32_t item = std::max(from, m_firstShownItem); item <= lastItem; ++item)
        if (!GetItemRecord(item).hidden && GetItemControl(item, ignored) < 0)
            break;
}

void LListBox::RefreshItem(int32_t item)
{
    int32_t row = -1;
    if (GetItemControlIndex(item) >= 0)
        GetItemControl(item, row);
    // Hiding or showing an item changes the total height, so a menu is resized even when no row
    // shows this item.
    if (m_menuMode) {
        UpdateClientExtent();
        SetHeightForItems(GetTotalItemsHeight());
    }
}

// Asking has an effect: when the answer is yes, the rows are also marked as behind, so that
// CatchUpRows refreshes them later. Callers must skip their own refresh on true.
bool LListBox::LeavesRowsBehind()
{
    if (!m_refreshesRowsWhenShown || m_catchingUpRows || !GetLayout() || GetLayout()->visible)
        return false;
    m_rowsBehind = true;
    return true;
}

void LListBox::CatchUpRows()
{
    if (!m_rowsBehind)
        return;
    // The layout may still be invisible at this point, since SetVisible calls here before it shows
    // the list. The flag makes LeavesRowsBehind let this one refresh through.
    m_catchingUpRows = true;
    RefreshItemControls(m_firstShownItem);
    m_catchingUpRows = false;
}

void LListBox::SetRefreshesRowsWhenShown(bool on)
{
    // The setting is cleared first, so that the rows made and filled below are no longer put off.
    m_refreshesRowsWhenShown = on;
    if (on)
        return;
    MakePostponedRows();
    CatchUpRows();
}

bool LListBox::SetVisible(bool visible)
{
    if (visible) {
        // Both steps come before the list is shown. The postponed rows are made first, because a
        // row made while the list is still invisible is left empty and gets its item from
        // CatchUpRows.
        MakePostponedRows();
        CatchUpRows();
    }
    return LScrollView::SetVisible(visible);
}

HRESULT LListBox::EnsureItemControls()
{
    // Creating a row can lead back here through UpdateRenderCacheDirty, which the first flag
    // stops. During ApplyDescriptor the rows wait, because it re-skins the former ones before it
    // adds new ones.
    if (m_creatingRows || m_applyingDescriptor)
        return S_OK;
    if (!m_templateSet || !m_templateDescriptor)
        return S_FALSE;
    m_creatingRows = true;
    AddRowsToVisibleBottom(true);
    m_creatingRows = false;
    return S_OK;
}

// Rows may be postponed only while the list is invisible and when they all have one height, as
// their number is then found by calculation without making them.
bool LListBox::PostponesRows() const
{
    return m_refreshesRowsWhenShown && m_rowsOneHeight && !m_templateWidthAbsolute && !m_catchingUpRows && GetLayout()
        && !GetLayout()->visible;
}

void LListBox::MakePostponedRows()
{
    // A caller such as ApplyDescriptor may already have set the flag, so its former value is put
    // back and not simply false.
    const bool wasCreating = m_creatingRows;
    m_creatingRows = true;
    for (; m_postponedRows > 0; --m_postponedRows) {
        const size_t rows = m_rows.size();
        // If a row cannot be made, the remaining count is dropped; otherwise it would stay above
        // zero and the list would go on counting rows that do not exist.
        if (Failed(CreateItemControls()) || m_rows.size() == rows) {
            m_postponedRows = 0;
            break;
        }
    }
    m_creatingRows = wasCreating;
}

// Returns true when the missing rows were counted and none has to be made now. An empty list gives
// false, so one real row is made first and supplies the height for the others.
bool LListBox::CountPostponedRows(bool mayPostpone)
{
    if (m_rows.empty() || !mayPostpone || !PostponesRows())
        return false;
    const RCPtr<LListBoxItem> last = GetRowControl(int32_t(m_rows.size()) - 1);
    const double height = last ? last->GetSize().y : 0.0;
    // Written this way round, the test also turns away a height that is not a number. A height of
    // zero would keep the loop below from ending.
    if (!(height > 0.0))
        return false;
    const double lastBottom = GetRowBottom(int32_t(m_rows.size()) - 1);
    // With the last bottom at 20, a height of 20 and a visible bottom of 90, the count stops at 4,
    // where the rows reach 100. Rows postponed earlier stay counted.
    while (VisibleBottom() > lastBottom + m_postponedRows * height)
        ++m_postponedRows;
    return true;
}

// Makes rows one at a time until the last one reaches the visible bottom. In a closed drop-down
// only the first row is made: at the next test CountPostponedRows takes over the rest and ends the
// loop.
void LListBox::AddRowsToVisibleBottom(bool mayPostpone)
{
    if (!mayPostpone || !PostponesRows())
        MakePostponedRows();
    // A row that fails to add space stops the loop instead of spinning.
    while (!CountPostponedRows(mayPostpone) && VisibleBottom() > GetRowBottom(int32_t(m_rows.size()) - 1)) {
        const double before = GetRowBottom(int32_t(m_rows.size()) - 1);
        const size_t rows = m_rows.size();
        if (Failed(CreateItemControls()) || m_rows.size() == rows || GetRowBottom(int32_t(m_rows.size()) - 1) <= before)
            break;
    }
}

// The template's layout is cloned, so its own stays unchanged. The first row starts at the top of
// the client area, each later one at the bottom edge of the row before it, which it refers to by
// name. The caller must have checked that the template has a layout.
RCPtr<LLayoutDescriptor> LListBox::NextRowLayout() const
{
    RCPtr<LLayoutDescriptor> layout = m_templateDescriptor->GetLayout()->Clone();
    layout->visible = true;
    layout->yDocked = true;
    layout->yPosition.anchor = 0.0f;
    layout->yPosition.absOffset = 0.0;
    if (m_rows.empty()) {
        layout->yPosition.reference = kPositionClient;
        layout->yPosition.referenceName = Text();
        layout->yPosition.relOffset = 0.0f;
    } else {
        layout->yPosition.reference = kPositionSibling;
        layout->yPosition.referenceName = GetRowControl(int32_t(m_rows.size()) - 1)->GetName();
        layout->yPosition.relOffset = 1.0f;
    }
    return layout;
}

// With three rows the next is "ItemControl4". ReskinFormerRows relies on the same numbering to
// recognize a former row, so the name must depend on nothing but the number of rows.
LControl::Text LListBox::NextRowName() const
{
    return Text::Format(u"ItemControl%d", int32_t(m_rows.size()) + 1);
}

// Makes a single row. Everything that looks up rows goes through m_rows, so the row is entered
// there before GetItemControl fills it, and listeners hear of it last, when its contents are set.
HRESULT LListBox::CreateItemControls()
{
    LControlFactory* factory = Factory();
    if (!factory || !m_templateDescriptor || !m_templateDescriptor->GetLayout())
        return E_FAIL;
    const ConstRCPtr<LControlDescriptor> descriptor =
        factory->DuplicateControlDescriptor(m_templateDescriptor, NextRowLayout(), NextRowName());
    const RCPtr<LControl> created = factory->CreateControl(descriptor, RCPtr<LControl>(this));
    auto* row = dynamic_cast<LListBoxItem*>(created.Get());
    if (!row)
        return E_FAIL;
    m_editable = m_editable || row->HasEditor();
    RegisterRowNotifications(*row);
    PrepareRow(*row, m_menuMode, m_dragThreshold);
    m_rows.push_back(uint32_t(GetChildIndex(row)));
    int32_t ignored = -1;
    // The row starts with the empty record, so one that has no item to show does not keep the
    // template's text.
    if (!LeavesRowsBehind())
        row->SetItem(LListBox::Item(), true);
    GetItemControl(m_firstShownItem + int32_t(m_rows.size()) - 1, ignored);
    SendControlNotification(NID_ITEM_CONTROL_CREATED, ConstRCPtr<LRefCountedObject>(created.Get()));
    return S_OK;
}

// Registers a row's notifications once, when the row is made or adopted; a re-skinned row must not
// come here again. The handler has to exist already.
void LListBox::RegisterRowNotifications(LListBoxItem& row)
{
    const RCPtr<LNotificationDistributor> source(&row);
    if (row.HasEditor())
        m_handler->RegisterNotification(&LListBox::OnItemEdited, source, NID_ITEM_EDITED);
    m_handler->RegisterNotification(&LListBox::OnItemMouseDown, source, NID_MOUSE_DOWN);
    m_handler->RegisterNotification(&LListBox::OnItemMouseUp, source, NID_MOUSE_UP);
    m_handler->RegisterNotification(&LListBox::OnItemLeftDragConditionChange, source, NID_LEFT_DRAG_CONDITION_CHANGE);
    m_handler->RegisterNotification(&LListBox::OnItemHoverConditionChange, source, NID_HOVER_CONDITION_CHANGE);
}

HRESULT LListBox::SetTemplateItem(const RCPtr<LControl>& control)
{
    const double width = GetSize().x;
    const double nonClient = NonClientHeight(*this);
    LimitPlacement minimum;
    LimitPlacement maximum;
    GetSizeLimits(0, minimum, maximum);
    // The flag is cleared first, so a new template that is not a list item does not inherit the
    // answer of the former one.
    m_rowsOneHeight = false;
    if (auto* item = dynamic_cast<LListBoxItem*>(control.Get())) {
        item->MeasureItemMetrics(m_textMargin, m_itemHeight);
        // Rows whose layout fixes their height and whose text never grows them are all one height.
        const RCPtr<LLayoutDescriptor>& rowLayout = item->GetLayout();
        m_rowsOneHeight = rowLayout && rowLayout->ySize.reference == kSizeSelf && rowLayout->ySize.relOffset == 0.0f
            && rowLayout->ySize.absOffset > 0.0 && rowLayout->yMinSize.absOffset == 0.0
            && rowLayout->yMinSize.relOffset == 0.0f && rowLayout->yMaxSize.absOffset == 0.0
            && rowLayout->yMaxSize.relOffset == 0.0f && item->GetTextOverflow().y == 0;
        m_widthFollowing = item->GetTextOverflow().x == LFontDescriptor::kOverflowExpand;
        m_templateWidthAbsolute = item->GetLayout() && item->GetLayout()->xSize.reference == kSizeSelf;
    } else if (control && control->GetLayout()) {
        m_templateWidthAbsolute = control->GetLayout()->xSize.reference == kSizeSelf;
    }
    // A list that follows its widest text could shrink below its designed width. Unless the layout
    // gives a minimum of its own, the present width becomes one.
    if (m_widthFollowing && minimum.absOffset == 0.0 && minimum.reference == kLimitSelf) {
        minimum.absOffset = width;
        SetSizeLimits(0, minimum, maximum);
    }
    if (m_menuMode)
        SetHeightForItems(int32_t(std::max(GetItemCount(), 1) * m_itemHeight + nonClient));
    m_templateSet = true;
    return S_OK;
}

// ---------------------------------------------------------------- widths and heights

namespace {

// What measuring an item's width looks up: while UpdateListWidth measures every item of a list,
// it is looked up once for the list.
struct MeasureContext {
    const LListBox* list = nullptr;
    RCPtr<LListBoxItem> first;
    RCPtr<LRenderer> renderer;
    ConstRCPtr<LFont> font;
    double scale = 1.0;
};
// Points to a local variable of UpdateListWidth and is valid only while that runs.
// MeasureItemWidth also compares the list, so that measuring another list meanwhile does not use
// it.
thread_local const MeasureContext* t_measuring = nullptr;

MeasureContext MakeMeasureContext(const LListBox& list, RCPtr<LListBoxItem> first)
{
    MeasureContext context;
    context.list = &list;
    context.first = std::move(first);
    // Without a first row there is no font to measure with; the context stays empty and
    // MeasureItemWidth gives 0.
    if (context.first) {
        context.renderer = GetApplicationRenderer();
        context.font = context.first->GetFont();
        context.scale = list.GetScaleFactor();
    }
    return context;
}

} // namespace

namespace {
constexpr int32_t kMeasuredWidthsFrom = 256;
}

// Widths measured so far, by text. They hold for one renderer, font and scale only, so
// MeasuredTextWidth starts a new store as soon as one of the three differs.
struct LListBox::MeasuredTextWidths {
    const LRenderer* renderer = nullptr; // which one, never kept alive by the list
    ConstRCPtr<LFont> font;
    double scale = 0.0;
    std::unordered_map<std::u16string, float> widths;
};

float LListBox::MeasuredTextWidth(LRenderer& renderer, const ConstRCPtr<LFont>& font, double scale, const WideString& text) const
{
    // A short list measures its few texts as fast as it would look them up.
    if (GetItemCount() < kMeasuredWidthsFrom)
        return renderer.MeasureText(text, font, 0, text.GetLength()).width;
    if (!m_measuredWidths || m_measuredWidths->renderer != &renderer || m_measuredWidths->font.Get() != font.Get()
        || m_measuredWidths->scale != scale) {
        m_measuredWidths = std::make_shared<MeasuredTextWidths>();
        m_measuredWidths->renderer = &renderer;
        m_measuredWidths->font = font;
        m_measuredWidths->scale = scale;
    }
    std::unordered_map<std::u16string, float>& widths = m_measuredWidths->widths;
    // Texts the list no longer holds go now and then, so that the store stays near the list's size.
    if (widths.size() > 2 * size_t(GetItemCount()) + 1024)
        widths.clear();
    // One lookup either finds the text or enters it with a width of 0, and only a text just
    // entered is measured.
    const auto [place, added] = widths.try_emplace(std::u16string(text.GetConstBuffer(), text.GetLength()), 0.0f);
    if (added)
        place->second = renderer.MeasureText(text, font, 0, text.GetLength()).width;
    return place->second;
}

int32_t LListBox::MeasureItemWidth(int32_t index) const
{
    if (index < 0 || index >= GetItemCount())
        return 0;
    const bool measuring = t_measuring && t_measuring->list == this;
    // Outside UpdateListWidth the item is measured with a context of its own; within it this stays
    // empty, which saves looking up row, renderer and font for each item.
    const MeasureContext own = measuring ? MeasureContext() : MakeMeasureContext(*this, GetRowControl(0));
    const MeasureContext& context = measuring ? *t_measuring : own;
    if (!context.first)
        return 0;
    double textWidth = 0.0;
    const WideString text = GetItemText(index);
    if (context.renderer && context.font && !text.IsEmpty())
        textWidth = MeasuredTextWidth(*context.renderer, context.font, context.scale, text);
    // Adding 0.5 before the cut rounds to the nearest whole number: a text of 63.4 with a margin
    // of 8 gives 71, one of 63.6 gives 72.
    return int32_t(textWidth + m_textMargin + 0.5);
}

void LListBox::UpdateListWidth()
{
    if (m_loading)
        return;
    int32_t widest = 0;
    {
        const MeasureContext context = MakeMeasureContext(*this, GetRowControl(0));
        // Puts the former pointer back however the block is left. It is declared after the context
        // and so destroyed before it, which means t_measuring never points to a context that is
        // gone.
        struct Restore {
            const MeasureContext* outer;
            ~Restore() { t_measuring = outer; }
        } restore{t_measuring};
        t_measuring = &context;
        for (int32_t index = 0; index < GetItemCount(); ++index)
            widest = std::max(widest, MeasureItemWidth(index));
    }
    if (widest == m_listWidth)
        return;
    // Must be set before UpdateClientExtent, which reads it for the content width and the widths
    // of the rows.
    m_listWidth = widest;
    UpdateClientExtent();
    if (m_widthFollowing)
        SetClientWidth(*this, GetScrollBarSize().x + m_listWidth);
}

HRESULT LListBox::SetListWidth(int32_t width)
{
    if (m_loading || width == m_listWidth)
        return S_FALSE;
    m_listWidth = width;
    UpdateClientExtent();
    if (m_widthFollowing)
        SetClientWidth(*this, GetScrollBarSize().x + m_listWidth);
    return S_OK;
}

HRESULT LListBox::UpdateClientExtent()
{
    if (m_loading)
        return S_FALSE;
    // Rows with a width of their own need the content to be as wide as the list's widest text.
    // Rows that follow the client area get a content width of 0.
    const bool widthIsList = m_templateWidthAbsolute || !m_templateDescriptor;
    const PointT<double> extent{widthIsList ? double(m_listWidth) : 0.0, double(GetTotalItemsHeight())};
    const PointT<double> current = GetClientExtent();
    // Differences within the tolerance are ignored, so that rounding alone does not set the extent
    // again.
    if (std::fabs(extent.x - current.x) > kExtentTolerance || std::fabs(extent.y - current.y) > kExtentTolerance)
        SetClientExtent(extent);
    // Fixed rows of a list without template keep the places their descriptors give them: the list
    // width is not measured for them, and rows as wide as it would vanish.
    if (widthIsList && m_templateDescriptor) {
        for (size_t row = 0; row < m_rows.size(); ++row) {
            const RCPtr<LListBoxItem> control = GetRowControl(int32_t(row));
            PositionPlacement position;
            SizePlacement size;
            if (!control || Failed(control->GetPlacement(0, position, size)))
                continue;
            // The row's middle lies on the middle of the client area, and its width is the
            // measured list width.
            position = {0.5f, kPositionClient, Text(), 0.5f, 0.0};
            size = {kSizeSelf, Text(), 0.0f, double(m_listWidth)};
            control->SetPlacement(0, position, size);
        }
    }
    return S_OK;
}

void LListBox::UpdateMenuHeight()
{
    if (m_menuMode)
        SetHeightForItems(GetTotalItemsHeight());
}

HRESULT LListBox::SetHeightForItems(int32_t height)
{
    if (m_loading)
        return S_FALSE;
    const LControl* root = GetRootControl();
    const double rootHeight = root ? root->GetSize().y : double(height);
    // The list is no higher than its root, yet never lower than one item unless less was asked
    // for. Fifty items of 20 ask for 1000; in a root of 600 they get 600. In a root of 10 they
    // still get 20.
    const double shown = std::min(double(height), std::max(rootHeight, double(m_itemHeight)));
    PositionPlacement position;
    SizePlacement size;
    const HRESULT read = GetPlacement(1, position, size);
    if (Failed(read))
        return read;
    size = {kSizeSelf, Text(), 0.0f, std::round(shown + NonClientHeight(*this))};
    return SetPlacement(1, position, size);
}

// The item height follows the window's scale (SetScaleXY), not the factor of a scaled panel the
// list lies in, which its laid-out rows follow: on screen a row is that much taller or shorter.
double LListBox::GetShownItemHeight() const
{
    const RCPtr<LRootWindow> root = GetRootWindowRef();
    const double rootScale = root ? root->GetScaleFactor() : 1.0;
    const double panelScale = rootScale > 0.0 ? GetScaleFactor() / rootScale : 1.0;
    return m_itemHeight * (panelScale > 0.0 ? panelScale : 1.0);
}

// The greatest number of whole rows that fit into maxHeight, but no more than are fully visible
// now. At 95 and a row height of 20, six visible rows are cut to four, which gives 80 plus the
// non-client height.
int32_t LListBox::GetHeightForRows(double maxHeight) const
{
    const int32_t nonClient = int32_t(NonClientHeight(*this));
    const double row = GetShownItemHeight();
    if (!(row > 0.0))
        return nonClient;
    const int32_t fitting = int32_t(std::floor(maxHeight / row));
    return nonClient + int32_t(std::lround(row * std::min(GetFullyVisibleRowCount(), fitting)));
}

void LListBox::FitHeightToRows()
{
    const double d = NonClientHeight(*this);
    const double h = GetShownItemHeight();
    if (h <= 0.0)
        return;
    // Cuts an outer height down to whole rows but leaves at least one. With a non-client height of
    // 4 and rows of 20, 95 becomes 84 and 10 becomes 24.
    const auto whole = [d, h](double extent) { return std::max(d + h * std::floor((extent - d) / h), d + h); };
    LimitPlacement minimum;
    LimitPlacement maximum;
    if (Succeeded(GetSizeLimits(1, minimum, maximum)) && (minimum.absOffset > 0.0 || maximum.absOffset > 0.0)) {
        // A limit that does not exceed the non-client height has no room for a row and is left as
        // it is; that includes a limit of 0.
        if (minimum.absOffset > d)
            minimum.absOffset = whole(minimum.absOffset);
        if (maximum.absOffset > d)
            maximum.absOffset = whole(maximum.absOffset);
        SetSizeLimits(1, minimum, maximum);
    }
    PositionPlacement position;
    SizePlacement size;
    if (Succeeded(GetPlacement(1, position, size)) && size.reference == kSizeSelf && size.absOffset > 0.0) {
        size.absOffset = std::max(d + h * std::floor(size.absOffset / h), d + h);
        SetPlacement(1, position, size);
    }
}

// ---------------------------------------------------------------- scrolling

int32_t LListBox::NearestShownItem(int32_t index) const
{
    // The search goes up from the index first and down only when nothing above is shown. The index
    // must be below the item count. When all items are hidden, the result is -1.
    for (int32_t at = index; at >= 0; --at)
        if (!GetItemRecord(at).hidden)
            return at;
    for (int32_t at = index + 1; at < GetItemCount(); ++at)
        if (!GetItemRecord(at).hidden)
            return at;
    return -1;
}

// Moves by shown items, in the direction of the sign. From item 1 with item 2 hidden, two steps
// lead to item 4. Running off either end gives -1, and zero steps give the index back unchecked.
int32_t LListBox::StepShownItems(int32_t index, int32_t steps) const
{
    const int32_t direction = steps >= 0 ? 1 : -1;
    for (int32_t left = std::abs(steps); left > 0;) {
        index += direction;
        if (index < 0 || index >= GetItemCount())
            return -1;
        if (!GetItemRecord(index).hidden)
            --left;
    }
    return index;
}

// Scrolls just far enough to bring the item into view, or its nearest shown neighbour if it is
// hidden. All distances are counted in shown items, so hidden ones take no room.
HRESULT LListBox::ScrollToItem(int32_t index)
{
    const int32_t count = GetItemCount();
    if (index < 0 || index >= count)
        return E_INVALIDARG;
    index = NearestShownItem(index);
    if (index < 0 || m_rows.empty())
        return S_FALSE;
    const int32_t visible = std::max(1, GetFullyVisibleRowCount());
    int32_t last = count;
    // After the loop, last is the last shown item: the decrement in the test has already moved it
    // onto the item that ended the search.
    while (last-- > 0 && GetItemRecord(last).hidden) {}
    // The top item with which the last item comes to lie in the last visible row. It is -1 when
    // the shown items do not fill the visible rows.
    const int32_t highestTop = StepShownItems(last, -(visible - 1));
    int32_t bottom = m_firstShownItem < count ? StepShownItems(NearestShownItem(std::min(m_firstShownItem, count - 1)), visible - 1) : -1;
    if (bottom < 0)
        bottom = last;
    // An item in view is not enough: if the top lies below highestTop, for instance after items
    // were removed, the list still scrolls back to fill the empty rows.
    if (m_firstShownItem <= index && index <= bottom && highestTop >= m_firstShownItem)
        return S_OK;
    // With 20 items, 5 visible rows and highestTop at 15, item 18 gives top 15. Item 3 under a top
    // of 8 becomes the top itself. Item 10 seen from top 0 goes into the last row, which gives top
    // 6.
    int32_t top;
    if (highestTop >= 0 && highestTop < index)
        top = highestTop;
    else if (index < m_firstShownItem)
        top = index;
    else {
        top = StepShownItems(index, -(visible - 1));
        if (top < 0)
            top = StepShownItems(-1, 1);
    }
    if (top == m_firstShownItem)
        return S_OK;
    const bool menuMode = m_menuMode;
    // Menu mode is off only while scrolling; a return added before it is restored would leave the
    // list without it.
    m_menuMode = false;
    const double offset = double(CountShownItemsBefore(top) * m_itemHeight);
    HRESULT result = SetScrollOffset({GetScrollOffset().x, offset});
    // An offset that stays (the top item was moved away without scrolling) still moves the top.
    if (result == S_FALSE && GetScrollOffset().y == offset) {
        SyncFirstShownItem(offset);
        result = S_OK;
    }
    m_menuMode = menuMode;
    return result;
}

// The reverse of the offset calculated in ScrollToItem. Each hidden item passed moves the result
// and the end of the loop on by one: at a height of 20, offset 100 means item 5, or item 6 if item
// 2 is hidden. Past the end the last shown item is taken.
int32_t LListBox::ItemForOffset(double offset) const
{
    const int32_t count = GetItemCount();
    int32_t n = m_itemHeight > 0 ? int32_t(offset / m_itemHeight) : 0;
    for (int32_t at = 0; at <= n && at < count; ++at)
        if (GetItemRecord(at).hidden)
            ++n;
    if (n >= count) {
        n = count;
        while (n-- > 0 && GetItemRecord(n).hidden) {}
    }
    return count == 0 ? 0 : std::max(n, 0);
}

void LListBox::SyncFirstShownItem(double offset)
{
    const int32_t top = GetItemCount() == 0 ? GetItemCount() : ItemForOffset(offset);
    if (top == m_firstShownItem)
        return;
    // The new top must be stored before the refresh, which assigns the items to the rows from it.
    m_firstShownItem = top;
    RefreshItemControls(top);
    // The row under a resting mouse shows another item now: its hover state starts again.
    const RCPtr<LRootWindow> root = GetRootWindowRef();
    const RCPtr<LControl> hovered = root ? root->GetHoverControl() : RCPtr<LControl>();
    if (hovered && hovered->GetParent() == this && dynamic_cast<LListBoxItem*>(hovered.Get())) {
        hovered->SetVisible(false);
        hovered->SetVisible(true);
    }
}

HRESULT LListBox::ScrollRenderCache(PointT<double> oldOffset, PointT<double> newOffset)
{
    // The rows stay in place and get new items, so only a vertical change concerns them. They are
    // refilled before the base class scrolls.
    if (oldOffset.y != newOffset.y)
        SyncFirstShownItem(newOffset.y);
    return LScrollView::ScrollRenderCache(oldOffset, newOffset);
}

// The point is moved into content coordinates, in which the rows have their positions. Right and
// bottom edges belong to the next area, and a row without an item gives -1 just like a point
// outside.
int32_t LListBox::HitTestItem(PointT<int32_t> point) const
{
    const RectT<double> client = GetClientSize();
    if (point.x < client.x || point.y < client.y || point.x >= client.x + client.width || point.y >= client.y + client.height)
        return -1;
    const PointT<double> inRows{point.x - client.x + GetScrollOffset().x, point.y - client.y + GetScrollOffset().y};
    for (size_t row = m_rows.size(); row-- > 0;) {
        const RCPtr<LListBoxItem> control = GetRowControl(int32_t(row));
        if (!control)
            continue;
        const PointT<double> p = control->GetPosition();
        const PointT<double> s = control->GetSize();
        if (p.x <= inRows.x && inRows.x < p.x + s.x && p.y <= inRows.y && inRows.y < p.y + s.y)
            return GetItemIndexOfControl(control.Get());
    }
    return -1;
}

RectT<double> LListBox::GetItemRect(int32_t index) const
{
    const RCPtr<LListBoxItem> control = GetRowControl(GetItemControlIndex(index));
    return control ? control->GetRect() : RectT<double>{0.0, 0.0, 0.0, 0.0};
}

// ---------------------------------------------------------------- control hooks

void LListBox::UpdateRenderCache()
{
    // A layout shown without SetVisible (a new descriptor's) shows the rows' items too.
    if ((m_rowsBehind || m_postponedRows > 0) && GetLayout() && GetLayout()->visible) {
        MakePostponedRows();
        CatchUpRows();
    }
    LScrollView::UpdateRenderCache();
    EnsureItemControls();
    // Scrolling to the present top corrects it after a change of size. With 20 items and top 15,
    // growing from 5 to 8 visible rows lowers highestTop to 12, and the list moves there.
    if (m_firstShownItem < GetItemCount())
        ScrollToItem(m_firstShownItem);
}

void LListBox::UpdateRenderCacheDirty(LControl* child)
{
    LScrollView::UpdateRenderCacheDirty(child);
    EnsureItemControls();
}

void LListBox::OnChildRemoved(const RCPtr<LControl>& child, uint32_t formerPosition)
{
    if (dynamic_cast<LListBoxItem*>(child.Get()) && !m_rows.empty()) {
        // m_rows holds child indexes, and the children behind the removed one move up: when child
        // 5 leaves, a row at 7 is found at 6.
        for (uint32_t& row : m_rows)
            if (row > formerPosition)
                --row;
        m_rows.pop_back();
    }
    LScrollView::OnChildRemoved(child, formerPosition);
}

void LListBox::OnScrollBarVisibilityChanged(int32_t axis)
{
    LScrollView::OnScrollBarVisibilityChanged(axis);
    // The outer width includes the vertical scroll bar, so when that comes or goes, the width is
    // set again to leave the rows as wide as before.
    if (axis == 1 && m_widthFollowing)
        SetClientWidth(*this, GetScrollBarSize().x + m_listWidth);
}

// Each rescale rounds the exact length up, never the length shown after the last one: a window
// resized through many sizes would otherwise grow its rows by up to a pixel a step.
int32_t LListBox::RescaledLength::Rescale(int32_t current, double ratio)
{
    // A value other than the last result was set from outside, so the calculation starts afresh
    // from it.
    if (current != shown) {
        exact = current;
        scale = 1.0;
    }
    scale *= ratio;
    // From 21, a ratio of 1.5 gives 31.5 and shows 32. Going back by the inverse ratio brings the
    // scale to 1 again and gives 21, while 32 scaled back would give 22. Using float keeps a tiny
    // excess in the double product from adding a whole unit.
    shown = int32_t(std::ceil(float(exact) * float(scale)));
    return shown;
}

HRESULT LListBox::SetScaleXY(double x, double y)
{
    if (x != 0.0) {
        const double ratio = y / x;
        // Both measures are updated before SetScale, so that whatever it sets off already reads
        // the new ones.
        m_itemHeight = m_rescaledItemHeight.Rescale(m_itemHeight, ratio);
        m_textMargin = m_rescaledTextMargin.Rescale(m_textMargin, ratio);
    }
    return SetScale(x, y, 0.0);
}

// The rows made from the template leave with the other children; the list holds them meanwhile,
// and those the new template still fills the list with are re-skinned instead of made again.
HRESULT LListBox::ApplyDescriptor(const ConstRCPtr<LControlDescriptor>& descriptor)
{
    std::vector<RCPtr<LListBoxItem>> formerRows;
    if (m_templateSet && m_templateDescriptor)
        for (size_t row = 0; row < m_rows.size(); ++row)
            formerRows.push_back(GetRowControl(int32_t(row)));
    // Keeps EnsureItemControls from making new rows while the base class runs, as ReskinFormerRows
    // needs an empty m_rows to put the former ones back.
    m_applyingDescriptor = true;
    const HRESULT result = LScrollView::ApplyDescriptor(descriptor);
    m_applyingDescriptor = false;
    if (m_templateSet && m_templateDescriptor) {
        m_creatingRows = true;
        ReskinFormerRows(formerRows);
        // Rows that were not taken over are released here, before new ones are made.
        formerRows.clear();
        // A closed drop-down list counts afresh, under the new rows' height, the rows it makes
        // when it opens.
        m_postponedRows = 0;
        AddRowsToVisibleBottom(true);
        m_creatingRows = false;
        RefreshItemControls(m_firstShownItem);
        if (IsInitialized())
            UpdateListWidth();
    }
    return result;
}

namespace {

// Two lists are the same when their entries share the same part objects; the contents are not
// compared. Two missing lists, or a missing entry at the same place in both, count as equal.
bool SameLookEntries(const LookList* a, const LookList* b)
{
    if (!a || !b)
        return a == b;
    if (a->GetCount() != b->GetCount())
        return false;
    for (uint32_t index = 0; index < a->GetCount(); ++index) {
        const LLookDescriptor* x = a->GetAt(index)->Get();
        const LLookDescriptor* y = b->GetAt(index)->Get();
        if (!x || !y ? x != y
                     : x->GetContent().Get() != y->GetContent().Get()
                           || x->GetClientPartOverride().Get() != y->GetClientPartOverride().Get()
                           || x->GetNonClientListOverride().Get() != y->GetNonClientListOverride().Get()
                           || x->GetTextOverride().Get() != y->GetTextOverride().Get())
            return false;
    }
    return true;
}

// Whether a row's descriptor holds what a copy of the template with that layout would hold.
bool IsCopyOf(const LControlDescriptor& row, const LControlDescriptor& templateItem, const LLayoutDescriptor& layout)
{
    // The layout is compared by value, because NextRowLayout makes a new one each time. The shared
    // parts such as font, string table and create parameters are compared as objects.
    const LSkinDescriptor* rowSkin = row.GetSkinDescriptor().Get();
    const LSkinDescriptor* skin = templateItem.GetSkinDescriptor().Get();
    if (!rowSkin || !skin)
        return rowSkin == skin;
    return row.GetClassName() == templateItem.GetClassName() && row.GetFont().Get() == templateItem.GetFont().Get()
        && row.InheritsFromParent() == templateItem.InheritsFromParent()
        && row.GetStringTable().Get() == templateItem.GetStringTable().Get()
        && row.GetCreateParams().Get() == templateItem.GetCreateParams().Get() && row.GetLayout()
        && row.GetLayout()->IsEqual(layout) && rowSkin->GetSkinName() == skin->GetSkinName()
        && rowSkin->GetSubControls().Get() == skin->GetSubControls().Get()
        && SameLookEntries(rowSkin->GetLookList().Get(), skin->GetLookList().Get());
}

} // namespace

// A former row is re-skinned while the list still needs rows to reach its visible bottom, the
// row is the one of that name and it was made with the template's string table and create
// parameters (a row reads those once, when it is made). It keeps its descriptor while that still
// is a copy of the template, else takes the copy a new row would be made from. Its notifications
// are still registered.
void LListBox::ReskinFormerRows(const std::vector<RCPtr<LListBoxItem>>& formerRows)
{
    LControlFactory* factory = Factory();
    if (!factory || !m_templateDescriptor->GetLayout() || !m_rows.empty())
        return;
    for (const RCPtr<LListBoxItem>& row : formerRows) {
        // The first row that does not fit ends the whole take-over. Names and positions build on
        // the row before, so a later row could not follow a gap; AddRowsToVisibleBottom makes the
        // rest.
        if (!row || row->GetParent() || VisibleBottom() <= GetRowBottom(int32_t(m_rows.size()) - 1))
            return;
        const ConstRCPtr<LControlDescriptor> former = row->GetDescriptor();
        if (!former || NextRowName() != row->GetName()
            || former->GetStringTable().Get() != m_templateDescriptor->GetStringTable().Get()
            || former->GetCreateParams().Get() != m_templateDescriptor->GetCreateParams().Get()
            || row->AttachToParent(RCPtr<LControl>(this)) != S_OK)
            return;
        const RCPtr<LLayoutDescriptor> layout = NextRowLayout();
        const double before = GetRowBottom(int32_t(m_rows.size()) - 1);
        row->ApplyDescriptor(IsCopyOf(*former, *m_templateDescriptor, *layout)
                ? former
                : factory->DuplicateControlDescriptor(m_templateDescriptor, layout, row->GetName()));
        m_editable = m_editable || row->HasEditor();
        PrepareRow(*row, m_menuMode, m_dragThreshold);
        m_rows.push_back(uint32_t(GetChildIndex(row.Get())));
        // A row past the last item shows the empty record, as a new row does; a row that shows
        // an item takes it at once, unless the rows are held.
        int32_t ignored = -1;
        if (m_holdRows)
            row->SetItem(LListBox::Item(), true);
        if (GetItemControl(m_firstShownItem + int32_t(m_rows.size()) - 1, ignored) != S_OK && !m_holdRows)
            row->SetItem(LListBox::Item(), true);
        // As when adding rows, one that adds no height ends the loop.
        if (GetRowBottom(int32_t(m_rows.size()) - 1) <= before)
            return;
    }
}

HRESULT LListBox::Initialize()
{
    const HRESULT result = LScrollView::Initialize();
    CreateHandler();
    if (result < 0)
        return result;
    SetAutoClientExtent(0, 0, 0);
    // A combo box's list is its drop-down: closed until the combo box opens it.
    if (dynamic_cast<LComboBox*>(GetParent()) && GetName() == Text(kComboListName))
        m_refreshesRowsWhenShown = true;
    const RCPtr<LControl> templateItem = GetChildControl(Text(kTemplateName));
    if (!templateItem) {
        AdoptFixedRows();
        ShowListLook();
        return result;
    }
    // The order matters: the descriptor is kept and the live control measured before it is closed.
    // From then on rows are made from the descriptor alone, and the scroll step uses the item
    // height just measured.
    m_templateDescriptor = templateItem->GetDescriptor();
    SetTemplateItem(templateItem);
    templateItem->Close();
    SetStepScroll(1, true, m_itemHeight);
    UpdateScrollBars();
    if (const ConstRCPtr<LStringTable>& table = GetStringTable())
        LoadItemsFromStringTable(table);
    else
        EnsureItemControls();
    ShowListLook();
    return result;
}

// Without a template the list shows its items in the children "item1", "item2" and so on, up to
// the first number missing: each list item among them is a row whose text is the text of a new
// item, and the rows never grow.
void LListBox::AdoptFixedRows()
{
    int32_t adopted = 0;
    for (int32_t number = 1;; ++number) {
        const RCPtr<LControl>& child = GetChildControl(Text::Format(u"%s%d", kFixedRowPrefix, number));
        // A gap ends the search: with "item1", "item2" and "item4", only the first two become
        // rows.
        if (!child)
            break;
        // A child of that name that is no list item is passed over.
        auto* row = dynamic_cast<LListBoxItem*>(child.Get());
        if (!row)
            continue;
        // The first row found supplies the measures, as a template would. m_templateDescriptor is
        // not set here, and without it EnsureItemControls makes no rows.
        if (adopted++ == 0)
            SetTemplateItem(RCPtr<LControl>(row));
        m_rows.push_back(uint32_t(GetChildIndex(row)));
        const int32_t index = GetItemCount();
        InsertItemRecord(index);
        // The text is moved from the control into the record before RefreshItemControls writes the
        // records back into the rows; otherwise the rows would come out empty.
        GetItemRecord(index).text = CreateStringable(row->GetText());
        RegisterRowNotifications(*row);
        PrepareRow(*row, m_menuMode, m_dragThreshold);
    }
    if (adopted == 0)
        return;
    RefreshItemControls(0);
    UpdateMenuHeight();
    UpdateClientExtent();
}

HRESULT LListBox::CreateChildControl(const RCPtr<LControl>& existing, const ConstRCPtr<LControlDescriptor>& descriptor)
{
    if (existing) {
        const HRESULT result = LScrollView::CreateChildControl(existing, descriptor);
        // A fixed row takes the row of its number, once it is a child.
        const int32_t number = existing->GetName().Mid(kFixedRowPrefixLength).ToInt();
        const int32_t child = GetChildIndex(existing.Get());
        // A number may replace an existing row or add the next one, but leave no gap: with three
        // rows, "item2" takes the second place, "item4" is appended and "item6" changes nothing in
        // m_rows.
        if (dynamic_cast<LListBoxItem*>(existing.Get()) && number >= 1 && child >= 0 && size_t(number) <= m_rows.size() + 1) {
            if (size_t(number) > m_rows.size())
                m_rows.push_back(uint32_t(child));
            else
                m_rows[size_t(number - 1)] = uint32_t(child);
        }
        return result;
    }
    LControlFactory* factory = Factory();
    // Without an existing control, only a descriptor named as the template is accepted here.
    if (!descriptor || !factory || descriptor->GetControlName() != Text(kTemplateName))
        return E_FAIL;
    m_templateDescriptor = descriptor;
    const RCPtr<LControl> created = factory->CreateControl(descriptor, RCPtr<LControl>(this));
    auto* templateItem = dynamic_cast<LListBoxItem*>(created.Get());
    if (templateItem && templateItem->HasEditor() && m_handler) {
        m_editable = true;
        m_handler->RegisterNotification(&LListBox::OnItemEdited, RCPtr<LNotificationDistributor>(templateItem), NID_ITEM_EDITED);
    }
    if (created) {
        SetTemplateItem(created);
        // The new template control is needed only for measuring; the rows are made from the
        // descriptor stored above.
        created->Close();
    }
    return S_OK;
}

} // namespace KX
