#include "KXFramework/Application/ApplicationWindows.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Windowing/WindowPlacement.h"
#include "KXFramework/ControlBase/Windowing/WindowStyle.h"
#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"
#include "KXFramework/ControlBase/Windowing/TopLevelWindowPlacement.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Platform/Windows/Desktop.h"
#include "KXFramework/Platform/Windows/NativeWindow.h"
#include "KXFramework/Platform/Windows/X11FrameExtents.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace KX {
namespace {

// A window manager answers a frame request at once; one that does not answer in this time is
// taken to have none, and the window is fitted again once it shows.
constexpr int kFrameAnswerMs = 250;

int32_t Truncated(double value)
{
    if (!(value > std::numeric_limits<int32_t>::min()))
        return value != value ? 0 : std::numeric_limits<int32_t>::min();
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

RectT<int32_t> Area(LFrameworkApp& app)
{
    RectT<int32_t> area{};
    app.GetVirtualScreenRect(area.x, area.y, area.width, area.height);
    return area;
}

RectT<int32_t> WorkArea(LFrameworkApp& app)
{
    Platform::ScreenRect rect;
    if (!Platform::GetPrimaryWorkArea(rect))
        return Area(app);
    return {rect.x, rect.y, rect.width, rect.height};
}

// The work area of the display that holds the most of the rectangle (the primary one's when none
// does); the virtual screen without a desktop that tells.
RectT<int32_t> WorkAreaNearest(LFrameworkApp& app, const RectT<int32_t>& rect)
{
    Platform::ScreenRect area;
    if (!Platform::GetWorkAreaNearest({rect.x, rect.y, rect.width, rect.height}, area))
        return Area(app);
    return {area.x, area.y, area.width, area.height};
}

// On each axis a window larger than the area starts at the area's start, and one that lies wholly
// beyond it (left on a monitor that is gone) is slid just inside, so that it is fitted whole rather
// than cut down from where it stood.
void BringAxisToArea(int32_t& position, int32_t size, int32_t areaStart, int32_t areaSize)
{
    if (size >= areaSize)
        position = areaStart;
    else if (position >= areaStart + areaSize)
        position = areaStart + areaSize - size;
    else if (position + size <= areaStart)
        position = areaStart;
}

RectT<int32_t> FitWholeInArea(RectT<int32_t> rect, const RectT<int32_t>& area, OSWindow& window)
{
    if (area.width > 0 && area.height > 0) {
        BringAxisToArea(rect.x, rect.width, area.x, area.width);
        BringAxisToArea(rect.y, rect.height, area.y, area.height);
    }
    return FitPlacementInArea(rect, area, [&window](const RectT<int32_t>& limited) { return window.LimitWindowRect(limited); });
}

// Moves the window so that its outer rectangle is rect.
void MoveWindowTo(OSWindow& window, const RectT<int32_t>& rect)
{
    const RectT<int32_t> outer = window.GetWindowRect();
    RectT<int32_t> client{};
    window.GetClientRect(client);
    const PointT<int32_t> origin = window.ClientToScreen({0, 0});
    const int32_t left = origin.x - outer.x, top = origin.y - outer.y;
    window.SetClientRect({rect.x + left, rect.y + top, rect.width - (outer.width - client.width),
                          rect.height - (outer.height - client.height)});
}

// A stored placement: the frame's top-left and the client's size.
void PlaceWindowAt(OSWindow& window, const RectT<int32_t>& placement)
{
    const RectT<int32_t> outer = window.GetWindowRect();
    const PointT<int32_t> origin = window.ClientToScreen({0, 0});
    window.SetClientRect({placement.x + origin.x - outer.x, placement.y + origin.y - outer.y, placement.width, placement.height});
}

bool AnyLimitNamed(const LLayoutDescriptor& layout)
{
    return layout.xMinSize.reference == kLimitNamed || layout.yMinSize.reference == kLimitNamed ||
           layout.xMaxSize.reference == kLimitNamed || layout.yMaxSize.reference == kLimitNamed;
}

bool IsOpenGL(const RCPtr<LRenderer>& renderer) { return renderer && renderer->GetRendererType() == 0; }

void GiveIcon(OSWindow& window, const WindowIcon& icon)
{
    if (!icon.argb.empty())
        window.SetIcon(icon.argb, icon.width, icon.height);
}

// The descriptor gives the first size in units of a 96-dpi screen; a denser screen (the desktop's
// Xft.dpi) and the application's interface scale make it larger in device pixels, as the root
// window's scale factor makes everything in it. A stored placement is in device pixels already.
void ScaleFirstSize(LFrameworkApp& app, OSWindow& window)
{
    int32_t dpiX = 96, dpiY = 96;
    Platform::GetNativeWindowDpi(window.GetNativeHandle(), dpiX, dpiY);
    const double scale = double(dpiX + dpiY) * app.GetUIScale() / 192.0;
    if (!(scale > 0.0) || scale == 1.0)
        return;
    RectT<int32_t> client{};
    window.GetClientRect(client);
    const PointT<int32_t> origin = window.ClientToScreen({0, 0});
    window.SetClientRect({origin.x, origin.y, int32_t(std::lround(client.width * scale)), int32_t(std::lround(client.height * scale))});
}

// A window whose creation failed goes at once.
void Discard(OSWindow* window)
{
    window->DestroyWindow();
    OSWindowRegistry::Get().DeleteDestroyedWindows();
}

} // namespace

RCPtr<LRootWindow> ApplicationWindows::GetReferenceRootWindow(LFrameworkApp& app)
{
    if (const RCPtr<LRootWindow> active = app.GetActiveRootWindow())
        return active;
    return app.GetRootWindowCount() > 0 ? app.GetRootWindowAt(0) : RCPtr<LRootWindow>();
}

OSWindow* ApplicationWindows::FindOSWindow(const RCPtr<LRootWindow>& window)
{
    if (!window)
        return nullptr;
    for (OSWindow* os : OSWindowRegistry::Get().GetWindows())
        if (os->GetRootWindow() == window)
            return os;
    return nullptr;
}

HRESULT ApplicationWindows::CreateMainWindow(LFrameworkApp& app, int32_t rendererType, const MainWindowSetup& setup, OSWindow*& window)
{
    window = OSWindow::New();
    if (!setup.descriptor)
        ThrowRuntimeError("Runtime Error : Null Pointer : Invalid Control Name : KX::LApplicationBase<LApplication>::CreateMainWindow : "
                          "ApplicationBaseWin : Line 1424");
    const ConstRCPtr<LLayoutDescriptor> layout(setup.descriptor->GetLayout());
    OSWindow::CreateParams params;
    params.title = setup.title;
    params.style = MainWindowStyle(layout);
    if (layout)
        params.rect = {Truncated(layout->xPosition.absOffset), Truncated(layout->yPosition.absOffset),
                       Truncated(layout->xSize.absOffset), Truncated(layout->ySize.absOffset)};
    params.openGL = rendererType == 0;
    if (!window->CreateEx(params)) {
        Discard(window);
        window = nullptr;
        return E_FAIL;
    }
    GiveIcon(*window, setup.icon);
    if (!setup.storedPlacement)
        ScaleFirstSize(app, *window);
    window->SetPlacementSaver(setup.savePlacement);
    RestoreWindowPlacement(app, *window, setup.storedPlacement);
    // The window stays hidden: it is shown once its main control exists, so no empty frame is seen.
    return window->InitRenderer(rendererType);
}

int32_t ApplicationWindows::GetMainWindowShowCommand(const std::optional<std::vector<uint8_t>>& stored)
{
    if (stored)
        if (const std::optional<WindowPlacementRecord> record = WindowPlacementRecord::FromBytes(*stored))
            return record->IsMaximized() ? ShowCommands::kShowMaximized : ShowCommands::kShowNormal;
    return ShowCommands::kShowNormal;
}

void ApplicationWindows::ShowMainWindow(LFrameworkApp& app, OSWindow& window, int32_t showCommand)
{
    window.Show(showCommand);
    // The window manager's frame is known only once the window shows: the window is fitted again
    // with it, so that neither the title bar nor the bottom edge lies outside the work area.
    if (showCommand == ShowCommands::kShowNormal)
        FitInWorkArea(app, window);
    window.PaintIfInvalid();
}

void ApplicationWindows::FitInWorkArea(LFrameworkApp& app, OSWindow& window)
{
    const RectT<int32_t> outer = window.GetWindowRect();
    const RectT<int32_t> placed = FitWholeInArea(outer, WorkAreaNearest(app, outer), window);
    if (placed.x != outer.x || placed.y != outer.y || placed.width != outer.width || placed.height != outer.height)
        MoveWindowTo(window, placed);
}

// Before the window shows, its frame is the one the window manager announced, and the window
// manager puts the frame's top-left where the window is asked to be.
void ApplicationWindows::FitInWorkAreaBeforeShown(LFrameworkApp& app, OSWindow& window, const RectT<int32_t>& area)
{
    Platform::ScreenRect frame;
    if (!Platform::RequestX11FrameExtents(window.GetNativeHandle(), kFrameAnswerMs) ||
        !Platform::ReadX11FrameExtents(window.GetNativeHandle(), frame))
        frame = {};
    const int32_t frameWidth = frame.x + frame.width, frameHeight = frame.y + frame.height;
    const RectT<int32_t> client = window.GetWindowRect();
    const RectT<int32_t> outer{client.x, client.y, client.width + frameWidth, client.height + frameHeight};
    const RectT<int32_t> placed = FitWholeInArea(outer, area.width > 0 ? area : WorkAreaNearest(app, outer), window);
    MoveWindowTo(window, {placed.x, placed.y, std::max(placed.width - frameWidth, 1), std::max(placed.height - frameHeight, 1)});
}

void ApplicationWindows::RestoreWindowPlacement(LFrameworkApp& app, OSWindow& window, const std::optional<std::vector<uint8_t>>& stored)
{
    if (!stored) {
        // The first start opens on the primary display's work area.
        if (Platform::IsNativeWindowMinimized(window.GetNativeHandle()))
            window.Show(ShowCommands::kRestore);
        FitInWorkAreaBeforeShown(app, window, WorkArea(app));
        return;
    }
    if (const std::optional<WindowPlacementRecord> record = WindowPlacementRecord::FromBytes(*stored)) {
        // A minimised placement comes back restored: only its normal rectangle is applied. A
        // maximised one is maximised when the window is shown (GetMainWindowShowCommand).
        PlaceWindowAt(window, record->GetNormalRect());
    }
    if (Platform::IsNativeWindowMinimized(window.GetNativeHandle()))
        window.Show(ShowCommands::kRestore);
    // A placement on a monitor that is gone comes back on the display nearest to it, whole.
    FitInWorkAreaBeforeShown(app, window, {});
}

void ApplicationWindows::KeepOnScreen(LFrameworkApp& app, OSWindow& window)
{
    const RectT<int32_t> area = Area(app);
    if (area.width <= 0 || area.height <= 0)
        return;
    MoveWindowTo(window, KeepRectOnScreen(window.GetWindowRect(), area));
}

RCPtr<LRootWindow> ApplicationWindows::CreateRootWindow(LFrameworkApp& app, const ConstRCPtr<LControlDescriptor>& descriptor,
                                                       uint32_t options, const WindowIcon& icon)
{
    if (!descriptor)
        ThrowRuntimeError("Runtime Error : Null Pointer : Control descriptor is null : KX::LApplicationBase<LApplication>::CreateRootWindow : "
                          "ApplicationBaseWin : Line 993");
    const bool topLevel = (options & RootWindowOptions::kTopLevel) != 0;
    const ConstRCPtr<LLayoutDescriptor> layout(descriptor->GetLayout());
    const bool resizable = topLevel && layout && IsLayoutResizable(layout);
    OSWindow::CreateParams params;
    params.style = RootWindowStyle(topLevel, (options & RootWindowOptions::kSystemMenu) != 0,
                                   (options & RootWindowOptions::kMinimizeBox) != 0,
                                   (options & RootWindowOptions::kMaximizeBox) != 0, resizable);
    const RCPtr<LRootWindow> reference = GetReferenceRootWindow(app);
    if (!reference)
        return RCPtr<LRootWindow>();
    if (const RCPtr<LStringTable>& strings = descriptor->GetStringTable())
        strings->GetString(StringT<char16_t, char>(u"LABEL"), params.title);
    if (!layout || Failed(CalculateTopLevelWindowRect(layout, params.rect)))
        params.rect = {};
    params.parent = topLevel ? nullptr : FindOSWindow(reference);
    params.openGL = IsOpenGL(reference->GetRenderer());
    OSWindow* window = OSWindow::New();
    if (!window->CreateEx(params)) {
        Discard(window);
        return RCPtr<LRootWindow>();
    }
    GiveIcon(*window, icon);
    const uint32_t before = app.GetRootWindowCount();
    window->AttachRenderer(reference->GetRenderer());
    if (app.GetRootWindowCount() != before + 1)
        return RCPtr<LRootWindow>();
    const RCPtr<LRootWindow> root = app.GetRootWindowAt(app.GetRootWindowCount() - 1);
    const RCPtr<LControlFactory>& factory = app.GetControlFactory();
    const RCPtr<LControl> control = factory ? factory->CreateRootControl(descriptor, root) : RCPtr<LControl>();
    if (!control) {
        root->EndModalLoop(0);
        return RCPtr<LRootWindow>();
    }
    if (layout && AnyLimitNamed(*layout)) {
        // The window takes the size its control came to.
        root->ProcessLayoutQueue(std::numeric_limits<uint32_t>::max());
        const PointT<int32_t> origin = window->ClientToScreen({0, 0});
        root->SetWindowRect({origin.x, origin.y, RoundWindowCoordinate(control->GetSize().x), RoundWindowCoordinate(control->GetSize().y)});
    }
    root->SetRootControl(control);
    KeepOnScreen(app, *window);
    return root;
}

OSWindow* ApplicationWindows::NewWindowForControl(LFrameworkApp& app, const RCPtr<LControl>& control, bool topLevel, bool systemMenu,
                                                  bool minimizeBox, bool maximizeBox, const WindowIcon& icon, int32_t& index)
{
    index = E_FAIL;
    if (!control)
        return nullptr;
    const ConstRCPtr<LControlDescriptor>& descriptor = control->GetDescriptor();
    const ConstRCPtr<LLayoutDescriptor> layout(descriptor ? descriptor->GetLayout() : RCPtr<LLayoutDescriptor>());
    OSWindow::CreateParams params;
    params.style = RootWindowStyle(topLevel, systemMenu, minimizeBox, maximizeBox, topLevel && layout && IsLayoutResizable(layout));
    params.title = control->GetText();
    const RCPtr<LRootWindow> reference = GetReferenceRootWindow(app);
    OSWindow* referenceWindow = FindOSWindow(reference);
    if (!reference || referenceWindow == nullptr)
        return nullptr;
    const PointT<int32_t> position = referenceWindow->ClientToScreen(
        {RoundWindowCoordinate(control->GetPosition().x), RoundWindowCoordinate(control->GetPosition().y)});
    // SDL sizes the client area: the given size becomes the client size.
    params.rect = {position.x, position.y, RoundWindowCoordinate(control->GetSize().x), RoundWindowCoordinate(control->GetSize().y)};
    params.parent = topLevel ? nullptr : referenceWindow;
    params.openGL = IsOpenGL(reference->GetRenderer());
    const uint32_t before = app.GetRootWindowCount();
    OSWindow* window = OSWindow::New();
    if (!window->CreateEx(params)) {
        Discard(window);
        return nullptr;
    }
    KeepOnScreen(app, *window);
    GiveIcon(*window, icon);
    window->AttachRenderer(reference->GetRenderer());
    if (app.GetRootWindowCount() != before + 1) {
        Discard(window);
        return nullptr;
    }
    index = static_cast<int32_t>(app.GetRootWindowCount() - 1);
    window->GetRootWindow()->SetRootControl(control);
    return window;
}

int32_t ApplicationWindows::CreateRootWindowEx(LFrameworkApp& app, const RCPtr<LControl>& control, bool systemMenu, bool minimizeBox,
                                               bool maximizeBox, const WindowIcon& icon)
{
    int32_t index = E_FAIL;
    NewWindowForControl(app, control, true, systemMenu, minimizeBox, maximizeBox, icon, index);
    return index;
}

int32_t ApplicationWindows::RunModalRootWindow(LFrameworkApp& app, const RCPtr<LControl>& control, bool systemMenu, const WindowIcon& icon)
{
    int32_t index = E_FAIL;
    OSWindow* window = NewWindowForControl(app, control, false, systemMenu, false, false, icon, index);
    return window != nullptr ? window->RunModal() : E_FAIL;
}

} // namespace KX
