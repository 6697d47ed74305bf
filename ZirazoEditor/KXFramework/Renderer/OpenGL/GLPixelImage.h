#pragma once
// KX::GLPixelImage: pixels on their way into a texture (where they are, how they are laid out,
// whether the record frees them), with the rules the upload needs: texture sizes, the unpack
// settings of a stride, the alpha mask of a colour image and rescaling.

#include <cstdint>

namespace KX {

struct GLPixelImage {
    GLPixelImage() = default;
    GLPixelImage(uint32_t format, uint32_t type, void* data, int32_t width, int32_t height, int32_t stride,
        int32_t bytesPerPixel);
    // A new zero-filled owned image.
    static GLPixelImage Allocate(uint32_t format, uint32_t type, int32_t width, int32_t height, int32_t stride,
        int32_t bytesPerPixel);
    GLPixelImage(GLPixelImage&& other) noexcept;
    GLPixelImage& operator=(GLPixelImage&& other) noexcept;
    GLPixelImage(const GLPixelImage&) = delete;
    GLPixelImage& operator=(const GLPixelImage&) = delete;
    ~GLPixelImage() { Clear(); }

    // Frees owned data and zeroes every field.
    void Clear();
    uint8_t* Row(int32_t y) const { return static_cast<uint8_t*>(data) + static_cast<intptr_t>(y) * stride; }

    uint32_t format = 0;
    uint32_t type = 0;
    bool ownsData = false;
    void* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    int32_t bytesPerPixel = 0;
};

// The texture side for an image side: the smallest power of two not below it, at most 16384;
// 0 for 0.
int32_t GLTextureSize(int32_t imageSize);

struct GLUnpackRules {
    int32_t rowLength = 0;
    int32_t alignment = 1;
};
// Row length in pixels, and an alignment of the smallest power of two above the bytes a row
// overhangs whole pixels (1 when the stride holds whole pixels only).
GLUnpackRules GetGLUnpackRules(int32_t stride, int32_t bytesPerPixel);

// Dark pixels opaque, light ones transparent: 0 for the value 0, else 255 minus the luminance
// 0.59 green + 0.3 red + 0.11 blue, truncated. Integer arithmetic, so white comes out exactly 0.
uint8_t GLAlphaOfPixel(uint32_t bgra);
// One byte a pixel, rows padded to 4 bytes, format GL_ALPHA.
GLPixelImage ToGLAlphaMask(const GLPixelImage& image);
// The image scaled by GLU to width × height, rows padded to 4 bytes; a GL context must be current.
GLPixelImage RescaleGLPixelImage(GLPixelImage&& image, int32_t width, int32_t height);

} // namespace KX
