// The log view's life, its rows and their layout, the refresh of the rows from the line ring,
// and the storing of lines.

#include "KXFramework/Controls/FiFoTextPanel.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/ControlBase/Control/ControlFactory.h"
#include "KXFramework/Controls/Scrollbar.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/ObjectBase/Holder.h"
#include "KXFramework/ObjectBase/Pair.h"
#include "KXFramework/System/ShellOpen.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace KX {

namespace {

// One refresh at a time in the whole program: a row's text change may reach another panel.
bool g_refreshingLines = false;

// The destructor clears the flag on every way out of RefreshLines, an exception included. The
// earlier value is not kept, so a scope may only be made after the flag was found clear; a nested
// one would end the outer refresh's protection.
class RefreshScope {
public:
    RefreshScope() { g_refreshingLines = true; }
    ~RefreshScope() { g_refreshingLines = false; }
    RefreshScope(const RefreshScope&) = delete;
    RefreshScope& operator=(const RefreshScope&) = delete;
};

// The notification is both the command of the menu item and the name under which the panel
// registers for it; a separator has none.
struct MenuEntry {
    const char16_t* label;
    const WideChar* notification;
};

// Top to bottom; a label "-" is a separator.
constexpr MenuEntry kContextMenu[] = {
    {u"Clear", NID_CLEAR_FIFO_PANEL_REQ},
    {u"-", nullptr},
    {u"Select All", NID_SELECT_ALL_FIFO_PANEL_REQ},
    {u"Clear Selection", NID_CLEAR_SELECTION_FIFO_PANEL_REQ},
    {u"Copy Selection", NID_COPY_SELECTION_FIFO_PANEL_REQ},
};

LControlFactory* Factory()
{
    LFrameworkApp* app = LFrameworkApp::GetFrameworkApp();
    return app ? app->GetControlFactory().Get() : nullptr;
}

double RoundHalfAway(double value)
{
    return std::round(value);
}

} // namespace

LFiFoTextPanel::LFiFoTextPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

LFiFoTextPanel::~LFiFoTextPanel() = default;

// ---------------------------------------------------------------- creation and notifications

HRESULT LFiFoTextPanel::Initialize()
{
    const HRESULT result = LScrollView::Initialize();
    if (result < 0)
        return result;
    // BuildContextMenu registers the commands through m_handler, so the handler comes first.
    CreateHandler();
    BuildContextMenu();
    SetAutoClientExtent(kAutoExtentX, 0, 0);
    m_followNewest = true;
    m_refreshPending = false;
    m_quietTime = 100;
    m_maxRefreshDelay = 250;
    StartIdleNotifications();
    // A panel made inside a tree that is already in a window is not attached to it again.
    if (GetChildControl(Text(kFirstRowName)))
        InitTextControls();
    return result;
}

void LFiFoTextPanel::BuildContextMenu()
{
    const RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
    for (const MenuEntry& entry : kContextMenu) {
        const WideString label(entry.label);
        // Separators are taken out before the notification is used, which is null for them.
        if (label == WideString(u"-")) {
            menu->InsertSeparator(menu->GetItemCount());
            continue;
        }
        menu->InsertMenuItem(menu->GetItemCount(), RCPtr<LMenuItemDescriptor>(new LMenuItemDescriptor(
                                                       label, WideString(entry.notification), true, false, false)));
        // All commands go to the one method, which tells them apart by the notification's name.
        const HRESULT entered = m_handler->RegisterDirectNotification(&LFiFoTextPanel::OnMenuCommand, entry.notification);
        if (entered < 0)
            ThrowFailedResult("Failed Result : " + FormatFailedResult(entered)
                              + " : KX::LFiFoTextPanel::Initialize : ZirazoEditor/KXFramework/Controls/FiFoTextPanel : Line 61");
    }
    m_contextMenu = menu;
}

HRESULT LFiFoTextPanel::RegisterNotifications()
{
    const HRESULT result = LScrollView::RegisterNotifications();
    InitTextControls();
    return result;
}

