// The source pixels picked for a scaled image, checked against what cairo's own nearest sampling
// draws: each source pixel carries its index as its colour.
#include "KXFramework/Platform/Drawing/DrawingSurface.h"
#include "KXFramework/Platform/Drawing/NearestSampling.h"
#include "KXFramework/Platform/Drawing/PixelImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace KX::Platform;

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// The indices cairo picks drawing a row of `sourceLength` pixels scaled to `length`.
std::vector<int32_t> CairoIndices(int32_t sourceLength, int32_t length)
{
    std::vector<uint32_t> words(static_cast<size_t>(sourceLength));
    for (int32_t i = 0; i < sourceLength; ++i)
        words[size_t(i)] = kOpaque | uint32_t(i);
    const std::unique_ptr<PixelImage> image =
        PixelImage::WrapPixels(sourceLength, 1, sourceLength * 4, reinterpret_cast<uint8_t*>(words.data()));
    DrawingSurface drawn(length, 1);
    drawn.SetHighSpeedQuality();
    drawn.DrawImage(*image, 0, 0, sourceLength, 1, 0, 0, length, 1);
    std::vector<int32_t> indices;
    for (int32_t x = 0; x < length; ++x)
        indices.push_back(int32_t(drawn.GetPixel(x, 0) & 0xFFFFFFu));
    return indices;
}

} // namespace

// Every shrink and growth of up to 96 source pixels to up to three times as many, and the sizes
// of the shipped skins' knob frames and strips at the window sizes players use.
TEST(NearestSampling, PicksThePixelsCairoPicks)
{
    for (int32_t sourceLength = 1; sourceLength <= 96; ++sourceLength)
        for (int32_t length = 1; length <= 3 * sourceLength; ++length)
            ASSERT_EQ(NearestSourceIndices(sourceLength, length), CairoIndices(sourceLength, length))
                << sourceLength << " to " << length;
    const std::pair<int32_t, int32_t> skinSizes[] = {{104, 69}, {104, 70}, {68, 45}, {68, 46}, {370, 118}, {166, 111},
        {112, 136}, {1280, 1920}, {2656, 1771}, {4000, 3}};
    for (const auto& [sourceLength, length] : skinSizes)
        EXPECT_EQ(NearestSourceIndices(sourceLength, length), CairoIndices(sourceLength, length))
            << sourceLength << " to " << length;
}
