// Level meters and a progress bar on a dark panel. Writes build/screenshots/std-4/meters-progress.png:
// two horizontal meters (one at 70 % with its peak at 85 % and the clip light lit, one at 35 %
// with a dark light), a vertical meter at 60 % with its peak above the level, and a progress bar
// at 42 % whose two labels show the percentage and the estimate.

#include "LevelMeterScreenshotSupport.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

constexpr uint32_t kMeterPanel = 0xFF1B1D21u, kMeterTrack = 0xFF131417u, kMeterLevel = 0xFF5CCB70u, kMeterPeak = 0xFFE8C547u;
constexpr uint32_t kMeterClipDark = 0xFF3A1A18u, kMeterClipLit = 0xFFE5554Bu, kMeterFill = 0xFF4E8EEBu, kMeterText = 0xFFDCE0E6u;

RCPtr<LControlDescriptor> ClipButton(Place place)
{
    return Dressed(MakeDescriptor(Spec(kButtonClassName, u"clipButton", place)),
        {kMeterClipDark, kMeterClipDark, kMeterClipDark, kMeterClipDark, kMeterClipDark, kMeterClipDark, kMeterClipDark,
            kMeterClipLit, kMeterClipLit, kMeterClipLit, kMeterClipLit, kMeterClipLit, kMeterClipLit, kMeterClipLit});
}

// 300 x 14 at the place's corner: the level area is 284 wide, the clip light the last 12.
RCPtr<LControlDescriptor> HorizontalMeter(const char16_t* name, double x, double y)
{
    ControlSpec spec = Spec(kLevelMeterClassName, name, {x, y, 300, 14});
    spec.children = {Dressed(MakeDescriptor(Spec(kPanelClassName, u"activeOverlay", {0, 0, 284, 14})), {kMeterLevel}),
        Dressed(MakeDescriptor(Spec(kPanelClassName, u"peakLo", {0, 0, 2, 14})), {kMeterPeak}),
        Dressed(MakeDescriptor(Spec(kPanelClassName, u"peakHi", {282, 0, 2, 14})), {kMeterPeak}), ClipButton({288, 0, 12, 14})};
    return Dressed(MakeDescriptor(spec), {kMeterTrack});
}

// 14 x 150: green below the level, the overlay covering what lies above it, the peak marker
// placed from the bottom so that its offset runs upwards.
RCPtr<LControlDescriptor> VerticalMeter(double x, double y)
{
    ControlSpec spec = Spec(kLevelMeterClassName, u"vertical", {x, y, 14, 150});
    RCPtr<LControlDescriptor> peakLo = Dressed(MakeDescriptor(Spec(kPanelClassName, u"peakLo", {0, 0, 14, 2})), {kMeterPeak});
    peakLo->GetLayout()->yPosition = {1.0f, kPositionClient, {}, 1.0f, 0.0};
    spec.children = {Dressed(MakeDescriptor(Spec(kPanelClassName, u"activeOverlay", {0, 0, 14, 150})), {kMeterTrack}), peakLo,
        Dressed(MakeDescriptor(Spec(kPanelClassName, u"peakHi", {0, 0, 14, 2})), {kMeterPeak})};
    return Dressed(MakeDescriptor(spec), {kMeterLevel});
}

RCPtr<LControlDescriptor> MeterBar(double x, double y)
{
    ControlSpec spec = Spec(kProgressBarClassName, u"bar", {x, y, 440, 24});
    spec.children = {Dressed(MakeDescriptor(Spec(kPanelClassName, u"activeOverlay", {0, 0, 440, 24})), {kMeterFill}),
        Dressed(MakeDescriptor(Spec(LLabel::kSkinClassName, u"percentCompleteLabel", {0, 0, 60, 24})), {0x00000000u}, kMeterText),
        Dressed(MakeDescriptor(Spec(LLabel::kSkinClassName, u"timeRemainingLabel", {160, 0, 276, 24})), {0x00000000u}, kMeterText,
            1.0f)};
    return Dressed(MakeDescriptor(spec), {kMeterTrack});
}