HRESULT LFiFoTextPanel::ReleaseInternalReferences()
{
    RCPtr<LTextBox> row;
    // The rows are only unlinked here, not closed. Each is taken off the list before its link
    // goes, and all of this comes before the base detaches.
    while (m_rows.GetCount() > 0 && m_rows.TakeLast(row) >= 0) {
        if (row)
            ReleaseRow(*row);
        row = RCPtr<LTextBox>();
    }
    return LScrollView::ReleaseInternalReferences();
}

// ---------------------------------------------------------------- rows

void LFiFoTextPanel::InitTextControls()
{
    const RCPtr<LTextBox> first(dynamic_cast<LTextBox*>(GetChildControl(Text(kFirstRowName)).Get()));
    if (!first)
        ThrowRuntimeError("Runtime Error : Null Pointer : Can not find child textBox : KX::LFiFoTextPanel::InitTextControls : "
                          "ZirazoEditor/KXFramework/Controls/FiFoTextPanel : Line 97");
    // Registered again: the rows in place stay as they are.
    if (m_rows.GetCount() > 0 && m_rows.GetAt(0)->Get() == first.Get())
        return;
    // A new first row (the descriptor was applied again): the old rows go.
    RCPtr<LTextBox> old;
    while (m_rows.GetCount() > 0 && m_rows.TakeLast(old) >= 0) {
        if (old) {
            ReleaseRow(*old);
            // Only the rows that CreateRow made are closed; the one named like the descriptor's
            // child is merely unlinked.
            if (old->GetName() != Text(kFirstRowName))
                old->Close();
        }
        old = RCPtr<LTextBox>();
    }
    AdoptRow(*first);
    m_columnCount = 1;
    m_lineHeight = int32_t(first->GetSize().y);
    // The row list is still empty at this point, so a layout set off by the bars finds no rows and
    // returns at once.
    UpdateScrollBars();
    m_rows.Add(first);
    LayoutTextControls();
}

void LFiFoTextPanel::AdoptRow(LTextBox& row)
{
    row.SetReadOnly(true);
    row.SetEventTarget(RCPtr<LNotificationReceiver>(static_cast<LNotificationClient*>(this)));
    // The row now holds a counted pointer to the panel, which in turn holds the row. Counting that
    // pointer as internal keeps it from passing for an outside owner; ReleaseRow must undo it
    // exactly once.
    IncrementInternalReferences();
    // The mouse is handled by the panel itself, which finds the row by its rectangle in
    // RowAtMouse.
    row.SetIgnoredByHitTest(true);
}

// The reference is counted off before the link goes, so dropping it is never taken for the
// panel's last outside release.
void LFiFoTextPanel::ReleaseRow(LTextBox& row)
{
    // No event target means the row was already released; a second decrement would upset the
    // internal count.
    if (!row.GetEventTarget())
        return;
    DecrementInternalReferences();
    row.SetEventTarget(RCPtr<LNotificationReceiver>());
}

void LFiFoTextPanel::LayoutTextControls()
{
    // Making or closing a row may change the panel's rectangle, which lays the rows out again.
    if (m_rows.GetCount() == 0 || m_layingOutRows)
        return;
    m_layingOutRows = true;
    // The flag is handled around this call because LayoutRows also returns early, when row 0 has
    // no height.
    LayoutRows();
    m_layingOutRows = false;
}

