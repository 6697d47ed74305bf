/*
 * Makes, queries, moves and destroys the program's OS windows on SDL, and turns to Xlib where SDL
 * offers no call for the job. A window travels as a void* that is really an SDL_Window*, so
 * callers need no SDL header. CreateNativeWindow comes first: it sets the process-wide hints,
 * starts the video subsystem and returns a hidden window, which ShowNativeWindow then maps and
 * DestroyNativeWindow ends. A null window is accepted throughout and gives no action or a default
 * result. Queries that need no window check that video is running, so they also work in a process
 * without a display.
 */
#include "KXFramework/Platform/Windows/NativeWindow.h"
#include "KXFramework/Platform/Drawing/GLContext.h"
#include "KXFramework/Platform/Windows/X11DisplayDpi.h"
#include "KXFramework/Platform/Windows/X11VanishedWindows.h"
#include "KXFramework/Platform/Windows/XdndProxyTarget.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace KX::Platform {
namespace {

SDL_Window* Sdl(void* window) { return static_cast<SDL_Window*>(window); }

// Hints that hold for every window of the process, set before the first window.
void PrepareVideo()
{
    // Hints and event state belong to the process, so one pass serves every later window.
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // Otherwise SDL would add SDL_QUIT when the last window closes, and the message loop would
    // take that for a quit request.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The click that gives a window the focus also arrives as a button event, so a control reacts
    // to the first click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
}

// Copies packed ARGB pixels into a new surface that the caller must free. Null for an empty size
// or too few pixels: 32 by 32 needs at least 1024 entries. The factors are widened to size_t
// before multiplying, so the product does not overflow int32_t.
SDL_Surface* SurfaceOf(const std::vector<uint32_t>& argb, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 || argb.size() < size_t(width) * size_t(height))
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return nullptr;
    // Copied row by row because the surface's pitch is in bytes and may include padding after the
    // last pixel, whereas the source rows follow each other directly.
    for (int32_t row = 0; row < height; ++row)
        std::copy_n(argb.data() + size_t(row) * size_t(width), size_t(width),
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + size_t(row) * size_t(surface->pitch)));
    return surface;
}

} // namespace

NativeWindowKind NativeWindowKindOf(uint32_t style, uint32_t extendedStyle, bool hasParent)
{
    NativeWindowKind kind;
    // Compared with the whole mask, not with zero: a style that holds just part of the caption
    // bits still counts as borderless.
    kind.borderless = (style & WindowStyleBits::kCaption) != WindowStyleBits::kCaption;
    kind.resizable = (style & WindowStyleBits::kThickFrame) != 0;
    // The dialog frame bit alone is not enough, since a modal window needs a parent to be modal
    // for.
    kind.modalForParent = hasParent && (extendedStyle & WindowStyleBits::kExDialogModalFrame) != 0;
    return kind;
}

