// What a control does with the mouse the root window hands it: the press and the capture, the
// press that becomes a drag once the mouse has travelled far enough, the release and the click,
// and the wheel that climbs the tree until somebody takes it.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Regions/ExtentLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace KX {

namespace {

// Whether the container is the control itself or one of its ancestors.
bool IsWithin(const LControl& control, const LControl& container)
{
    for (const LControl* step = &control; step; step = step->GetParent())
        if (step == &container)
            return true;
    return false;
}

// Press positions stay where doubles still hold whole numbers exactly.

// The drag mode of a scroll view dragged by its content: it glides on after a quick release.
constexpr int32_t kKineticScrollMode = 6;

// 0, 1, 2 for the left, middle and right button; -1 for anything else.
int32_t ButtonIndex(int32_t button)
{
    switch (button) {
    case MouseButtons::kLeft:
        return 0;
    case MouseButtons::kMiddle:
        return 1;
    case MouseButtons::kRight:
        return 2;
    default:
        return -1;
    }
}

double ClampPosition(double value)
{
    return std::clamp(value, -kLargestExtent, kLargestExtent);
}

ConstRCPtr<LRefCountedObject> AsPayload(const RCPtr<LPointWithModifiersParam>& param)
{
    return ConstRCPtr<LRefCountedObject>(param);
}

} // namespace

bool LControl::AcceptsInput() const
{
    return IsDisplayed(true) && IsEnabled(true);
}

// ---------------------------------------------------------------- hover

HRESULT LControl::OnMouseEnter(const RCPtr<LPointWithModifiersParam>&)
{
    m_hover = true;
    UpdateConditions();
    return S_OK;
}

HRESULT LControl::OnMouseLeave()
{
    m_hover = false;
    UpdateConditions();
    return S_OK;
}

// ---------------------------------------------------------------- press and capture

HRESULT LControl::OnMouseDown(const RCPtr<LMouseButtonParam>& press)
{
    const int32_t index = press ? ButtonIndex(press->m_button) : -1;
    if (index < 0)
        return E_INVALIDARG;
    const RCPtr<LControl> self(this);
    if (!m_capture) {
        if (!AcceptsInput())
            return S_FALSE;
        MoveFocusForPress();
    }
    if (index == 0) {
        m_lastLeftPress = press;
        OnLeftButtonDown(press);
    } else if (index == 1) {
        OnMiddleButtonDown(press);
    } else {
        OnRightButtonDown(press);
    }
    SendControlNotification(NID_MOUSE_DOWN, AsPayload(press));
    if (!m_capture)
        BeginCapture(press->m_button, press->m_x, press->m_y);
    return S_OK;
}

// A control that may not hold the focus itself lets the nearest focusable ancestor take it.
void LControl::MoveFocusForPress()
{
    const bool outsideFocusables = m_parent && !m_focusScope && m_parent->IsNotFocusable(true);
    if (m_notFocusable || outsideFocusables) {
        const RCPtr<LRootWindow> root = GetRootWindowRef();
        const RCPtr<LControl> before = root ? root->GetFocusControl() : RCPtr<LControl>();
        if (m_parent)
            m_parent->TakeFocusOnClick(RCPtr<LControl>(this));
        // A press where nothing takes the focus still leaves the field being edited: its text is
        // confirmed as a move of the focus would confirm it, and the focus stays where it was.
        if (before && root->GetFocusControl() == before && !IsWithin(*this, *before))
            before->CanLoseFocus();
        return;
    }
    SetFocus(true);
}

HRESULT LControl::BeginCapture(int32_t button, int32_t x, int32_t y)
{
    if (!AcceptsInput() || m_capture)
        return S_FALSE;
    const RCPtr<LRootWindow> root = GetRootWindowRef();
    const int32_t index = ButtonIndex(button);
    if (button != 0) {
        // A press the window no longer sees down (released before it was handled) captures nothing.
        if (index < 0 || !root || (root->GetMouseButtons() & uint32_t(button)) == 0)
            return S_FALSE;
        m_drag.pressPosition = {ClampPosition(m_position.x + x), ClampPosition(m_position.y + y)};
    }
    const bool wasGliding = IsAutoScrolling(0) || IsAutoScrolling(1);
    StopAutoScroll(0);
    StopAutoScroll(1);

    const RCPtr<LControl> self(this);
    m_capture = true;
    m_pressTime = ControlClock::GetTimeMs();
    m_previousMoveTime = m_pressTime;
    m_inertia[0].velocity = 0.0;
    m_inertia[1].velocity = 0.0;
    if (root)
        root->SetCaptureControl(self);
    if (index >= 0) {
        m_pressed[index] = true;
        if (index == 0)
            m_drag.mode = 0;
    }
    UpdateConditions();
    if (index >= 0 && (m_dragThreshold == 0 || (wasGliding && index == 0))) {
        m_pressed[index] = false;
        m_dragging[index] = true;
        UpdateConditions();
        if (index == 0 && m_drag.mode != 0)
            DragMove({double(x), double(y)});
    }
    return S_OK;
}

