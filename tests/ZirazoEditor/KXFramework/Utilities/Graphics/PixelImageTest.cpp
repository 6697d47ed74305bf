/*
 * Checks decoding PNG bytes to 32-bit ARGB pixels, and the locking, drawing and writing done on
 * such images. Input PNGs are assembled in memory by the fixture, decoded through one helper and
 * read back pixel by pixel as packed ARGB numbers. Images can also wrap a vector owned by the
 * test, so drawing results are read directly from that vector, which has to outlive the image.
 * Failure shows as a null image or a false return, not as an exception.
 */
#include "KXFramework/Platform/Drawing/PixelImage.h"
#include "PngFixture.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using KX::Platform::PixelImage;
using KX::Testing::PngFixture;

namespace {

uint32_t PixelAt(const PixelImage& image, int32_t x, int32_t y)
{
    // A recognisable start value, so that a read which leaves the output alone does not pass for a
    // black or transparent pixel.
    uint32_t argb = 0xDEADBEEF;
    EXPECT_TRUE(image.GetPixel(x, y, argb));
    return argb;
}

std::unique_ptr<PixelImage> Decode(const std::vector<uint8_t>& bytes)
{
    return PixelImage::DecodePng(bytes.data(), bytes.size());
}

} // namespace

TEST(PixelImage, DecodesStraightAlphaAsBgraBytes)
{
    const auto image = Decode(KX::Testing::TwoByTwoRgba());
    ASSERT_TRUE(image);
    EXPECT_EQ(2, image->GetWidth());
    EXPECT_EQ(0xFFFF0000u, PixelAt(*image, 0, 0));
    EXPECT_EQ(0xFF00FF00u, PixelAt(*image, 1, 0));
    EXPECT_EQ(0xFF0000FFu, PixelAt(*image, 0, 1));
    // Not premultiplied: the half-transparent white keeps its full channels.
    EXPECT_EQ(0x80FFFFFFu, PixelAt(*image, 1, 1));
    KX::Platform::PixelLock lock;
    ASSERT_TRUE(image->Lock(1, 1, 1, 1, lock));
    // In memory the bytes run blue, green, red, alpha, so offset 0 is the blue of the white pixel
    // and offset 3 its alpha.
    EXPECT_EQ(0xFF, lock.pixels[0]);
    EXPECT_EQ(0x80, lock.pixels[3]);
}

TEST(PixelImage, ConvertsEveryColourTypeToArgb)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t first, last;
    };
    PngFixture palette(2, 1, 8, 3);
    palette.AddChunk("PLTE", {10, 20, 30, 200, 100, 50});
    // The transparency chunk has one entry for two palette colours: index 0 gets alpha 0x40, and
    // index 1, which has no entry, stays opaque.
    palette.AddChunk("tRNS", {0x40});
    palette.AddImageData({0, 0, 1});
    PngFixture grey(2, 1, 8, 0);
    grey.AddImageData({0, 0x33, 0xCC});
    PngFixture greyKey(2, 1, 8, 0);
    // For grey images the key is one 16-bit big-endian sample, here 0x0033. The matching pixel
    // becomes fully transparent but keeps its grey value.
    greyKey.AddChunk("tRNS", {0, 0x33});
    greyKey.AddImageData({0, 0x33, 0xCC});
    PngFixture deep(2, 1, 16, 2);
    // Samples take two bytes, high byte first, and come out as eight bits: 0x1234 becomes 0x12 and
    // 0x8000 becomes 0x80.
    deep.AddImageData({0, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC});
    PngFixture interlaced(2, 2, 8, 2, true);
    // Of the seven interlace passes only three hold pixels at 2 × 2, each row with its own filter
    // byte: (0,0) alone, then (1,0) alone, then the whole second row.
    interlaced.AddImageData({0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12});
    const Case cases[] = {
        {"palette with tRNS", palette.Bytes(), 0x400A141Eu, 0xFFC86432u},
        {"grey", grey.Bytes(), 0xFF333333u, 0xFFCCCCCCu},
        {"grey with a key colour", greyKey.Bytes(), 0x00333333u, 0xFFCCCCCCu},
        {"16-bit RGB", deep.Bytes(), 0xFFFF8000u, 0xFF12569Au},
        {"interlaced", interlaced.Bytes(), 0xFF010203u, 0xFF0A0B0Cu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto image = Decode(c.bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(c.first, PixelAt(*image, 0, 0));
        EXPECT_EQ(c.last, PixelAt(*image, image->GetWidth() - 1, image->GetHeight() - 1));
    }
    EXPECT_EQ(0xFF040506u, PixelAt(*Decode(interlaced.Bytes()), 1, 0));
}

TEST(PixelImage, RefusesBrokenBytes)
{
    std::vector<uint8_t> truncated = KX::Testing::TwoByTwoRgba();
    // Of the 30 bytes cut, 12 are the end chunk and 18 come off the tail of the data chunk.
    truncated.resize(truncated.size() - 30);
    std::vector<uint8_t> badCrc = KX::Testing::TwoByTwoRgba();
    // Eight signature bytes, eight of length and type and 13 of header data put the first CRC byte
    // at offset 29.
    badCrc[8 + 8 + 13] ^= 0xFF;  // the header chunk's CRC
    const std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0};
    // The header promises ten billion pixels, 40 GB at four bytes each, with a single byte of
    // scanline behind it.
    PngFixture huge(100000, 100000, 8, 6);
    huge.AddImageData({0});
    // The last byte of the compressed stream (its Adler-32) damaged: the data chunk's CRC refuses it.
    std::vector<uint8_t> badData = KX::Testing::TwoByTwoRgba();
    const std::string text(badData.begin(), badData.end());
    const size_t idat = text.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // The chunk length is the big-endian word just before the type, and the data starts four bytes
    // after the type's first letter.
    const size_t length = (size_t(badData[idat - 4]) << 24) | (size_t(badData[idat - 3]) << 16) |
                          (size_t(badData[idat - 2]) << 8) | size_t(badData[idat - 1]);
    ASSERT_GT(length, 4u);
    badData[idat + 4 + length - 1] ^= 0x5A;
    for (const auto& bytes : {truncated, badCrc, badData, notPng, huge.Bytes(), std::vector<uint8_t>()})
        EXPECT_FALSE(Decode(bytes));
}

