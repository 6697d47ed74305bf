// The presets tab's art: the favourite star outlined when off and filled in the librarian's
// accent when on, over a backdrop only the pointer notices, and the toolbar's add and remove glyphs, seven looks each.

#include "ArtFixture.h"

#include <gtest/gtest.h>

namespace {

// The pixel at the centre of a frame.
const uint8_t* Centre(const ArtTest::DecodedPng& image, const ArtGen::ManifestImage& entry, int frame)
{
    return image.At(entry.FrameX(frame) + entry.frameWidth / 2, entry.FrameY(frame) + entry.frameHeight / 2);
}

TEST(LibrarianArt, TheStarIsHollowWhenOffAndFilledWhenOn)
{
    const ArtGen::Manifest manifest = ArtTest::BuiltManifest();
    const ArtGen::ManifestImage* entry = manifest.FindImage("favouriteStar.png");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->frames, 14);
    EXPECT_EQ(entry->columns, 7);
    const ArtTest::DecodedPng image = ArtTest::DecodePng(ArtTest::BuiltFolder() + "/favouriteStar.png");
    for (int look = 0; look < 6; ++look) {
        // Not quite clear: the whole square takes the pointer (alpha 2 of 255, unseen).
        EXPECT_GT(Centre(image, *entry, look)[3], 0) << "off, look " << look;
        EXPECT_LE(Centre(image, *entry, look)[3], 2) << "off, look " << look;
        const uint8_t* on = Centre(image, *entry, 7 + look);
        EXPECT_EQ(on[3], 255) << "on, look " << look;
        EXPECT_GT(int(on[0]), int(on[2]) + 40) << "the warm accent, look " << look;
    }
    EXPECT_LT(Centre(image, *entry, 13)[3], 128) << "disabled and on: dimmed";
    EXPECT_LE(image.At(entry->FrameX(0), entry->FrameY(0))[3], 2) << "a corner all but clear";
    EXPECT_GT(image.At(entry->FrameX(0), entry->FrameY(0))[3], 0) << "and still there for the pointer";
}

TEST(LibrarianArt, TheToolbarHasAPlusAndAMinusOnButtonFaces)
{
    const ArtGen::Manifest manifest = ArtTest::BuiltManifest();
    const ArtGen::ManifestImage* entry = manifest.FindImage("toolbarIcons.png");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->frames, 14);
    const ArtTest::DecodedPng image = ArtTest::DecodePng(ArtTest::BuiltFolder() + "/toolbarIcons.png");
    const auto brightness = [&](int frame, int dx, int dy) {
        const uint8_t* p = image.At(entry->FrameX(frame) + entry->frameWidth / 2 + dx, entry->FrameY(frame) + entry->frameHeight / 2 + dy);
        return p[0] + p[1] + p[2];
    };
    // The plus has a bar above its centre; the minus has face there.
    EXPECT_GT(brightness(0, 0, -4), brightness(7, 0, -4) + 150);
    EXPECT_GT(brightness(7, 4, 0), brightness(7, 0, -4) + 150) << "the minus's bar";
}

} // namespace
