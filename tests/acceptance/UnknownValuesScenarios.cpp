// Values the instrument sends that the editor has no choice for (a firmware newer than the
// editor, a damaged preset): a drop-down list shows no text and a row of LEDs no LED, on the
// editor page and on the settings panel, never the choice shown before nor another value's LED;
// the next value the editor knows shows as ever, and nothing goes back to the instrument.
// Judged by the pixels of each control and the instrument's console.

#include "PlayerTest.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace KXAcceptance {
namespace {

const char* const kEditorButton = "mainControl/viewDevice/topPanel/editorViewModePanel/editorButton";
const char* const kSettingsButton = "mainControl/viewDevice/topPanel/settingsButton";
const std::string kEditorPanel = "mainControl/viewDevice/editorPanel/";
const std::string kSettingsTabs = "mainControl/viewDevice/globalSettingsPanel/tabControl/";

struct Control {
    const char* name;
    std::string path;
    int id;
    int known;              // a value with a choice
    std::vector<int> unknown; // values without one
};

class UnknownValuesScenarios : public PlayerTest {
protected:
    static long Held(int id) { return std::strtol(SimCommand("get " + std::to_string(id)).c_str(), nullptr, 10); }
    // The instrument turned to the value, and the editor drew what it made of it.
    static void SetHeld(int id, int value)
    {
        SimCommand("knob " + std::to_string(id) + " " + std::to_string(value));
        ASSERT_TRUE(WaitUntil([&] { return Held(id) == value; })) << id << " does not hold " << value;
        ASSERT_TRUE(WaitForStillScreen());
    }
    static void ShowView(const char* button)
    {
        const WindowRect rect = ControlRect(button);
        Click(rect.CentreX(), rect.CentreY());
        ASSERT_TRUE(WaitForStillScreen());
    }
    static void ShowSettingsTab(const char* tab)
    {
        const WindowRect rect = ControlRect(kSettingsTabs + "buttonHolder/" + tab);
        Click(rect.CentreX(), rect.CentreY());
        ASSERT_TRUE(WaitForStillScreen());
    }
    // A list shows its text brighter than its frame: the light pixels of the control.
    static size_t TextPixels(const KXTest::RgbImage& image, const WindowRect& area) { return PixelsBrighterThan(image, area, 150); }
    // The changes the editor sent the instrument: a shown value goes back as nothing.
    static long Sent() { return SimCounter("changes").value_or(0) + SimCounter("edit dumps").value_or(0); }

