#pragma once
// The window-system side of OpenGL, in the shape the OpenGL renderer asks for it (pixel formats,
// a hidden helper window, rendering contexts, making current, swapping), standing on SDL2's GL
// windows and contexts. A window handle here is an SDL window made with SDL_WINDOW_OPENGL.
//
// There is one pixel format: RGBA with 8 bits a channel, double-buffered. GLX promises nothing
// about what a swap leaves in the back buffer, so the format is described as double-buffered
// without swap-copy, and no format with a copying swap is ever offered.

#include "KXFramework/Platform/Drawing/NativeHandles.h"

#include <cstdint>
#include <string>

namespace KX::Platform {

// Pixel-format flags, in the values the renderer reasons with.
namespace GLFormatFlags {
inline constexpr uint32_t kDoubleBuffer = 0x1;
inline constexpr uint32_t kDrawToWindow = 0x4;
inline constexpr uint32_t kSupportOpenGL = 0x20;
inline constexpr uint32_t kGenericFormat = 0x40;
inline constexpr uint32_t kSwapCopy = 0x400;
inline constexpr uint32_t kSupportComposition = 0x8000;
} // namespace GLFormatFlags

// The one pixel format's number.
inline constexpr int32_t kGLPixelFormat = 1;

using GLContextHandle = void*;

// The steps a test can make fail, to see how the renderer reports them.
enum class GLStep { None, ChoosePixelFormat, CreateWindow, SetPixelFormat, CreateContext, MakeCurrent, ExtensionsString };

// Makes the step fail from now on (None: nothing fails).
void ForceGLFailure(GLStep step);

// Starts SDL's video when it is not running and keeps it for the process: every window of ours
// stands on it, and stopping it again leaks what SDL's D-Bus start-up keeps. Only a program's start
// stops it, when it runs on a driver other than the one the program's environment names
// (ReachDisplay). False without a display.
bool StartSdlVideoForProcess();
// How many times SDL's video has started in the process. What is made on the video (cursors) goes
// with it when it stops: a cache of such things holds them only for the start it made them on.
uint64_t SdlVideoStarts();

// The format for a request of these flags and colour bits: kGLPixelFormat, or 0 when the flags
// ask for what the format cannot do (anything but drawing to a window with OpenGL, double
// buffering and swap-copy) or video cannot start.
int32_t ChooseGLPixelFormat(NativeWindowHandle window, uint32_t flags, int32_t colorBits);
// The flags of a format number; 0 for an unknown number.
uint32_t DescribeGLPixelFormat(int32_t format);
// True when the window can take the format (it was made for OpenGL).
bool SetGLPixelFormat(NativeWindowHandle window, int32_t format);

// A window made for OpenGL in the one format; hidden ones are the helpers a context needs to be
// made current without a window of its own. Null on failure.
NativeWindowHandle CreateGLWindow(int32_t width, int32_t height, bool visible);
void DestroyGLWindow(NativeWindowHandle window);

GLContextHandle CreateGLContext(NativeWindowHandle window);
void DeleteGLContext(GLContextHandle context);
// Binds the context to the window for this thread; a null context releases the current one.
bool MakeGLCurrent(NativeWindowHandle window, GLContextHandle context);
GLContextHandle GetCurrentGLContext();
void SwapGLBuffers(NativeWindowHandle window);
void* GetGLProcAddress(const char* name);

// The window-system extensions, space-separated, in the names the renderer asks for; false when
// the extension query itself is not available.
bool GetGLWindowExtensions(std::string& extensions);
// The formats (at most max) that meet the attribute list (pairs ending with 0, 0); the count, or
// -1 when the request fails. A copying swap is never met.
int32_t ChooseGLPixelFormatsARB(NativeWindowHandle window, const int32_t* attributes, int32_t max, int32_t* formats);

// The last failure of this layer: a number and its text.
int32_t GetLastGLErrorCode();
std::string GetLastGLErrorText();

} // namespace KX::Platform