void LFiFoTextPanel::LayoutRows()
{
    // A copy of the pointer, not a reference into the list, because rows are added to the list
    // below.
    const RCPtr<LTextBox> first = *m_rows.GetAt(0);
    const double rowPixels = first->GetSize().y;
    // Written as a negation so that a NaN height is refused as well, before the division by it.
    if (!(rowPixels > 0.0))
        return;
    const double scale = GetScaleFactor();
    // Placements are in unscaled units while sizes are in pixels: a 30 pixel row at scale 1.5 has
    // a row height of 20.
    const double rowHeight = rowPixels / (scale > 0.0 ? scale : 1.0);
    const double needed = std::ceil(GetSize().y / rowPixels);
    // Rounded up so that a partly visible row exists too: a 105 pixel view with 20 pixel rows
    // needs 5.25, so 6. There is at least one row, because row 0 is the template of the others,
    // and the cap keeps the conversion in range.
    const int32_t rowCount = needed >= 1.0 ? int32_t(std::min(needed, 65536.0)) : 1;
    m_lineHeight = int32_t(rowPixels);
    // Offsets count from the top and depend on the number of rows, so the rows in place move
    // first; new ones get their offset in CreateRow.
    PlaceRows(rowCount, rowHeight);
    // The list's count is the next index, so rows are appended from the bottom up. A failure has
    // to end the loop, as the count would no longer grow.
    while (int32_t(m_rows.GetCount()) < rowCount)
        if (Failed(CreateRow(int32_t(m_rows.GetCount()), rowCount, rowHeight)))
            break;
    RCPtr<LTextBox> surplus;
    // Surplus rows go from the end of the list, the topmost ones; since the row count is at least
    // 1, row 0 stays.
    while (int32_t(m_rows.GetCount()) > rowCount && m_rows.TakeLast(surplus) >= 0) {
        ReleaseRow(*surplus);
        surplus->Close();
        surplus = RCPtr<LTextBox>();
    }
    FitRowsToClientWidth();
    m_refreshPending = true;
}

// The layout's client frame is the look's client rectangle, bars included; a row sized by it
// would lie under the vertical bar and widen the content, which would bring the horizontal bar.
void LFiFoTextPanel::FitRowsToClientWidth()
{
    if (m_rows.GetCount() == 0)
        return;
    const ConstRCPtr<LControlDescriptor>& template_ = (*m_rows.GetAt(0))->GetDescriptor();
    const LLayoutDescriptor* layout = template_ ? template_->GetLayout().Get() : nullptr;
    if (!layout || layout->xSize.reference != kSizeClient)
        return;
    const double scale = GetScaleFactor() > 0.0 ? GetScaleFactor() : 1.0;
    // With a relative size of 1, an offset of -4 and scale 1.5, a client width of 283 pixels gives
    // 283 - 6 = 277 pixels, stored below as about 184.67 units.
    const double pixels = std::round(layout->xSize.relOffset * GetClientSize().width) + layout->xSize.absOffset * scale;
    const SizePlacement width{kSizeSelf, {}, 0.0f, std::max(0.0, pixels) / scale};
    for (uint32_t index = 0; index < m_rows.GetCount(); ++index) {
        LTextBox& row = **m_rows.GetAt(index);
        PositionPlacement position;
        SizePlacement size;
        // Axis 0 is the horizontal one. A row that already has this width is not placed again, so
        // repeated calls change nothing.
        if (Succeeded(row.GetPlacement(0, position, size)) && !(size == width))
            row.SetPlacement(0, position, width);
    }
}

void LFiFoTextPanel::OnClientSizeChanged()
{
    LScrollView::OnClientSizeChanged();
    FitRowsToClientWidth();
}

// Row i lies (n - 1 - i) rows below the top of the view, docked so that scrolling leaves it there.
void LFiFoTextPanel::PlaceRows(int32_t rowCount, double rowHeight)
{
    for (uint32_t index = 0; index < m_rows.GetCount(); ++index) {
        LTextBox& row = **m_rows.GetAt(index);
        PositionPlacement position;
        SizePlacement size;
        if (Failed(row.GetPlacement(1, position, size)))
            continue;
        // Row 0 comes from the descriptor with a vertical layout of its own; it gets here what
        // CreateRow gives the other rows.
        if (index == 0) {
            row.LControl::GetLayout()->yDocked = true;
            position = {0.0f, kPositionClient, {}, 0.0f, 0.0};
            size.absOffset = rowHeight;
        }
        // With 6 rows of height 20, row 0 lies at 100 and row 5 at 0.
        position.absOffset = (rowCount - 1 - int32_t(index)) * rowHeight;
        row.SetPlacement(1, position, size);
    }
}

