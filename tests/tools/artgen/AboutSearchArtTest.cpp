// The art of the about page and the search field: the search frame's five looks side by side with
// middles that stretch without seams, the focus shown in the accent, the magnifying glass on a
// clear ground, and the product logo.

#include "ArtFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int Brightness(const uint8_t* pixel)
{
    return pixel[0] + pixel[1] + pixel[2];
}

TEST(AboutSearchArt, TheSearchFrameHasFiveLooksWhoseMiddlesStretch)
{
    const ArtGen::Manifest manifest = ArtTest::BuiltManifest();
    const ArtGen::ManifestImage* entry = manifest.FindImage("searchFrame.png");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->frames, 5);
    EXPECT_EQ(entry->columns, 5);
    const ArtTest::DecodedPng image = ArtTest::DecodePng(ArtTest::BuiltFolder() + "/searchFrame.png");
    ASSERT_EQ(image.width, entry->frameWidth * 5);
    // Every column of the middle (between the 8-pixel ends) is the same from top to bottom.
    for (int look = 0; look < 5; ++look)
        for (int y = 0; y < entry->frameHeight; ++y)
            for (int x = 9; x < entry->frameWidth - 8; ++x)
                for (int channel = 0; channel < 4; ++channel)
                    ASSERT_EQ(image.At(entry->FrameX(look) + x, y)[channel], image.At(entry->FrameX(look) + 8, y)[channel])
                        << "look " << look << " at " << x << "," << y;
    // The top edge in the middle: the focused looks are brighter than the normal one, the
    // disabled one dimmer; the corners stay clear for the ground to show.
    const auto edge = [&](int look) { return Brightness(image.At(entry->FrameX(look) + entry->frameWidth / 2, 0)); };
    EXPECT_GT(edge(2), edge(0) + 60);
    EXPECT_GT(edge(3), edge(0) + 60);
    EXPECT_GT(edge(1), edge(0));
    EXPECT_LT(image.At(entry->FrameX(4) + entry->frameWidth / 2, 0)[3], image.At(entry->FrameX(0) + entry->frameWidth / 2, 0)[3]);
    for (int look = 0; look < 5; ++look)
        EXPECT_EQ(image.At(entry->FrameX(look), 0)[3], 0) << "look " << look;
}

TEST(AboutSearchArt, TheSearchIconIsAGlassOnAClearGround)
{
    const ArtTest::DecodedPng icon = ArtTest::DecodePng(ArtTest::BuiltFolder() + "/searchIcon.png");
    ASSERT_EQ(icon.width, 16);
    ASSERT_EQ(icon.height, 16);
    EXPECT_EQ(icon.At(15, 0)[3], 0) << "the corner away from the glass";
    EXPECT_EQ(icon.At(7, 7)[3], 0) << "the lens is clear";
    EXPECT_GT(icon.At(7, 2)[3], 128) << "the rim above the lens";
    EXPECT_GT(icon.At(13, 13)[3], 128) << "the handle";
}

TEST(AboutSearchArt, TheProductLogoIsAnOpaqueMarkWithClearCorners)
{
    const ArtTest::DecodedPng logo = ArtTest::DecodePng(ArtTest::BuiltFolder() + "/productLogo.png");
    ASSERT_EQ(logo.width, 80);
    ASSERT_EQ(logo.height, 80);
    EXPECT_EQ(logo.At(0, 0)[3], 0);
    EXPECT_EQ(logo.At(40, 70)[3], 255);
}

} // namespace