TEST(PixelImage, LocksOnlyInsideTheImage)
{
    const auto image = Decode(KX::Testing::TwoByTwoRgba());
    KX::Platform::PixelLock lock;
    EXPECT_TRUE(image->Lock(0, 0, 2, 2, lock));
    // Starting at x = 1, a width of 2 would end at 3 in an image 2 wide. The rectangle is refused,
    // not clipped.
    EXPECT_FALSE(image->Lock(1, 0, 2, 1, lock));
    EXPECT_FALSE(image->Lock(-1, 0, 1, 1, lock));
    EXPECT_FALSE(image->Lock(0, 0, 0, 1, lock));
    uint32_t argb = 0;
    EXPECT_FALSE(image->GetPixel(2, 0, argb));
}

TEST(PixelImage, WrapsCallerPixelsAndWritesPng)
{
    std::vector<uint32_t> pixels(8, 0x80102030u);  // 3 × 2 in rows of 4 words
    const auto image = PixelImage::WrapPixels(3, 2, 16, reinterpret_cast<uint8_t*>(pixels.data()));
    ASSERT_TRUE(image);
    // Equal end colours turn the gradient into a flat fill, so the result does not depend on
    // interpolation.
    image->FillLinearGradient(0, 0, 3, 0, 0xFF000000u, 0xFF000000u);
    EXPECT_EQ(0xFF000000u, pixels[0]);
    EXPECT_EQ(0x80102030u, pixels[3]);  // the row padding stays
    KXTest::TempFolder folder;
    ASSERT_TRUE(image->WritePng(folder / "out.png"));
    std::ifstream file(folder / "out.png", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto reread = Decode(bytes);
    ASSERT_TRUE(reread);
    EXPECT_EQ(0xFF000000u, PixelAt(*reread, 2, 1));
    // Three pixels need 12 bytes per row, so a stride of 8 is refused.
    EXPECT_FALSE(PixelImage::WrapPixels(3, 2, 8, reinterpret_cast<uint8_t*>(pixels.data())));
}

TEST(PixelImage, DrawsSourceOverWithStraightResult)
{
    std::vector<uint32_t> target(4, 0xFF0000FFu), source(1, 0x80FF0000u);
    const auto below = PixelImage::WrapPixels(2, 2, 8, reinterpret_cast<uint8_t*>(target.data()));
    const auto above = PixelImage::WrapPixels(1, 1, 4, reinterpret_cast<uint8_t*>(source.data()));
    // The single source pixel is stretched over the 2 × 2 target. Its alpha 0x80 is about 0.502,
    // so red ends near 128 and the blue below near 127; the tolerance of 2 allows for rounding.
    below->DrawImageOver(*above, 0, 0, 2, 2);
    const uint32_t p = target[3];
    EXPECT_EQ(0xFFu, p >> 24);
    EXPECT_NEAR(0x80, (p >> 16) & 0xFF, 2);
    EXPECT_NEAR(0x7F, p & 0xFF, 2);
}
