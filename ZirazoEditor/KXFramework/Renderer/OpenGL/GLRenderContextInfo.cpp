/*
 * Points the renderer's one GL context at a drawing target, either a window or an offscreen
 * framebuffer object with a colour texture, and looks after that framebuffer's life. MakeCurrent
 * is the way in: for a window it binds framebuffer 0, for an offscreen target it goes on to
 * PrepareFramebuffer, which reuses the framebuffer while the viewport size holds and otherwise
 * builds a new one. The framebuffer entry points sit in one table shared by all contexts.
 */
#include "KXFramework/Renderer/OpenGL/GLRenderContextInfo.h"

#include "KXFramework/Renderer/OpenGL/GLErrors.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace KX {

namespace {

// The framebuffer-object entry points, loaded through the platform once a context exists.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC gen = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC remove = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC attach = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
    bool Loaded() const { return gen && remove && bind && attach && status; }
};

const FramebufferCalls& Framebuffers()
{
    // A lookup that leaves a pointer null is repeated on the next call, so a first call made too
    // early does not settle the matter.
    static FramebufferCalls calls;
    if (!calls.Loaded()) {
        calls.gen = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(Platform::GetGLProcAddress("glGenFramebuffers"));
        calls.remove = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(Platform::GetGLProcAddress("glDeleteFramebuffers"));
        calls.bind = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(Platform::GetGLProcAddress("glBindFramebuffer"));
        calls.attach =
            reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(Platform::GetGLProcAddress("glFramebufferTexture2D"));
        calls.status =
            reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(Platform::GetGLProcAddress("glCheckFramebufferStatus"));
    }
    return calls;
}

} // namespace

LGLRenderContextInfo::LGLRenderContextInfo(const RectT<int32_t>& viewport, NativeWindowHandle window, bool offscreen)
    : LRenderContextInfo(viewport, window, offscreen)
{
    deviceContext = window;
    swapDeviceContext = window;
    // glGetIntegerv needs a current context; without one the maxima keep their initial 0.
    if (Platform::GetCurrentGLContext() != nullptr) {
        GLint dims[2] = {0, 0};
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
        DrainGLErrors();
        maxViewportWidth = dims[0];
        maxViewportHeight = dims[1];
    }
}

LGLRenderContextInfo::~LGLRenderContextInfo() { ReleaseFramebuffer(); }

void LGLRenderContextInfo::SwapBuffers() const
{
    if (!offscreen)
        Platform::SwapGLBuffers(swapDeviceContext);
}

bool LGLRenderContextInfo::MakeCurrent(Platform::GLContextHandle context, NativeWindowHandle helperWindow)
{
    if (!offscreen) {
        if (!Platform::MakeGLCurrent(window, context))
            return false;
        // An offscreen target may have left its framebuffer bound, and that binding belongs to the
        // shared GL context, so it would outlast the switch to the window.
        if (Framebuffers().Loaded())
            Framebuffers().bind(GL_FRAMEBUFFER, 0);
        return true;
    }
    if (!Platform::MakeGLCurrent(helperWindow, context))
        return false;
    return PrepareFramebuffer();
}

bool LGLRenderContextInfo::PrepareFramebuffer()
{
    const FramebufferCalls& calls = Framebuffers();
    if (!calls.Loaded())
        return false;
    // An empty viewport still gets a target, since a texture of size 0 cannot complete a
    // framebuffer: 0 × 20 becomes 1 × 20.
    const int32_t width = std::max(1, viewport.width), height = std::max(1, viewport.height);
    // At an unchanged size the image is kept and not cleared, so later frames can build on it.
    if (m_framebuffer != 0 && width == m_targetWidth && height == m_targetHeight) {
        calls.bind(GL_FRAMEBUFFER, m_framebuffer);
        return true;
    }
    ReleaseFramebuffer();
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Null data reserves the storage without filling it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    calls.gen(1, &framebuffer);
    calls.bind(GL_FRAMEBUFFER, framebuffer);
    calls.attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    m_texture = texture;
    m_framebuffer = framebuffer;
    m_targetWidth = width;
    m_targetHeight = height;
    const bool complete = calls.status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    DrainGLErrors();
    return complete;
}

void LGLRenderContextInfo::ReleaseFramebuffer()
{
    // Names belong to the renderer's one GL context; without it current they go with it.
    if (m_framebuffer == 0 || Platform::GetCurrentGLContext() == nullptr) {
        // The target size stays as it was; the zero framebuffer name is enough to make
        // PrepareFramebuffer build anew.
        m_framebuffer = m_texture = 0;
        return;
    }
    // Framebuffer 0 stays bound after this, so whoever goes on drawing has to make a target
    // current again.
    Framebuffers().bind(GL_FRAMEBUFFER, 0);
    Framebuffers().remove(1, &m_framebuffer);
    glDeleteTextures(1, &m_texture);
    m_framebuffer = m_texture = 0;
    DrainGLErrors();
}

} // namespace KX
