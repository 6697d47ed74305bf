// The root window's mouse: which control is under a point, the hover and the tool-tip owner, the
// capture, the dispatch of moves, buttons and wheels to the controls, the cursor and the caret.
// Input does nothing while the window is detached or not the active window.

#include "KXFramework/ControlBase/Windowing/RootWindow.h"

#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Windowing/KeyCode.h"

namespace KX {

namespace {

// SetCursor falls back to this cursor when it is handed a null one.
constexpr WideChar kArrowCursor[] = u"UI_CURSOR_ARROW";

bool IsButton(int32_t button)
{
    return button == MouseButtons::kLeft || button == MouseButtons::kMiddle || button == MouseButtons::kRight;
}

// Turns a client point of the window into the control's own coordinates. The control's root
// position is rounded before the subtraction, so a control at (10.4, 20.6) counts as (10, 21) and
// the point (15, 30) becomes (5, 9). The result is negative for a point left of or above the
// control.
PointT<int32_t> RelativeTo(const LControl& control, PointT<int32_t> point)
{
    const PointT<int32_t> root = control.GetRootPosition().Round();
    return {point.x - root.x, point.y - root.y};
}

// Either link is enough: a child control has a parent, while the root control of a tree can only
// be known by its root window.
bool IsAttachedToAWindow(const LControl& control)
{
    return control.GetParent() || control.GetRootWindow();
}

} // namespace

// ---------------------------------------------------------------- the control under a point

RCPtr<LControl> LRootWindow::ControlAtPoint(PointT<int32_t> point, PointT<int32_t>& local, bool setHover)
{
    // Cleared first, so a caller gets a defined point even when the window has no root control.
    local = {0, 0};
    if (!m_rootControl)
        return RCPtr<LControl>();
    const RCPtr<LControl> root = m_rootControl;
    // The hit test wants the point relative to the root control, which need not sit at the client
    // area's corner.
    const PointT<int32_t> origin = root->GetPosition().Round();
    int32_t level = INT32_MIN;
    const RCPtr<LControl> found = root->HitTest({point.x - origin.x, point.y - origin.y}, true, local, level);
    // Done for an empty result too: moving off every control is what ends the hover. DragOver
    // passes false, so a file drag leaves hover and tool tip alone.
    if (setHover)
        SetHoverControl(found);
    return found;
}

// Climbs from the control to the nearest ancestor with a tool-tip text, stopping early at a
// control that does not use its parent's tip or has no parent. The control returned can therefore
// still have an empty text, which SetHoverControl checks for.
RCPtr<LControl> LRootWindow::GetToolTipControl(const RCPtr<LControl>& control) const
{
    RCPtr<LControl> current = control;
    while (current && current->GetToolTipText().IsEmpty() && current->UsesParentToolTip() && current->GetParent())
        current = current->GetParentRef();
    return current;
}

void LRootWindow::SetHoverControl(const RCPtr<LControl>& control)
{
    // While a control holds the capture, only that control can be hovered; a hit on another one
    // counts as no hover at all.
    const RCPtr<LControl> target = m_captureControl && control != m_captureControl ? RCPtr<LControl>() : control;
    if (target == m_hoverControl)
        return;
    RCPtr<LControl> toolTipOwner;
    // The capture control gets no tool tip while it is hovered, so the owner stays null and a tip
    // already showing is taken down below.
    if (target && target != m_captureControl) {
        toolTipOwner = GetToolTipControl(target);
        if (toolTipOwner && toolTipOwner->GetToolTipText().IsEmpty())
            toolTipOwner = nullptr;
    }
    // Neighbouring controls that resolve to the same owner, such as two children using their
    // parent's tip, pass the hover between them without the tip being hidden and shown again.
    if (toolTipOwner != m_toolTipControl) {
        const RCPtr<LControl> old = m_toolTipControl;
        if (old)
            old->ShowToolTip(false);
        m_toolTipControl = toolTipOwner;
        if (toolTipOwner)
            toolTipOwner->ShowToolTip(true);
    }
    // The old control is left before the new one is stored and entered, so the two never count as
    // hovered together.
    LeaveHoverControl();
    m_hoverControl = target;
    // The position is read afresh, because callers hand over only the control and not the point
    // that led to it.
    if (target)
        target->OnMouseEnter(LPointWithModifiersParam::Create(RelativeTo(*target, GetMousePosition()), GetModifierKeys(), 0));
}

void LRootWindow::LeaveHoverControl()
{
    const RCPtr<LControl> old = m_hoverControl;
    // Cleared before OnMouseLeave runs, so a handler that looks at the hover no longer finds the
    // old control; the local reference keeps that control alive for the call.
    m_hoverControl = nullptr;
    // A control taken out of its tree meanwhile is only dropped.
    if (old && IsAttachedToAWindow(*old))
        old->OnMouseLeave();
}

// Hides the tip but keeps m_toolTipControl. SetHoverControl therefore does not show it again until
// the hover moves to a control with another owner.
void LRootWindow::HideToolTip()
{
    if (const RCPtr<LControl> toolTip = m_toolTipControl)
        toolTip->ShowToolTip(false);
}

// ---------------------------------------------------------------- capture

HRESULT LRootWindow::SetCaptureControl(const RCPtr<LControl>& control)
{
    if (!control)
        return E_INVALIDARG;
    // The previous holder is told while it is still stored as the capture control; the new one is
    // stored afterwards and so overrides whatever the handler did to the member.
    if (const RCPtr<LControl> current = m_captureControl)
        current->OnCaptureLost();
    m_captureControl = control;
    return S_OK;
}

// Clears the capture whichever control is passed, and sends no OnCaptureLost.
HRESULT LRootWindow::ReleaseCaptureControl(const RCPtr<LControl>&)
{
    m_captureControl = nullptr;
    return S_OK;
}

// Only passes the news on to the holder; m_captureControl is not changed here.
void LRootWindow::OnCaptureChanged()
{
    if (const RCPtr<LControl> capture = m_captureControl)
        capture->OnCaptureLost();
}

// ---------------------------------------------------------------- dispatch

void LRootWindow::OnMouseMove(PointT<int32_t> point, int32_t modifiers, int32_t source)
{
    if (!IsActive())
        return;
    PointT<int32_t> local;
    if (const RCPtr<LControl> capture = m_captureControl) {
        // The hit test runs for its effect on the hover, so the capture control is entered and
        // left as the mouse crosses its edge. The move itself goes to the capture control wherever
        // the mouse is.
        ControlAtPoint(point, local, true);
        capture->OnMouseMove(LPointWithModifiersParam::Create(RelativeTo(*capture, point), modifiers, source));
        return;
    }
    if (const RCPtr<LControl> found = ControlAtPoint(point, local, true))
        found->OnMouseMove(LPointWithModifiersParam::Create(RelativeTo(*found, point), modifiers, source));
}

// The capture control takes precedence and skips the hit test, which leaves the hover as it was.
// In both cases local ends up relative to the returned control.
RCPtr<LControl> LRootWindow::MouseTarget(PointT<int32_t> point, PointT<int32_t>& local)
{
    if (const RCPtr<LControl> capture = m_captureControl) {
        local = RelativeTo(*capture, point);
        return capture;
    }
    const RCPtr<LControl> found = ControlAtPoint(point, local, true);
    if (found)
        local = RelativeTo(*found, point);
    return found;
}

void LRootWindow::OnMouseButton(int32_t kind, int32_t button, int32_t modifiers, PointT<int32_t> point, int32_t source)
{
    if (!IsActive())
        return;
    // A button event at another place than the known mouse position is preceded by a move, so
    // hover and move handlers have caught up before the button arrives.
    const PointT<int32_t> mouse = GetMousePosition();
    if (mouse.x != point.x || mouse.y != point.y)
        OnMouseMove(point, modifiers, source);
    HideToolTip();
    if (kind != MouseButtonKinds::kUp)
        ShowFocusFrame(false);
    PointT<int32_t> local;
    RCPtr<LControl> target;
    bool doubleClick = false;
    if (kind == MouseButtonKinds::kUp) {
        // A release goes only to the capture control; without a capture it is dropped.
        target = m_captureControl;
        if (!target)
            return;
        local = RelativeTo(*target, point);
        // The pending double click is read before its bit is cleared, so the release that ends a
        // double click can still be reported as part of it.
        doubleClick = IsDoubleClickPending(button);
        m_doubleClickBits &= ~button;
    } else {
        target = MouseTarget(point, local);
        if (!target)
            return;
        // A double click is delivered through OnMouseDown like a plain press, marked by the 1 in
        // its parameter. Its bit is kept for the matching release, and a plain press of the same
        // button clears it.
        doubleClick = kind == MouseButtonKinds::kDoubleClick;
        if (doubleClick)
            m_doubleClickBits |= button;
        else
            m_doubleClickBits &= ~button;
    }
    const RCPtr<LMouseButtonParam> param =
        LMouseButtonParam::Create(button, local, modifiers, doubleClick ? 1 : 0, int32_t(GetMouseButtons()), source);
    SendButton(*target, button, kind != MouseButtonKinds::kUp, param);
}

void LRootWindow::SendButton(LControl& target, int32_t button, bool down, const RCPtr<LMouseButtonParam>& param)
{
    if (!IsButton(button))
        return;
    // Keeps the target alive should its handler remove it from the tree.
    const RCPtr<LControl> hold(&target);
    if (down)
        target.OnMouseDown(param);
    else
        target.OnMouseUp(param);
}

void LRootWindow::OnMouseWheel(PointT<int32_t> point, int32_t modifiers, int32_t direction)
{
    if (!IsActive())
        return;
    HideToolTip();
    PointT<int32_t> local;
    RCPtr<LControl> target = m_captureControl;
    if (!target)
        target = ControlAtPoint(point, local, true);
    if (!target)
        return;
    // The wheel parameter carries the window's client point, not one relative to the control, so
    // the same object can serve both the target and the focus control.
    const RCPtr<LMouseWheelParam> wheel = LMouseWheelParam::Create(point, modifiers, direction);
    const bool horizontal = direction == WheelDirections::kLeft || direction == WheelDirections::kRight;
    const auto send = [&](LControl& control) { return horizontal ? control.OnMouseHWheel(wheel) : control.OnMouseWheel(wheel); };
    // S_FALSE is the one result that passes the wheel on to the focus control; success and error
    // codes alike end it here.
    if (send(*target) == S_FALSE)
        if (const RCPtr<LControl> focus = m_focusControl)
            send(*focus);
}

// ---------------------------------------------------------------- the mouse and keyboard state

uint32_t LRootWindow::GetMouseButtons() const
{
    if (!m_services)
        return 0;
    if (m_services->IsActive())
        return m_services->GetMouseButtons();
    // For an inactive window the application is asked instead.
    IControlApplication* app = GetControlApplication();
    return app ? app->GetMouseButtons() : 0;
}

PointT<int32_t> LRootWindow::GetMousePosition() const
{
    if (!m_services)
        return {0, 0};
    if (m_services->IsActive())
        return m_services->GetMousePosition();
    int32_t x = 0, y = 0;
    IControlApplication* app = GetControlApplication();
    // The application reports screen pixels, hence the conversion below; a failed query gives the
    // client origin.
    if (!app || app->GetMousePosition(x, y) < 0)
        return {0, 0};
    return m_services->ScreenToClient({x, y});
}

int32_t LRootWindow::GetModifierKeys() const
{
    IControlApplication* app = GetControlApplication();
    if (!app)
        return 0;
    const auto isDown = [app](uint32_t key) {
        bool down = false, toggled = false;
        // A key whose state cannot be read counts as up.
        return app->GetKeyState(key, down, toggled) >= 0 && down;
    };
    int32_t modifiers = 0;
    if (isDown(VirtualKeys::kControl))
        modifiers |= int32_t(KeyModifiers::kCtrl);
    if (isDown(VirtualKeys::kShift))
        modifiers |= int32_t(KeyModifiers::kShift);
    if (isDown(VirtualKeys::kMenu))
        modifiers |= int32_t(KeyModifiers::kAlt);
    return modifiers;
}

// ---------------------------------------------------------------- cursor and caret

void* LRootWindow::SetCursor(void* cursor)
{
    if (!m_services)
        return nullptr;
    // Null stands for the arrow, which also covers a name that SetCursorByName could not resolve.
    if (!cursor) {
        if (IControlApplication* app = GetControlApplication())
            cursor = app->GetCursor(kArrowCursor);
    }
    return m_services->SetCursor(cursor);
}

void* LRootWindow::SetCursorByName(const WideString& name)
{
    IControlApplication* app = GetControlApplication();
    return SetCursor(app ? app->GetCursor(name) : nullptr);
}

void LRootWindow::ShowCaret(bool visible, const RCPtr<LControl>& control, PointT<int32_t> position)
{
    if (!m_services)
        return;
    // Hiding is open to any caller, but only the focus control can show the caret, so a control
    // that has lost the focus cannot bring it back.
    if (!visible)
        m_services->ShowCaret(false, position);
    else if (control && control == m_focusControl)
        m_services->ShowCaret(true, position);
}

// ---------------------------------------------------------------- file drops

void LRootWindow::SetDropFiles(const RCPtr<LDropFileList>& files)
{
    // Has to be set before the first DragOver, which asks a target about the files only once.
    m_dropFiles = files;
}

bool LRootWindow::DragOver(PointT<int32_t> point)
{
    PointT<int32_t> local;
    const RCPtr<LControl> found = ControlAtPoint(point, local, false);
    // The target is asked only when it changes; further moves over the same control return the
    // stored answer.
    if (found != m_dropTarget) {
        m_dropTarget = found;
        m_dropAccepted = false;
        if (found) {
            const WideStringArray none;
            m_dropAccepted = found->QueryDropFiles(m_dropFiles ? *m_dropFiles : none);
        }
    }
    return m_dropAccepted;
}

// Forgetting the target makes the next drag ask again, even over the same control.
void LRootWindow::DragLeave()
{
    m_dropFiles = nullptr;
    m_dropTarget = nullptr;
    m_dropAccepted = false;
}

HRESULT LRootWindow::Drop()
{
    // As the OS delivers no drop that the target refused: files a panel said no to (wherever on it
    // they were let go) are not handed to it all the same.
    const RCPtr<LControl> target = m_dropTarget;
    if (!target || !m_dropAccepted)
        return S_FALSE;
    const WideStringArray none;
    // The list, target and answer stay as they are after a drop; DragLeave is what clears them.
    return target->DropFiles(m_dropFiles ? *m_dropFiles : none);
}

} // namespace KX
