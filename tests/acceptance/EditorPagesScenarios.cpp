// The editor and sequencer pages in a player's hands: a click opens each drop-down list, a click on
// one of its items chooses it and the instrument then holds that choice; the note pool keeps its
// notes, and its gaps, when an entry is deleted.

#include "PlayerTest.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace KXAcceptance {
namespace {

const char* const kSequencerButton = "mainControl/viewDevice/topPanel/editorViewModePanel/sequencerButton";
const char* const kEditorButton = "mainControl/viewDevice/topPanel/editorViewModePanel/editorButton";
const char* const kSettingsButton = "mainControl/viewDevice/topPanel/settingsButton";
const std::string kSettingsPage = "mainControl/viewDevice/globalSettingsPanel/tabControl/pageHolder/global";
// The page is laid out this wide and drawn scaled to the window's width.
constexpr double kPageDesignWidth = 1920.0;
constexpr double kListRowHeight = 18.0;

class EditorPagesScenarios : public PlayerTest {
protected:
    // The pool from the instrument: entries 0 to notes.size() - 1 (0: empty), the rest empty.
    static void SetPool(const std::vector<int>& notes)
    {
        for (int entry = 0; entry < 16; ++entry) {
            const bool used = entry < int(notes.size()) && notes[size_t(entry)] != 0;
            SimCommand("knob " + std::to_string(740 + 2 * entry) + " " + std::to_string(used ? notes[size_t(entry)] : 100 + entry));
            SimCommand("knob " + std::to_string(739 + 2 * entry) + " " + (used ? "0" : "1"));
        }
    }
    static long Held(int id) { return std::strtol(SimCommand("get " + std::to_string(id)).c_str(), nullptr, 10); }
    static void ShowView(const char* button)
    {
        const WindowRect rect = ControlRect(button);
        Click(rect.CentreX(), rect.CentreY());
        ASSERT_TRUE(WaitForStillScreen());
    }
    struct OpenedList {
        WindowRect combo;
        int top = 0;      // the list's first row
        WindowRect area;  // where the list shows
    };
    // The list of the control at path opened by a click; its place on the screen.
    static std::optional<OpenedList> OpenList(const std::string& path, const std::string& shot)
    {
        const WindowRect combo = OnEditorPage(path);
        const KXTest::RgbImage closed = Capture();
        Click(combo.CentreX(), combo.CentreY());
        const int row = int(kListRowHeight * 1280.0 / kPageDesignWidth);
        const WindowRect below{combo.x, combo.Bottom(), combo.width, row * 3};
        const WindowRect above{combo.x, combo.y - row * 3, combo.width, row * 3};
        const bool opened = WaitUntil([&] {
            const KXTest::RgbImage now = Capture();
            return ChangedPixels(closed, now, below) > size_t(combo.width) || ChangedPixels(closed, now, above) > size_t(combo.width);
        });
        EXPECT_TRUE(opened) << path << ": no list opened under the click";
        if (!opened)
            return std::nullopt;
        const KXTest::RgbImage open = Screenshot(shot);
        // The list opens below when there is room, else above; item 0 is its first row.
        if (ChangedPixels(closed, open, below) > ChangedPixels(closed, open, above))
            return OpenedList{combo, combo.Bottom(), below};
        // Above: the list reaches up to the last line the opening changed.
        int top = combo.y;
        while (top > 0 && ChangedPixels(closed, open, {combo.x, top - 1, combo.width, 1}) > size_t(combo.width / 2))
            --top;
        return OpenedList{combo, top, {combo.x, top, combo.width, combo.y - top}};
    }
    // The list of the control at path opened by a click, its second item clicked: the instrument
    // holds 1 for the parameter id, first set to 0 from the instrument.
    static void ChooseSecondItem(const std::string& path, int id, const std::string& shot)
    {
        SimCommand("knob " + std::to_string(id) + " 0");
        ASSERT_TRUE(WaitUntil([&] { return Held(id) == 0; }));
        ASSERT_TRUE(WaitForStillScreen());
        const std::optional<OpenedList> list = OpenList(path, shot);
        ASSERT_TRUE(list);
        const int row = int(kListRowHeight * 1280.0 / kPageDesignWidth);
        Click(list->combo.CentreX(), list->top + row + row / 2);
        EXPECT_TRUE(WaitUntil([&] { return Held(id) == 1; })) << path << ": the instrument holds " << Held(id);
        ASSERT_TRUE(WaitForStillScreen());
    }
};

TEST_F(EditorPagesScenarios, EachListOfTheEditorPageOpensAndItsChoiceReachesTheInstrument)
{
    ShowView(kEditorButton);
    struct Row {
        const char* path;
        int id;
        const char* shot;
    };
    const Row rows[] = {
        {"mainControl/viewDevice/editorPanel/modulations/modSource1/destinationComboBox", 64, "lists-mod-destination"},
        {"mainControl/viewDevice/editorPanel/zirazoSettings/pitchBendUpRangeComboBox", 58, "lists-bend-up"},
        {"mainControl/viewDevice/editorPanel/zirazoSettings/pitchBendDownRangeComboBox", 59, "lists-bend-down"},
        {"mainControl/viewDevice/editorPanel/arp/arpPatternComboBox", 84, "lists-arp-pattern"},
        {"mainControl/viewDevice/editorPanel/arp/arpOctaveComboBox", 85, "lists-arp-octave"},
        {"mainControl/viewDevice/editorPanel/arp/timeDivisionComboBox", 86, "lists-arp-time-division"},
    };
    for (const Row& row : rows)
        ChooseSecondItem(row.path, row.id, row.shot);
}

TEST_F(EditorPagesScenarios, EachListOfTheSequencerPageOpensAndItsChoiceReachesTheInstrument)
{
    ShowView(kSequencerButton);
    ChooseSecondItem("mainControl/viewDevice/editorPanel/sequencerEditorPanel/stepsPanel/step1/noteComboBox", 168,
                     "lists-step-note");
    ChooseSecondItem("mainControl/viewDevice/editorPanel/sequencerEditorPanel/stepsPanel/step1/modDestinationComboBox",
                     170, "lists-step-mod-destination");
    ShowView(kEditorButton);
}

// A list left open closes when the player turns to the other page with the buttons on top, and
// is not found open on coming back.
TEST_F(EditorPagesScenarios, AListLeftOpenClosesWhenThePageChanges)
{
    ShowView(kSequencerButton);
    const KXTest::RgbImage sequencer = Capture();
    ShowView(kEditorButton);
    const KXTest::RgbImage editor = Capture();
    for (const char* path : {"mainControl/viewDevice/editorPanel/modulations/modSource1/destinationComboBox",
                             "mainControl/viewDevice/editorPanel/arp/arpPatternComboBox"}) {
        const std::optional<OpenedList> list = OpenList(path, "lists-left-open");
        ASSERT_TRUE(list);
        ShowView(kSequencerButton);
        const size_t tolerance = size_t(list->area.width);
        EXPECT_LT(ChangedPixels(sequencer, Screenshot("lists-left-open-sequencer"), list->area), tolerance)
            << path << ": the list stays open over the sequencer page";
        ShowView(kEditorButton);
        EXPECT_LT(ChangedPixels(editor, Screenshot("lists-left-open-editor"), list->area), tolerance)
            << path << ": the list is still open on the editor page";
    }
}

TEST_F(EditorPagesScenarios, DeletingPoolEntriesKeepsTheOtherNotesAndTheirGaps)
{
    ShowView(kSequencerButton);
    struct Case {
        std::vector<int> pool;
        int removed;
        std::vector<int> after;
        const char* shot;
    };
    // 60 C3, 62 D3, 64 E3, 67 G3; 0 an empty entry.
    const Case cases[] = {
        {{60, 62, 64, 0, 67}, 1, {60, 64, 0, 67}, "pool-delete-middle"},
        {{60, 62, 64}, 0, {62, 64}, "pool-delete-first"},
        {{60, 62, 64}, 2, {60, 62}, "pool-delete-last"},
        {{60, 62, 0, 67}, 1, {60, 0, 67}, "pool-delete-before-a-gap"},
    };
    const WindowRect del = OnEditorPage("mainControl/viewDevice/editorPanel/sequencerEditorPanel/notePoolDelButton");
    for (const Case& c : cases) {
        SetPool(c.pool);
        ASSERT_TRUE(WaitUntil([&] { return Held(739 + 2 * 15) == 1 && Held(740) == (c.pool[0] ? c.pool[0] : 100); }));
        ASSERT_TRUE(WaitForStillScreen());
        Click(del.CentreX(), del.CentreY()); // delete mode on
        ASSERT_TRUE(WaitForStillScreen());
        const WindowRect remove = OnEditorPage("mainControl/viewDevice/editorPanel/sequencerEditorPanel/notePoolPanel/note"
                                         + std::to_string(c.removed + 1) + "/removeButton");
        Click(remove.CentreX(), remove.CentreY());
        ASSERT_TRUE(WaitForStillScreen());
        Screenshot(c.shot);
        std::vector<int> after;
        for (int entry = 0; entry < 16; ++entry)
            after.push_back(Held(739 + 2 * entry) == 0 ? int(Held(740 + 2 * entry)) : 0);
        while (!after.empty() && after.back() == 0)
            after.pop_back();
        EXPECT_EQ(after, c.after) << c.shot << ": the instrument's pool";
        Click(del.CentreX(), del.CentreY()); // delete mode off
        ASSERT_TRUE(WaitForStillScreen());
    }
    ShowView(kEditorButton);
}

// Damaged dumps answering the requests after a replug: each is told in a message box and asked for
// once more, and the screen comes to show what the instrument holds.
TEST_F(EditorPagesScenarios, DamagedDumpsAfterAReplugAreToldAndAskedForOnceMore)
{
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage plugged = Capture();
    SimCommand("unplug");
    // The editor tells the cable is out (the page shows a notice over it) before it is put back:
    // only a replug it saw asks for the instrument's data again.
    const WindowRect window{0, 0, 1280, 800};
    ASSERT_TRUE(WaitUntil([&] { return ChangedPixels(plugged, Capture(), window) > 500; }))
        << "the editor did not notice the cable pulled out";
    SimCommand("knob 6 1234"); // the instrument changes while the cable is out
    ASSERT_TRUE(WaitForStillScreen());
    const std::optional<long> requests = SimCounter("requests");
    ASSERT_TRUE(requests);
    // One of each kind: the preset asked for once more may reach the instrument before the
    // settings the replug asked for, and must not take the settings' fault.
    SimCommand("fault short 1 current");
    SimCommand("fault short 1 globals");
    SimCommand("replug");
    for (const char* title : {"Receive Zirazo", "Global Settings"}) {
        const std::optional<ShownWindow> box = WaitForWindowTitled(title);
        ASSERT_TRUE(box) << title << ": no message box";
        ScreenScreenshot(std::string("dump-refused-") + (title[0] == 'R' ? "preset" : "globals"));
        EXPECT_TRUE(WaitUntilFocused(*box)) << title << ": the box did not get the keyboard";
        Key("Return");
        EXPECT_TRUE(WaitUntilClosed(*box)) << title;
    }
    EXPECT_TRUE(WaitUntil([&] { return SimCounter("requests").value_or(0) >= *requests + 4; }))
        << "asked at the replug and once more: " << SimCounter("requests").value_or(0) - *requests;
    EXPECT_EQ(Held(6), 1234);
    EXPECT_TRUE(EditorDialogs().empty()) << "one message box for each damaged dump";
}

// The instrument's keys light the on-screen keyboard; a note-on of velocity 0, the note-off the
// instrument sends, puts the key out again.
TEST_F(EditorPagesScenarios, AKeyLitByTheInstrumentGoesOutOnANoteOnOfVelocityZero)
{
    ShowView(kEditorButton);
    const KXTest::RgbImage unlit = Capture();
    // Below the page's sections, between the octave and output panels.
    const WindowRect keyboard{295, 588, 355, 95};
    SimCommand("note 60 100 on");
    EXPECT_TRUE(WaitUntil([&] { return ChangedPixels(unlit, Capture(), keyboard) > 50; })) << "the played key does not light";
    Screenshot("keyboard-key-lit");
    SimCommand("note 60 0 on");
    EXPECT_TRUE(WaitUntil([&] { return ChangedPixels(unlit, Capture(), keyboard) < 10; })) << "velocity 0 leaves the key lit";
    Screenshot("keyboard-key-out");
}

// The settings panel's Aftertouch and Velocity Sensitivity sliders: their thumbs follow what the
// instrument holds, and a drag along one reaches the instrument.
TEST_F(EditorPagesScenarios, TheSensitivitySlidersFollowTheInstrumentAndADragReachesIt)
{
    ShowView(kEditorButton);
    ShowView(kSettingsButton);
    // The panel shows the tab it showed last: its first tab, "Global", where the sliders are.
    Click(200, 229);
    ASSERT_TRUE(WaitForStillScreen());
    struct Slider {
        const char* name;
        int id;
    };
    for (const Slider slider : {Slider{"aftertouchSlider", 800}, Slider{"velocitySensitivitySlider", 801}}) {
        const WindowRect rect = ControlRect(kSettingsPage + "/" + slider.name);
        SimCommand("knob " + std::to_string(slider.id) + " 0");
        ASSERT_TRUE(WaitUntil([&] { return Held(slider.id) == 0; }));
        ASSERT_TRUE(WaitForStillScreen());
        const KXTest::RgbImage atZero = Capture();
        SimCommand("knob " + std::to_string(slider.id) + " 8191");
        EXPECT_TRUE(WaitUntil([&] { return ChangedPixels(atZero, Capture(), rect) > size_t(rect.height) * 4; }))
            << slider.name << ": the thumb stays where it was for the instrument's full value";
        Screenshot(std::string("settings-") + slider.name + "-full");
        // The thumb, now at the right end, dragged to the middle of the track.
        Drag(rect.Right() - 6, rect.CentreY(), rect.CentreX(), rect.CentreY());
        EXPECT_TRUE(WaitUntil([&] { return Held(slider.id) > 1500 && Held(slider.id) < 6700; }))
            << slider.name << ": the instrument holds " << Held(slider.id) << " after a drag to the middle";
        Screenshot(std::string("settings-") + slider.name + "-dragged");
    }
    ShowView(kSettingsButton);
}

// A knob the instrument turns follows it on the screen: each value shows its own frame of the knob,
// and the value turned back shows the very picture it showed before.
TEST_F(EditorPagesScenarios, AKnobTheInstrumentTurnsShowsTheFrameOfEachValue)
{
    ShowView(kEditorButton);
    const WindowRect knob = OnEditorPage("mainControl/viewDevice/editorPanel/filter/cutoffKnob");
    const auto turnTo = [](int value) {
        SimCommand("knob 6 " + std::to_string(value));
        ASSERT_TRUE(WaitUntil([&] { return Held(6) == value; }));
        ASSERT_TRUE(WaitForStillScreen());
    };
    turnTo(0);
    const KXTest::RgbImage closed = Capture();
    turnTo(8191);
    const KXTest::RgbImage open = Capture();
    EXPECT_GT(ChangedPixels(closed, open, knob), size_t(knob.width)) << "the knob did not move for the instrument's full value";
    Screenshot("knob-turned-by-the-instrument");
    turnTo(4096);
    EXPECT_GT(ChangedPixels(open, Capture(), knob), size_t(knob.width)) << "the knob stayed at the full value";
    turnTo(0);
    EXPECT_EQ(ChangedPixels(closed, Capture(), knob), 0u) << "turned back, the knob is drawn unlike before";
}

} // namespace

} // namespace KXAcceptance