HRESULT LControl::OnCaptureLost()
{
    if (!m_capture)
        return S_FALSE;
    const RCPtr<LControl> self(this);
    m_capture = false;
    std::fill(std::begin(m_pressed), std::end(m_pressed), false);
    std::fill(std::begin(m_dragging), std::end(m_dragging), false);
    const RCPtr<LRootWindow> root = GetRootWindowRef();
    const HRESULT result = root ? root->ReleaseCaptureControl(self) : S_OK;
    UpdateConditions();
    m_lastLeftPress = nullptr;
    return result;
}

HRESULT LControl::SetDragThreshold(int32_t pixels)
{
    if (pixels < 0)
        return E_INVALIDARG;
    m_dragThreshold = pixels;
    return S_OK;
}

// ---------------------------------------------------------------- moves

HRESULT LControl::OnMouseMove(const RCPtr<LPointWithModifiersParam>& move)
{
    if (!move)
        return E_INVALIDARG;
    const RCPtr<LControl> self(this);
    HandleMouseMove(move, true);
    return S_OK;
}

// The move at the press point that precedes a drag's first move starts no drag of its own: with a
// threshold of 0 set after the press it would start it again and again.
void LControl::HandleMouseMove(const RCPtr<LPointWithModifiersParam>& move, bool mayStartDrag)
{
    m_lastMoveTime = ControlClock::GetTimeMs();
    if (mayStartDrag && (m_pressed[0] || m_pressed[1] || m_pressed[2])) {
        const PointT<int32_t> press = PressPointInControl();
        const int64_t distance = std::max(std::llabs(int64_t(move->m_x) - press.x), std::llabs(int64_t(move->m_y) - press.y));
        if (distance >= m_dragThreshold) {
            HandleMouseMove(LPointWithModifiersParam::Create(press, move->m_modifiers, move->m_sourceIndex), false);
            StartDragOfFirstPressedButton();
        }
    }
    OnMouseMoveHook(move);
    SendControlNotification(NID_MOUSE_MOVE, AsPayload(move));
    if (m_dragging[0] && m_drag.mode != 0)
        DragMove({double(move->m_x), double(move->m_y)});
    m_previousMoveTime = m_lastMoveTime;
}

PointT<int32_t> LControl::PressPointInControl() const
{
    return PointT<double>{m_drag.pressPosition.x - m_position.x, m_drag.pressPosition.y - m_position.y}.Round();
}

void LControl::StartDragOfFirstPressedButton()
{
    const bool* first = std::find(std::begin(m_pressed), std::end(m_pressed), true);
    if (first == std::end(m_pressed))
        return;
    m_dragging[first - std::begin(m_pressed)] = true;
    std::fill(std::begin(m_pressed), std::end(m_pressed), false);
    UpdateConditions();
}

// ---------------------------------------------------------------- release and click

HRESULT LControl::OnMouseUp(const RCPtr<LMouseButtonParam>& release)
{
    const int32_t index = release ? ButtonIndex(release->m_button) : -1;
    if (index < 0)
        return E_INVALIDARG;
    if (!AcceptsInput() && !m_capture)
        return S_FALSE;
    const RCPtr<LControl> self(this);
    const bool click = IsClickRelease(index);
    if (index == 0) {
        OnLeftButtonUp(release);
        if (m_dragging[0] && m_drag.mode == kKineticScrollMode)
            BeginFling();
    } else if (index == 1) {
        OnMiddleButtonUp(release);
    } else {
        OnRightButtonUp(release);
    }
    SendControlNotification(NID_MOUSE_UP, AsPayload(release));
    if (m_capture && release->m_buttonsDown == 0)
        OnCaptureLost();
    if (click && IsEnabled(true))
        OnClick(release);
    return S_OK;
}

// A press released over the control is a click; a drag that moved, resized or scrolled is not.
bool LControl::IsClickRelease(int32_t buttonIndex) const
{
    const bool plainDrag = m_dragging[buttonIndex] && m_drag.mode == 0;
    return (m_pressed[buttonIndex] || plainDrag) && m_hover;
}

// ---------------------------------------------------------------- the wheel

