#include "KXFramework/Utilities/Graphics/PixelBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace KX {
namespace {

// Each pixel type is addressed in steps of its own size: an alpha mask's third pixel is its third
// byte, a bitmap's third pixel its ninth.
TEST(PixelBuffer, AddressesStepByThePixelSize)
{
    RCPtr<LPixelBuffer<uint8_t>> mask(new LPixelBuffer<uint8_t>(3, 2, 3));
    RCPtr<LPixelBuffer<uint32_t>> bitmap(new LPixelBuffer<uint32_t>(3, 2, 12));

    const auto* maskBase = reinterpret_cast<const uint8_t*>(mask->GetPixelAddress(0, 0));
    const auto* bitmapBase = reinterpret_cast<const uint8_t*>(bitmap->GetPixelAddress(0, 0));
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(mask->GetPixelAddress(2, 1)) - maskBase, 5);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(bitmap->GetPixelAddress(2, 1)) - bitmapBase, 20);
}

// A glyph of one or two pixels' width has rows narrower than a 32-bit word: its last row and last
// pixel are still inside, the byte after them is not.
TEST(PixelBuffer, NarrowByteRowsAreAddressableToTheLastPixel)
{
    const uint8_t source[4] = {1, 2, 3, 4};
    RCPtr<LPixelBuffer<uint8_t>> glyph(new LPixelBuffer<uint8_t>(2, 2, 2, source));

    ASSERT_NE(glyph->GetPixelAddress(0, 1), nullptr);
    EXPECT_EQ(*glyph->GetPixelAddress(0, 1), 3);
    EXPECT_EQ(*glyph->GetPixelAddress(1, 1), 4);
    EXPECT_EQ(glyph->GetPixelAddress(2, 1), nullptr);
    EXPECT_EQ(glyph->GetPixelAddress(0, -1), nullptr);
}

TEST(PixelBuffer, DefaultStrideRoundsTheRowOfItsOwnPixelsUpTo16)
{
    RCPtr<LPixelBuffer<uint8_t>> mask(new LPixelBuffer<uint8_t>(17, 1, 0));
    RCPtr<LPixelBuffer<uint32_t>> bitmap(new LPixelBuffer<uint32_t>(5, 1, 0));

    EXPECT_EQ(mask->GetStride(), 32);
    EXPECT_EQ(bitmap->GetStride(), 32);
}

} // namespace
} // namespace KX
