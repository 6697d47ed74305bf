// The log view's selection: the mouse (press, drag, auto-scroll past the rows, release), the
// selection operations, its highlight, copying, the context menu's commands, the edit requests
// and the idle pass that drives the refresh throttle.

#include "KXFramework/Controls/FiFoTextPanel.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Looks/FontText.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/Controls/TextBox.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/System/ClipBoard.h"
#include "KXFramework/System/ShellOpen.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace KX {

namespace {

constexpr int32_t kEditCopy = 2;
// The x at which the row under the pointer is looked for: any row spans it.
constexpr int32_t kRowProbeX = 5;

// Ctrl, Shift and Alt without their side bits.
int32_t GeneralModifiers(int32_t modifiers)
{
    return modifiers & int32_t(KeyModifiers::kCtrl | KeyModifiers::kShift | KeyModifiers::kAlt);
}

int32_t ToPixel(double value)
{
    return int32_t(std::clamp(std::round(value), double(INT32_MIN), double(INT32_MAX)));
}

// The laid-out lines of a text joined without separators, as the panel's font shows them.
WideString LaidOutText(const WideString& text, const ConstRCPtr<LFont>& font)
{
    const RCPtr<LFontText> layout = LFontText::Create(text, font, 0xFFFFFFFFu);
    WideString joined;
    const int32_t lines = layout->GetLineCount();
    for (int32_t line = 0; line < lines; ++line)
        joined += layout->GetLine(line).text;
    return joined;
}

} // namespace

// ---------------------------------------------------------------- selection operations

bool LFiFoTextPanel::IsLineSelected(int32_t id) const
{
    bool found = false;
    SelectionPosition(id, found);
    return id >= 0 && found;
}

HRESULT LFiFoTextPanel::ClearSelection()
{
    m_selection.SetCount(0);
    InvalidateAll();
    return m_selection.GetCount() == 0 ? S_OK : E_FAIL;
}

HRESULT LFiFoTextPanel::SelectAll()
{
    ClearSelection();
    // Slots that still hold a cleared or dropped line are not selected: copying them would bring
    // back lines the log no longer has.
    for (uint32_t id = 0; id < m_lines.GetCount(); ++id)
        if (IsStoredLine(int32_t(id)) && *m_lines.GetAt(id))
            m_selection.InsertAt(m_selection.GetCount(), id);
    InvalidateAll();
    return S_OK;
}

uint32_t LFiFoTextPanel::SelectionPosition(int32_t id, bool& found) const
{
    const uint32_t value = uint32_t(id);
    const uint32_t* begin = m_selection.GetData();
    const uint32_t position = uint32_t(std::lower_bound(begin, begin + m_selection.GetCount(), value) - begin);
    found = position < m_selection.GetCount() && *m_selection.GetAt(position) == value;
    return position;
}

HRESULT LFiFoTextPanel::SelectLine(int32_t id)
{
    bool found = false;
    const uint32_t position = SelectionPosition(id, found);
    if (!found)
        m_selection.InsertAt(position, uint32_t(id));
    return S_OK;
}

HRESULT LFiFoTextPanel::DeselectLine(int32_t id)
{
    bool found = false;
    const uint32_t position = SelectionPosition(id, found);
    if (!found)
        return E_INVALIDARG;
    return m_selection.Remove(position, 1) < 0 ? E_FAIL : S_OK;
}

HRESULT LFiFoTextPanel::SelectRange(int32_t first, int32_t last)
{
    for (int64_t id = std::min(first, last); id <= std::max(first, last); ++id)
        SelectLine(int32_t(id));
    return S_OK;
}

HRESULT LFiFoTextPanel::ToggleLineSelection(int32_t id)
{
    if (IsLineSelected(id))
        return DeselectLine(id);
    return SelectLine(id);
}

// A drag's range runs over the lines between the two in the order they were stored, which after
// the ring wrapped is not the order of their slots.
void LFiFoTextPanel::SelectStoredRange(int32_t fromId, int32_t toId)
{
    const int32_t capacity = int32_t(m_lines.GetCount());
    const int32_t from = LineNumberOf(fromId);
    const int32_t to = LineNumberOf(toId);
    for (int32_t number = std::min(from, to); number <= std::max(from, to); ++number)
        SelectLine((m_tail + number) % capacity);
}

// ---------------------------------------------------------------- the mouse

