/*
 * Keeps images as rows of 8-bit B, G, R, A, either in memory of its own or wrapped around the
 * caller's, and reads and writes them as PNG. Stored colours are straight while cairo works with
 * premultiplied ones, so each drawing call copies the image to a temporary surface, draws there
 * and copies the result back. Lock does the bounds check for GetPixel and for both copies. libpng
 * reports errors by longjmp, so decoding and writing each set a jump point that frees what they
 * hold.
 */
#include "KXFramework/Platform/Drawing/PixelImage.h"

#include <cairo.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace KX::Platform {
namespace {

// Images above this many pixels are refused rather than allocated (16384 squared).
constexpr uint64_t kMaxPixels = 1ull << 28;

// The read position in the caller's bytes. The offset never passes size, which keeps the
// subtraction in ReadFromMemory from wrapping.
struct PngReadSource {
    const uint8_t* bytes;
    size_t size;
    size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<PngReadSource*>(png_get_io_ptr(png));
    if (count > source->size - source->offset)
        png_error(png, "truncated");
    std::memcpy(out, source->bytes + source->offset, count);
    source->offset += count;
}

// libpng reports through longjmp; warnings are not wanted on the console.
void IgnoreWarning(png_structp, png_const_charp) {}

// A failed image is reported by its null result only, never on the console.
[[noreturn]] void QuietError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Converts every format to 8-bit B, G, R, A: palettes, grey, 16 bits, tRNS and interlacing.
void SetBgraTransforms(png_structp png, png_infop info)
{
    // Taken before any transform is set, since png_read_update_info changes info to describe the
    // converted rows.
    const int colorType = png_get_color_type(png, info);
    // Turns palettes into RGB, widens small greys to 8 bits and makes tRNS data a real alpha
    // channel.
    png_set_expand(png);
    png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    // Only images with no alpha of either kind get the opaque filler. It goes after the colours,
    // so it becomes the fourth byte, where alpha is expected.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Has to follow all the transforms, so that png_get_rowbytes gives the size of the converted
    // rows.
    png_read_update_info(png, info);
}

// The decode proper; false on any libpng error. Only plain data crosses the setjmp.
bool DecodeInto(const uint8_t* bytes, size_t size, uint8_t*& pixels, int32_t& width, int32_t& height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // Volatile because it changes after setjmp: an ordinary local would have no defined value
    // after the longjmp, and the cleanup deletes it. The pixel pointer is a reference to the
    // caller's variable.
    png_bytep* volatile rows = nullptr;
    PngReadSource source{bytes, size, 0};
    // Every later png_error lands here with setjmp returning non-zero. Both arrays are null until
    // allocated, so deleting them is harmless however early the failure comes.
    if (!info || setjmp(png_jmpbuf(png))) {
        delete[] rows;
        delete[] pixels;
        pixels = nullptr;
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, ReadFromMemory);
#ifdef PNG_IGNORE_ADLER32
    // Each chunk's CRC already covers the compressed bytes; the stream's own Adler-32 check over
    // every decoded byte again is a good part of the decoding time of large pictures.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    const uint64_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // The product is taken in 64 bits and cannot overflow. 16384 by 16384 is exactly the limit and
    // passes; one more column is refused.
    if (w == 0 || h == 0 || w * h > kMaxPixels)
        png_error(png, "image too large");
    SetBgraTransforms(png, info);
    // The buffer has exactly four bytes a pixel, so a longer row from libpng would write past its
    // end.
    if (png_get_rowbytes(png, info) != w * 4)
        png_error(png, "unexpected row size");
    // A failed allocation gives null instead of throwing, and so takes the same png_error cleanup
    // as other failures.
    pixels = new (std::nothrow) uint8_t[w * h * 4];
    rows = new (std::nothrow) png_bytep[h];
    if (!pixels || !rows)
        png_error(png, "out of memory");
    for (uint64_t row = 0; row < h; ++row)
        rows[row] = pixels + row * w * 4;
    png_read_image(png, rows);
    // Reads the chunks after the picture; an error there still discards the whole image.
    png_read_end(png, nullptr);
    delete[] rows;
    png_destroy_read_struct(&png, &info, nullptr);
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

// A premultiplied cairo copy of straight BGRA pixels, for one drawing call.
cairo_surface_t* MakePremultipliedSurface(const PixelImage& image)
{
    PixelLock lock;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.GetWidth(), image.GetHeight());
    if (!image.Lock(0, 0, image.GetWidth(), image.GetHeight(), lock))
        return surface;
    // Cairo requires a flush before its pixels are touched directly, and mark_dirty afterwards so
    // that it notices the change.
    cairo_surface_flush(surface);
    uint8_t* target = cairo_image_surface_get_data(surface);
    const int targetStride = cairo_image_surface_get_stride(surface);
    for (int32_t y = 0; y < lock.height; ++y) {
        const uint8_t* from = lock.pixels + static_cast<ptrdiff_t>(y) * lock.stride;
        auto* to = reinterpret_cast<uint32_t*>(target + static_cast<ptrdiff_t>(y) * targetStride);
        for (int32_t x = 0; x < lock.width; ++x, from += 4) {
            const uint32_t a = from[3];
            // Adding 127 rounds to the nearest value: blue 200 at alpha 128 gives 25727 / 255 =
            // 100.
            const uint32_t r = (from[2] * a + 127) / 255, g = (from[1] * a + 127) / 255, b = (from[0] * a + 127) / 255;
            // Cairo's ARGB32 pixel is one 32-bit word in native byte order, so it is built by
            // shifts, not byte by byte.
            to[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Writes a premultiplied surface back into straight BGRA pixels.
void CopyUnpremultiplied(cairo_surface_t* surface, const PixelImage& image)
{
    PixelLock lock;
    if (!image.Lock(0, 0, image.GetWidth(), image.GetHeight(), lock))
        return;
    cairo_surface_flush(surface);
    const uint8_t* source = cairo_image_surface_get_data(surface);
    const int sourceStride = cairo_image_surface_get_stride(surface);
    for (int32_t y = 0; y < lock.height; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(source + static_cast<ptrdiff_t>(y) * sourceStride);
        uint8_t* to = lock.pixels + static_cast<ptrdiff_t>(y) * lock.stride;
        for (int32_t x = 0; x < lock.width; ++x, to += 4) {
            const uint32_t p = from[x], a = p >> 24;
            // The inverse of the premultiply, rounded to nearest but not exact: 100 at alpha 128
            // gives 25564 / 128 = 199, where the original was 200. At alpha 0 the colour is lost
            // and becomes 0. This reaches the whole image, including pixels the drawing did not
            // touch.
            const auto channel = [&](uint32_t c) { return static_cast<uint8_t>(a ? (c * 255 + a / 2) / a : 0); };
            to[0] = channel(p & 0xFF);
            to[1] = channel((p >> 8) & 0xFF);
            to[2] = channel((p >> 16) & 0xFF);
            to[3] = static_cast<uint8_t>(a);
        }
    }
}

// Cairo takes stop colours unpremultiplied, so the channels are only scaled to 0..1: 0x80FF0000
// gives red 1 and alpha 128 / 255.
void SetSourceArgb(cairo_pattern_t* pattern, double offset, uint32_t argb)
{
    cairo_pattern_add_color_stop_rgba(pattern, offset, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
        (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

} // namespace

// With owned null the pixels stay the caller's and are not freed here; otherwise pixels points
// into owned. Sizes are not checked, so DecodePng and WrapPixels do that first.
PixelImage::PixelImage(int32_t width, int32_t height, int32_t stride, uint8_t* pixels, std::unique_ptr<uint8_t[]> owned)
    : m_width(width), m_height(height), m_stride(stride), m_pixels(pixels), m_owned(std::move(owned))
{
}

PixelImage::~PixelImage() = default;

std::unique_ptr<PixelImage> PixelImage::DecodePng(const uint8_t* bytes, size_t size)
{
    // The signature is only looked at, not consumed: decoding starts again at offset 0 and libpng
    // reads it itself.
    if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0)
        return nullptr;
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    if (!DecodeInto(bytes, size, pixels, width, height))
        return nullptr;
    // Takes over the new[] buffer. On failure DecodeInto has already freed it and set the pointer
    // to null.
    std::unique_ptr<uint8_t[]> owned(pixels);
    return std::unique_ptr<PixelImage>(new PixelImage(width, height, width * 4, pixels, std::move(owned)));
}

std::unique_ptr<PixelImage> PixelImage::WrapPixels(int32_t width, int32_t height, int32_t stride, uint8_t* pixels)
{
    // Dividing the stride avoids overflow in width * 4. A width of 3 needs a stride of 12, since
    // 11 / 4 is 2; negative strides are refused too. The memory is not copied and must outlive the
    // image.
    if (!pixels || width <= 0 || height <= 0 || stride / 4 < width)
        return nullptr;
    return std::unique_ptr<PixelImage>(new PixelImage(width, height, stride, pixels, nullptr));
}

bool PixelImage::Lock(int32_t x, int32_t y, int32_t width, int32_t height, PixelLock& lock) const
{
    // The sizes are compared by subtraction, because x + width could overflow. In an image 10
    // wide, x = 8 allows a width of 2 but not 3.
    const bool inside = x >= 0 && y >= 0 && width > 0 && height > 0 && width <= m_width - x && height <= m_height - y;
    if (!inside)
        return false;
    lock.width = width;
    lock.height = height;
    // The stride stays that of the whole image, so rows of a smaller area are stepped by it and
    // not by width * 4. Nothing is held and there is no unlock; the pointer lasts as long as the
    // pixels.
    lock.stride = m_stride;
    lock.pixels = m_pixels + static_cast<ptrdiff_t>(y) * m_stride + static_cast<ptrdiff_t>(x) * 4;
    return true;
}

bool PixelImage::GetPixel(int32_t x, int32_t y, uint32_t& argb) const
{
    PixelLock lock;
    if (!Lock(x, y, 1, 1, lock))
        return false;
    // B, G, R, A bytes read as one little-endian word give 0xAARRGGBB; memcpy keeps this valid for
    // unaligned pixels.
    std::memcpy(&argb, lock.pixels, 4);
    return true;
}

void PixelImage::FillLinearGradient(int32_t startX, int32_t startY, int32_t endX, int32_t endY, uint32_t startArgb,
    uint32_t endArgb)
{
    cairo_surface_t* surface = MakePremultipliedSurface(*this);
    cairo_t* context = cairo_create(surface);
    cairo_pattern_t* pattern = cairo_pattern_create_linear(startX, startY, endX, endY);
    SetSourceArgb(pattern, 0, startArgb);
    SetSourceArgb(pattern, 1, endArgb);
    // Beyond the two points the gradient starts again: on a line from 0 to 10, position 12 has the
    // colour of position 2. The paint covers the whole image and blends translucent colours over
    // it.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_set_source(context, pattern);
    cairo_paint(context);
    cairo_pattern_destroy(pattern);
    cairo_destroy(context);
    CopyUnpremultiplied(surface, *this);
    cairo_surface_destroy(surface);
}

void PixelImage::DrawImageOver(const PixelImage& source, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return;
    cairo_surface_t* target = MakePremultipliedSurface(*this);
    // A separate copy of the source is drawn, so an image can also be drawn onto itself.
    cairo_surface_t* drawn = MakePremultipliedSurface(source);
    cairo_t* context = cairo_create(target);
    cairo_translate(context, x, y);
    // From here coordinates are in source pixels: a source 100 wide drawn 50 wide has a scale of
    // 0.5, and the rectangle of the source's size fills exactly the requested area.
    cairo_scale(context, static_cast<double>(width) / source.GetWidth(), static_cast<double>(height) / source.GetHeight());
    cairo_set_source_surface(context, drawn, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_BEST);
    // Without padding the filter would mix transparent pixels from outside the source into its
    // edges.
    cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
    cairo_set_operator(context, CAIRO_OPERATOR_OVER);
    cairo_rectangle(context, 0, 0, source.GetWidth(), source.GetHeight());
    cairo_fill(context);
    cairo_destroy(context);
    cairo_surface_destroy(drawn);
    CopyUnpremultiplied(target, *this);
    cairo_surface_destroy(target);
}

bool PixelImage::WritePng(const std::string& path) const
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, IgnoreWarning);
    // If png is null then info is too, so one test covers both and setjmp is never reached with a
    // null png.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Built before setjmp, so that a longjmp does not skip its construction or destruction.
    std::vector<png_bytep> rows(static_cast<size_t>(m_height));
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(m_width), static_cast<png_uint_32>(m_height), 8,
        PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Swaps the channels as rows are written, so the file gets R, G, B, A while the image's own
    // pixels stay unchanged.
    png_set_bgr(png);
    for (int32_t row = 0; row < m_height; ++row)
        rows[static_cast<size_t>(row)] = m_pixels + static_cast<ptrdiff_t>(row) * m_stride;
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only at the close, so a full disk can show up here first.
    return std::fclose(file) == 0;
}

} // namespace KX::Platform
