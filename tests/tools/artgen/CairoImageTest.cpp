// The PNG bytes of a cairo image: the pixels and chunks cairo's own writer gives, every row
// unfiltered; the built art is written that way.
#include "ArtFixture.h"
#include "CairoImage.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Takes PNG bytes apart far enough to compare the project's writer with cairo's. ReadChunks walks
// the chunks and inflates the image data into a Chunks record, while DecodeBytes sends the same
// bytes through a file and libpng to get pixels. The colour type stays -1 until a header is seen,
// and the filter list stays empty when inflating fails, so callers must check the list's size
// before looping over it. The last test applies the same reader to the built art files.
struct Chunks {
    int colorType = -1;
    bool background = false;
    std::vector<uint8_t> rowFilters;
};

// PNG stores its integers most significant byte first: 0, 0, 1, 44 gives 300. Widening before the
// shift keeps a high first byte from overflowing a signed int.
uint32_t BigEndian(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

// The header's colour type, whether a background chunk is there, and each row's filter byte.
Chunks ReadChunks(const std::string& png)
{
    Chunks chunks;
    const auto* bytes = reinterpret_cast<const uint8_t*>(png.data());
    std::string compressed;
    uint32_t width = 0, height = 0;
    // Skips the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte
    // checksum, so at least 12 bytes must remain.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = BigEndian(bytes + at);
        const std::string type(png.data() + at + 4, 4);
        if (type == "IHDR") {
            width = BigEndian(bytes + at + 8);
            height = BigEndian(bytes + at + 12);
            // The data starts 8 bytes into the chunk: width, height, one byte of bit depth, then
            // the colour type at 8 + 9 = 17.
            chunks.colorType = bytes[at + 17];
        }
        if (type == "bKGD")
            chunks.background = true;
        // The image data may be split over several chunks that form one zlib stream, so the pieces
        // are joined before inflating.
        if (type == "IDAT")
            compressed.append(png.data() + at + 8, length);
        at += 12 + length;
    }
    // Each row is one filter byte followed by its pixels, 4 bytes each for colour type 6 and
    // otherwise 3, at 8 bits a channel. A width of 97 gives 389 or 292 bytes.
    const size_t rowBytes = 1 + size_t(width) * (chunks.colorType == 6 ? 4 : 3);
    std::vector<uint8_t> raw(rowBytes * height);
    uLongf rawSize = raw.size();
    // The size goes in as the buffer's capacity and comes back as the bytes produced; anything but
    // an exact fit leaves the filter list empty.
    if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()) != Z_OK ||
        rawSize != raw.size())
        return chunks;
    for (uint32_t row = 0; row < height; ++row)
        chunks.rowFilters.push_back(raw[row * rowBytes]);
    return chunks;
}

// Cairo may hand over the file in several pieces, so they are appended to the string passed as
// closure.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

ArtTest::DecodedPng DecodeBytes(const std::string& png)
{
    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("cairo-image-test-" + std::to_string(::getpid()) + ".png")).string();
    {
        // The inner scope closes the stream, so all bytes are written before the file is decoded.
        std::ofstream out(path, std::ios::binary);
        out << png;
    }
    ArtTest::DecodedPng decoded = ArtTest::DecodePng(path);
    std::filesystem::remove(path);
    return decoded;
}

// Without opaque the gradient runs from clear through 0.6 to full alpha, so the image has real
// transparency; with it all alphas are 1. The two results call for different PNG colour types.
void PaintGradients(ArtGen::CairoImage& image, bool opaque)
{
    ArtGen::CairoContext cr(image.Surface());
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, 0, image.Width(), image.Height());
    cairo_pattern_add_color_stop_rgba(pattern, 0, 0.9, 0.2, 0.1, opaque ? 1.0 : 0.0);
    cairo_pattern_add_color_stop_rgba(pattern, 0.5, 0.1, 0.8, 0.3, opaque ? 1.0 : 0.6);
    cairo_pattern_add_color_stop_rgba(pattern, 1, 0.2, 0.3, 0.95, 1.0);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
    cairo_arc(cr, image.Width() / 2.0, image.Height() / 2.0, image.Height() / 3.0, 0, 6.283);
    cairo_set_source_rgba(cr, 1, 1, 1, opaque ? 1.0 : 0.35);
    cairo_fill(cr);
}

TEST(CairoImage, PngKeepsCairosPixelsAndChunksWithUnfilteredRows)
{
    for (const bool opaque : {false, true}) {
        // Unequal sides make swapped width and height show up.
        ArtGen::CairoImage image(97, 41);
        PaintGradients(image, opaque);
        std::string cairos;
        cairo_surface_flush(image.Surface());
        ASSERT_EQ(cairo_surface_write_to_png_stream(image.Surface(), Append, &cairos), CAIRO_STATUS_SUCCESS);
        const std::string ours = image.ToPng();

        const Chunks theirs = ReadChunks(cairos), mine = ReadChunks(ours);
        EXPECT_EQ(mine.colorType, theirs.colorType) << opaque;
        // Type 2 is plain RGB and type 6 is RGB with alpha, so an opaque image must drop its alpha
        // channel.
        EXPECT_EQ(mine.colorType, opaque ? 2 : 6);
        EXPECT_EQ(mine.background, theirs.background) << opaque;
        // Without this, a list left empty by a failed inflate would pass the loop below.
        ASSERT_EQ(mine.rowFilters.size(), 41u) << opaque;
        for (const uint8_t filter : mine.rowFilters)
            EXPECT_EQ(filter, 0) << opaque;

        const ArtTest::DecodedPng a = DecodeBytes(cairos), b = DecodeBytes(ours);
        // Two failed decodes would compare equal as empty buffers, so both sizes are asserted
        // first.
        ASSERT_EQ(a.width, 97);
        ASSERT_EQ(b.width, 97);
        ASSERT_EQ(a.height, b.height);
        EXPECT_EQ(a.rgba, b.rgba) << opaque;
    }
}

TEST(CairoImage, BuiltArtRowsAreUnfiltered)
{
    const ArtGen::Manifest manifest = ArtTest::BuiltManifest();
    ASSERT_FALSE(manifest.images.empty());
    for (const ArtGen::ManifestImage& image : manifest.images) {
        std::ifstream in(ArtTest::BuiltFolder() + "/" + image.file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const Chunks chunks = ReadChunks(bytes);
        // Counts rows of the whole image, not of one frame, and catches data that did not inflate.
        ASSERT_EQ(chunks.rowFilters.size(), size_t(image.height)) << image.file;
        for (const uint8_t filter : chunks.rowFilters)
            ASSERT_EQ(filter, 0) << image.file;
    }
}

} // namespace
