#pragma once
// KX::Platform::PixelImage: the image layer under the framework's bitmaps. Pixels are straight
// (non-premultiplied) 32-bit ARGB words, stored little-endian as the bytes B, G, R, A. PNG bytes
// are decoded with libpng; gradients and image-over-image drawing go through cairo, whose
// premultiplied surfaces exist only for the length of one drawing call.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace KX::Platform {

// A locked rectangle of an image: the first row's address and the bytes per row.
struct PixelLock {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    uint8_t* pixels = nullptr;
};

class PixelImage {
public:
    // Null for bytes that are not a whole, valid PNG, or an image too large to hold.
    static std::unique_ptr<PixelImage> DecodePng(const uint8_t* bytes, size_t size);
    // An image over pixel memory the caller owns and keeps alive; null for a bad size or stride.
    static std::unique_ptr<PixelImage> WrapPixels(int32_t width, int32_t height, int32_t stride, uint8_t* pixels);

    ~PixelImage();
    PixelImage(const PixelImage&) = delete;
    PixelImage& operator=(const PixelImage&) = delete;

    int32_t GetWidth() const noexcept { return m_width; }
    int32_t GetHeight() const noexcept { return m_height; }
    int32_t GetStride() const noexcept { return m_stride; }

    // Locks a rectangle for reading or writing; refused when it is empty or leaves the image.
    bool Lock(int32_t x, int32_t y, int32_t width, int32_t height, PixelLock& lock) const;
    // The packed ARGB word at a pixel; false outside the image.
    bool GetPixel(int32_t x, int32_t y, uint32_t& argb) const;

    // Paints a linear gradient (packed ARGB ends, in image pixels) over the whole image,
    // repeating beyond its ends, composited source-over.
    void FillLinearGradient(int32_t startX, int32_t startY, int32_t endX, int32_t endY, uint32_t startArgb,
        uint32_t endArgb);
    // Draws the whole of source scaled into the rectangle, source-over, with high-quality filtering.
    void DrawImageOver(const PixelImage& source, int32_t x, int32_t y, int32_t width, int32_t height);

    // Writes the image as an 8-bit RGBA PNG file; false when the file cannot be written.
    bool WritePng(const std::string& path) const;

private:
    PixelImage(int32_t width, int32_t height, int32_t stride, uint8_t* pixels, std::unique_ptr<uint8_t[]> owned);

    int32_t m_width;
    int32_t m_height;
    int32_t m_stride;
    uint8_t* m_pixels;
    std::unique_ptr<uint8_t[]> m_owned;
};

} // namespace KX::Platform
