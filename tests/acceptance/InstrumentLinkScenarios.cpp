// The link to the instrument as a player meets it when the instrument misbehaves: plugged back
// while it stays silent, the editor's window goes on answering every input at once while the
// editor waits for the instrument elsewhere; an instrument with a firmware too old is asked who it
// is at the link's own pace, not over and over. Judged by the window's answers to input, the
// instrument's console and the pixels of the page.

#include "EditorRoundTrip.h"
#include "PlayerTest.h"
#include "PresetMenuHands.h"
#include "tests/support/BuildPaths.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>

namespace KXAcceptance {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The menu bar and the top panel above the editor page, over which the not-connected notice comes.
constexpr int kAboveThePage = 24 + 48;
constexpr WindowRect kPage{0, kAboveThePage, 1280, 700};
// A window that takes longer than this to answer a moved pointer, beyond what the machine's own
// load makes it take at any time, is felt as frozen.
constexpr milliseconds kLongestAnswer{100};
// How often the link asks an instrument that refused its firmware who it is, at most.
constexpr milliseconds kIdentityPace{1500};
// The asks a scenario counts before it judges the pace between them.
constexpr long kAsksCounted = 4;
// A refusal shows well before the editor would give up on an answer (5 s).
constexpr std::chrono::seconds kAtOnce{4};
// The page a new instrument's preset shows on, and one of its knobs.
const char* const kEditorButton = "mainControl/viewDevice/topPanel/editorViewModePanel/editorButton";
const char* const kCutoffKnob = "mainControl/viewDevice/editorPanel/filter/cutoffKnob";
constexpr int kCutoff = 6;

class InstrumentLinkScenarios : public PlayerTest {
protected:
    void TearDown() override
    {
        if (!m_restarted && Session().EditorRuns()) {
            SimCommand("silence off");
            SimCommand("firmware " + m_firmware);
            Replug();
        }
        PlayerTest::TearDown();
    }

    void SetUp() override
    {
        PlayerTest::SetUp();
        const std::string status = SimCommand("status");
        m_firmware = status.substr(0, status.find_first_of(",;")).substr(std::string("firmware ").size());
    }

    static long Counter(const char* name) { return SimCounter(name).value_or(-1); }

    static void Unplug()
    {
        ASSERT_TRUE(WaitForStillScreen());
        const KXTest::RgbImage plugged = Capture();
        SimCommand("unplug");
        ASSERT_TRUE(WaitUntil([&] { return ChangedPixels(plugged, Capture(), kPage) > 5000; }))
            << "the editor did not notice the cable pulled out";
        ASSERT_TRUE(WaitForStillScreen());
    }

    static void Replug()
    {
        const long requests = Counter("requests");
        SimCommand("replug");
        // Asked for the preset and the global settings again, and drawn.
        EXPECT_TRUE(WaitUntil([&] { return Counter("requests") >= requests + 2; }))
            << "the instrument plugged back was not asked for its preset";
        EXPECT_TRUE(WaitForStillScreen());
    }

    // The pointer moved once more over the page, and how long the window took to have taken it and
    // gone round its loop.
    static milliseconds AnswerToAMove(int step)
    {
        MoveTo(600 + 40 * (step % 2), 400);
        const Clock::time_point moved = Clock::now();
        const bool answered = WaitForEditorRoundTrip(Session().GetDisplay(), Session().GetWindow(), std::chrono::seconds(20));
        EXPECT_TRUE(answered) << "the window never answered";
        return std::chrono::duration_cast<milliseconds>(Clock::now() - moved);
    }

