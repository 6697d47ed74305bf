/*
 * Answers the renderer's pixel-format, window, context and swap requests with SDL2 calls. Choosing
 * a format and creating a window start SDL's video on demand; the context is then made from that
 * window and bound to it. With a single format on offer, choosing one only checks the request and
 * setting one only checks the window. A step named by ForceGLFailure fails before it reaches SDL,
 * and both forced and SDL failures are written to the same last-error pair.
 */
#include "KXFramework/Platform/Drawing/GLContext.h"

#include "KXFramework/Platform/System/SdlAllocations.h"

#include <SDL.h>

#include <atomic>

namespace KX::Platform {

namespace {

GLStep g_failingStep = GLStep::None;
std::atomic<uint64_t> g_videoStarts{0};
int32_t g_lastErrorCode = 0;
std::string g_lastErrorText;

constexpr uint32_t kFormatFlags =
    GLFormatFlags::kDrawToWindow | GLFormatFlags::kSupportOpenGL | GLFormatFlags::kDoubleBuffer;
// A request may name swap-copy and still get the format, whose described flags leave it out. A
// caller that depends on a copying swap has to read the description.
constexpr uint32_t kRequestableFlags = kFormatFlags | GLFormatFlags::kSwapCopy;

// The WGL attribute names of a format request, and the values this layer meets.
constexpr int32_t kDrawToWindowArb = 0x2001;
constexpr int32_t kSwapMethodArb = 0x2007;
constexpr int32_t kDoubleBufferArb = 0x2011;
constexpr int32_t kPixelTypeArb = 0x2013;
constexpr int32_t kSwapCopyArb = 0x2029;
constexpr int32_t kTypeRgbaArb = 0x202B;

// Records the error only when this is the step chosen to fail. Callers pass real steps, so None
// never matches.
bool Fails(GLStep step, const char* text)
{
    if (g_failingStep != step)
        return false;
    g_lastErrorCode = 1;
    g_lastErrorText = text;
    return true;
}

void RememberSdlError()
{
    g_lastErrorCode = 1;
    g_lastErrorText = SDL_GetError();
}

SDL_Window* AsWindow(NativeWindowHandle window) { return static_cast<SDL_Window*>(window); }

bool IsGLWindow(NativeWindowHandle window)
{
    return window != nullptr && (SDL_GetWindowFlags(AsWindow(window)) & SDL_WINDOW_OPENGL) != 0;
}

// An attribute not listed here counts as unmet, so a request that contains one gets no format.
bool MeetsAttribute(int32_t name, int32_t value)
{
    switch (name) {
    case kDrawToWindowArb:
    case kDoubleBufferArb:
        return value == 1;
    case kPixelTypeArb:
        return value == kTypeRgbaArb;
    case kSwapMethodArb:
        return value != kSwapCopyArb;
    default:
        return false;
    }
}

} // namespace

void ForceGLFailure(GLStep step) { g_failingStep = step; }

bool StartSdlVideoForProcess()
{
    // Video that is already running is accepted as it is: it gets no hint and is not counted as a
    // new start.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return true;
    // Window surfaces stay in X11 shared memory. SDL would otherwise put them in a texture of its own
    // OpenGL renderer: on a software OpenGL every present, however small, then draws and sends the
    // whole window.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    PadSdlAllocations();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        RememberSdlError();
        return false;
    }
    ++g_videoStarts;
    return true;
}

uint64_t SdlVideoStarts() { return g_videoStarts.load(); }

int32_t ChooseGLPixelFormat(NativeWindowHandle, uint32_t flags, int32_t colorBits)
{
    if (Fails(GLStep::ChoosePixelFormat, "no pixel format") || !StartSdlVideoForProcess())
        return 0;
    // Flags 0x25 (window, OpenGL, double buffer) leave nothing after the mask and pass; adding
    // kGenericFormat leaves 0x40 and the answer is 0. Any depth up to 32 bits is accepted.
    if ((flags & ~kRequestableFlags) != 0 || colorBits > 32)
        return 0;
    return kGLPixelFormat;
}

uint32_t DescribeGLPixelFormat(int32_t format) { return format == kGLPixelFormat ? kFormatFlags : 0; }

