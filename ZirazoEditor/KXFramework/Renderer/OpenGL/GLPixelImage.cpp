/*
 * Holds pixel blocks for GL and converts them: to texture sizes, to alpha masks and to other
 * dimensions. An image either borrows its data or, when made by Allocate, owns and frees it;
 * moving hands that ownership on. Stride and bytes per pixel travel with the data, and
 * ApplyGLUnpackRules turns them into GL's unpack settings before GL reads the rows.
 */
#include "KXFramework/Renderer/OpenGL/GLPixelImage.h"

#include "KXFramework/Renderer/OpenGL/GLErrors.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace KX {

namespace {
constexpr int32_t kMaxTextureSize = 16384;

int32_t PaddedTo4(int32_t bytes) { return (bytes + 3) / 4 * 4; }
} // namespace

GLPixelImage::GLPixelImage(uint32_t format, uint32_t type, void* data, int32_t width, int32_t height, int32_t stride,
    int32_t bytesPerPixel)
    : format(format), type(type), data(data), width(width), height(height), stride(stride), bytesPerPixel(bytesPerPixel)
{
}

GLPixelImage GLPixelImage::Allocate(uint32_t format, uint32_t type, int32_t width, int32_t height, int32_t stride,
    int32_t bytesPerPixel)
{
    GLPixelImage image(format, type, nullptr, width, height, stride, bytesPerPixel);
    const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height);
    // Zeroed, and at least one byte, since calloc may return null for a size of 0.
    image.data = std::calloc(size > 0 ? size : 1, 1);
    image.ownsData = true;
    return image;
}

GLPixelImage::GLPixelImage(GLPixelImage&& other) noexcept { *this = std::move(other); }

GLPixelImage& GLPixelImage::operator=(GLPixelImage&& other) noexcept
{
    if (this == &other)
        return *this;
    Clear();
    format = other.format;
    type = other.type;
    ownsData = other.ownsData;
    data = other.data;
    width = other.width;
    height = other.height;
    stride = other.stride;
    bytesPerPixel = other.bytesPerPixel;
    // Ownership is dropped first, so that clearing the source does not free the buffer just taken
    // over.
    other.ownsData = false;
    other.Clear();
    return *this;
}

void GLPixelImage::Clear()
{
    if (ownsData)
        std::free(data);
    format = type = 0;
    ownsData = false;
    data = nullptr;
    width = height = stride = bytesPerPixel = 0;
}

// Rounds up to a power of two and stops at kMaxTextureSize: 100 gives 128, 20000 gives 16384.
int32_t GLTextureSize(int32_t imageSize)
{
    if (imageSize <= 0)
        return 0;
    int32_t size = 1;
    while (size < imageSize && size < kMaxTextureSize)
        size *= 2;
    return size;
}

GLUnpackRules GetGLUnpackRules(int32_t stride, int32_t bytesPerPixel)
{
    GLUnpackRules rules;
    if (bytesPerPixel <= 0)
        return rules;
    rules.rowLength = stride / bytesPerPixel;
    const int32_t overhang = stride % bytesPerPixel;
    // Raises the alignment until it exceeds the bytes left over in a row. A stride of 8 at 3 bytes
    // per pixel gives a row length of 2 and an overhang of 2; from 1 the alignment goes to 4,
    // which pads 6 bytes to 8.
    while (overhang != 0 && rules.alignment <= overhang)
        rules.alignment *= 2;
    return rules;
}

uint8_t GLAlphaOfPixel(uint32_t bgra)
{
    // An all-zero pixel is transparent, whereas opaque black goes on to give 255. White gives 0,
    // and pure red has luminance 76 and gives 179.
    if (bgra == 0)
        return 0;
    const uint32_t blue = bgra & 0xFF, green = (bgra >> 8) & 0xFF, red = (bgra >> 16) & 0xFF;
    const uint32_t luminance = (59 * green + 30 * red + 11 * blue) / 100;
    return static_cast<uint8_t>(255 - luminance);
}

GLPixelImage ToGLAlphaMask(const GLPixelImage& image)
{
    GLPixelImage mask =
        GLPixelImage::Allocate(GL_ALPHA, GL_UNSIGNED_BYTE, image.width, image.height, PaddedTo4(image.width), 1);
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* source = image.Row(y);
        uint8_t* target = mask.Row(y);
        for (int32_t x = 0; x < image.width; ++x) {
            uint32_t value;
            // Reads four bytes whatever bytesPerPixel says, so the source needs 4-byte pixels;
            // memcpy spares it any alignment demand.
            std::memcpy(&value, source + static_cast<size_t>(x) * image.bytesPerPixel, sizeof value);
            target[x] = GLAlphaOfPixel(value);
        }
    }
    return mask;
}

// The settings stay in the GL context, so an image with another stride needs its own call.
void ApplyGLUnpackRules(const GLPixelImage& image)
{
    const GLUnpackRules rules = GetGLUnpackRules(image.stride, image.bytesPerPixel);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rules.rowLength);
    glPixelStorei(GL_UNPACK_ALIGNMENT, rules.alignment);
}

GLPixelImage RescaleGLPixelImage(GLPixelImage&& image, int32_t width, int32_t height)
{
    GLPixelImage scaled = GLPixelImage::Allocate(image.format, image.type, width, height,
        PaddedTo4(width * image.bytesPerPixel), image.bytesPerPixel);
    ApplyGLUnpackRules(image);
    // Matches the padded stride of the target: 5 pixels of 3 bytes take 16 bytes a row, not 15.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gluScaleImage(image.format, image.width, image.height, image.type, image.data, width, height, image.type, scaled.data);
    DrainGLErrors();
    image.Clear();
    return scaled;
}

} // namespace KX
