/*
 * Hosts a root window in a native window: creation, renderer set-up, geometry, placement and the
 * services the root window asks for. CreateEx has to succeed first, as it sets the m_native handle
 * that the other calls test or pass on; InitRenderer or AttachRenderer then makes the render
 * context and the root window, and DestroyWindow clears the handle again. Window placement works
 * in screen coordinates, painting in client pixels that start at 0, 0. Invalid areas gather in
 * m_invalid until PaintIfInvalid is called.
 */
#include "KXFramework/ControlBase/Windowing/OSWindow.h"
#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Windowing/WindowPlacement.h"
#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"
#include "KXFramework/Platform/Windows/NativeWindow.h"
#include "KXFramework/Platform/Processes/SingleInstance.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <algorithm>

namespace KX {
namespace {

RectT<int32_t> ToRect(const Platform::ScreenRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

} // namespace

// The registry owns the new object from here on, so callers keep a plain pointer and never delete
// it; the destructor is protected.
OSWindow* OSWindow::New() { return OSWindowRegistry::Get().Adopt(new OSWindow()); }

OSWindow::~OSWindow()
{
    // Comes before the members are dropped: DestroyWindow still needs the root window to recognise
    // the main window and to leave the application's list.
    if (m_native != nullptr)
        DestroyWindow();
    m_context = nullptr;
    m_renderer = nullptr;
    if (m_rootWindow) {
        // The tree lets go of a window that is gone, whoever still holds the root window.
        m_rootWindow->ReleaseInternalReferences();
        m_rootWindow = nullptr;
    }
}

bool OSWindow::CreateEx(const CreateParams& params)
{
    Platform::NativeWindowRequest request;
    request.title = ToUtf8(WideString(params.title));
    request.style = params.style.style | Platform::WindowStyleBits::kClipChildren | Platform::WindowStyleBits::kClipSiblings;
    request.extendedStyle = params.style.extendedStyle;
    request.parent = params.parent ? params.parent->m_native : nullptr;
    request.openGL = params.openGL;
    request.takesFileDrops = true;
    // SDL places the client area; the frame the window manager adds is not known before.
    request.rect = {params.rect.x, params.rect.y, params.rect.width, params.rect.height};
    m_native = Platform::CreateNativeWindow(request);
    // A failure leaves the handle null and the object unregistered, so calls such as SetWindowText
    // answer E_FAIL.
    if (m_native == nullptr)
        return false;
    m_parent = params.parent;
    m_openGL = params.openGL;
    m_windowId = Platform::GetNativeWindowId(m_native);
    // The DPI the window starts at: a later one resizes it.
    GetDpi(m_dpiX, m_dpiY);
    // Gives SavePlacement a normal rectangle even if the window is maximized before
    // TrackNormalRect has ever run.
    m_normalRect = GetPlacementRect();
    OSWindowRegistry::Get().Register(this);
    return true;
}

HRESULT OSWindow::InitRenderer(int32_t rendererType)
{
    RectT<int32_t> client{};
    GetClientRect(client);
    RCPtr<LRenderer> renderer;
    const HRESULT created = LRenderer::Create(renderer, rendererType, client, m_native);
    // A call that succeeds but yields no renderer counts as a failure too, with E_FAIL in place of
    // its success code.
    if (Failed(created) || !renderer)
        return Failed(created) ? created : E_FAIL;
    return AttachRenderer(renderer);
}

HRESULT OSWindow::AttachRenderer(const RCPtr<LRenderer>& renderer)
{
    if (!renderer)
        return E_INVALIDARG;
    m_renderer = renderer;
    RectT<int32_t> client{};
    GetClientRect(client);
    m_context = nullptr;
    const HRESULT made = m_renderer->InitRenderContextInfo(client, m_native, false, m_context);
    if (Failed(made))
        return made;
    m_rootWindow = RCPtr<LRootWindow>(new LRootWindow(m_renderer, this));
    // Without an application the root window is still made, but it joins no list and is told no
    // first position.
    if (IControlApplication* app = GetControlApplication()) {
        app->AddRootWindow(m_rootWindow);
        m_rootWindow->OnWindowMoved(GetWindowRect(), ToRect(Platform::GetNativeDisplayRect(m_native)));
    }
    return S_OK;
}

// A second call does nothing, as the handle is already null; the destructor relies on the same
// test.
void OSWindow::DestroyWindow()
{
    if (m_native == nullptr)
        return;
    // The placement must be saved while the native window can still be measured and the root
    // window is still in the application's list, where IsMainWindow looks for it.
    SavePlacement();
    ReleaseCapture();
    // A modal window that goes while its parent is disabled hands the input back here, by the flag
    // alone.
    if (m_parent != nullptr && !m_parent->m_enabled && m_modal)
        m_parent->m_enabled = true;
    Platform::DestroyNativeWindow(m_native);
    // From here IsDestroyed answers true, and services called while the root window is being
    // removed see a window that is gone.
    m_native = nullptr;
    m_invalid.Clear();
    m_modal = false;
    m_continueModal = false;
    if (IControlApplication* app = GetControlApplication(); app && m_rootWindow)
        app->RemoveRootWindow(m_rootWindow);
    // Comes last, because the registry deletes the object once it is forgotten and no handler of
    // it is running.
    OSWindowRegistry::Get().Forget(this);
}

bool OSWindow::IsMainWindow() const
{
    const IControlApplication* app = GetControlApplication();
    return app && m_rootWindow && app->GetRootWindowCount() > 0 && app->GetRootWindowAt(0) == m_rootWindow;
}

void OSWindow::SavePlacement()
{
    // Dialogs and other secondary windows stop here: only a window without a parent that hosts the
    // application's first root window stores a placement.
    if (!m_placementSaver || !IsMainWindow() || m_parent != nullptr)
        return;
    WindowPlacementRecord record;
    record.showState = Platform::IsNativeWindowMinimized(m_native)   ? ShowState::kMinimized
                       : Platform::IsNativeWindowMaximized(m_native) ? ShowState::kMaximized
                                                                     : ShowState::kNormal;
    // A window shown normally stores where it is now; otherwise where it was when it was normal.
    record.SetNormalRect(record.showState == ShowState::kNormal ? GetPlacementRect() : m_normalRect);
    m_placementSaver(record.ToBytes());
}

void OSWindow::TrackNormalRect()
{
    // While the window is minimized or maximized m_normalRect stays as it is, so it keeps the last
    // normal position for SavePlacement.
    if (m_native != nullptr && !Platform::IsNativeWindowMinimized(m_native) && !Platform::IsNativeWindowMaximized(m_native))
        m_normalRect = GetPlacementRect();
}

// Where the window manager put the frame, and the client's size: what the window asks for when it
// is made again. The frame is not known before a window is shown, so a placement that held the
// frame's size would come back larger by the frame at every start.
RectT<int32_t> OSWindow::GetPlacementRect() const
{
    const RectT<int32_t> outer = GetWindowRect();
    const Platform::ScreenRect client = Platform::GetNativeClientRect(m_native);
    return {outer.x, outer.y, client.width, client.height};
}

RectT<int32_t> OSWindow::GetWindowRect() const
{
    const Platform::ScreenRect client = Platform::GetNativeClientRect(m_native);
    const Platform::ScreenRect frame = Platform::GetNativeFrameExtents(m_native);
    // The frame's x and y are its left and top borders, its width and height the right and bottom
    // ones. A client area at 108, 130 of 800 x 600 with borders 8, 30, 8, 8 gives 100, 100, 816 x
    // 638.
    return {client.x - frame.x, client.y - frame.y, client.width + frame.x + frame.width, client.height + frame.y + frame.height};
}

RectT<int32_t> OSWindow::LimitWindowRect(const RectT<int32_t>& windowRect)
{
    if (!m_rootWindow)
        return windowRect;
    const Platform::ScreenRect frame = Platform::GetNativeFrameExtents(m_native);
    const int32_t frameWidth = frame.x + frame.width, frameHeight = frame.y + frame.height;
    // OnSizing works on client sizes, so the frame is taken off and added back afterwards. With a
    // frame of 16 x 38 in total, an outer 316 x 238 asks for 300 x 200; if the root window makes
    // that 400 x 300, the result is 416 x 338 at the same position.
    int32_t width = windowRect.width - frameWidth, height = windowRect.height - frameHeight;
    if (!m_rootWindow->OnSizing(width, height))
        return windowRect;
    return {windowRect.x, windowRect.y, width + frameWidth, height + frameHeight};
}

void OSWindow::PublishSizeLimits()
{
    if (m_native == nullptr || !m_rootWindow)
        return;
    // The limits are what the root window makes of the smallest and of the largest request.
    constexpr int32_t kHuge = 1 << 20;
    int32_t minWidth = 1, minHeight = 1, maxWidth = kHuge, maxHeight = kHuge;
    m_rootWindow->OnSizing(minWidth, minHeight);
    m_rootWindow->OnSizing(maxWidth, maxHeight);
    // A maximum that OnSizing left at 1048576 or above means the root window set none, and is
    // published as 0.
    const RectT<int32_t> limits{minWidth, minHeight, maxWidth < kHuge ? maxWidth : 0, maxHeight < kHuge ? maxHeight : 0};
    // Limits that have not changed are not sent again, so Show can call this each time.
    if (limits.x == m_publishedSizeLimits.x && limits.y == m_publishedSizeLimits.y
        && limits.width == m_publishedSizeLimits.width && limits.height == m_publishedSizeLimits.height)
        return;
    m_publishedSizeLimits = limits;
    Platform::SetNativeClientSizeLimits(m_native, limits.x, limits.y, limits.width, limits.height);
}

void OSWindow::SetIcon(const std::vector<uint32_t>& argb, int32_t width, int32_t height)
{
    Platform::SetNativeWindowIcon(m_native, argb, width, height);
}

// ---------------------------------------------------------------- services

HRESULT OSWindow::SetWindowText(const Text& text)
{
    if (m_native == nullptr)
        return E_FAIL;
    Platform::SetNativeWindowTitle(m_native, ToUtf8(WideString(text)));
    return S_OK;
}

HRESULT OSWindow::InvalidateAll()
{
    RectT<int32_t> client{};
    if (Failed(GetClientRect(client)))
        return E_FAIL;
    return InvalidateRect(client);
}

HRESULT OSWindow::InvalidateRect(const RectT<int32_t>& rect)
{
    if (m_native == nullptr)
        return E_FAIL;
    // Starts at zero because GetClientRect can succeed without filling it in; the clipping below
    // then leaves nothing to add.
    RectT<int32_t> client{};
    GetClientRect(client);
    // Turns position and size into edges clipped to the client area: -10, 5, 50 x 20 in a client
    // of 30 x 100 becomes left 0, top 5, right 30, bottom 25. A rectangle wholly outside adds
    // nothing and still gives S_OK.
    const int32_t left = std::max(rect.x, 0), top = std::max(rect.y, 0);
    const int32_t right = std::min(rect.x + rect.width, client.width), bottom = std::min(rect.y + rect.height, client.height);
    if (right > left && bottom > top)
        m_invalid.AddRect(PixelRect{left, top, right, bottom});
    return S_OK;
}

HRESULT OSWindow::GetClientRect(RectT<int32_t>& client)
{
    if (m_native == nullptr)
        return E_FAIL;
    const Platform::ScreenRect rect = Platform::GetNativeClientRect(m_native);
    // A negative size leaves the caller's rectangle untouched and still reports success, so
    // callers set it beforehand.
    if (rect.width < 0 || rect.height < 0)
        return S_OK;
    client = {0, 0, rect.width, rect.height};
    return S_OK;
}

PointT<int32_t> OSWindow::ScreenToClient(PointT<int32_t> point)
{
    // The offset is the client area's own origin on the screen, so the frame's borders play no
    // part.
    const Platform::ScreenRect client = Platform::GetNativeClientRect(m_native);
    return {point.x - client.x, point.y - client.y};
}

PointT<int32_t> OSWindow::ClientToScreen(PointT<int32_t> point)
{
    const Platform::ScreenRect client = Platform::GetNativeClientRect(m_native);
    return {point.x + client.x, point.y + client.y};
}

HRESULT OSWindow::SetClientRect(const RectT<int32_t>& rect)
{
    if (m_native == nullptr)
        return E_FAIL;
    Platform::SetNativeClientRect(m_native, {rect.x, rect.y, rect.width, rect.height});
    return S_OK;
}

bool OSWindow::Show(int32_t showCommand)
{
    // The limits go out before the window is shown or maximized, so they already hold for the size
    // it is given.
    PublishSizeLimits();
    const bool wasVisible = Platform::IsNativeWindowShown(m_native);
    switch (showCommand) {
    case ShowCommands::kHide: Platform::ShowNativeWindow(m_native, false); break;
    case ShowCommands::kShowMinimized: Platform::ShowNativeWindow(m_native, true); Platform::MinimizeNativeWindow(m_native); break;
    case ShowCommands::kShowMaximized: Platform::ShowNativeWindow(m_native, true); Platform::MaximizeNativeWindow(m_native); break;
    case ShowCommands::kRestore: Platform::RestoreNativeWindow(m_native); Platform::ShowNativeWindow(m_native, true); break;
    // Any command without a case of its own, kShow among them, simply shows the window.
    default: Platform::ShowNativeWindow(m_native, true); break;
    }
    return wasVisible;
}

HRESULT OSWindow::RedrawNow()
{
    if (Failed(InvalidateAll()))
        return E_FAIL;
    // Paints at once instead of waiting for the message loop; the result does not tell whether
    // anything was painted.
    PaintIfInvalid();
    return S_OK;
}

HRESULT OSWindow::BringToTop()
{
    if (m_native == nullptr)
        return E_FAIL;
    Platform::RaiseNativeWindow(m_native);
    return S_OK;
}

HRESULT OSWindow::SetTopMost(bool topMost)
{
    if (m_native == nullptr)
        return E_FAIL;
    Platform::SetNativeWindowTopMost(m_native, topMost);
    return S_OK;
}

bool OSWindow::IsActive()
{
    if (m_native == nullptr)
        return false;
    // Either sign is enough: the window's own flag, or the platform naming this window as the one
    // with the focus.
    return m_active || (m_native != nullptr && Platform::GetNativeFocusWindow() == m_native);
}

bool OSWindow::HasFocus() { return IsActive(); }

HRESULT OSWindow::SetFocus()
{
    if (m_native == nullptr)
        return E_FAIL;
    Platform::FocusNativeWindow(m_native);
    // The registry is told only while the flag is down, so focusing the active window again does
    // not repeat the activation.
    if (!m_active)
        OSWindowRegistry::Get().Activate(this);
    return S_OK;
}

void* OSWindow::SetCursor(void* cursor)
{
    // The earlier cursor is handed back so that a caller can restore it; setting the same one
    // again skips the platform call.
    void* previous = m_cursor;
    if (cursor != m_cursor) {
        Platform::SetNativeCursor(cursor);
        m_cursor = cursor;
    }
    return previous;
}

PointT<int32_t> OSWindow::GetMousePosition()
{
    // During a capture the stored position is the answer; otherwise the platform is asked, and its
    // screen position is converted to client pixels and stored.
    if (m_hasCapture)
        return {m_mouseX, m_mouseY};
    int32_t x = 0, y = 0;
    uint32_t buttons = 0;
    Platform::GetNativeMouse(x, y, buttons);
    const PointT<int32_t> client = ScreenToClient({x, y});
    m_mouseX = client.x;
    m_mouseY = client.y;
    return client;
}

uint32_t OSWindow::GetMouseButtons()
{
    // The same choice as for the position, except that buttons read from the platform are not
    // stored.
    if (m_hasCapture)
        return m_mouseButtons;
    int32_t x = 0, y = 0;
    uint32_t buttons = 0;
    Platform::GetNativeMouse(x, y, buttons);
    return buttons;
}

HRESULT OSWindow::GetDpi(int32_t& x, int32_t& y)
{
    Platform::GetNativeWindowDpi(m_native, x, y);
    return S_OK;
}

} // namespace KX
