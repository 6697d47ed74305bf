#pragma once
// The judge of the editor at a display scale, shared by the dense-screen suites: the window's size
// on the X server, the height of the preset name's letters, and FILTER's captions kept as a
// picture.

#include "PlayerTest.h"
#include "WindowManagerRequests.h"
#include "tests/support/BuildPaths.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace KXAcceptance {

inline constexpr int kDenseScreenWidth = 3840, kDenseScreenHeight = 2160;

inline const char* const kFilter = "mainControl/viewDevice/editorPanel/filter";

// The tallest run of rows that hold light text on the dark panel: the height of a caption's letters.
inline int TallestTextRun(const KXTest::RgbImage& image, const WindowRect& band)
{
    int tallest = 0, run = 0;
    for (int y = band.y; y < band.Bottom(); ++y) {
        run = PlayerTest::PixelsBrighterThan(image, {band.x, y, band.width, 1}, 150) > 0 ? run + 1 : 0;
        tallest = std::max(tallest, run);
    }
    return tallest;
}

// A part of the picture, written beside the screenshots.
inline void WritePart(const KXTest::RgbImage& image, const WindowRect& part, const std::string& name)
{
    KXTest::RgbImage cut;
    cut.width = std::min(part.width, image.width - part.x);
    cut.height = std::min(part.height, image.height - part.y);
    for (int y = 0; y < cut.height; ++y)
        for (int x = 0; x < cut.width; ++x)
            cut.pixels.push_back(image.At(part.x + x, part.y + y));
    KXTest::WritePng(cut, std::string(KXTest::BuildPaths::acceptanceScreenshotFolder) + "/" + name + ".png");
}

// The window at a scale: its size, the preset name's letters in the top panel, FILTER's captions.
inline void JudgeTheEditorAtScale(int scale, const std::string& name)
{
    ASSERT_TRUE(PlayerTest::WaitForStillScreen());
    const ClientSize size = GetClientSize(PlayerTest::Session().GetDisplay(), PlayerTest::Session().GetWindow());
    const KXTest::RgbImage picture = PlayerTest::Screenshot(name + "-editor");
    EXPECT_EQ(size.width, 1280 * scale);
    EXPECT_EQ(size.height, 800 * scale);
    // The preset name button's text ("Sim 01-01") at the top panel's left: about 10 rows at 96 dpi.
    const WindowRect nameBand{20 * scale, 28 * scale, 200 * scale, 40 * scale};
    const int letters = TallestTextRun(picture, nameBand);
    EXPECT_GE(letters, 7 * scale) << "the preset name's letters are " << letters << " rows high";
    EXPECT_LE(letters, 14 * scale) << "the preset name's letters are " << letters << " rows high";
    const WindowRect filter = PlayerTest::OnEditorPage(kFilter);
    // FILTER whole: its title and the captions under its knobs (CUTOFF, FB/EXT IN).
    WritePart(picture, {filter.x * scale, filter.y * scale, filter.width * scale, filter.height * scale}, name + "-filter-captions");
}

// FILTER's captions, all capitals in one font: none stands shorter than most of them do, so none
// has lost a row of its letters (CUTOFF read "CUIOFF" with the top row of its letters gone). A
// slash may stand a row above the capitals.
inline void JudgeFilterCaptionsStandEquallyTall(int scale)
{
    ASSERT_TRUE(PlayerTest::WaitForStillScreen());
    const KXTest::RgbImage picture = PlayerTest::Capture();
    const std::vector<std::string> captions{"cutoffKnobCaption", "egAmountCaption", "osc2ToCutoffCaption",
        "resonanceCaption", "fbExtIntCaption", "filterTypeSelectionControlCaption"};
    std::vector<int> heights;
    for (const std::string& caption : captions) {
        const WindowRect rect = PlayerTest::OnEditorPage(std::string(kFilter) + "/" + caption);
        heights.push_back(TallestTextRun(picture, {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale}));
    }
    std::vector<int> sorted = heights;
    std::sort(sorted.begin(), sorted.end());
    const int most = sorted[sorted.size() / 2];
    EXPECT_GE(most, 6 * scale) << "FILTER's captions are " << most << " rows high";
    for (size_t index = 0; index < captions.size(); ++index)
        EXPECT_GE(heights[index], most) << captions[index] << "'s letters are " << heights[index] << " rows high, "
                                        << "most of its neighbours' " << most;
}

// The notice over the page while the instrument is away: its letters stand as tall as those of the
// top panel's preset name, the panels' own text, at either scale (they were 9 pixels in a box of
// 690 x 105 at 96 dpi). The notice's box lies at (440, 240), 1040 x 160, in the page's design.
inline void JudgeTheNoticeReadsAsLargeAsThePanels(int scale, const std::string& name)
{
    constexpr double kDesignToWindow = 1280.0 / 1920.0;
    ASSERT_TRUE(PlayerTest::WaitForStillScreen());
    const KXTest::RgbImage plugged = PlayerTest::Capture();
    const WindowRect label = PlayerTest::OnEditorPage("mainControl/viewDevice/editorPanel/blockEditorLabel");
    const WindowRect box{int((label.x + 440 * kDesignToWindow) * scale), int((label.y + 240 * kDesignToWindow) * scale),
        int(1040 * kDesignToWindow * scale), int(160 * kDesignToWindow * scale)};
    const std::optional<long> requests = PlayerTest::SimCounter("requests");
    PlayerTest::SimCommand("unplug");
    ASSERT_TRUE(PlayerTest::WaitUntil([&] { return PlayerTest::ChangedPixels(plugged, PlayerTest::Capture(), box) > 1000; }))
        << "no notice came over the page";
    ASSERT_TRUE(PlayerTest::WaitForStillScreen());
    const KXTest::RgbImage notice = PlayerTest::Screenshot(name + "-notice");
    const int letters = TallestTextRun(notice, box);
    const int presetName = TallestTextRun(notice, {20 * scale, 28 * scale, 200 * scale, 40 * scale});
    EXPECT_GE(letters, presetName) << "the notice's letters are " << letters << " rows high, the preset name's " << presetName;
    EXPECT_LE(letters, box.height / 3) << "the notice's letters are " << letters << " rows high";
    PlayerTest::SimCommand("replug");
    EXPECT_TRUE(PlayerTest::WaitUntil([&] { return PlayerTest::SimCounter("requests").value_or(0) >= requests.value_or(0) + 2; }))
        << "the editor did not take the instrument back";
    EXPECT_TRUE(PlayerTest::WaitForStillScreen());
}

} // namespace KXAcceptance
