#pragma once
// KX::IWindowOSServices: everything a root window asks of the OS window that hosts it. The root
// window never touches the windowing system itself; this interface is the seam for a platform,
// and a root window without it (detached) answers from its own defaults.
//
// Results are HRESULT-style unless stated; an operation that needs the OS window returns E_FAIL
// once the window is gone. Rectangles are {x, y, width, height} in pixels; client points have
// their origin at the client area's top-left corner.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/Renderer/RenderTypes.h"
#include "KXFramework/Utilities/Storage/RectT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>

namespace KX {

// Show commands of IWindowOSServices::Show.
namespace ShowCommands {
inline constexpr int32_t kHide = 0;
inline constexpr int32_t kShowNormal = 1;
inline constexpr int32_t kShowMinimized = 2;
inline constexpr int32_t kShowMaximized = 3;
inline constexpr int32_t kShowNoActivate = 4;
inline constexpr int32_t kShow = 5;
inline constexpr int32_t kRestore = 9;
} // namespace ShowCommands

class IWindowOSServices {
public:
    // The window title (and the frame's, for a window framed by a parent frame).
    virtual HRESULT SetWindowText(const StringT<char16_t, char>& text) = 0;
    // The whole client area is to be painted again.
    virtual HRESULT InvalidateAll() = 0;
    // That client rectangle is to be painted again.
    virtual HRESULT InvalidateRect(const RectT<int32_t>& rect) = 0;
    // The client rectangle (origin 0, 0 and the client size); the output is left as it was when
    // the OS reports an inverted rectangle.
    virtual HRESULT GetClientRect(RectT<int32_t>& client) = 0;
    virtual PointT<int32_t> ScreenToClient(PointT<int32_t> point) = 0;
    virtual PointT<int32_t> ClientToScreen(PointT<int32_t> point) = 0;
    // Moves and sizes the window so that its client origin lands on the screen point (x, y) and
    // its client area is width x height; the stacking order stays.
    virtual HRESULT SetClientRect(const RectT<int32_t>& rect) = 0;
    // One of ShowCommands; whether the window was visible before.
    virtual bool Show(int32_t showCommand) = 0;
    // Paints at once whatever is invalid; E_FAIL when the OS refuses.
    virtual HRESULT RedrawNow() = 0;
    virtual HRESULT BringToTop() = 0;
    virtual HRESULT SetTopMost(bool topMost) = 0;
    // Ends the running modal loop with the result; without one the window is destroyed.
    virtual HRESULT EndModal(int32_t result) = 0;
    // Runs the modal loop until EndModal; the modal result (-1 when the application quit).
    virtual int32_t RunModal() = 0;
    virtual bool IsModal() = 0;
    // The OS active window is this one (the main window also while its parent frame is active).
    virtual bool IsActive() = 0;
    // The window has the keyboard focus.
    virtual bool HasFocus() = 0;
    virtual HRESULT SetFocus() = 0;
    // Shows the cursor (an opaque OS cursor, as the application's cursor lookup gives) when it
    // differs from the current one; returns the previous cursor.
    virtual void* SetCursor(void* cursor) = 0;
    // While the window holds the mouse capture, the position of the last mouse event; else the
    // cursor's position now. Client coordinates.
    virtual PointT<int32_t> GetMousePosition() = 0;
    // Buttons down (1 left, 2 middle, 4 right), from the last mouse events while the window holds
    // the capture, else as they are now.
    virtual uint32_t GetMouseButtons() = 0;
    virtual NativeWindowHandle GetNativeHandle() = 0;
    // The handle of the window's parent window; null for a top-level window.
    virtual NativeWindowHandle GetParentHandle() = 0;
    // The text caret of a focused text control at a client position; OS windows without a
    // caret of their own do nothing.
    virtual void ShowCaret(bool visible, PointT<int32_t> position)
    {
        (void)visible;
        (void)position;
    }
    // The effective DPI of the monitor that holds the window (the primary one when none does).
    virtual HRESULT GetDpi(int32_t& x, int32_t& y) = 0;

protected:
    ~IWindowOSServices() = default;
};

} // namespace KX