HRESULT LControl::OnMouseWheel(const RCPtr<LMouseWheelParam>& wheel)
{
    return RouteMouseWheel(wheel);
}

HRESULT LControl::OnMouseHWheel(const RCPtr<LMouseWheelParam>& wheel)
{
    return RouteMouseWheel(wheel);
}

HRESULT LControl::RouteMouseWheel(const RCPtr<LMouseWheelParam>& wheel)
{
    if (!wheel)
        return E_INVALIDARG;
    const bool vertical = wheel->m_direction == WheelDirections::kTowardUser
        || wheel->m_direction == WheelDirections::kAwayFromUser;
    // A hit test past a floating control can land back on one already asked.
    std::vector<const LControl*> asked;
    for (RCPtr<LControl> current(this); current && std::find(asked.begin(), asked.end(), current.Get()) == asked.end();
         current = current->NextWheelReceiver(wheel)) {
        const HRESULT result = vertical ? current->OnMouseWheelHook(wheel) : current->OnMouseHWheelHook(wheel);
        if (result != S_FALSE)
            return result;
        asked.push_back(current.Get());
    }
    return S_FALSE;
}

// The parent, unless the control floats over others (it or an ancestor does not clip): then
// whatever lies under the wheel's point once the control is out of the way.
RCPtr<LControl> LControl::NextWheelReceiver(const RCPtr<LMouseWheelParam>& wheel)
{
    bool floats = false;
    for (const LControl* control = this; control && !floats; control = control->m_parent.Get())
        floats = !control->ClipsToParent();
    const RCPtr<LRootWindow> root = GetRootWindowRef();
    if (!floats || !root)
        return m_parent;
    m_ignoredByHitTest = true;
    PointT<int32_t> local;
    RCPtr<LControl> below = root->ControlAtPoint(wheel->GetPoint(), local, false);
    m_ignoredByHitTest = false;
    return below;
}

// ---------------------------------------------------------------- the base hooks and clicks

void LControl::OnLeftButtonDown(const RCPtr<LMouseButtonParam>&) {}
void LControl::OnLeftButtonUp(const RCPtr<LMouseButtonParam>&) {}
void LControl::OnMiddleButtonDown(const RCPtr<LMouseButtonParam>&) {}
void LControl::OnMiddleButtonUp(const RCPtr<LMouseButtonParam>&) {}
void LControl::OnRightButtonDown(const RCPtr<LMouseButtonParam>&) {}
void LControl::OnRightButtonUp(const RCPtr<LMouseButtonParam>&) {}
void LControl::OnMouseMoveHook(const RCPtr<LPointWithModifiersParam>&) {}

HRESULT LControl::OnMouseWheelHook(const RCPtr<LMouseWheelParam>&)
{
    return S_FALSE;
}

HRESULT LControl::OnMouseHWheelHook(const RCPtr<LMouseWheelParam>&)
{
    return S_FALSE;
}

HRESULT LControl::OnClick(const RCPtr<LMouseButtonParam>& release)
{
    switch (release ? release->m_button : 0) {
    case MouseButtons::kLeft:
        return OnLeftClick(release);
    case MouseButtons::kMiddle:
        return OnMiddleClick(release);
    case MouseButtons::kRight:
        return OnRightClick(release);
    default:
        return E_INVALIDARG;
    }
}

HRESULT LControl::OnLeftClick(const RCPtr<LMouseButtonParam>& release)
{
    if (!release)
        return E_INVALIDARG;
    OnLeftClickHook(release);
    SendControlNotification(NID_LEFT_CLICK, AsPayload(release));
    return S_OK;
}

HRESULT LControl::OnMiddleClick(const RCPtr<LMouseButtonParam>& release)
{
    if (!release)
        return E_INVALIDARG;
    OnMiddleClickHook(release);
    SendControlNotification(NID_MIDDLE_CLICK, AsPayload(release));
    return S_OK;
}

// After the notification, a control with a context menu opens it at the mouse.
HRESULT LControl::OnRightClick(const RCPtr<LMouseButtonParam>& release)
{
    if (!release)
        return E_INVALIDARG;
    OnRightClickHook(release);
    SendControlNotification(NID_RIGHT_CLICK, AsPayload(release));
    if (GetContextMenu())
        ShowContextMenu(GetContextMenu());
    return S_OK;
}

void LControl::OnLeftClickHook(const RCPtr<LMouseButtonParam>&) {}
void LControl::OnMiddleClickHook(const RCPtr<LMouseButtonParam>&) {}
void LControl::OnRightClickHook(const RCPtr<LMouseButtonParam>&) {}

} // namespace KX
