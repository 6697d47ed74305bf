// The OS window's messages: input, focus, size, move, close, display and drops.
#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "KXFramework/ControlBase/Windowing/OSWindow.h"
#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Platform/Windows/MessageBoxWindow.h"
#include "KXFramework/Platform/Windows/NativeWindow.h"
#include "KXFramework/Platform/Windows/XdndProxyTarget.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <algorithm>
#include <cmath>

namespace KX {
namespace {

using Platform::WindowMessage;
using Platform::WindowMessageKind;

constexpr uint32_t kAllButtons = Platform::MouseButtons::kLeft | Platform::MouseButtons::kMiddle | Platform::MouseButtons::kRight;

bool IsInput(WindowMessageKind kind)
{
    switch (kind) {
    case WindowMessageKind::KeyDown: case WindowMessageKind::KeyUp: case WindowMessageKind::SysKeyDown:
    case WindowMessageKind::SysKeyUp: case WindowMessageKind::Char: case WindowMessageKind::ButtonDown:
    case WindowMessageKind::ButtonDoubleClick: case WindowMessageKind::ButtonUp: case WindowMessageKind::MouseMove:
    case WindowMessageKind::MouseWheel: case WindowMessageKind::MouseHWheel: case WindowMessageKind::Close:
    case WindowMessageKind::DropEnter: case WindowMessageKind::DropOver: case WindowMessageKind::Drop:
        return true;
    default:
        return false;
    }
}

void Dispatch(LRootWindow& root, const KeyCode& key)
{
    root.DispatchKey(RCPtr<LKeyParam>(new LKeyParam(key, 1)));
}

} // namespace

bool OSWindow::TakesInput(const WindowMessage& message) const { return m_enabled || !IsInput(message.kind); }

void OSWindow::HandleMessage(const WindowMessage& message)
{
    if (m_native == nullptr)
        return;
    if (!TakesInput(message)) {
        RefuseDrop(message);
        return;
    }
    switch (message.kind) {
    case WindowMessageKind::KeyDown: case WindowMessageKind::SysKeyDown: OnKey(message, true); return;
    case WindowMessageKind::KeyUp: case WindowMessageKind::SysKeyUp: OnKey(message, false); return;
    case WindowMessageKind::Char: OnChar(message); return;
    case WindowMessageKind::ButtonDown: OnButtonPress(message, MouseButtonKinds::kDown); return;
    case WindowMessageKind::ButtonDoubleClick: OnButtonPress(message, MouseButtonKinds::kDoubleClick); return;
    case WindowMessageKind::ButtonUp: OnButtonRelease(message); return;
    case WindowMessageKind::MouseMove: OnMouseMove(message); return;
    case WindowMessageKind::MouseWheel: OnWheel(message, 0); return;
    case WindowMessageKind::MouseHWheel: OnWheel(message, 1); return;
    case WindowMessageKind::MouseEnter: return;
    case WindowMessageKind::MouseLeave: OnMouseLeave(); return;
    case WindowMessageKind::SetFocus: OnSetFocus(); return;
    case WindowMessageKind::KillFocus: OnKillFocus(); return;
    case WindowMessageKind::Size: OnSize(message); return;
    case WindowMessageKind::Move: OnMove(); return;
    case WindowMessageKind::Close: OnClose(); return;
    case WindowMessageKind::Expose: OnExpose(); return;
    case WindowMessageKind::DisplayChange:
        if (m_rootWindow)
            m_rootWindow->InvalidateAll();
        return;
    case WindowMessageKind::DisplayMoved: OnDisplayMoved(); return;
    case WindowMessageKind::ClipboardLost:
        if (IControlApplication* app = GetControlApplication(); app && app->GetClipboard())
            app->GetClipboard()->SetText(RCPtr<LRefCountedObject>());
        return;
    case WindowMessageKind::DropEnter: case WindowMessageKind::DropOver: case WindowMessageKind::Drop:
    case WindowMessageKind::DropLeave:
        OnDrop(message);
        return;
    }
}

// ---------------------------------------------------------------- keys

void OSWindow::OnKey(const WindowMessage& message, bool down)
{
    if (!m_rootWindow)
        return;
    // The modifier word holds Alt only with the message's context code, as Windows reports it.
    uint32_t modifiers = message.modifiers;
    if (!message.altHeld)
        modifiers &= ~(KeyModifiers::kAlt | KeyModifiers::kLeftAlt | KeyModifiers::kRightAlt);
    if (message.virtualKey != 0) {
        Dispatch(*m_rootWindow, KeyCode::FromKey(message.virtualKey, down, down ? message.repeat : true, modifiers));
        return;
    }
    const bool plain = message.kind == WindowMessageKind::KeyDown || message.kind == WindowMessageKind::KeyUp;
    const bool ctrlAlt = (modifiers & KeyModifiers::kCtrl) != 0 && (modifiers & KeyModifiers::kAlt) != 0;
    if (!plain || ctrlAlt)
        Dispatch(*m_rootWindow, KeyCode::FromCharacter(0, modifiers));
}

void OSWindow::OnChar(const WindowMessage& message)
{
    if (!m_rootWindow)
        return;
    Dispatch(*m_rootWindow, KeyCode::FromCharacter(message.character, message.modifiers));
}

// ---------------------------------------------------------------- mouse

bool OSWindow::IsInClient(int32_t x, int32_t y)
{
    RectT<int32_t> client{};
    GetClientRect(client);
    return x >= 0 && y >= 0 && x < client.width && y < client.height;
}

void OSWindow::TakeCapture()
{
    if (m_hasCapture)
        return;
    Platform::CaptureNativeMouse(true);
    m_hasCapture = true;
}

// Every loss of the capture is told to the root window, as the OS tells a window that loses it.
void OSWindow::ReleaseCapture()
{
    if (!m_hasCapture)
        return;
    m_hasCapture = false;
    m_pressCount = 0;
    Platform::CaptureNativeMouse(false);
    if (m_rootWindow)
        m_rootWindow->OnCaptureChanged();
}

// The root window's capture control may hold the capture while the OS window does not (the
// mouse left it before the press was handled): it ends all the same.
void OSWindow::CancelCapture()
{
    const bool held = m_hasCapture;
    ReleaseCapture();
    if (!held && m_rootWindow)
        m_rootWindow->OnCaptureChanged();
}

void OSWindow::EnableWindow(bool enabled)
{
    const bool disabling = m_enabled && !enabled;
    m_enabled = enabled;
    if (disabling)
        CancelCapture();
}

// Buttons that a move reports up although this window saw no release were let go where it could
// not see them (over a box or a window that had taken the pointer): their press is over.
void OSWindow::EndCaptureOfButtonsReleasedElsewhere(uint32_t buttonsDown)
{
    if (buttonsDown == Platform::kButtonsNotReported)
        return;
    const uint32_t released = m_mouseButtons & kAllButtons & ~buttonsDown;
    if (released == 0)
        return;
    m_mouseButtons &= ~released;
    if ((m_mouseButtons & kAllButtons) == 0)
        CancelCapture();
}

void OSWindow::OnButtonPress(const WindowMessage& message, int32_t kind)
{
    m_mouseX = message.x;
    m_mouseY = message.y;
    if (m_rootWindow && !m_rootWindow->GetFocusControl())
        SetFocus();
    m_mouseButtons |= message.button;
    if (m_pressCount++ == 0 && !m_hasCapture)
        TakeCapture();
    if (m_rootWindow)
        m_rootWindow->OnMouseButton(kind, int32_t(message.button), int32_t(message.modifiers), {m_mouseX, m_mouseY});
}

void OSWindow::OnButtonRelease(const WindowMessage& message)
{
    m_mouseX = message.x;
    m_mouseY = message.y;
    m_mouseButtons &= ~message.button;
    // With the capture held, the mouse stays this window's wherever it is: a release outside the
    // client area is one over another window.
    const bool elsewhere = !IsInClient(message.x, message.y);
    if (elsewhere && (m_mouseButtons & kAllButtons) == 0 && m_pressCount > 0) {
        m_pressCount = 0;
        if (m_rootWindow)
            m_rootWindow->OnMouseButton(MouseButtonKinds::kUp, int32_t(message.button), int32_t(message.modifiers), {m_mouseX, m_mouseY});
        ReleaseCapture();
        return;
    }
    if (m_rootWindow)
        m_rootWindow->OnMouseButton(MouseButtonKinds::kUp, int32_t(message.button), int32_t(message.modifiers), {m_mouseX, m_mouseY});
}

void OSWindow::OnMouseMove(const WindowMessage& message)
{
    EndCaptureOfButtonsReleasedElsewhere(message.buttonsDown);
    // Holding the capture while the mouse is over the active window is what shows the root window
    // the move that leaves it.
    if (m_hasCapture) {
        if ((m_mouseButtons & kAllButtons) == 0 && !IsInClient(message.x, message.y))
            ReleaseCapture();
    } else if (IsActive() && IsInClient(message.x, message.y)) {
        TakeCapture();
    }
    m_mouseX = message.x;
    m_mouseY = message.y;
    if (m_rootWindow)
        m_rootWindow->OnMouseMove({m_mouseX, m_mouseY}, int32_t(message.modifiers), 0);
}

void OSWindow::OnMouseLeave()
{
    // SDL says when the mouse leaves; the root window learns it from a move outside the client
    // area, which is what the capture shows it on Windows.
    if ((m_mouseButtons & kAllButtons) != 0)
        return;
    ReleaseCapture();
    int32_t x = 0, y = 0;
    uint32_t buttons = 0;
    Platform::GetNativeMouse(x, y, buttons);
    PointT<int32_t> point = ScreenToClient({x, y});
    if (IsInClient(point.x, point.y))
        point = {-1, -1};
    m_mouseX = point.x;
    m_mouseY = point.y;
    if (m_rootWindow)
        m_rootWindow->OnMouseMove(point, 0, 0);
}

void OSWindow::OnWheel(const WindowMessage& message, int32_t axis)
{
    int32_t& remainder = m_wheelRemainder[axis];
    remainder += message.wheelDelta;
    int32_t direction = -1;
    if (remainder >= Platform::kWheelDelta) {
        while (remainder >= Platform::kWheelDelta)
            remainder -= Platform::kWheelDelta;
        direction = axis == 0 ? 1 : 3;
    } else if (remainder <= -Platform::kWheelDelta) {
        while (remainder <= -Platform::kWheelDelta)
            remainder += Platform::kWheelDelta;
        direction = axis == 0 ? 0 : 2;
    }
    if (direction < 0)
        return;
    m_mouseX = message.x;
    m_mouseY = message.y;
    if (m_rootWindow)
        m_rootWindow->OnMouseWheel({m_mouseX, m_mouseY}, int32_t(message.modifiers), direction);
}

// ---------------------------------------------------------------- focus, size, move, close

void OSWindow::OnSetFocus()
{
    // A window that waits for its message box hands the focus on to the box, as Windows
    // activates the enabled popup of a disabled owner.
    if (!m_enabled && Platform::MessageBoxWindow::BringNewestToFront())
        return;
    OSWindowRegistry::Get().Activate(this);
    if (m_rootWindow)
        m_rootWindow->RestoreFocus();
}

void OSWindow::OnKillFocus()
{
    m_active = false;
    CancelCapture();
    if (m_rootWindow)
        m_rootWindow->OnKillFocus();
}

void OSWindow::OnSize(const WindowMessage& message)
{
    if (!m_rootWindow)
        return;
    PublishSizeLimits();
    if (message.sizeType == 0 || message.sizeType == 2) {
        m_rootWindow->OnSizeChanged(message.x, message.y);
        m_rootWindow->SetFullRedraw();
    }
    int32_t width = message.x, height = message.y;
    if (message.sizeType != 1 && m_rootWindow->OnSizing(width, height)) {
        // Only a window below its smallest size is sized back. One above its largest got that
        // size from a window manager that reads no size hints: asked back, such a manager
        // refuses, and SDL, which takes a size it asked for as the window's own, would draw
        // only that much of the window. The root control fills it instead.
        width = std::max(width, message.x);
        height = std::max(height, message.y);
        if (width != message.x || height != message.y)
            ResizeToLimits(width, height);
    }
    if (m_context)
        m_context->viewport = {0, 0, width, height};
    // The window class redraws the whole window when it changes size.
    if (message.sizeType != 1) {
        TrackNormalRect();
        InvalidateAll();
    }
}

void OSWindow::ResizeToLimits(int32_t width, int32_t height)
{
    // SDL has no sizing message to correct; the window is set back to what its limits allow.
    const Platform::ScreenRect client = Platform::GetNativeClientRect(m_native);
    Platform::SetNativeClientRect(m_native, {client.x, client.y, width, height});
}

void OSWindow::OnMove()
{
    if (!m_rootWindow)
        return;
    if (m_wasOffScreen) {
        m_wasOffScreen = false;
        m_rootWindow->SetFullRedraw();
    }
    const RectT<int32_t> window = GetWindowRect();
    if (IControlApplication* app = GetControlApplication()) {
        int32_t x = 0, y = 0, width = 0, height = 0;
        app->GetVirtualScreenRect(x, y, width, height);
        if (width > 0 && height > 0 &&
            (window.x < x || window.y < y || window.x + window.width > x + width || window.y + window.height > y + height))
            m_wasOffScreen = true;
    }
    TrackNormalRect();
    const Platform::ScreenRect monitor = Platform::GetNativeDisplayRect(m_native);
    m_rootWindow->OnWindowMoved(window, {monitor.x, monitor.y, monitor.width, monitor.height});
}

void OSWindow::OnClose()
{
    if (!m_rootWindow)
        return;
    if (IsMainWindow()) {
        RCPtr<LNotification> request;
        LNotification::Create(request, NID_APP_EXIT_REQ, ConstRCPtr<LRefCountedObject>());
        if (const RCPtr<LNotificationCenter> center = GetApplicationNotificationCenter())
            center->PostNotification(request);
        return;
    }
    m_rootWindow->OnCloseRequest();
}

void OSWindow::OnExpose()
{
    // A window whose pixels the renderer still holds shows them again without drawing; an OpenGL
    // window's back buffer is not kept over a swap, so it is drawn again.
    if (m_openGL || !Platform::RepresentNativeWindow(m_native))
        InvalidateAll();
}

// A window at a new DPI (the desktop's scale changed, or the window went to a denser screen)
// keeps what it shows, as it would at that DPI from the start: its client grows or shrinks with
// the DPI, within its display, unless it is maximised or minimised. Its size is taken before the
// size range scales, which may already move it.
void OSWindow::OnDisplayMoved()
{
    int32_t x = 96, y = 96;
    GetDpi(x, y);
    if (x == m_dpiX && y == m_dpiY)
        return;
    const int32_t before = m_dpiX + m_dpiY;
    RectT<int32_t> client{};
    const bool resizes = before > 0 && m_native != nullptr && !Platform::IsNativeWindowMaximized(m_native)
        && !Platform::IsNativeWindowMinimized(m_native) && Succeeded(GetClientRect(client));
    const PointT<int32_t> origin = ClientToScreen({0, 0});
    m_dpiX = x;
    m_dpiY = y;
    if (m_rootWindow)
        m_rootWindow->OnDpiChanged(x, y);
    PublishSizeLimits();
    if (resizes)
        ResizeClientForDpi({origin.x, origin.y, client.width, client.height}, double(x + y) / double(before));
}

void OSWindow::ResizeClientForDpi(const RectT<int32_t>& client, double ratio)
{
    int32_t width = int32_t(std::lround(client.width * ratio)), height = int32_t(std::lround(client.height * ratio));
    const Platform::ScreenRect display = Platform::GetNativeDisplayRect(m_native);
    if (display.width > 0 && display.height > 0) {
        width = std::min(width, display.width);
        height = std::min(height, display.height);
    }
    SetClientRect({client.x, client.y, std::max(width, 1), std::max(height, 1)});
}

// ---------------------------------------------------------------- drops

void OSWindow::OnDrop(const WindowMessage& message)
{
    if (!m_rootWindow)
        return;
    switch (message.kind) {
    case WindowMessageKind::DropEnter: {
        // Names are kept whole, however long.
        RCPtr<LDropFileList> files(new LDropFileList());
        for (const std::string& file : message.files)
            files->Add(FromUtf8(file));
        if (files->GetCount() > 0)
            m_rootWindow->SetDropFiles(files);
        return;
    }
    case WindowMessageKind::DropOver: {
        const bool accepted = m_rootWindow->DragOver({message.x, message.y});
        if (message.answerToSource)
            Platform::AnswerDropPosition(m_windowId, accepted);
        return;
    }
    case WindowMessageKind::Drop: {
        // The source hears the answer before the files are acted on: the target may ask the
        // player first, and the source must not wait for that.
        const bool taking = m_rootWindow->DragOver({message.x, message.y});
        if (message.answerToSource)
            Platform::AnswerDrop(m_windowId, taking);
        if (taking)
            m_rootWindow->Drop();
        return;
    }
    default: m_rootWindow->DragLeave(); return;
    }
}

// A window that takes no input (a modal box is open over it) refuses what is dragged onto it, and
// says so to a source that waits for the answer.
void OSWindow::RefuseDrop(const WindowMessage& message)
{
    if (!message.answerToSource)
        return;
    if (message.kind == WindowMessageKind::DropOver)
        Platform::AnswerDropPosition(m_windowId, false);
    else if (message.kind == WindowMessageKind::Drop)
        Platform::AnswerDrop(m_windowId, false);
}

} // namespace KX
