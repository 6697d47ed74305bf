// The presets list by its keys: Page Down and Page Up move the view a page, End and Home to the
// last and the first presets, and Enter loads the selected preset into the instrument. Judged by
// the list's pictures and the instrument's console.

#include "PlayerSteps.h"
#include "PlayerTest.h"

namespace KXAcceptance {
namespace {

const std::string kPresetsPage = "mainControl/viewDevice/libarian/tabControl/pageHolder/presets";
const std::string kList = kPresetsPage + "/presetsBrowserPanel/presetsMultiColumnListBox";
constexpr int kHeaderHeight = 22;
constexpr int kRowHeight = 22;

class EdgesListKeysScenarios : public PlayerTest {
protected:
    // The rows below the first one (which the selection may light), with the pointer off them.
    static WindowRect RowsBelowTheFirst()
    {
        const WindowRect list = ControlRect(kList);
        return WindowRect{list.x + 24, list.y + kHeaderHeight + 2 * kRowHeight, list.width - 44,
                          list.height - kHeaderHeight - 3 * kRowHeight};
    }
    static KXTest::RgbImage AfterKey(const std::string& key)
    {
        Key(key);
        WaitForStillScreen();
        return Capture();
    }
    static bool SameRows(const KXTest::RgbImage& a, const KXTest::RgbImage& b)
    {
        return ChangedPixels(a, b, RowsBelowTheFirst()) < 200;
    }
};

TEST_F(EdgesListKeysScenarios, PageKeysHomeAndEndMoveTheList)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    const WindowRect list = ControlRect(kList);
    const int firstRowY = list.y + kHeaderHeight + kRowHeight / 2;
    // The top of the list, its first row chosen.
    ScrollToTop(list);
    Click(list.x + 120, firstRowY);
    MoveTo(list.CentreX(), list.y - 40);
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage top = Capture();

    const KXTest::RgbImage pagedDown = AfterKey("Next");
    EXPECT_FALSE(SameRows(pagedDown, top)) << "Page Down did not move the list";
    const KXTest::RgbImage pagedUp = AfterKey("Prior");
    EXPECT_TRUE(SameRows(pagedUp, top)) << "Page Up did not bring the top back";
    const KXTest::RgbImage end = AfterKey("End");
    Screenshot("edges-list-keys-end");
    EXPECT_FALSE(SameRows(end, top)) << "End did not move the list";
    EXPECT_FALSE(SameRows(end, pagedDown)) << "End went no further than a page";
    // End is the end: another Page Down moves nothing.
    EXPECT_TRUE(SameRows(AfterKey("Next"), end)) << "the list went on past End";
    EXPECT_TRUE(SameRows(AfterKey("Home"), top)) << "Home did not bring the top back";
}

TEST_F(EdgesListKeysScenarios, EnterLoadsTheSelectedPreset)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    const WindowRect list = ControlRect(kList);
    Click(list.x + 120, list.y + kHeaderHeight + 2 * kRowHeight + kRowHeight / 2);
    ASSERT_TRUE(WaitForStillScreen());
    const long sent = SimCounter("changes").value_or(0) + SimCounter("edit dumps").value_or(0);
    Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return SimCounter("changes").value_or(0) + SimCounter("edit dumps").value_or(0) > sent; }))
        << "Enter sent nothing of the preset";
    WaitForStillScreen();
    Screenshot("edges-list-keys-enter-loaded");
}

} // namespace
} // namespace KXAcceptance