HRESULT LFiFoTextPanel::CreateRow(int32_t index, int32_t rowCount, double rowHeight)
{
    LControlFactory* factory = Factory();
    const ConstRCPtr<LControlDescriptor>& template_ = (*m_rows.GetAt(0))->GetDescriptor();
    if (!factory || !template_ || !template_->GetLayout())
        return E_FAIL;
    // The layout is changed below, so it must be a copy; the original belongs to row 0's
    // descriptor, the template for later rows.
    RCPtr<LLayoutDescriptor> layout = template_->GetLayout()->Clone();
    layout->yDocked = true;
    layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, (rowCount - 1 - index) * rowHeight};
    layout->ySize = {kSizeSelf, {}, 0.0f, rowHeight};
    const Text name = Text::Format(u"TextBox%d", index);
    const ConstRCPtr<LControlDescriptor> descriptor = factory->DuplicateControlDescriptor(template_, layout, name);
    const RCPtr<LControl> created = factory->CreateControl(descriptor, RCPtr<LControl>(this));
    const RCPtr<LTextBox> row(dynamic_cast<LTextBox*>(created.Get()));
    // A control of another type is closed again, so that it does not stay behind as a child of the
    // panel.
    if (!row) {
        if (created)
            created->Close();
        return E_FAIL;
    }
    AdoptRow(*row);
    m_rows.Add(row);
    return S_OK;
}

void LFiFoTextPanel::UpdateRenderCache()
{
    LScrollView::UpdateRenderCache();
    LayoutTextControls();
}

HRESULT LFiFoTextPanel::ScrollRenderCache(PointT<double> oldOffset, PointT<double> newOffset)
{
    const HRESULT result = LScrollView::ScrollRenderCache(oldOffset, newOffset);
    // The docked rows do not move with the content; they show the new position only once a refresh
    // has given them other lines.
    m_refreshPending = true;
    InvalidateAll();
    return result;
}

// ---------------------------------------------------------------- refreshing the rows

HRESULT LFiFoTextPanel::RefreshLines()
{
    if (g_refreshingLines)
        return S_FALSE;
    const RefreshScope scope;
    const int32_t rowCount = int32_t(m_rows.GetCount());
    if (rowCount == 0)
        return S_OK;
    // The old height and the bar's position are read before SetExtentForLines, which changes the
    // extent they are compared with.
    const double oldExtentHeight = GetClientExtent().y;
    const RCPtr<LScrollbar>& bar = GetVerticalBar();
    const bool barAtEnd = bar && bar->GetNormalizedValue() == 1.0;
    const int32_t lineCount = GetLineCount();
    int32_t rowsToFill = std::min(rowCount, lineCount);
    SetExtentForLines(lineCount);
    // The view follows only when the content height changed by whole pixels. With 100 lines, 6
    // rows and 20 pixels a line, the offset asked for is (100 - 6 + 1) * 20 = 1900, which leaves
    // room for the empty lowest row.
    if (std::trunc(oldExtentHeight) != std::trunc(GetClientExtent().y) && (m_followNewest || barAtEnd))
        SetScrollOffset({GetScrollOffset().x, std::max(0, lineCount - rowCount + 1) * double(m_lineHeight)});
    // Only an empty log gets here, and SetExtentForLines has already emptied the rows.
    if (rowsToFill == 0)
        return S_OK;
    FillRows(rowCount, lineCount, rowsToFill);
    return S_OK;
}

