// What the player meets when the instrument's answers go astray: a preset asked for through the
// preset menu that never comes is told after a while, the name on screen stays the one the
// instrument last sent until the instrument answers again, and then it is asked once more; a preset that arrives damaged is asked for once more at the moment the
// message says so, and the screen names the new preset only once its answer has come whole.
// Judged by the instrument's console, the editor's windows and the pixels of the name.

#include "PlayerTest.h"
#include "PresetMenuHands.h"

#include <chrono>
#include <string>

namespace KXAcceptance {
namespace {

// The current preset's name shows on the library button of the top panel.
const char* const kNameButton = "mainControl/viewDevice/topPanel/showLibraryButton";
// How long a player would wait for a preset before giving up on it, and more.
constexpr std::chrono::seconds kPatienceOfAPlayer{20};

class InstrumentAnswersScenarios : public PlayerTest {
protected:
    static long Counter(const char* name) { return SimCounter(name).value_or(-1); }
    // Pixels of the name that differ from an earlier picture; a name of another preset changes
    // far more than this.
    static size_t NameChangedFrom(const KXTest::RgbImage& before)
    {
        return ChangedPixels(before, Capture(), ControlRect(kNameButton));
    }
    static constexpr size_t kNameUnchanged = 8;
    static void TellOk(const ShownWindow& box)
    {
        EXPECT_TRUE(WaitUntilFocused(box));
        Key("Return");
        EXPECT_TRUE(WaitUntilClosed(box));
    }
};

TEST_F(InstrumentAnswersScenarios, APresetTheInstrumentNeverSendsIsToldAndAskedForAgainOnceItAnswers)
{
    // The name button holds the focus of a fresh window and shows it; the menu's press takes the
    // focus away. Tab takes it on to MENU first, so the name's picture changes only with the name.
    Key("Tab");
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage before = Capture();
    ASSERT_GT(PixelsBrighterThan(before, ControlRect(kNameButton), 160), 20u) << "no name on screen to judge";
    const long loads = Counter("loads");
    SimCommand("silence on");
    // Receive Zirazo From › Bank 2 › Zirazo 1.
    ChoosePresetMenuRows({kPresetMenuReceiveRow, 1, 0});
    ASSERT_TRUE(WaitUntil([&] { return Counter("loads") == loads + 1; })) << "the load never reached the instrument";
    const auto asked = std::chrono::steady_clock::now();
    const std::optional<ShownWindow> box = WaitForWindowTitled("Receive Zirazo", kPatienceOfAPlayer);
    const auto told = std::chrono::steady_clock::now();
    ScreenScreenshot("silent-instrument-told");
    SimCommand("silence off");
    ASSERT_TRUE(box) << "nothing on screen " << kPatienceOfAPlayer.count() << " s after a request the instrument did not answer";
    // Not before an answer could have come over a slow cable.
    EXPECT_GE(told - asked, std::chrono::seconds(2));
    EXPECT_LE(NameChangedFrom(before), kNameUnchanged) << "the screen names a preset the instrument was not seen to load";
    TellOk(*box);
    // The instrument took the load while it was silent; once it answers again the editor asks it
    // for its current preset once more, and the screen names what the instrument holds.
    EXPECT_TRUE(WaitUntil([&] { return NameChangedFrom(before) > 4 * kNameUnchanged; }))
        << "the screen never came back in step with the instrument that answers again";
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("silent-instrument-after-message");
    EXPECT_TRUE(EditorDialogs().empty()) << "a second box";
}

TEST_F(InstrumentAnswersScenarios, ADamagedPresetIsAskedForAgainWhileTheMessageSaysSo)
{
    // The name button holds the focus of a fresh window and shows it; the menu's press takes the
    // focus away. Tab takes it on to MENU first, so the name's picture changes only with the name.
    Key("Tab");
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage before = Capture();
    const long requests = Counter("requests");
    SimCommand("fault checksum 1");
    // Receive Zirazo From › Bank 1 › Zirazo 3.
    ChoosePresetMenuRows({kPresetMenuReceiveRow, 0, 2});
    const std::optional<ShownWindow> box = WaitForWindowTitled("Receive Zirazo");
    ASSERT_TRUE(box) << "the damaged preset was not told";
    // The box says "It has been asked for once more": the instrument has the request while the
    // player reads it, not after OK.
    EXPECT_TRUE(WaitUntil([&] { return Counter("requests") == requests + 1; }, std::chrono::seconds(10)))
        << "asked " << Counter("requests") - requests << " times while the box says it was asked once more";
    ScreenScreenshot("damaged-preset-told");
    EXPECT_LE(NameChangedFrom(before), kNameUnchanged) << "the screen names the damaged preset";
    TellOk(*box);
    // The answer to the second request came whole: now the screen names the loaded preset.
    EXPECT_TRUE(WaitUntil([&] { return NameChangedFrom(before) > 4 * kNameUnchanged; }))
        << "the preset asked for once more never showed";
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("damaged-preset-asked-again");
    EXPECT_EQ(Counter("requests"), requests + 1) << "asked more than once more";
    EXPECT_TRUE(EditorDialogs().empty()) << "a second box";
}

} // namespace
} // namespace KXAcceptance