// Rows are looked for by their rectangles rather than by a hit test: rows without a fill of
// their own (so that the selection shows through them) are passed over by hit tests.
RCPtr<LTextBox> LFiFoTextPanel::RowAtMouse()
{
    const RCPtr<LRootWindow> rootWindow = GetRootWindowRef();
    if (!rootWindow)
        return RCPtr<LTextBox>();
    const PointT<double> origin = GetRootPosition();
    const double y = std::round(rootWindow->GetMousePosition().y - origin.y);
    if (!IsDisplayed(false) || y < 0.0 || y >= GetSize().y)
        return RCPtr<LTextBox>();
    for (uint32_t index = 0; index < m_rows.GetCount(); ++index) {
        const RCPtr<LTextBox>& row = *m_rows.GetAt(index);
        const PointT<double> at = row->GetPositionInParent();
        const bool across = kRowProbeX >= at.x && kRowProbeX < at.x + row->GetSize().x;
        if (row->IsDisplayed(false) && across && y >= at.y && y < at.y + row->GetSize().y)
            return row;
    }
    return RCPtr<LTextBox>();
}

void LFiFoTextPanel::OnLeftButtonDown(const RCPtr<LMouseButtonParam>& press)
{
    if (!press)
        return;
    const RCPtr<LFiFoTextPanel> keepAlive(this);
    const int32_t modifiers = GeneralModifiers(press->m_modifiers);
    if (press->m_button == MouseButtons::kLeft && modifiers == 0)
        ClearSelection();
    if (const RCPtr<LTextBox> row = RowAtMouse()) {
        // The empty row at the end of a long log.
        if (m_rows.GetCount() > 0 && row.Get() == m_rows.GetAt(0)->Get() && IsScrolledToEnd())
            return;
        const int32_t id = LineIdOf(row.Get());
        if (id >= 0) {
            m_anchorLine = id;
            if (press->m_doubleClick != 0) {
                if (modifiers != int32_t(KeyModifiers::kCtrl))
                    ClearSelection();
                SelectLine(id);
            } else if (press->m_button == MouseButtons::kLeft && modifiers == int32_t(KeyModifiers::kCtrl)) {
                ToggleLineSelection(id);
            }
        }
    }
    InvalidateAll();
}

void LFiFoTextPanel::OnMouseMoveHook(const RCPtr<LPointWithModifiersParam>& move)
{
    if (!move || !IsLeftDragging())
        return;
    const int32_t modifiers = GeneralModifiers(move->m_modifiers);
    if (modifiers != 0 && modifiers != int32_t(KeyModifiers::kShift))
        return;
    const RCPtr<LTextBox> row = RowAtMouse();
    if (!row) {
        const bool newer = m_dragLine >= 0 && m_anchorLine >= 0 && LineNumberOf(m_dragLine) > LineNumberOf(m_anchorLine);
        m_autoScrollDirection = newer ? kAutoScrollNewer : kAutoScrollOlder;
        // Moves outside the rows leave a running timer alone, so that the steps keep coming.
        if (!m_autoScrollTimerRunning) {
            m_autoScrollStart = NowMicroseconds();
            m_autoScrollTimerRunning = true;
        }
        return;
    }
    m_autoScrollDirection = kAutoScrollNone;
    m_autoScrollTimerRunning = false;
    const int32_t id = LineIdOf(row.Get());
    bool listed = false;
    for (uint32_t index = 0; index < m_rows.GetCount() && !listed; ++index)
        listed = m_rows.GetAt(index)->Get() == row.Get();
    if (listed && id >= 0) {
        if (modifiers == 0)
            ClearSelection();
        if (m_anchorLine >= 0)
            SelectStoredRange(m_anchorLine, id);
        m_dragLine = id;
    }
    if (row->GetTag())
        InvalidateAll();
}

void LFiFoTextPanel::OnLeftButtonUp(const RCPtr<LMouseButtonParam>&)
{
    m_anchorLine = -1;
    m_dragLine = -1;
    m_autoScrollDirection = kAutoScrollNone;
    m_autoScrollTimerRunning = false;
    m_refreshPending = true;
}

bool LFiFoTextPanel::IsLeftDragging() const
{
    return (GetConditions() & ControlConditions::kLeftDrag) != 0;
}

int64_t LFiFoTextPanel::NowMicroseconds() const
{
    return int64_t(std::llround(ControlClock::GetTime() * 1e6));
}

// ---------------------------------------------------------------- the idle pass

void LFiFoTextPanel::OnIdle()
{
    const RCPtr<LFiFoTextPanel> keepAlive(this);
    const uint32_t now = uint32_t(ControlClock::GetTimeMs());
    // Unsigned differences: the clock may wrap.
    const bool due = now - m_lastChangeTime >= m_quietTime || now - m_lastRefreshTime >= m_maxRefreshDelay;
    const bool refreshing = m_refreshPending && due;
    if (refreshing) {
        m_refreshPending = false;
        m_lastRefreshTime = now;
        RefreshLines();
    }
    StepAutoScroll();
    if (refreshing)
        RunDeferredActions();
}