// Fewer lines than rows: the rows are emptied and the content is as high as the view.
void LFiFoTextPanel::SetExtentForLines(int32_t lineCount)
{
    const LTextBox& first = **m_rows.GetAt(0);
    if (lineCount < int32_t(m_rows.GetCount())) {
        for (uint32_t index = 0; index < m_rows.GetCount(); ++index)
            ShowInRow(**m_rows.GetAt(index), WideString(), -1);
        SetClientExtent({GetClientExtent().x, GetVisualPartRect(-1).height});
        return;
    }
    const RCPtr<LScrollbar>& bar = GetVerticalBar();
    const bool barWasShown = IsBarShown(bar.Get());
    SetClientExtent({first.GetSize().x, lineCount * first.GetSize().y});
    // The bar took width from the rows; the bars are laid out again for the narrower content,
    // which the layout that showed the bar could not yet see.
    if (!barWasShown && IsBarShown(bar.Get())) {
        // The width is read from row 0 again, since showing the bar may have narrowed the rows
        // through OnClientSizeChanged.
        SetClientExtent({first.GetSize().x, GetClientExtent().y});
        LayoutScrollBars();
    }
}

void LFiFoTextPanel::FillRows(int32_t rowCount, int32_t lineCount, int32_t rowsToFill)
{
    const double rowPixels = (*m_rows.GetAt(0))->GetSize().y;
    const int32_t capacity = int32_t(m_lines.GetCount());
    const int32_t topRow = rowPixels > 0.0 ? int32_t(RoundHalfAway(GetScrollOffset().y / rowPixels)) : 0;
    const int32_t skip = std::max(0, lineCount - (rowCount - 1 + topRow) - 1);
    // The head is the slot written next, so the newest line is one before it. The skip is less
    // than the line count, so adding the capacity once is enough: head 3, skip 5 and capacity 101
    // give -3, which becomes 98.
    int32_t id = m_head - skip - 1;
    if (id < 0)
        id += capacity;
    // A short log starts at the top of the view: with 2 lines in 6 rows, row 5 shows the older and
    // row 4 the newer.
    int32_t firstRow = rowCount - rowsToFill;
    // At the end of a long log the lowest row stays empty, the newest line above it.
    if (IsScrolledToEnd() && lineCount > rowsToFill) {
        --rowsToFill;
        firstRow = 1;
        ShowInRow(**m_rows.GetAt(0), WideString(), -1);
    }
    // Rising row indices go up the screen, so the ids run backwards to older lines and wrap from
    // slot 0 to the last slot.
    for (int32_t index = 0; index < rowsToFill; ++index) {
        WideString text;
        GetLineText(id, text);
        ShowInRow(**m_rows.GetAt(uint32_t(firstRow + index)), text, id);
        if (--id < 0)
            id = capacity - 1;
    }
}

// The tag links a row to its line for the mouse, the highlight and the auto-scroll, so it must
// change together with the text. An id below 0 removes it, and LineIdOf then gives -1.
void LFiFoTextPanel::ShowInRow(LTextBox& row, const WideString& text, int32_t id)
{
    row.SetText(text);
    if (id < 0) {
        row.SetTag(RCPtr<LRefCountedObject>());
        return;
    }
    const RCPtr<LHolder<int>> tag(new LHolder<int>());
    **tag = id;
    row.SetTag(RCPtr<LRefCountedObject>(tag.Get()));
}

int32_t LFiFoTextPanel::LineIdOf(const LControl* row)
{
    const auto* holder = row ? dynamic_cast<const LHolder<int>*>(row->GetTag().Get()) : nullptr;
    return holder ? **holder : -1;
}

bool LFiFoTextPanel::IsScrolledToEnd() const
{
    // A 105 pixel view at offset 1900 of 2000 has 100 pixels left to show, so it is at the end.
    // Content shorter than the view counts as well, which is why FillRows also compares the line
    // count.
    return GetSize().y >= GetClientExtent().y - GetScrollOffset().y;
}

HRESULT LFiFoTextPanel::ScrollToLine(int32_t index)
{
    // The index must not be negative, as the unsigned conversion would make it a huge offset;
    // StepAutoScroll checks its target for this.
    const uint32_t offset = uint32_t(index) * uint32_t(m_lineHeight);
    SetScrollOffset({GetScrollOffset().x, double(offset)});
    return S_OK;
}

void LFiFoTextPanel::InvalidateAll()
{
    Invalidate({0.0, 0.0, GetSize().x, GetSize().y}, true);
}

// ---------------------------------------------------------------- storing lines

