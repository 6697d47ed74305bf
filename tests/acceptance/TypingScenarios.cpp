// What a player types reaches the box, the list or the menu it is meant for: the editor is driven
// by the X server's mouse and keys only, and judged by its screen and the files it writes.

#include "PlayerTest.h"

namespace KXAcceptance {
namespace {

const char* const kLibraryButton = "mainControl/viewDevice/topPanel/showLibraryButton";
const char* const kLibrarian = "mainControl/viewDevice/libarian";

class TypingScenarios : public PlayerTest {
protected:
    // The librarian in view, opened by its button once per started editor.
    static void ShowLibrarian()
    {
        static int shownInStart = 0;
        if (shownInStart == Session().GetEditorStarts())
            return;
        ASSERT_TRUE(WaitForStillScreen());
        const KXTest::RgbImage before = Capture();
        const WindowRect button = ControlRect(kLibraryButton);
        Click(button.CentreX(), button.CentreY());
        const WindowRect librarian = ControlRect(kLibrarian);
        const bool changed = WaitUntil([&] {
            return ChangedPixels(before, Capture(), librarian) > size_t(librarian.width) * size_t(librarian.height) / 3;
        });
        ASSERT_TRUE(changed) << "the library button did not change the page";
        ASSERT_TRUE(WaitForStillScreen());
        shownInStart = Session().GetEditorStarts();
    }
};

TEST_F(TypingScenarios, TheLibraryButtonShowsTheLibrarian)
{
    ShowLibrarian();
    const KXTest::RgbImage shown = Screenshot("typing-librarian-shown");
    // The preset list holds the factory presets: rows of light text on the dark list.
    const WindowRect list = ControlRect(kLibrarian + std::string("/tabControl/pageHolder/presets/presetsBrowserPanel/presetsMultiColumnListBox"));
    EXPECT_GT(PixelsBrighterThan(shown, list, 150), 2000u);
}

} // namespace
} // namespace KXAcceptance