TEST(MetersProgressScreenshot, LevelsPeaksClipLightAndBothLabels)
{
    // Fonts take their metrics from the measuring renderer when they are first made, so it comes
    // before the application and its default font.
    const ScopedGdiMeasuring measuring;
    const RCPtr<MeterApp> app(new MeterApp());
    ControlSpec sceneSpec = Spec(kPanelClassName, u"scene", {0, 0, 480, 200});
    const RCPtr<LControl> scene = app->GetControlFactory()->CreateControl(Dressed(MakeDescriptor(sceneSpec), {kMeterPanel}), {});
    scene->SetRect({0, 0, 480, 200});
    auto make = [&](const RCPtr<LControlDescriptor>& descriptor) { return app->GetControlFactory()->CreateControl(descriptor, scene); };
    const RCPtr<LLevelMeter> loud(dynamic_cast<LLevelMeter*>(make(HorizontalMeter(u"loud", 20, 24)).Get()));
    const RCPtr<LLevelMeter> quiet(dynamic_cast<LLevelMeter*>(make(HorizontalMeter(u"quiet", 20, 56)).Get()));
    const RCPtr<LLevelMeter> vertical(dynamic_cast<LLevelMeter*>(make(VerticalMeter(440, 24)).Get()));
    const RCPtr<LProgressBar> bar(dynamic_cast<LProgressBar*>(make(MeterBar(20, 150)).Get()));
    ASSERT_TRUE(loud && quiet && vertical && bar);
    for (const char16_t* label : {u"percentCompleteLabel", u"timeRemainingLabel"})
        bar->GetChildControl(WideString(label))->SetFont(LFont::GetFont(WideString(u"DejaVu Sans"), 10.0f, 0));

    loud->SetClipLatching(true);
    loud->SetLevels(0.7, 0.85, 1);
    quiet->SetLevels(0.35, 0.5, 0);
    vertical->SetLevel(0.6, 0.8);
    app->now = 100.0;
    bar->SetNormalizedValue(0.2);
    bar->SetEstimating(true);
    app->now = 130.0;
    bar->SetNormalizedValue(0.42);
    EXPECT_TRUE(loud->IsClipLit());
    EXPECT_FALSE(quiet->IsClipLit());
    EXPECT_EQ(Narrow(bar->GetChildControl(WideString(u"percentCompleteLabel"))->GetText()), "42");
    EXPECT_EQ(Narrow(bar->GetChildControl(WideString(u"timeRemainingLabel"))->GetText()), "1 Minute 19 Seconds Remaining");

    const RCPtr<LGDIRenderContextInfo> context = PaintScene("meters-progress", *scene);
    EXPECT_EQ(PixelAt(context, 20 + 100, 30), kMeterLevel) << "inside the loud meter's level";
    EXPECT_EQ(PixelAt(context, 20 + 260, 30), kMeterTrack) << "beyond it";
    EXPECT_EQ(PixelAt(context, 20 + 240, 30), kMeterPeak) << "its peak marker at 0.85 of 282";
    EXPECT_EQ(PixelAt(context, 20 + 294, 30), kMeterClipLit);
    EXPECT_EQ(PixelAt(context, 20 + 294, 62), kMeterClipDark);
    EXPECT_EQ(PixelAt(context, 447, 24 + 10), kMeterTrack) << "the vertical meter's top is covered";
    EXPECT_EQ(PixelAt(context, 447, 24 + 120), kMeterLevel) << "and its bottom shows the level";
    EXPECT_EQ(PixelAt(context, 20 + 150, 152), kMeterFill) << "the bar's overlay, 42 % of 440";
    EXPECT_EQ(PixelAt(context, 20 + 200, 152), kMeterTrack);
}

} // namespace
} // namespace KX::Testing
