// The dense screen of HighDpiScenarios set to 96 dpi (Xft.dpi 96): the editor keeps its usual
// size and captions; the picture to set beside the one at 192 dpi.

#include "DisplayScaleJudge.h"

namespace KXAcceptance {
namespace {

class NormalDpiScenarios : public PlayerTest {
public:
    static void SetUpTestSuite()
    {
        UseScreen(kDenseScreenWidth, kDenseScreenHeight);
        UseResources("Xft.dpi:\t96\n");
        PlayerTest::SetUpTestSuite();
    }
};

TEST_F(NormalDpiScenarios, TheWindowAndItsCaptionsKeepTheirSize) { JudgeTheEditorAtScale(1, "dpi-96"); }

TEST_F(NormalDpiScenarios, EveryCaptionOfFilterKeepsAllItsRows) { JudgeFilterCaptionsStandEquallyTall(1); }

TEST_F(NormalDpiScenarios, TheNoticeOfAnAbsentInstrumentReadsAsLargeAsThePanels)
{
    JudgeTheNoticeReadsAsLargeAsThePanels(1, "dpi-96");
}

} // namespace
} // namespace KXAcceptance
