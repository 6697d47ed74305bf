// The art of the sequencer page: the step flags, the page radios and the pool's remove buttons
// fill in the sequencer's accent when on and stay grey when off; the rest and record lamps have
// their fourteen looks; the page's face is as large as the page.

#include "ArtFixture.h"

#include <gtest/gtest.h>

namespace {

bool IsSequencerAccent(const uint8_t* pixel)
{
    return pixel[0] > pixel[1] + 60 && pixel[2] > pixel[1] + 20; // pink: red over blue over green
}

TEST(SequencerArt, FlagsRadiosAndRemoveButtonsFillInTheAccentWhenOn)
{
    const ArtGen::Manifest manifest = ArtTest::BuiltManifest();
    for (const char* file : {"seqFlag.png", "seqPageButton.png", "seqRemoveNote.png"}) {
        const ArtGen::ManifestImage* entry = manifest.FindImage(file);
        ASSERT_NE(entry, nullptr) << file;
        EXPECT_EQ(entry->frames, 14) << file;
        const ArtTest::DecodedPng image = ArtTest::DecodePng(ArtTest::BuiltFolder() + "/" + file);
        const auto centre = [&](int look) {
            return image.At(entry->FrameX(look) + entry->frameWidth / 2, entry->FrameY(look) + entry->frameHeight / 2);
        };
        EXPECT_TRUE(IsSequencerAccent(centre(7))) << file << " on";
        EXPECT_FALSE(IsSequencerAccent(centre(0))) << file << " off";
    }
}

TEST(SequencerArt, LampsAndFaceHaveTheirSizes)
{
    const ArtGen::Manifest manifest = ArtTest::BuiltManifest();
    struct Case {
        const char* file;
        int frames, width, height;
    };
    const Case cases[] = {{"seqRestStep.png", 14, 72, 22}, {"seqPoolButton.png", 14, 64, 22}, {"sequencerPage.png", 1, 1232, 380}};
    for (const Case& c : cases) {
        const ArtGen::ManifestImage* entry = manifest.FindImage(c.file);
        ASSERT_NE(entry, nullptr) << c.file;
        EXPECT_EQ(entry->frames, c.frames) << c.file;
        EXPECT_EQ(entry->frameWidth, c.width) << c.file;
        EXPECT_EQ(entry->frameHeight, c.height) << c.file;
    }
}

} // namespace