    // For each unknown value: the list's text is gone, not the known one's and not another's
    // (the light pixels of any text are gone with it); the known value shows again after it.
    static void JudgeList(const Control& list, const WindowRect& area)
    {
        SCOPED_TRACE(list.name);
        SetHeld(list.id, list.known);
        const KXTest::RgbImage known = Screenshot(std::string("unknown-") + list.name + "-known");
        const size_t knownText = TextPixels(known, area);
        ASSERT_GT(knownText, size_t(area.height)) << "no text to judge for the known value";
        for (const int value : list.unknown) {
            const long sent = Sent();
            SetHeld(list.id, value);
            const KXTest::RgbImage unknown = Screenshot(std::string("unknown-") + list.name + "-" + std::to_string(value));
            EXPECT_GT(ChangedPixels(known, unknown, area), size_t(area.height)) << value << ": the list keeps the text of " << list.known;
            EXPECT_LT(TextPixels(unknown, area) * 3, knownText) << value << ": the list shows a text";
            EXPECT_EQ(Sent(), sent) << value << ": the editor sent something back";
            SetHeld(list.id, list.known);
            EXPECT_LE(ChangedPixels(known, Capture(), area), size_t(area.height) / 4) << "the known value after " << value;
        }
    }
    // For each unknown value: the row differs from the picture of every value it has an LED for,
    // by more than a third of what tells two of those apart (one LED out where two swap places).
    // The instrument's fields hold no negative choices, which the unit tests try instead.
    static void JudgeRow(const Control& row, const WindowRect& area, const std::vector<int>& everyKnown)
    {
        SCOPED_TRACE(row.name);
        std::vector<KXTest::RgbImage> lit;
        for (const int value : everyKnown) {
            SetHeld(row.id, value);
            lit.push_back(Capture());
        }
        size_t apart = std::numeric_limits<size_t>::max();
        for (size_t a = 0; a < lit.size(); ++a)
            for (size_t b = a + 1; b < lit.size(); ++b)
                apart = std::min(apart, ChangedPixels(lit[a], lit[b], area));
        ASSERT_GT(apart, 4u) << "the LEDs of two values look the same";
        for (const int value : row.unknown) {
            const long sent = Sent();
            SetHeld(row.id, value);
            const KXTest::RgbImage unknown = Screenshot(std::string("unknown-") + row.name + "-" + std::to_string(value));
            for (size_t index = 0; index < lit.size(); ++index)
                EXPECT_GT(ChangedPixels(lit[index], unknown, area) * 3, apart)
                    << value << " lights the LED of " << everyKnown[index];
            EXPECT_EQ(Sent(), sent) << value << ": the editor sent something back";
        }
        SetHeld(row.id, row.known);
        EXPECT_LE(ChangedPixels(lit[size_t(std::find(everyKnown.begin(), everyKnown.end(), row.known) - everyKnown.begin())],
                                Capture(), area),
                  apart / 4)
            << "the known value after the unknown ones";
    }
};

TEST_F(UnknownValuesScenarios, TheEditorPageListsShowNoTextForAValueWithoutAChoice)
{
    ShowView(kEditorButton);
    const Control lists[] = {
        {"mod-1-destination", kEditorPanel + "modulations/modSource1/destinationComboBox", 64, 2, {31, 200}},
        {"arp-pattern", kEditorPanel + "arp/arpPatternComboBox", 84, 11, {99}},
    };
    for (const Control& list : lists)
        JudgeList(list, OnEditorPage(list.path));
}

TEST_F(UnknownValuesScenarios, TheEditorPageRowsLightNoLedForAValueWithoutAChoice)
{
    ShowView(kEditorButton);
    // The octave's first LED is its highest value, 3; 4 to 6 once lit the LEDs of 2 to 0 again.
    const Control octave{"osc-1-octave", kEditorPanel + "oscilators/osc1/octave", 37, 1, {4, 5, 6, 7}};
    JudgeRow(octave, OnEditorPage(octave.path), {0, 1, 2, 3});
    const Control direction{"arp-direction", kEditorPanel + "arp/directionSelectionPanel", 88, 1, {3, 40}};
    JudgeRow(direction, OnEditorPage(direction.path), {0, 1, 2});
    const Control filterType{"filter-type", kEditorPanel + "filter/filterTypeSelectionControl", 11, 2, {4}};
    JudgeRow(filterType, OnEditorPage(filterType.path), {0, 1, 2, 3});
}

TEST_F(UnknownValuesScenarios, TheSettingsListsAndChannelsShowNoChoiceForAValueWithoutOne)
{
    ShowView(kEditorButton);
    ShowView(kSettingsButton);
    ShowSettingsTab("global");
    const Control priority{"note-priority", kSettingsTabs + "pageHolder/global/notePriorityComboBox", 790, 2, {3, 77}};
    JudgeList(priority, ControlRect(priority.path));
    const Control clock{"clock-in-ppqn", kSettingsTabs + "pageHolder/global/clockInPPQNComboBox", 799, 13, {14}};
    JudgeList(clock, ControlRect(clock.path));
    ShowSettingsTab("midi");
    const Control channel{"output-channel", kSettingsTabs + "pageHolder/midi/outputChannelButtonSelector", 788, 4, {16, 100}};
    JudgeRow(channel, ControlRect(channel.path), {0, 4, 15});
    ShowSettingsTab("global");
    ShowView(kSettingsButton);
}

} // namespace
} // namespace KXAcceptance