// Returns a hidden window that the caller owns and ends with DestroyNativeWindow, or null when
// video cannot start or SDL cannot make the window.
void* CreateNativeWindow(const NativeWindowRequest& request)
{
    PrepareVideo();
    if (!StartSdlVideoForProcess())
        return nullptr;
    // The window answers drops; a drag source gone before the answer must not end the program.
    TolerateSendsToVanishedX11Windows();
    // A desktop that changes its scale while the editor runs rescales the editor's windows.
    WatchDesktopResources();
    const NativeWindowKind kind = NativeWindowKindOf(request.style, request.extendedStyle, request.parent != nullptr);
    // Hidden at first, so that modality, backing store and drop handling are in place before the
    // window is mapped.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (kind.borderless)
        flags |= SDL_WINDOW_BORDERLESS;
    if (kind.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (request.openGL) {
        flags |= SDL_WINDOW_OPENGL;
        // SDL reads the GL attributes while it creates the window, so this has to come before
        // SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    }
    const int width = std::max(1, request.rect.width), height = std::max(1, request.rect.height);
    SDL_Window* window = SDL_CreateWindow(request.title.c_str(), request.rect.x, request.rect.y, width, height, flags);
    if (window == nullptr)
        return nullptr;
    if (kind.modalForParent)
        SDL_SetWindowModalFor(window, Sdl(request.parent));
    KeepNativeWindowContentsWhileCovered(window);
    if (request.takesFileDrops)
        AnswerFileDropsThroughProxy(window);
    else
        RefuseFileDrops(window);
    // Lets typed characters arrive as SDL_TEXTINPUT events; the switch is SDL's own and not tied
    // to this window.
    SDL_StartTextInput();
    return window;
}

void DestroyNativeWindow(void* window)
{
    if (window == nullptr)
        return;
    // Done while the pointer still names a live window; after SDL_DestroyWindow it must not be
    // used.
    ForgetFileDropProxy(window);
    SDL_DestroyWindow(Sdl(window));
}

// SDL never gives a window the id 0, so 0 stands for no window, as FindNativeWindow also reads it.
uint32_t GetNativeWindowId(void* window) { return window != nullptr ? SDL_GetWindowID(Sdl(window)) : 0; }

uint64_t GetNativeX11Window(void* window)
{
    SDL_SysWMinfo info;
    // SDL checks the version the caller fills in before it writes the structure, so this must
    // precede SDL_GetWindowWMInfo.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(Sdl(window), &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return uint64_t(info.info.x11.window);
}

// Asks the X server rather than SDL's flags: IsViewable means that the window and all its
// ancestors are mapped. Under another video driver the answer comes from SDL's minimized and shown
// flags.
bool IsNativeWindowViewable(void* window)
{
    if (window == nullptr)
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(Sdl(window), &info) || info.subsystem != SDL_SYSWM_X11)
        return !IsNativeWindowMinimized(window) && IsNativeWindowShown(window);
    XWindowAttributes attributes{};
    return XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// Asks the X server to keep the pixels of covered parts, so uncovering them need not wait for a
// repaint. The server may decline, so painting on expose events is still needed.
void KeepNativeWindowContentsWhileCovered(void* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(Sdl(window), &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XSetWindowAttributes attributes{};
    attributes.backing_store = Always;
    // The mask names the one field to apply; the zeroed rest of the structure is ignored.
    XChangeWindowAttributes(info.info.x11.display, info.info.x11.window, CWBackingStore, &attributes);
}

void* FindNativeWindow(uint32_t windowId)
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr;
}

void SetNativeWindowTitle(void* window, const std::string& utf8Title)
{
    if (window != nullptr)
        SDL_SetWindowTitle(Sdl(window), utf8Title.c_str());
}

// Position and size are those of the client area on the screen, without the window manager's
// frame.
ScreenRect GetNativeClientRect(void* window)
{
    ScreenRect rect;
    if (window == nullptr)
        return rect;
    SDL_GetWindowPosition(Sdl(window), &rect.x, &rect.y);
    SDL_GetWindowSize(Sdl(window), &rect.width, &rect.height);
    return rect;
}

// The result holds four border widths, not a rectangle: x is left, y is top, width is right and
// height is bottom. Borders of 4 with a 24-pixel title bar give {4, 24, 4, 4}. It stays at its
// default when SDL cannot tell the borders.
ScreenRect GetNativeFrameExtents(void* window)
{
    ScreenRect frame;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (window != nullptr && SDL_GetWindowBordersSize(Sdl(window), &top, &left, &bottom, &right) == 0)
        frame = {left, top, right, bottom};
    return frame;
}

void SetNativeClientRect(void* window, const ScreenRect& client)
{
    if (window == nullptr)
        return;
    SDL_SetWindowPosition(Sdl(window), client.x, client.y);
    SDL_SetWindowSize(Sdl(window), std::max(1, client.width), std::max(1, client.height));
}

// A maximum of 0 or less leaves that axis free, and a maximum below the minimum is raised to it:
// minWidth 300 with maxWidth 200 fixes the width at 300.
void SetNativeClientSizeLimits(void* window, int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight)
{
    if (window == nullptr)
        return;
    // SDL refuses a minimum above the maximum it holds and a maximum of 0: the largest is opened
    // up first, and a free axis gets a size no screen has.
    constexpr int kFree = 32767;
    SDL_SetWindowMaximumSize(Sdl(window), kFree, kFree);
    SDL_SetWindowMinimumSize(Sdl(window), std::max(1, minWidth), std::max(1, minHeight));
    SDL_SetWindowMaximumSize(Sdl(window), maxWidth > 0 ? std::max(maxWidth, minWidth) : kFree,
                             maxHeight > 0 ? std::max(maxHeight, minHeight) : kFree);
}

void ShowNativeWindow(void* window, bool show)
{
    if (window == nullptr)
        return;
    if (show)
        SDL_ShowWindow(Sdl(window));
    else
        SDL_HideWindow(Sdl(window));
}

bool IsNativeWindowShown(void* window)
{
    return window != nullptr && (SDL_GetWindowFlags(Sdl(window)) & SDL_WINDOW_SHOWN) != 0;
}

bool IsNativeWindowMinimized(void* window)
{
    return window != nullptr && (SDL_GetWindowFlags(Sdl(window)) & SDL_WINDOW_MINIMIZED) != 0;
}

bool IsNativeWindowMaximized(void* window)
{
    return window != nullptr && (SDL_GetWindowFlags(Sdl(window)) & SDL_WINDOW_MAXIMIZED) != 0;
}

void MinimizeNativeWindow(void* window)
{
    if (window != nullptr)
        SDL_MinimizeWindow(Sdl(window));
}

void MaximizeNativeWindow(void* window)
{
    if (window != nullptr)
        SDL_MaximizeWindow(Sdl(window));
}

void RestoreNativeWindow(void* window)
{
    if (window != nullptr)
        SDL_RestoreWindow(Sdl(window));
}

// SDL_RaiseWindow also asks for the input focus, unlike FocusNativeWindow, which leaves the
// stacking order to the window manager.
void RaiseNativeWindow(void* window)
{
    if (window != nullptr)
        SDL_RaiseWindow(Sdl(window));
}

void SetNativeWindowTopMost(void* window, bool topMost)
{
    if (window != nullptr)
        SDL_SetWindowAlwaysOnTop(Sdl(window), topMost ? SDL_TRUE : SDL_FALSE);
}

void* GetNativeFocusWindow() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetKeyboardFocus() : nullptr; }

void FocusNativeWindow(void* window)
{
    if (window != nullptr)
        SDL_SetWindowInputFocus(Sdl(window));
}

// While captured, mouse events keep coming when the pointer leaves the window, as a drag needs;
// each capture has to be released with false.
void CaptureNativeMouse(bool capture)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void GetNativeMouse(int32_t& screenX, int32_t& screenY, uint32_t& buttons)
{
    screenX = screenY = 0;
    buttons = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    const Uint32 state = SDL_GetGlobalMouseState(&screenX, &screenY);
    // Packs the state as 1 for left, 2 for middle and 4 for right, so left and right together give
    // 5. Further buttons are dropped.
    buttons = ((state & SDL_BUTTON_LMASK) ? 1u : 0u) | ((state & SDL_BUTTON_MMASK) ? 2u : 0u) |
              ((state & SDL_BUTTON_RMASK) ? 4u : 0u);
}

void* GetNativeMouseWindow() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetMouseFocus() : nullptr; }

