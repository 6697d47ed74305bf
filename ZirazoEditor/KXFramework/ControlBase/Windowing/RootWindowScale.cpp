// The root window's geometry: the client rectangle on the screen, the title, the display scale,
// and what a move, a resize or a DPI change of the OS window means for the tree.

#include "KXFramework/ControlBase/Windowing/RootWindow.h"

#include "KXFramework/ControlBase/Control/ControlApplication.h"
#include "KXFramework/ControlBase/Control/Control.h"

#include <algorithm>
#include <cmath>

namespace KX {

namespace {

constexpr int32_t kDefaultDpi = 96;

bool SameRect(const RectT<int32_t>& a, const RectT<int32_t>& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Turns sizes into right and bottom edges: x 10 with width 300 gives left 10 and right 310.
PixelRect ToPixelRect(const RectT<int32_t>& rect)
{
    return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

// Rounds a size to whole pixels between 1 and INT32_MAX: 0.4 gives 1, 2.5 gives 3 and 3e9 gives
// INT32_MAX. The negated comparison also sends NaN to 1, and the upper check comes before a cast
// that could not hold the value.
int32_t WholeAtLeastOne(double value)
{
    const double rounded = std::round(value);
    if (!(rounded >= 1.0))
        return 1;
    return rounded >= double(INT32_MAX) ? INT32_MAX : int32_t(rounded);
}

} // namespace

// Updates the cached rectangle although it is const. Only the size is taken from the client
// rectangle; the position comes from converting the client origin to the screen. Without an OS
// window the cache stays as last set.
void LRootWindow::RefreshWindowRect() const
{
    if (!m_services)
        return;
    RectT<int32_t> client{0, 0, m_windowRect.width, m_windowRect.height};
    m_services->GetClientRect(client);
    const PointT<int32_t> origin = m_services->ClientToScreen({0, 0});
    m_windowRect = {origin.x, origin.y, client.width, client.height};
}

RectT<int32_t> LRootWindow::GetWindowRect() const
{
    RefreshWindowRect();
    return m_windowRect;
}

HRESULT LRootWindow::SetWindowRect(const RectT<int32_t>& rect)
{
    // GetWindowRect refreshes first, so the comparison is with the OS window's present place and
    // not with an old cache.
    if (SameRect(rect, GetWindowRect()))
        return S_FALSE;
    if (m_services)
        m_services->SetClientRect(rect);
    m_windowRect = rect;
    if (m_rootControl) {
        const LLayoutDescriptor* layout = m_rootControl->GetLayout().Get();
        // A root control without a layout counts as clipping, as it does in the paint pass.
        m_rootControl->Invalidate({0.0, 0.0, double(rect.width), double(rect.height)}, !layout || layout->clip);
    }
    return S_OK;
}

PointT<int32_t> LRootWindow::ClientToScreen(PointT<int32_t> point) const
{
    if (m_services)
        return m_services->ClientToScreen(point);
    // Without an OS window the cached origin does the conversion: in a window at (100, 50) the
    // point (5, 5) becomes (105, 55). ScreenToClient is the reverse.
    return {point.x + m_windowRect.x, point.y + m_windowRect.y};
}

PointT<int32_t> LRootWindow::ScreenToClient(PointT<int32_t> point) const
{
    if (m_services)
        return m_services->ScreenToClient(point);
    return {point.x - m_windowRect.x, point.y - m_windowRect.y};
}

void LRootWindow::SetTitle(const Text& title)
{
    m_title = title;
    if (m_services)
        m_services->SetWindowText(title);
}

// ---------------------------------------------------------------- scale

double LRootWindow::GetScaleFactor() const
{
    const IControlApplication* app = GetControlApplication();
    const double appScale = app ? app->GetUIScale() : 1.0;
    const double scale = appScale * m_windowScale * (m_extraScaleOn ? m_extraScale : 1.0);
    // The DPI is queried on first need and kept once a query succeeds. Until then the factor
    // leaves it out, which equals 96 DPI, and the next call tries again.
    if (m_dpiX == 0 || m_dpiY == 0) {
        if (!m_services)
            return scale;
        int32_t x = kDefaultDpi, y = kDefaultDpi;
        if (m_services->GetDpi(x, y) < 0 || x <= 0 || y <= 0)
            return scale;
        m_dpiX = x;
        m_dpiY = y;
    }
    // The mean of both DPI values over 96, written as their sum over 192: 144 and 144 at scale 1
    // give 288 / 192 = 1.5.
    return double(m_dpiX + m_dpiY) * scale / 192.0;
}

void LRootWindow::OnDpiChanged(int32_t dpiX, int32_t dpiY)
{
    if (dpiX == m_dpiX && dpiY == m_dpiY)
        return;
    // Must be taken before the new DPI is stored, since GetScaleFactor reads those members and the
    // tree is rescaled from the old factor to the new one.
    const double oldFactor = GetScaleFactor();
    m_dpiX = dpiX;
    m_dpiY = dpiY;
    if (m_rootControl)
        m_rootControl->SetScaleXY(oldFactor, GetScaleFactor());
}

// Only stored, for the next GetScaleFactor call; unlike OnDpiChanged this does not rescale the
// tree.
void LRootWindow::SetWindowScale(double scale)
{
    m_windowScale = scale;
}

void LRootWindow::SetExtraScale(double scale, bool on)
{
    m_extraScale = scale;
    m_extraScaleOn = on;
}

// ---------------------------------------------------------------- moves and sizes of the OS window

void LRootWindow::OnWindowMoved(const RectT<int32_t>& windowRect, const RectT<int32_t>&)
{
    // Saved before being overwritten, so the application hears of both the old and the new
    // rectangle.
    const RectT<int32_t> before = m_previousWindowRect;
    m_previousWindowRect = windowRect;
    if (IControlApplication* app = GetControlApplication())
        app->OnRootWindowMoved(RCPtr<LRootWindow>(this), ToPixelRect(before), ToPixelRect(windowRect));
}

void LRootWindow::OnSizeChanged(int32_t width, int32_t height)
{
    if (m_rootControl)
        m_rootControl->SyncWindowRect(width, height);
}

// Limits a proposed size in place and returns whether it had to change. The proposed size goes
// through the root control's layout, then through its minimum and maximum. Without a layout, or
// when the calculation fails, the proposal stands, except that each side is at least 1.
bool LRootWindow::OnSizing(int32_t& width, int32_t& height)
{
    double limitedWidth = width, limitedHeight = height;
    if (m_rootControl && m_rootControl->GetLayout()) {
        IControlApplication* app = GetControlApplication();
        const PointT<int32_t> origin = ClientToScreen({0, 0});
        int32_t vx = 0, vy = 0, vw = 0, vh = 0; // the left and top do not enter
        if (app)
            app->GetVirtualScreenRect(vx, vy, vw, vh);
        int32_t mouseX = 0, mouseY = 0;
        if (app)
            app->GetMousePosition(mouseX, mouseY);
        // The virtual screen seen from the client area, as top-level placement sees it.
        const RectT<double> screen{-double(origin.x), -double(origin.y), double(vw), double(vh)};
        // Mouse and screen must share the client area's coordinates: with the client origin at
        // (100, 50), a mouse at (130, 90) becomes (30, 40).
        const PointT<double> mouse{double(mouseX - origin.x), double(mouseY - origin.y)};
        RectT<double> rect;
        if (LControl::CalculateControlRect(m_rootControl->GetLayout().Get(), nullptr, screen, {double(width), double(height)},
                mouse, GetScaleFactor(), rect) >= 0) {
            PointT<double> position{rect.x, rect.y};
            PointT<double> size{rect.width, rect.height};
            // The maximum is applied last, to the size the minimum has already adjusted.
            m_rootControl->ApplyMinimumSize(position, size);
            m_rootControl->ApplyMaximumSize(position, size);
            limitedWidth = size.x;
            limitedHeight = size.y;
        }
    }
    const int32_t newWidth = WholeAtLeastOne(limitedWidth);
    const int32_t newHeight = WholeAtLeastOne(limitedHeight);
    const bool changed = newWidth != width || newHeight != height;
    width = newWidth;
    height = newHeight;
    return changed;
}

} // namespace KX
