// A message box over the editor, as a player meets one: a preset dropped on the editor page asks
// "Open Zirazo File". While the question is open, a click on the editor behind it is not carried
// out, neither then nor after the box has closed; the editor behind it keeps painting; the box lies
// within the screen and answers its buttons.

#include "PlayerTest.h"

#include <filesystem>

namespace KXAcceptance {
namespace {

const char* const kSequencerButton = "mainControl/viewDevice/topPanel/editorViewModePanel/sequencerButton";
const char* const kEditorButton = "mainControl/viewDevice/topPanel/editorViewModePanel/editorButton";
// The strip below the editor page takes a dropped preset.
constexpr int kDropX = 640, kDropY = 740;
// The box's buttons: 84 pixels wide at least, 10 apart, centred in a row 16 pixels above its bottom.
constexpr int kButtonWidth = 84, kButtonGap = 10, kButtonHeight = 28, kBoxPadding = 16;

class MessageBoxScenarios : public PlayerTest {
protected:
    static std::filesystem::path AnyPreset()
    {
        for (const auto& entry : std::filesystem::directory_iterator(Documents() / "Zirazos"))
            if (entry.path().extension() == ".varnbrevandel")
                return entry.path();
        return {};
    }
    // The question of a dropped preset, open.
    static std::optional<ShownWindow> AskToOpenAPreset()
    {
        const std::filesystem::path preset = AnyPreset();
        EXPECT_FALSE(preset.empty()) << "no preset in " << (Documents() / "Zirazos");
        if (preset.empty())
            return std::nullopt;
        const XdndDropResult drop = DropFiles({preset.string()}, kDropX, kDropY);
        EXPECT_TRUE(drop.accepted) << "the strip below the editor page refused the preset";
        return WaitForWindowTitled("Open Zirazo File");
    }
    // The centre of the second button of a box with two (No of Yes/No).
    static std::pair<int, int> SecondButtonOf(const ShownWindow& box)
    {
        const int x = box.rect.x + box.rect.width / 2 + kButtonGap / 2 + kButtonWidth / 2;
        const int y = box.rect.Bottom() - kBoxPadding - kButtonHeight / 2;
        return {x, y};
    }
};

TEST_F(MessageBoxScenarios, AClickBehindTheOpenQuestionIsNotCarriedOut)
{
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect sequencer = ControlRect(kSequencerButton);
    const WindowRect editor = ControlRect(kEditorButton);
    const KXTest::RgbImage before = Capture();

    const std::optional<ShownWindow> box = AskToOpenAPreset();
    ASSERT_TRUE(box) << "no question for the dropped preset";
    EXPECT_EQ(EditorDialogs().size(), 1u);
    ScreenScreenshot("message-box-over-editor");
    // The box lies on the screen (1600 x 1000) and within the editor window's width.
    EXPECT_LE(box->rect.width, 1280);
    // The player clicks the sequencer tab behind the box, twice.
    Click(sequencer.CentreX(), sequencer.CentreY());
    Click(sequencer.CentreX(), sequencer.CentreY());
    // The box is still there, and still asks.
    EXPECT_EQ(EditorDialogs().size(), 1u) << "a click behind the box closed it";
    const auto [noX, noY] = SecondButtonOf(*box);
    Click(noX, noY);
    ASSERT_TRUE(WaitUntilClosed(*box)) << "No did not close the box";
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage after = Screenshot("message-box-closed");
    // The page behind did not switch to the sequencer: the tabs look as they did.
    EXPECT_LT(ChangedPixels(before, after, sequencer), size_t(sequencer.width) * size_t(sequencer.height) / 20)
        << "the click behind the box was carried out after it closed";
    EXPECT_LT(ChangedPixels(before, after, editor), size_t(editor.width) * size_t(editor.height) / 20);
    EXPECT_TRUE(EditorDialogs().empty()) << "a second question came after the first";
}

TEST_F(MessageBoxScenarios, TheEditorBehindTheOpenQuestionKeepsPainting)
{
    ASSERT_TRUE(WaitForStillScreen());
    const std::optional<ShownWindow> box = AskToOpenAPreset();
    ASSERT_TRUE(box);
    const KXTest::RgbImage open = Capture();
    // Knobs turned on the instrument while the question is open show on the editor behind it.
    for (const int id : {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40})
        SimCommand("knob " + std::to_string(id) + " 4000");
    const WindowRect window{0, 0, 1280, 800};
    const bool painted = WaitUntil([&] { return ChangedPixels(open, Capture(), window) > 200; }, std::chrono::seconds(10));
    Screenshot("message-box-editor-painted");
    const auto [noX, noY] = SecondButtonOf(*box);
    Click(noX, noY);
    EXPECT_TRUE(WaitUntilClosed(*box));
    EXPECT_TRUE(painted) << "nothing behind the open box changed while the instrument's knobs moved";
}

} // namespace
} // namespace KXAcceptance
