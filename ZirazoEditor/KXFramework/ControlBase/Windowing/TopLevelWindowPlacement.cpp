/*
 * Computes where a top-level window goes on the screen and answers two questions about its
 * descriptor: whether it can be resized and which string table a named child has. Placement picks
 * an existing root window as reference, expresses the virtual screen and the mouse in that
 * window's client coordinates, and runs the ordinary control layout on them. The resulting corner
 * is then converted back to screen pixels through the same geometry object. Nothing is kept
 * between calls except one shared empty string table.
 */
#include "KXFramework/ControlBase/Windowing/TopLevelWindowPlacement.h"

#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Windowing/RootWindowGeometry.h"

namespace KX {

namespace {

RCPtr<LRootWindow> ReferenceRootWindow(const IControlApplication& app)
{
    if (RCPtr<LRootWindow> active = app.GetActiveRootWindow())
        return active;
    if (app.GetRootWindowCount() > 0)
        return app.GetRootWindowAt(0);
    return RCPtr<LRootWindow>();
}

// The reference window's client area: its size, and where its origin lies on the screen.
struct ClientArea {
    IRootWindowGeometry* geometry{nullptr};
    RectT<int32_t> rect;
    PointT<int32_t> origin;

    // Without a geometry the point is returned unchanged, so client and screen coordinates
    // coincide and the origin becomes (0, 0).
    PointT<int32_t> ToScreen(PointT<int32_t> point) const
    {
        return geometry ? geometry->ClientToScreen(point) : point;
    }
};

ClientArea ClientAreaOf(LRootWindow& window)
{
    ClientArea area;
    area.geometry = GetRootWindowGeometry(window);
    if (area.geometry)
        area.geometry->GetClientRect(area.rect);
    area.origin = area.ToScreen({0, 0});
    return area;
}

// Looks at the offsets alone; the reference of the limit does not matter.
bool HasNoOffset(const LimitPlacement& limit) { return limit.relOffset == 0.0f && limit.absOffset == 0.0; }

bool SameLimit(const LimitPlacement& a, const LimitPlacement& b)
{
    return a.reference == b.reference && a.relOffset == b.relOffset && a.absOffset == b.absOffset;
}

bool IsNamed(const LimitPlacement& limit) { return limit.reference == kLimitNamed; }

} // namespace

// A window class may offer the geometry itself; otherwise a root window with an OS window does.
IRootWindowGeometry* GetRootWindowGeometry(LRootWindow& window)
{
    if (IRootWindowGeometry* own = dynamic_cast<IRootWindowGeometry*>(&window))
        return own;
    return window.GetOSGeometry();
}

int32_t RoundWindowCoordinate(double value) { return detail::RoundToInt32(value); }

HRESULT CalculateTopLevelWindowRect(const ConstRCPtr<LLayoutDescriptor>& layout, RectT<int32_t>& rect)
{
    IControlApplication* app = GetControlApplication();
    const RCPtr<LRootWindow> window = app ? ReferenceRootWindow(*app) : RCPtr<LRootWindow>();
    if (!window)
        return E_FAIL;
    int32_t screenX = 0, screenY = 0, screenWidth = 0, screenHeight = 0;
    app->GetVirtualScreenRect(screenX, screenY, screenWidth, screenHeight);
    const ClientArea client = ClientAreaOf(*window.Get());
    int32_t mouseX = 0, mouseY = 0;
    app->GetMousePosition(mouseX, mouseY);
    // The virtual screen seen from the client area; its own left and top do not enter.
    const RectT<double> screen{-double(client.origin.x), -double(client.origin.y), double(screenWidth), double(screenHeight)};
    const PointT<double> clientSize{double(client.rect.width), double(client.rect.height)};
    const PointT<double> mouse{double(mouseX) - client.origin.x, double(mouseY) - client.origin.y};
    RectT<double> placed;
    const HRESULT result =
        LControl::CalculateControlRect(layout.Get(), nullptr, screen, clientSize, mouse, window->GetScaleFactor(), placed);
    // Returns before rect is written, so a failed layout leaves the caller's rectangle as it was.
    if (Failed(result))
        return result;
    // Only the corner is converted to the screen; width and height are the same in both systems.
    // With the client origin at (100, 50), a corner placed at (20.5, 10) rounds to (21, 10) and
    // lands at (121, 60).
    const PointT<int32_t> topLeft = client.ToScreen({RoundWindowCoordinate(placed.x), RoundWindowCoordinate(placed.y)});
    rect = {topLeft.x, topLeft.y, RoundWindowCoordinate(placed.width), RoundWindowCoordinate(placed.height)};
    return S_OK;
}

// The layout must not be null. Equal minimum and maximum limits of 400 on both axes make the
// window fixed, while a differing maximum on just one axis makes it resizable. If all four limits
// are named, the answer is false whatever the offsets are.
bool IsLayoutResizable(const ConstRCPtr<LLayoutDescriptor>& layout)
{
    const LLayoutDescriptor& l = *layout;
    const bool noMinimum = HasNoOffset(l.xMinSize) && HasNoOffset(l.yMinSize);
    const bool fixed = SameLimit(l.xMinSize, l.xMaxSize) && SameLimit(l.yMinSize, l.yMaxSize);
    const bool sizedByOthers = IsNamed(l.xMinSize) && IsNamed(l.yMinSize) && IsNamed(l.xMaxSize) && IsNamed(l.yMaxSize);
    return (noMinimum || !fixed) && !sizedByOthers;
}

ConstRCPtr<LStringTable> GetChildStringTable(const LControl& control, const StringT<char16_t, char>& childName)
{
    if (const RCPtr<LControl>& child = control.GetChildControl(childName))
        return child->GetStringTable();
    // Built on the first miss and shared by all later ones, so a caller gets a table and not null
    // when the child is absent.
    static const ConstRCPtr<LStringTable> empty(LStringTable::Create(StringTableEntries()));
    return empty;
}

} // namespace KX
