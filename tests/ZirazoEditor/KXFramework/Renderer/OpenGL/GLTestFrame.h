#pragma once
// An OpenGL renderer from the factory with one offscreen context, in a frame for the test's scope,
// and the pixels of that context read back with glReadPixels (top row first, straight ARGB).
// Fonts measure through this renderer while it lives.

#include "KXFramework/Platform/Drawing/GLContext.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Renderer/OpenGL/GLRenderer.h"

#include <GL/gl.h>

#include <cstdlib>
#include <vector>

namespace KX::Testing {

// True when a display is there to make GL contexts on.
inline bool HaveGLDisplay() { return std::getenv("DISPLAY") != nullptr && Platform::StartSdlVideoForProcess(); }

struct GLFrame {
    explicit GLFrame(int32_t width = 40, int32_t height = 30) : width(width), height(height)
    {
        RCPtr<LRenderer> made;
        LRenderer::Create(made, 0, {0, 0, width, height}, nullptr);
        renderer = RCPtr<LGLRenderer>(static_cast<LGLRenderer*>(made.Get()));
        SetApplicationRendererSource([r = renderer] { return RCPtr<LRenderer>(r.Get()); });
        renderer->InitRenderContextInfo({0, 0, width, height}, nullptr, true, context);
        renderer->RenderStart(context);
    }
    ~GLFrame()
    {
        if (renderer->GetContextDepth() > 0)
            renderer->RenderFinish(context);
        SetApplicationRendererSource({});
    }
    GLFrame(const GLFrame&) = delete;
    GLFrame& operator=(const GLFrame&) = delete;

    // 0xAARRGGBB of a pixel, y down.
    uint32_t Pixel(int32_t x, int32_t y) const
    {
        glFinish();
        uint8_t rgba[4] = {0, 0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
    }
    // The whole image, rows top first, straight ARGB.
    std::vector<uint32_t> Pixels() const
    {
        glFinish();
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t* p = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
                pixels[size_t(y) * size_t(width) + size_t(x)] =
                    uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
        return pixels;
    }
    int32_t CountInked() const
    {
        int32_t inked = 0;
        for (uint32_t pixel : Pixels())
            inked += (pixel >> 24) != 0;
        return inked;
    }

    int32_t width;
    int32_t height;
    RCPtr<LGLRenderer> renderer;
    RCPtr<LRenderContextInfo> context;
};

} // namespace KX::Testing

// Skips a test that needs a GL context when there is no display.
#define KX_REQUIRE_GL_DISPLAY()                                  \
    do {                                                         \
        if (!::KX::Testing::HaveGLDisplay())                     \
            GTEST_SKIP() << "no X display for an OpenGL context"; \
    } while (false)
