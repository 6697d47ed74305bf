#pragma once
// The SDL window behind one OS window, in place of the Win32 window: made from the Windows style
// word, moved and sized by its client area, shown, raised, focused, captured, given its icon and
// cursor, asked for its DPI. A handle is an SDL_Window*, opaque above this layer.
//
// The frame, the caption and its boxes are the window manager's: the style word decides only
// whether the window has a frame at all, whether it can be resized and whose dialog it is. SDL's
// quit request when the last window closes is off, so a close button only asks the window.

#include "KXFramework/Platform/Drawing/ScreenGeometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KX::Platform {

// The Windows style bits the framework chooses a window's look with.
namespace WindowStyleBits {
inline constexpr uint32_t kPopup = 0x80000000u;
inline constexpr uint32_t kCaption = 0x00C00000u;
inline constexpr uint32_t kSysMenu = 0x00080000u;
inline constexpr uint32_t kThickFrame = 0x00040000u;
inline constexpr uint32_t kMinimizeBox = 0x00020000u;
inline constexpr uint32_t kMaximizeBox = 0x00010000u;
inline constexpr uint32_t kClipSiblings = 0x04000000u;
inline constexpr uint32_t kClipChildren = 0x02000000u;
inline constexpr uint32_t kExDialogModalFrame = 0x1u;
} // namespace WindowStyleBits

// What SDL makes of a style word: a window without caption has no frame at all; a sizing frame
// makes it resizable; a dialog frame with a parent makes it that parent's modal dialog.
struct NativeWindowKind {
    bool borderless = false;
    bool resizable = false;
    bool modalForParent = false;
};
NativeWindowKind NativeWindowKindOf(uint32_t style, uint32_t extendedStyle, bool hasParent);

struct NativeWindowRequest {
    std::string title; // UTF-8
    uint32_t style = 0;
    uint32_t extendedStyle = 0;
    ScreenRect rect;          // the outer window rectangle on the screen
    void* parent = nullptr;   // the owner window, or null
    bool openGL = false;      // for the OpenGL renderer's windows
    bool takesFileDrops = false; // the window answers drags of files itself; others refuse them
};

// Starts the video (kept for the process) and makes the window, hidden. Null without a display or
// when SDL refuses.
void* CreateNativeWindow(const NativeWindowRequest& request);
void DestroyNativeWindow(void* window);

uint32_t GetNativeWindowId(void* window);
void* FindNativeWindow(uint32_t windowId);
// The X11 window behind the window, for other programs' windows to stand over; 0 when the window
// is not an X11 window.
uint64_t GetNativeX11Window(void* window);
// Asks the X server to keep what the window shows while other windows cover it, so that reading
// its pixels back (and uncovering it) gives its own contents, not whatever lay over it.
void KeepNativeWindowContentsWhileCovered(void* window);

void SetNativeWindowTitle(void* window, const std::string& utf8Title);
// The client area: its origin on the screen and its size.
ScreenRect GetNativeClientRect(void* window);
// The frame around the client area (left, top, right, bottom as the rectangle's fields x, y,
// width, height); all 0 when the window manager draws none or does not say.
ScreenRect GetNativeFrameExtents(void* window);
// Moves the client origin to (x, y) on the screen and sizes the client area.
void SetNativeClientRect(void* window, const ScreenRect& client);
// The smallest and largest client area the window manager may give the window (its size hints,
// which maximising honours too); a largest size of 0 leaves that axis free.
void SetNativeClientSizeLimits(void* window, int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight);

void ShowNativeWindow(void* window, bool show);
bool IsNativeWindowShown(void* window);
bool IsNativeWindowMinimized(void* window);
// Whether the screen shows the window now: false while it is minimised, hidden, or on another
// virtual desktop than the one shown.
bool IsNativeWindowViewable(void* window);
bool IsNativeWindowMaximized(void* window);
void MinimizeNativeWindow(void* window);
void MaximizeNativeWindow(void* window);
void RestoreNativeWindow(void* window);
void RaiseNativeWindow(void* window);
void SetNativeWindowTopMost(void* window, bool topMost);
// The window that has the keyboard focus, null when none of ours has it.
void* GetNativeFocusWindow();
void FocusNativeWindow(void* window);
// Mouse capture for the window that has the focus: moves and releases outside it still reach it.
void CaptureNativeMouse(bool capture);
// The mouse on the screen and the buttons down now (1 left, 2 middle, 4 right).
void GetNativeMouse(int32_t& screenX, int32_t& screenY, uint32_t& buttons);
// The window of ours under the mouse, null when it is none of ours.
void* GetNativeMouseWindow();
// The icon from straight ARGB pixels, rows top to bottom.
void SetNativeWindowIcon(void* window, const std::vector<uint32_t>& argb, int32_t width, int32_t height);
// DPI of the display that holds the window (the primary one when none does): the desktop's
// Xft.dpi, else the physical DPI the screen reports, else 96.
void GetNativeWindowDpi(void* window, int32_t& dpiX, int32_t& dpiY);
// The bounds of the display that holds the window.
ScreenRect GetNativeDisplayRect(void* window);

// Cursors: the current one for every window; colour cursors from straight ARGB pixels.
void SetNativeCursor(void* cursor);
void* CreateNativeColorCursor(const std::vector<uint32_t>& argb, int32_t width, int32_t height, int32_t hotX, int32_t hotY);

// Shows again what was last presented into a software window (after an expose); false when the
// window has no surface. Only for a window made without OpenGL: an OpenGL window keeps no pixels.
bool RepresentNativeWindow(void* window);

} // namespace KX::Platform
