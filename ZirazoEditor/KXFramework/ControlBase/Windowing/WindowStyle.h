#pragma once
// The Windows style of a root window's OS window, chosen from the window's role and its control's
// layout, and how a new window is kept on the screen. The style bits are those the OS window
// layer maps onto its windows (KX::Platform::WindowStyleBits).

#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/RectT.h"

#include <cstdint>

namespace KX {

struct WindowStyle {
    uint32_t style = 0;
    uint32_t extendedStyle = 0;
    bool operator==(const WindowStyle&) const = default;
};

// A root window's style: a popup with caption; the system menu when it has it or any box; the
// boxes asked for; a sizing frame when resizable. Windows that are not top-level get a dialog frame.
WindowStyle RootWindowStyle(bool topLevel, bool systemMenu, bool minimizeBox, bool maximizeBox, bool resizable);

// The main window's style: caption, system menu and minimise box; a sizing frame unless its layout
// is of a fixed size; a maximise box too when neither maximum limit is set.
WindowStyle MainWindowStyle(const ConstRCPtr<LLayoutDescriptor>& layout);

// The rectangle (x, y, width, height) moved, never resized, so that it lies inside the area
// where it can; a window larger than the area ends at the area's right and bottom edges.
RectT<int32_t> KeepRectOnScreen(const RectT<int32_t>& rect, const RectT<int32_t>& area);

} // namespace KX
