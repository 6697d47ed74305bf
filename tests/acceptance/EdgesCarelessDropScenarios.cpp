// A drag source that lets go over the editor where the editor refused the drop, as careless file
// managers do instead of leaving: the editor still tells it the files were not taken, and does
// nothing with them, whether the place refuses them or a box holds the window.

#include "DroppedFiles.h"
#include "PlayerSteps.h"
#include "PlayerTest.h"

#include <X11/Xlib.h>

#include <filesystem>
#include <string>

namespace KXAcceptance {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOpenQuestion = "Open Zirazo File";
// The LFO section of the editor page, which takes a SysEx dump named in lower case only.
const WindowRect kLfoSection{600, 270, 80, 60};

class EdgesCarelessDropScenarios : public PlayerTest {
protected:
    static XdndDropResult DropCarelessly(const fs::path& file, int x, int y)
    {
        int screenX = 0, screenY = 0;
        Window child = 0;
        XTranslateCoordinates(Session().GetDisplay(), Window(Session().GetWindow()),
                              DefaultRootWindow(Session().GetDisplay()), x, y, &screenX, &screenY, &child);
        XdndDragSource source(Session().GetDisplay());
        source.DropEvenWhenRefused(true);
        return source.Drop({file.string()}, screenX, screenY);
    }
};

TEST_F(EdgesCarelessDropScenarios, AFileDroppedWhereItIsRefusedIsToldNotTaken)
{
    ASSERT_TRUE(WaitForStillScreen());
    const fs::path capitals =
        WriteDropFile("Careless.SYX", std::string("\xF0\x00\x20\x32\x01", 5) + std::string(40, '\x11') + "\xF7");
    const XdndDropResult drop = DropCarelessly(capitals, kLfoSection.CentreX(), kLfoSection.CentreY());
    ASSERT_TRUE(drop.targetFound);
    EXPECT_FALSE(drop.accepted) << "the page said it would take a dump named in capitals";
    EXPECT_TRUE(drop.finished) << "the source that let go heard no end of the drop";
    EXPECT_FALSE(drop.taken) << "the source was told a refused drop was taken";
    EXPECT_FALSE(WaitForWindowTitled(kOpenQuestion, std::chrono::seconds(2))) << "a refused drop was acted on";
}

TEST_F(EdgesCarelessDropScenarios, AFileDroppedBehindABoxIsToldNotTaken)
{
    ASSERT_TRUE(WaitForStillScreen());
    const fs::path preset = WriteDropFile("Behind A Careless Box.varnbrevandel", FactoryPreset());
    const XdndDropResult opening = DropFiles({preset.string()}, 640, 300);
    ASSERT_TRUE(opening.accepted && opening.taken) << "the first drop was not taken";
    const std::optional<ShownWindow> question = WaitForWindowTitled(kOpenQuestion);
    ASSERT_TRUE(question);
    ASSERT_TRUE(WaitForStillWholeScreen());
    const int besideX = question->rect.x > 300 ? 150 : 1130;
    const XdndDropResult behind = DropCarelessly(preset, besideX, 300);
    EXPECT_FALSE(behind.accepted) << "a drop behind the box was accepted";
    EXPECT_TRUE(behind.finished) << "the source that let go heard no end of the drop";
    EXPECT_FALSE(behind.taken) << "the source was told a drop behind a box was taken";
    AnswerWindow(kOpenQuestion, "Escape");
    EXPECT_FALSE(WaitForWindowTitled(kOpenQuestion, std::chrono::seconds(2))) << "a refused drop asked later";
}

} // namespace
} // namespace KXAcceptance