bool SetGLPixelFormat(NativeWindowHandle window, int32_t format)
{
    if (Fails(GLStep::SetPixelFormat, "the window cannot take the pixel format"))
        return false;
    // Nothing is applied to the window, because its format was settled when SDL created it.
    return format == kGLPixelFormat && IsGLWindow(window);
}

NativeWindowHandle CreateGLWindow(int32_t width, int32_t height, bool visible)
{
    if (Fails(GLStep::CreateWindow, "no window") || !StartSdlVideoForProcess())
        return nullptr;
    // These attributes must be set before SDL_CreateWindow, which picks the X11 visual from them.
    // They are global to SDL and stay in force for later windows.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    // An alpha channel where the display has a visual for it; the colour channels in any case.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("", 0, 0, width, height, flags);
    if (window == nullptr) {
        // The second try differs only in asking for no alpha. The zero stays set until the next
        // call puts 8 back, and an error is remembered only if this try fails too.
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        window = SDL_CreateWindow("", 0, 0, width, height, flags);
    }
    if (window == nullptr)
        RememberSdlError();
    return window;
}

void DestroyGLWindow(NativeWindowHandle window)
{
    if (window != nullptr)
        SDL_DestroyWindow(AsWindow(window));
}

GLContextHandle CreateGLContext(NativeWindowHandle window)
{
    if (Fails(GLStep::CreateContext, "no context") || !IsGLWindow(window))
        return nullptr;
    // A context without a profile request: OpenGL 1.x calls and what compatibility adds.
    SDL_GLContext context = SDL_GL_CreateContext(AsWindow(window));
    if (context == nullptr)
        RememberSdlError();
    return context;
}

void DeleteGLContext(GLContextHandle context)
{
    if (context != nullptr)
        SDL_GL_DeleteContext(context);
}

bool MakeGLCurrent(NativeWindowHandle window, GLContextHandle context)
{
    // A forced failure hits binding only, so a renderer can still release its context while
    // cleaning up.
    if (context != nullptr && Fails(GLStep::MakeCurrent, "the context cannot be made current"))
        return false;
    // Without video no context can be current: a release has nothing left to do and succeeds,
    // while a bind cannot work.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return context == nullptr;
    if (SDL_GL_MakeCurrent(AsWindow(window), context) != 0) {
        RememberSdlError();
        return false;
    }
    return true;
}

GLContextHandle GetCurrentGLContext() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GL_GetCurrentContext() : nullptr; }

void SwapGLBuffers(NativeWindowHandle window)
{
    if (window != nullptr)
        SDL_GL_SwapWindow(AsWindow(window));
}

// SDL finds functions only once an OpenGL library is loaded, which creating an OpenGL window does;
// before that the result is null.
void* GetGLProcAddress(const char* name) { return StartSdlVideoForProcess() ? SDL_GL_GetProcAddress(name) : nullptr; }

bool GetGLWindowExtensions(std::string& extensions)
{
    if (Fails(GLStep::ExtensionsString, "the extension query is not available"))
        return false;
    // Formats are chosen by attribute here, so the attribute request stands in for the ARB one.
    extensions = "WGL_ARB_extensions_string WGL_ARB_pixel_format";
    return true;
}

int32_t ChooseGLPixelFormatsARB(NativeWindowHandle, const int32_t* attributes, int32_t max, int32_t* formats)
{
    if (attributes == nullptr || formats == nullptr)
        return -1;
    // The list is read in pairs until a name of 0. For {0x2001, 1, 0x2007, 0x2029, 0, 0} the first
    // pair is met, the second asks for a copying swap, and the count is 0.
    for (const int32_t* attribute = attributes; attribute[0] != 0; attribute += 2)
        if (!MeetsAttribute(attribute[0], attribute[1]))
            return 0;
    if (max < 1)
        return 0;
    formats[0] = kGLPixelFormat;
    return 1;
}

// A later success does not clear the code or text, so they mean something only right after a
// reported failure.
int32_t GetLastGLErrorCode() { return g_lastErrorCode; }
std::string GetLastGLErrorText() { return g_lastErrorText; }

} // namespace KX::Platform