    std::string m_firmware = "1.0.0.12";
    // A scenario that left an instrument behind it could not put back as it was started all anew.
    bool m_restarted = false;
};

// The instrument plugged back in stays silent: the editor asks it who it is (and waits two seconds
// for the answer, each time) while the window answers every move of the pointer within 100 ms of
// what the machine itself takes.
TEST_F(InstrumentLinkScenarios, ASilentInstrumentPluggedBackLeavesTheWindowAnswering)
{
    Unplug();
    const KXTest::RgbImage away = Capture();
    // What the machine itself adds to an answer (a loaded one stops the editor's process now and
    // then): the slowest of some moves while the editor waits for nothing.
    milliseconds machine{0};
    for (int move = 0; move < 10; ++move)
        machine = std::max(machine, AnswerToAMove(move));
    SimCommand("silence on");
    const long asked = Counter("identity");
    SimCommand("replug");
    milliseconds slowest{0};
    int moves = 0;
    // Until the editor asked twice, so that both the link's own try and the settings panel's
    // choice of the port that came back were waited out.
    const bool askedTwice = WaitUntil([&] {
        slowest = std::max(slowest, AnswerToAMove(moves++));
        return Counter("identity") >= asked + 2;
    }, std::chrono::seconds(30));
    // Some more moves while the editor still waits for the second answer.
    for (int more = 0; more < 10; ++more)
        slowest = std::max(slowest, AnswerToAMove(moves++));
    EXPECT_TRUE(askedTwice) << "the silent instrument was asked " << Counter("identity") - asked << " times";
    EXPECT_LT(slowest.count(), (kLongestAnswer + machine).count())
        << "the window took " << slowest.count() << " ms to answer a move of the pointer (of " << moves
        << "), where it took at most " << machine.count() << " ms before the instrument came back";
    // The notice over the page says that something is there but does not answer.
    EXPECT_TRUE(WaitUntil([&] { return ChangedPixels(away, Capture(), kPage) > 200; }))
        << "the silent instrument is told as one that is not there";
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("silent-instrument-plugged-back");
}

// An instrument whose firmware the editor does not take is asked who it is no more often than
// every 1.5 s, however long it stays on the port.
TEST_F(InstrumentLinkScenarios, AnInstrumentWithTooOldFirmwareIsAskedAtTheLinksPace)
{
    Unplug();
    SimCommand("firmware 1.0.0.11");
    SimCommand("replug");
    const long first = Counter("identity");
    ASSERT_TRUE(WaitUntil([&] { return Counter("identity") > first; })) << "the instrument was never asked";
    // Timed from before the count it starts from: every ask counted comes after that moment,
    // however late a loaded machine lets the console answer, so the asks span at least the paces
    // between them.
    const Clock::time_point start = Clock::now();
    const long from = Counter("identity");
    ASSERT_TRUE(WaitUntil([&] { return Counter("identity") >= from + kAsksCounted; }, std::chrono::seconds(30)))
        << "the instrument was asked " << Counter("identity") - from << " times more in 30 s";
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    // Each ask after the first waits its pace; a little is given for the console's own answer.
    EXPECT_GE(took.count(), ((kAsksCounted - 1) * kIdentityPace).count() - 300)
        << kAsksCounted << " asks in " << took.count() << " ms";
}

// With the cable out, what needs the instrument is refused at once with a message under the
// action's name, not done into nothing: Load From File opens no chooser, Receive sends nothing.
TEST_F(InstrumentLinkScenarios, ActionsThatNeedTheInstrumentAreRefusedWhileItIsAway)
{
    Unplug();
    const long loads = Counter("loads");
    struct Action {
        const char* caption;
        std::function<void()> take;
    };
    const Action actions[] = {
        {"Load From File", [] { Key("ctrl+o"); }},
        {"Receive Zirazo", [] { ChoosePresetMenuRows({kPresetMenuReceiveRow, 1, 0}); }},
    };
    for (const Action& action : actions) {
        const Clock::time_point asked = Clock::now();
        action.take();
        const std::optional<ShownWindow> box = WaitForWindowTitled(action.caption, std::chrono::seconds(10));
        ASSERT_TRUE(box) << action.caption << " while the cable is out said nothing";
        // At once: not the message of an answer waited for in vain (5 s), which comes under the
        // same name.
        EXPECT_LT(Clock::now() - asked, kAtOnce) << action.caption << " was told only after a wait";
        EXPECT_TRUE(WaitUntilFocused(*box));
        ScreenScreenshot(std::string("refused-while-away-") + action.caption);
        Key("Return");
        EXPECT_TRUE(WaitUntilClosed(*box));
        EXPECT_TRUE(EditorDialogs().empty()) << "a chooser or a second box after " << action.caption;
    }
    EXPECT_EQ(Counter("loads"), loads) << "the instrument was asked to load a preset while away";
}

// A second instrument of the same make on the editor's socket, with its console, ended with it.
class SecondInstrument {
public:
    SecondInstrument()
    {
        std::map<std::string, std::string> environment = PlayerTest::Session().GetEnvironment();
        ChildProcessOptions options;
        options.arguments = {KXTest::BuildPaths::simulatorProgram, "--socket", environment["VELMORA_LOOPBACK_SOCKET"]};
        options.environment = environment;
        options.logPath = (PlayerTest::Session().GetLogFolder() / "simulator-second.log").string();
        options.pipeInput = true;
        options.pipeOutput = true;
        std::string error;
        EXPECT_TRUE(m_process.Start(options, error)) << error;
        m_console = SimulatorConsole(m_process.GetInputFd(), m_process.GetOutputFd());
    }
    long Counter(const char* name)
    {
        return StatusCounter(Command("status"), name).value_or(-1);
    }
    std::string Command(const std::string& line) { return m_console.Execute(line).value_or(""); }

private:
    ChildProcess m_process;
    SimulatorConsole m_console;
};

// The instrument hangs (its process stopped) and stays on the port; a new one comes on the same
// socket: it is asked who it is and for its preset within a few of the link's periods, whatever the
// hung one does, and the editor page shows the new one's preset.
TEST_F(InstrumentLinkScenarios, ANewInstrumentBesideAHungOneIsTaken)
{
    ASSERT_TRUE(WaitForStillScreen());
    const WindowRect editorButton = ControlRect(kEditorButton);
    Click(editorButton.CentreX(), editorButton.CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    const long hungCutoff = HeldValue(kCutoff);
    const WindowRect knob = OnEditorPage(kCutoffKnob);
    const KXTest::RgbImage hungOnes = Capture();
    const pid_t first = Session().GetSimulatorPid();
    ASSERT_EQ(kill(first, SIGSTOP), 0);
    struct LetRunAgain {
        pid_t pid;
        ~LetRunAgain() { kill(pid, SIGCONT); }
    } letRunAgain{first};
    {
        SecondInstrument second;
        // Its preset differs from the hung one's where the page shows it. The knob is sent once the
        // new instrument has come on the socket.
        const std::string turn = "knob " + std::to_string(kCutoff) + " " + std::to_string(hungCutoff < 4096 ? 8000 : 200);
        EXPECT_TRUE(WaitUntil([&] { return second.Command(turn) == "ok"; })) << "the new instrument never came";
        const bool taken = WaitUntil([&] { return second.Counter("identity") >= 1 && second.Counter("requests") >= 2; },
                                     std::chrono::seconds(15));
        EXPECT_TRUE(taken) << "the new instrument was asked " << second.Counter("identity") << " times who it is and "
                           << second.Counter("requests") << " times for data";
        EXPECT_TRUE(WaitUntil([&] { return ChangedPixels(hungOnes, Capture(), knob) > 20; }))
            << "the page still shows the hung instrument's cutoff";
        Screenshot("new-instrument-beside-a-hung-one");
    }
    // The hung instrument's process, let run again, holds what it was sent while it stood: the next
    // scenario gets an editor and an instrument of its own.
    kill(first, SIGCONT);
    RestartEditor();
    m_restarted = true;
}

// The hung instrument, let run again once the new one has left, is taken back: asked who it is and
// for its preset and settings within a few of the link's periods, as one plugged in anew.
TEST_F(InstrumentLinkScenarios, AHungInstrumentLetRunAgainAfterTheNewOneLeftIsTakenBack)
{
    ASSERT_TRUE(WaitForStillScreen());
    // A hung instrument is not asked for data (who it is goes unanswered), so every request it
    // counts beyond these was made after it ran again.
    const long requests = Counter("requests");
    const pid_t first = Session().GetSimulatorPid();
    ASSERT_EQ(kill(first, SIGSTOP), 0);
    struct LetRunAgain {
        pid_t pid;
        ~LetRunAgain() { kill(pid, SIGCONT); }
    } letRunAgain{first};
    {
        SecondInstrument second;
        ASSERT_TRUE(WaitUntil([&] { return second.Counter("requests") >= 2; }, std::chrono::seconds(15)))
            << "the new instrument was never taken";
    }
    ASSERT_EQ(kill(first, SIGCONT), 0);
    const bool takenBack = WaitUntil([&] { return Counter("requests") >= requests + 2; }, std::chrono::seconds(20));
    EXPECT_TRUE(takenBack) << "the instrument let run again was asked " << Counter("requests") - requests
                           << " times for data; asked who it is " << Counter("identity") << " times in all";
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("hung-instrument-taken-back");
    // Left as the other scenarios leave it, for the plug-in that ends each.
    Unplug();
}

} // namespace
} // namespace KXAcceptance