void SetNativeWindowIcon(void* window, const std::vector<uint32_t>& argb, int32_t width, int32_t height)
{
    if (window == nullptr)
        return;
    if (SDL_Surface* icon = SurfaceOf(argb, width, height)) {
        SDL_SetWindowIcon(Sdl(window), icon);
        // SDL has taken its own copy of the icon by now, so the surface can go.
        SDL_FreeSurface(icon);
    }
}

// Tries the desktop's Xft setting, then the display's measured density, and keeps 96 when neither
// is available. Without a window it asks about the first display.
void GetNativeWindowDpi(void* window, int32_t& dpiX, int32_t& dpiY)
{
    dpiX = dpiY = 96;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    // The desktop's own setting comes before what the screen's size in millimetres gives.
    int32_t desktop = 0;
    if (ReadXftDpi(window, desktop)) {
        dpiX = dpiY = desktop;
        return;
    }
    int display = window != nullptr ? SDL_GetWindowDisplayIndex(Sdl(window)) : 0;
    if (display < 0)
        display = 0;
    float horizontal = 0, vertical = 0;
    if (SDL_GetDisplayDPI(display, nullptr, &horizontal, &vertical) == 0 && horizontal > 0 && vertical > 0) {
        // Adding a half rounds to the nearest whole number: 95.6 becomes 96.
        dpiX = static_cast<int32_t>(horizontal + 0.5f);
        dpiY = static_cast<int32_t>(vertical + 0.5f);
    }
}

// The full bounds of the window's display, including space that panels occupy; the first display
// serves when there is no window or its index is unknown.
ScreenRect GetNativeDisplayRect(void* window)
{
    ScreenRect rect;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return rect;
    int display = window != nullptr ? SDL_GetWindowDisplayIndex(Sdl(window)) : 0;
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0)
        rect = {bounds.x, bounds.y, bounds.w, bounds.h};
    return rect;
}

void SetNativeCursor(void* cursor)
{
    if (cursor != nullptr && SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
}

void* CreateNativeColorCursor(const std::vector<uint32_t>& argb, int32_t width, int32_t height, int32_t hotX, int32_t hotY)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return nullptr;
    SDL_Surface* surface = SurfaceOf(argb, width, height);
    if (surface == nullptr)
        return nullptr;
    // SDL refuses a hot spot outside the image, so it is pulled to the nearest edge: hotX 40 in a
    // 32-pixel image becomes 31. SurfaceOf has already ruled out sizes below 1, which keeps the
    // clamp's bounds in order.
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, std::clamp(hotX, 0, width - 1), std::clamp(hotY, 0, height - 1));
    SDL_FreeSurface(surface);
    return cursor;
}

// Sends the window's existing software surface to the screen again without drawing anything. Not
// for OpenGL windows, since SDL does not allow its window surface to be mixed with GL rendering.
bool RepresentNativeWindow(void* window)
{
    // Not SDL's OpenGL flag: on X11 SDL sets it on every window, also on one that shows a
    // software surface. The caller knows which kind it made.
    if (window == nullptr)
        return false;
    // The surface is fetched first because a resize invalidates it and SDL_UpdateWindowSurface
    // fails without a valid one.
    return SDL_GetWindowSurface(Sdl(window)) != nullptr && SDL_UpdateWindowSurface(Sdl(window)) == 0;
}

} // namespace KX::Platform
