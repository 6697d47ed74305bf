// The art of the voice sections: the LED positions of the filter's, the LFOs' and the
// oscillators' selectors light in their own section's accent, and stay grey while off.

#include "ArtFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(VoiceSectionsArt, EachSectionsLEDLightsInItsAccent)
{
    struct Case {
        const char* image;
        std::function<bool(int r, int g, int b)> accent;
    };
    const Case cases[] = {
        {"ledFilter.png", [](int r, int g, int b) { return r > g + 60 && r > b + 60; }},          // red
        {"ledLFOs.png", [](int r, int g, int b) { return g > r + 60 && b > r + 60; }},            // cyan
        {"ledOscillators.png", [](int r, int g, int b) { return r > g + 30 && g > b + 60; }},     // orange
    };
    const ArtGen::Manifest manifest = ArtTest::BuiltManifest();
    for (const Case& c : cases) {
        const ArtGen::ManifestImage* entry = manifest.FindImage(c.image);
        ASSERT_NE(entry, nullptr) << c.image;
        EXPECT_EQ(entry->frames, 14) << c.image;
        const ArtTest::DecodedPng image = ArtTest::DecodePng(ArtTest::BuiltFolder() + "/" + c.image);
        const auto centre = [&](int look) {
            return image.At(entry->FrameX(look) + entry->frameWidth / 2, entry->FrameY(look) + entry->frameHeight / 2);
        };
        const uint8_t* on = centre(7);
        const uint8_t* off = centre(0);
        EXPECT_TRUE(c.accent(on[0], on[1], on[2])) << c.image << " on: " << int(on[0]) << "," << int(on[1]) << "," << int(on[2]);
        EXPECT_FALSE(c.accent(off[0], off[1], off[2])) << c.image << " off";
    }
}

} // namespace
