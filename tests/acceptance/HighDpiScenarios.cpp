// A player at a dense screen (3840 x 2160, the desktop's Xft.dpi 192): the editor opens twice as
// large as at 96 dpi, in device pixels, and its captions are drawn twice as high; the same screen
// set to 96 dpi keeps the usual size. Judged by the window's size on the X server and the height
// of the caption text in the picture; the pictures of both, and of FILTER's captions, are kept.

#include "DisplayScaleJudge.h"

namespace KXAcceptance {
namespace {

class HighDpiScenarios : public PlayerTest {
public:
    static void SetUpTestSuite()
    {
        UseScreen(kDenseScreenWidth, kDenseScreenHeight);
        UseResources("Xft.dpi:\t192\n");
        UseAnyWindowSize();
        PlayerTest::SetUpTestSuite();
    }
};

TEST_F(HighDpiScenarios, TheWindowAndItsCaptionsAreTwiceAsLarge) { JudgeTheEditorAtScale(2, "dpi-192"); }

TEST_F(HighDpiScenarios, EveryCaptionOfFilterKeepsAllItsRows) { JudgeFilterCaptionsStandEquallyTall(2); }

TEST_F(HighDpiScenarios, TheNoticeOfAnAbsentInstrumentReadsAsLargeAsThePanels)
{
    JudgeTheNoticeReadsAsLargeAsThePanels(2, "dpi-192");
}

} // namespace
} // namespace KXAcceptance