int32_t LFiFoTextPanel::GetLineCount() const noexcept
{
    // Equal head and tail mean an empty ring, which is why one slot always stays unused. With
    // capacity 5, tail 3 and head 1 the result is -2 + 5 = 3, the slots 3, 4 and 0.
    const int32_t count = m_head - m_tail;
    return count < 0 ? count + int32_t(m_lines.GetCount()) : count;
}

int32_t LFiFoTextPanel::LineNumberOf(int32_t id) const
{
    const int32_t number = id - m_tail;
    return number < 0 ? number + int32_t(m_lines.GetCount()) : number;
}

bool LFiFoTextPanel::IsStoredLine(int32_t id) const
{
    // The range is checked first, because LineNumberOf also gives numbers to slots outside the
    // stored part. With capacity 5, tail 3 and head 1, slot 1 gets number 3, which is not below
    // the count of 3.
    return id >= 0 && uint32_t(id) < m_lines.GetCount() && LineNumberOf(id) < GetLineCount();
}

// A slot may still hold a line that was dropped from the ring or cleared: that one is not stored.
bool LFiFoTextPanel::GetLineText(int32_t id, WideString& text) const
{
    if (!IsStoredLine(id))
        return false;
    const RCPtr<LTaggableObject>& line = *m_lines.GetAt(uint32_t(id));
    if (!line)
        return false;
    text = line->ToString();
    return true;
}

HRESULT LFiFoTextPanel::AddLine(const WideString& text)
{
    const int32_t capacity = int32_t(m_lines.GetCount());
    *m_lines.GetAt(uint32_t(m_head)) = RCPtr<LTaggableObject>(new WrappedString(text));
    // With capacity 5, tail 3 and head 2, the line goes into slot 2 and the head reaches 3. The
    // tail then moves on to 4, leaving four lines.
    m_head = (m_head + 1) % capacity;
    if (m_head == m_tail) {
        // The oldest line's slot is written next: its selection goes with it.
        m_tail = (m_tail + 1) % capacity;
        DeselectLine(m_head);
    }
    // Each added line restarts the quiet time that OnIdle waits for; the longest delay between
    // refreshes still applies.
    m_lastChangeTime = uint32_t(ControlClock::GetTimeMs());
    m_refreshPending = true;
    return S_OK;
}

HRESULT LFiFoTextPanel::SetCapacity(uint32_t capacity)
{
    // One slot stays free, so two are needed to hold a line; the upper limit keeps slot ids within
    // int32_t.
    if (capacity < 2 || capacity > 0x7FFFFFFFu)
        return E_INVALIDARG;
    if (capacity == m_lines.GetCount())
        return S_FALSE;
    const int32_t kept = std::min(GetLineCount(), int32_t(capacity) - 1);
    RCPtrArray<LTaggableObject> lines(capacity);
    for (int32_t number = 0; number < kept; ++number) {
        // The capacity is added so that the remainder is taken of a number that is not negative.
        // Shrinking from 5 slots with head 1 and three lines to 3 slots keeps two lines: slots 4
        // and 0 become 0 and 1.
        const int32_t id = (m_head - kept + number + int32_t(m_lines.GetCount())) % int32_t(m_lines.GetCount());
        *lines.GetAt(uint32_t(number)) = *m_lines.GetAt(uint32_t(id));
    }
    m_lines = lines;
    m_tail = 0;
    m_head = kept;
    // The selection, the anchor and the drag line hold slot ids, which name other lines after the
    // move.
    m_selection.SetCount(0);
    m_anchorLine = -1;
    m_dragLine = -1;
    m_refreshPending = true;
    InvalidateAll();
    return S_OK;
}

void LFiFoTextPanel::AddDeferredAction(std::function<void()> action)
{
    // RunDeferredActions calls each action unchecked, and calling an empty std::function throws,
    // so empty ones are not queued.
    if (action)
        m_deferredActions.InsertAt(m_deferredActions.GetCount(), std::move(action));
}

} // namespace KX
