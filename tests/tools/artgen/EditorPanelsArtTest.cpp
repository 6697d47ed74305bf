// The art of the editor's section panels: the centre-zero knob strip rings out from the top in
// either direction, the focus frame is an edge on a clear ground, and the toggle button's on row
// lights its lamp.

#include "ArtFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The Modulation accent is purple: more blue than green by far.
bool IsAccent(const uint8_t* pixel)
{
    return pixel[3] > 200 && pixel[2] > 150 && pixel[2] > pixel[1] + 60;
}

// A point on the value ring of the 68-pixel knob frame, at an angle clockwise from straight up.
bool RingLit(const ArtTest::DecodedPng& strip, const ArtGen::ManifestImage& entry, int frame, double degrees)
{
    const double side = entry.frameWidth;
    const double angle = degrees * kPi / 180 - kPi / 2;
    const int x = entry.FrameX(frame) + int(std::lround(side / 2 + std::cos(angle) * side * 0.42));
    const int y = entry.FrameY(frame) + int(std::lround(side / 2 + std::sin(angle) * side * 0.42));
    return IsAccent(strip.At(x, y));
}

TEST(EditorPanelsArt, TheCentreZeroKnobRingsOutFromTheTop)
{
    const ArtGen::Manifest manifest = ArtTest::BuiltManifest();
    const ArtGen::ManifestImage* entry = manifest.FindImage("knobEditSmallBipolar.png");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->frames, 128);
    const ArtTest::DecodedPng strip = ArtTest::DecodePng(ArtTest::BuiltFolder() + "/knobEditSmallBipolar.png");
    ASSERT_EQ(strip.width, entry->width);
    struct Case {
        int frame;
        double degrees;
        bool lit;
    };
    // The ring runs from -135 to +135 degrees; its middle is 0.
    const Case cases[] = {{0, -90, true}, {0, 90, false}, {127, 90, true}, {127, -90, false}, {64, -60, false},
        {64, 60, false}, {96, 45, true}, {96, -45, false}, {32, -45, true}, {32, 45, false}};
    for (const Case& c : cases)
        EXPECT_EQ(RingLit(strip, *entry, c.frame, c.degrees), c.lit) << "frame " << c.frame << " at " << c.degrees;
}

TEST(EditorPanelsArt, TheFocusFrameIsAnEdgeOnAClearGround)
{
    const ArtTest::DecodedPng frame = ArtTest::DecodePng(ArtTest::BuiltFolder() + "/focusFrameKnob.png");
    ASSERT_EQ(frame.width, 104);
    ASSERT_EQ(frame.height, 104);
    EXPECT_EQ(int(frame.At(52, 52)[3]), 0) << "the knob shows through";
    EXPECT_GT(int(frame.At(52, 1)[3]), 128) << "the top edge";
    EXPECT_GT(int(frame.At(1, 52)[3]), 128) << "the left edge";
}

TEST(EditorPanelsArt, TheToggleButtonsOnRowLightsItsLamp)
{
    const ArtGen::Manifest manifest = ArtTest::BuiltManifest();
    const ArtGen::ManifestImage* entry = manifest.FindImage("toggleButton.png");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->frames, 14);
    const ArtTest::DecodedPng image = ArtTest::DecodePng(ArtTest::BuiltFolder() + "/toggleButton.png");
    const auto lamp = [&](int look) {
        const uint8_t* pixel = image.At(entry->FrameX(look) + 10, entry->FrameY(look) + entry->frameHeight / 2);
        return pixel[0] + pixel[1] + pixel[2];
    };
    for (int look = 0; look < 6; ++look)
        EXPECT_GT(lamp(7 + look), lamp(look) + 150) << "look " << look;
}

} // namespace