// Lines are counted from the oldest stored one, so the step stays right after the ring wrapped.
void LFiFoTextPanel::StepAutoScroll()
{
    if (m_autoScrollDirection == kAutoScrollNone || !m_autoScrollTimerRunning)
        return;
    if (NowMicroseconds() - m_autoScrollStart <= kAutoScrollStepMicroseconds)
        return;
    const LTextBox* top = m_rows.GetCount() > 0 ? m_rows.GetAt(m_rows.GetCount() - 1)->Get() : nullptr;
    const int32_t id = LineIdOf(top);
    if (id < 0)
        return;
    const int32_t number = LineNumberOf(id);
    const int32_t target = m_autoScrollDirection == kAutoScrollNewer ? number + 1 : number - 1;
    if (target >= 0)
        ScrollToLine(target);
    m_autoScrollStart = NowMicroseconds();
}

void LFiFoTextPanel::RunDeferredActions()
{
    if (m_deferredActions.GetCount() == 0)
        return;
    // An action may queue another one: that one waits for the next refresh.
    Array<std::function<void()>> actions;
    std::swap(actions, m_deferredActions);
    for (uint32_t index = 0; index < actions.GetCount(); ++index)
        (*actions.GetAt(index))();
}

// ---------------------------------------------------------------- painting and copying

HRESULT LFiFoTextPanel::DrawContent(LRenderer& renderer)
{
    if (m_selection.GetCount() == 0)
        return S_OK;
    ColorF colour;
    colour.SetARGB(kSelectionColour);
    for (uint32_t index = 0; index < m_rows.GetCount(); ++index) {
        const LTextBox& row = **m_rows.GetAt(index);
        if (!IsLineSelected(LineIdOf(&row)))
            continue;
        // Where the row is drawn: its position less the scroll offset, inside the client area.
        const PointT<double> at = row.GetPositionInParent();
        renderer.FillRect({ToPixel(at.x), ToPixel(at.y), ToPixel(row.GetSize().x), ToPixel(row.GetSize().y)}, colour, true);
    }
    return S_OK;
}

// In the order the lines were stored, which after the ring wrapped is not the order of their slots.
HRESULT LFiFoTextPanel::CopySelection()
{
    std::vector<int32_t> ids;
    for (uint32_t index = 0; index < m_selection.GetCount(); ++index)
        if (IsStoredLine(int32_t(*m_selection.GetAt(index))))
            ids.push_back(int32_t(*m_selection.GetAt(index)));
    std::sort(ids.begin(), ids.end(), [this](int32_t a, int32_t b) { return LineNumberOf(a) < LineNumberOf(b); });
    WideString copied;
    for (const int32_t id : ids) {
        WideString text;
        if (!GetLineText(id, text))
            continue;
        copied += LaidOutText(text, GetFont());
        copied += WideString(u"\n");
    }
    if (LFrameworkApp* app = LFrameworkApp::GetFrameworkApp())
        if (const RCPtr<LClipboard>& clipboard = app->GetClipboard())
            clipboard->SetText(RCPtr<LRefCountedObject>(new WrappedString(copied)));
    return S_OK;
}

bool LFiFoTextPanel::CanPerformEdit(int32_t kind)
{
    return kind == kEditCopy;
}

int32_t LFiFoTextPanel::PerformEdit(int32_t kind)
{
    if (kind != kEditCopy)
        return 1;
    CopySelection();
    return 0;
}

// ---------------------------------------------------------------- the context menu's commands

int LFiFoTextPanel::OnMenuCommand(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification)
{
    if (!notification)
        return 1;
    const WideString name(GetNameText(notification->GetName()));
    if (name == WideString(NID_CLEAR_FIFO_PANEL_REQ)) {
        m_head = 0;
        m_tail = 0;
        m_refreshPending = true;
        SendControlNotification(NID_ITEMS_CLEARED, ConstRCPtr<LRefCountedObject>());
        ClearSelection();
    } else if (name == WideString(NID_CLEAR_SELECTION_FIFO_PANEL_REQ)) {
        ClearSelection();
    } else if (name == WideString(NID_SELECT_ALL_FIFO_PANEL_REQ)) {
        SelectAll();
    } else if (name == WideString(NID_COPY_SELECTION_FIFO_PANEL_REQ)) {
        CopySelection();
    }
    return 1;
}

} // namespace KX
