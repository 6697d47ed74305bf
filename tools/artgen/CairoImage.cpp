/*
 * Owns a cairo surface and encodes it as PNG in two passes. ToPng lets cairo write its own PNG
 * into a string, then WriteRowsUnfiltered decodes that string with libpng and encodes the rows
 * again without filters. Everything stays in memory: small callbacks move the bytes between the
 * strings and the two libraries.
 */
#include "CairoImage.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ArtGen {

namespace {

// Cairo hands over the encoding in pieces; closure is the string that gathers them.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct ByteReader {
    const std::string* bytes;
    size_t offset;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* reader = static_cast<ByteReader*>(png_get_io_ptr(png));
    // The offset never passes the size, so the subtraction cannot wrap, as offset + count could.
    // png_error does not return: it jumps back to the reader's setjmp.
    if (count > reader->bytes->size() - reader->offset)
        png_error(png, "truncated");
    std::memcpy(out, reader->bytes->data() + reader->offset, count);
    reader->offset += count;
}

void WriteBytes(png_structp png, png_bytep data, png_size_t count)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), count);
}

void FlushNothing(png_structp) {}

// The same image, chunk for chunk as cairo wrote it (header, background, pixels), with no row
// filtered. The editor decodes all its art at start-up: unfiltered rows cost nothing to undo,
// where the Paeth and Average rows of cairo's adaptive choice cost most of the decoding, and the
// flat areas of this art compress as well or better without filters. Nothing else changes: the
// rows are the very bytes cairo wrote.
std::string WriteRowsUnfiltered(const std::string& encoded)
{
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop readInfo = reader ? png_create_info_struct(reader) : nullptr;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop writeInfo = writer ? png_create_info_struct(writer) : nullptr;
    std::string result;
    // Volatile because it changes after setjmp and is read after a possible longjmp, when an
    // ordinary local could hold a stale value.
    volatile bool done = false;
    if (reader && readInfo && writer && writeInfo) {
        // A libpng error on either side lands here with a nonzero result, skips the block and
        // leaves done false, so the cleanup below runs on both paths.
        if (setjmp(png_jmpbuf(reader)) == 0 && setjmp(png_jmpbuf(writer)) == 0) {
            ByteReader source{&encoded, 0};
            png_set_read_fn(reader, &source, ReadBytes);
            png_read_png(reader, readInfo, PNG_TRANSFORM_IDENTITY, nullptr);
            png_uint_32 width = 0, height = 0;
            int depth = 0, colorType = 0, interlace = 0, compression = 0, filter = 0;
            png_get_IHDR(reader, readInfo, &width, &height, &depth, &colorType, &interlace, &compression, &filter);
            png_set_write_fn(writer, &result, WriteBytes, FlushNothing);
            png_set_IHDR(writer, writeInfo, width, height, depth, colorType, interlace, compression, filter);
            png_color_16p background = nullptr;
            if (png_get_bKGD(reader, readInfo, &background) != 0 && background != nullptr)
                png_set_bKGD(writer, writeInfo, background);
            png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
            // The rows still belong to the reader's info, so the reader must live until
            // png_write_png has finished.
            png_set_rows(writer, writeInfo, png_get_rows(reader, readInfo));
            png_write_png(writer, writeInfo, PNG_TRANSFORM_IDENTITY, nullptr);
            done = true;
        }
    }
    png_destroy_read_struct(reader ? &reader : nullptr, readInfo ? &readInfo : nullptr, nullptr);
    png_destroy_write_struct(writer ? &writer : nullptr, writeInfo ? &writeInfo : nullptr);
    if (!done)
        throw std::runtime_error("cannot encode a PNG image");
    return result;
}

} // namespace

CairoImage::CairoImage(int width, int height)
    : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height))
{
    // Cairo reports failure through the status of the surface it returns, not through a null
    // pointer.
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " image");
}

CairoImage::~CairoImage()
{
    // A moved-from image holds null.
    if (m_surface != nullptr)
        cairo_surface_destroy(m_surface);
}

CairoImage::CairoImage(CairoImage&& other) noexcept : m_surface(std::exchange(other.m_surface, nullptr)) {}

CairoImage& CairoImage::operator=(CairoImage&& other) noexcept
{
    // The old surface passes to other, whose destructor releases it; moving an image onto itself
    // changes nothing.
    std::swap(m_surface, other.m_surface);
    return *this;
}

std::string CairoImage::ToPng() const
{
    std::string bytes;
    cairo_surface_flush(m_surface);
    if (cairo_surface_write_to_png_stream(m_surface, AppendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot encode a PNG image");
    return WriteRowsUnfiltered(bytes);
}

} // namespace ArtGen
