/*
 * Builds window style bits and moves a rectangle onto the screen. The functions share no state:
 * two start from a fixed set of bits and add to it, from flags or from a layout, and the third
 * works on one rectangle and one area.
 */
#include "KXFramework/ControlBase/Windowing/WindowStyle.h"
#include "KXFramework/ControlBase/Windowing/TopLevelWindowPlacement.h"
#include "KXFramework/Platform/Windows/NativeWindow.h"

#include <algorithm>

namespace KX {

using namespace Platform::WindowStyleBits;

WindowStyle RootWindowStyle(bool topLevel, bool systemMenu, bool minimizeBox, bool maximizeBox, bool resizable)
{
    WindowStyle result;
    result.style = kPopup | kCaption;
    // Windows shows the minimise and maximise boxes only together with the system menu, so either
    // box brings it in.
    if (systemMenu || minimizeBox || maximizeBox)
        result.style |= kSysMenu;
    if (maximizeBox)
        result.style |= kMaximizeBox;
    if (minimizeBox)
        result.style |= kMinimizeBox;
    if (resizable)
        result.style |= kThickFrame;
    result.extendedStyle = topLevel ? 0 : kExDialogModalFrame;
    return result;
}

WindowStyle MainWindowStyle(const ConstRCPtr<LLayoutDescriptor>& layout)
{
    WindowStyle result;
    result.style = kCaption | kSysMenu | kMinimizeBox;
    // Without a layout the window is treated as being of a fixed size.
    if (!layout || !IsLayoutResizable(layout))
        return result;
    result.style |= kThickFrame;
    // A zero offset alone is not enough: a limit tied to a named reference still counts as set.
    const auto unlimited = [](const LimitPlacement& limit) { return limit.absOffset == 0.0 && limit.reference != kLimitNamed; };
    if (unlimited(layout->xMaxSize) && unlimited(layout->yMaxSize))
        result.style |= kMaximizeBox;
    return result;
}

RectT<int32_t> KeepRectOnScreen(const RectT<int32_t>& rect, const RectT<int32_t>& area)
{
    RectT<int32_t> placed = rect;
    placed.x = std::max(placed.x, area.x);
    placed.y = std::max(placed.y, area.y);
    const int64_t areaRight = int64_t(area.x) + area.width, areaBottom = int64_t(area.y) + area.height;
    // Runs after the near-edge step and wins over it: in an area from 0 to 1920, a width of 2000
    // puts x at -80.
    if (int64_t(placed.x) + placed.width > areaRight)
        placed.x = static_cast<int32_t>(areaRight - placed.width);
    if (int64_t(placed.y) + placed.height > areaBottom)
        placed.y = static_cast<int32_t>(areaBottom - placed.height);
    return placed;
}

} // namespace KX
