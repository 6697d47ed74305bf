// Which child of the editor and sequencer pages shows which parameter, written down here by hand
// and held against the real pages over the loopback MIDI link: turning each child makes the
// simulated instrument receive that parameter's key, and the instrument turning that parameter
// moves that child. The list is typed from the instrument's manual, never read from the
// parameter table the pages bind from, so two rows of that table swapped show up here.

#include "EditorPageTestSupport.h"
#include "PanelsOverMidiTestSupport.h"
#include "SimParamKeys.h"

#include "KXFramework/Controls/MultiStateButton.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "Panel/UI/SequenceEditPanel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace KX::Testing {
namespace {

// One child of a page and the parameter it shows. The path names the child from the page down;
// an empty child name takes the panel's child at `index`. `low` is the lowest value the
// parameter takes as the child shows it; `shown` is false for a child that only sends.
struct PageBinding {
    // Segments are separated by a slash and looked up one after another, each under the control
    // found before it; an empty path would name the page itself.
    std::u16string path;
    std::u16string child;
    // Read only when the child name is empty; a row with a name leaves it 0.
    uint32_t index;
    uint32_t id;
    // The test turns the instrument to this value or to the one above it, so the child has to look
    // different at both. For octaveUp it is 3, which keeps the turns to 3 and 4.
    int16_t low = 0;
    bool shown = true;
};

// Names a row in a failure message. The fourth rest step, which has no name of its own, reads
// "arp/restSteps/#3 (parameter 95)".
std::string DescribeBinding(const PageBinding& row)
{
    std::string child = row.child.empty() ? "#" + std::to_string(row.index) : Text8(WideString(row.child.c_str()));
    return Text8(WideString(row.path.c_str())) + "/" + child + " (parameter " + std::to_string(row.id) + ")";
}

// For children found by name under one panel. The index, the lowest value and the shown flag keep
// their defaults, so a row that needs another value is pushed by hand.
void AddBindings(std::vector<PageBinding>& rows, const std::u16string& path, std::initializer_list<std::pair<const char16_t*, uint32_t>> children)
{
    for (const auto& [child, id] : children)
        rows.push_back({path, child, 0, id});
}

std::u16string NumberedName(const char16_t* stem, uint32_t number)
{
    // The buffer belongs to a temporary that lives until the end of the full expression, by which
    // time its characters have been copied into the result.
    return std::u16string(stem) + WideString::FromInt(int32_t(number)).GetConstBuffer();
}

struct PageSection {
    // Also becomes the suffix of the test's name, so it has to be unique among the sections and
    // hold only letters, digits and underscores.
    const char* name;
    std::vector<PageBinding> rows;
};

// The sections of both pages, child by child.
std::vector<PageSection> PageSections()
{
    std::vector<PageSection> sections;
    // The reference returned points into the vector, and adding another section may move the
    // elements. Finish filling one section's rows before calling this again.
    auto section = [&](const char* name) -> std::vector<PageBinding>& { return sections.emplace_back(PageSection{name, {}}).rows; };
    AddBindings(section("Filter"), u"filter",
        {{u"cutoffKnob", 6}, {u"egAmount", 7}, {u"osc2ToCutoff", 8}, {u"resonance", 9}, {u"fbExtInt", 10},
         {u"filterTypeSelectionControl", 11}, {u"kbTrackingButton", 12}, {u"resBassButton", 13}});
    AddBindings(section("Lfo1"), u"lfo1",
        {{u"syncButton", 14}, {u"kbResetButton", 15}, {u"waveshapeControl", 16}, {u"destinationControl", 17},
         {u"rate", 18}, {u"depth", 19}});
    AddBindings(section("Lfo2"), u"lfo2", {{u"pitchEnabledButton", 20}, {u"cuttoffButton", 21}, {u"ampButton", 22}, {u"rateKnob", 23}});
    AddBindings(section("Envelopes"), u"envelopes",
        {{u"multiTrigButton", 24}, {u"fEnvVelButton", 25}, {u"fEnvLoopButton", 26}, {u"aEnvVelButton", 27},
         {u"aEnvLoopButton", 28}});
    AddBindings(section("FilterEnvelope"), u"envelopes/filterEnvelope",
        {{u"attackKnob", 29}, {u"decayKnob", 30}, {u"sustainKnob", 31}, {u"releaseKnob", 32}});
    AddBindings(section("AmpEnvelope"), u"envelopes/ampEnvelope",
        {{u"attackKnob", 33}, {u"decayKnob", 34}, {u"sustainKnob", 35}, {u"releaseKnob", 36}});
    AddBindings(section("Osc1"), u"oscilators/osc1", {{u"octave", 37}, {u"tuneKnob", 38}, {u"waveshapeKnob", 39}, {u"subWaveKnob", 40}});
    AddBindings(section("Osc2"), u"oscilators/osc2",
        {{u"sync12Button", 41}, {u"octave", 42}, {u"freqKnob", 43}, {u"waveshapeKnob", 44}, {u"modAmountKnob", 45},
         {u"modDestinationControl", 46}});
    AddBindings(section("Mixer"), u"mixerSettings", {{u"osc1Knob", 47}, {u"osc2Knob", 48}, {u"subOscKnob", 49}, {u"noiseKnob", 50}});
    AddBindings(section("Output"), u"output", {{u"volumeKnob", 51}});
    {
        std::vector<PageBinding>& rows = section("PresetSettings");
        AddBindings(rows, u"zirazoSettings",
            {{u"legatoGlideButton", 52}, {u"glidedGateButton", 53}, {u"filterEnvResetButton", 54}, {u"ampEnvReset", 55},
             {u"glideTypeSelector", 56}, {u"lfo1RangeSelector", 57}, {u"pitchBendUpRangeComboBox", 58},
             {u"pitchBendDownRangeComboBox", 59}, {u"seqPlayModeSelector", 60}, {u"cumulativeEnvelopesButton", 61},
             {u"lfoFadeKnob", 62}, {u"duophonicButton", 63}});
        // The arpeggiator's rest style, sent from here and shown by the arpeggiator's list.
        rows.push_back({u"zirazoSettings", u"arpNoteSkipButton", 0, 87, 0, false});
    }
    {
        std::vector<PageBinding>& rows = section("Modulations");
        // Slot 0 is modSource1 with parameters 64 and 65, slot 8 is modSource9 with 80 and 81,
        // which ends just below the arpeggiator's first id, 82.
        for (uint32_t slot = 0; slot < 9; ++slot)
            AddBindings(rows, u"modulations/" + NumberedName(u"modSource", slot + 1),
                {{u"destinationComboBox", 64 + 2 * slot}, {u"amountKnob", 65 + 2 * slot}});
    }
    {
        std::vector<PageBinding>& rows = section("Arpeggiator");
        AddBindings(rows, u"arp",
            {{u"fwBwEnabledButton", 82}, {u"enabledButton", 83}, {u"arpPatternComboBox", 84}, {u"arpOctaveComboBox", 85},
             {u"timeDivisionComboBox", 86}, {u"restStyleComboBox", 87}, {u"directionSelectionPanel", 88},
             {u"gateLength", 89}, {u"tempoKnob", 90}, {u"swingKnob", 91}});
        // The rest steps are taken by position among the panel's children, so the order of those
        // children is part of what is tested: child 0 is 92 and child 15 is 107.
        for (uint32_t rest = 0; rest < 16; ++rest)
            rows.push_back({u"arp/restSteps", u"", rest, 92 + rest});
    }
    {
        std::vector<PageBinding>& rows = section("KeyboardOctave");
        // Octave 0 and 1 show on the down button, 3 and 4 on the up button.
        rows.push_back({u"kbOctave", u"octaveDown", 0, 156, 0});
        // The same parameter as the row above with another lowest value. If the click in Turn
        // leaves the instrument at 3, the test then turns it to 4, which this button still shows.
        rows.push_back({u"kbOctave", u"octaveUp", 0, 156, 3});
        AddBindings(rows, u"kbOctave", {{u"glideKnob", 157}});
    }
    AddBindings(section("ModWheel"), u"modWheel", {{u"modWheel", 159}});
    {
        std::vector<PageBinding>& rows = section("Sequence");
        // Starts at 1, so the instrument is turned to 1 or 2 and never to 0 steps.
        rows.push_back({u"sequencerEditorPanel", u"numStepsNumUpDown", 0, 160, 1});
        AddBindings(rows, u"sequencerEditorPanel", {{u"gateProbabilityKnob", 161}, {u"noteProbKnob", 162}});
    }
    {
        // The first page of steps: step n (counted from 0) owns 163 + 9n to 171 + 9n.
        std::vector<PageBinding>& rows = section("Steps");
        // step1 covers 163 to 171 and step16 covers 298 to 306.
        for (uint32_t step = 0; step < 16; ++step)
            AddBindings(rows, u"sequencerEditorPanel/stepsPanel/" + NumberedName(u"step", step + 1),
                {{u"stepRestButton", 163 + 9 * step}, {u"tieButton", 164 + 9 * step}, {u"gateProbButton", 165 + 9 * step},
                 {u"noteProbButton", 166 + 9 * step}, {u"modMuteButton", 167 + 9 * step}, {u"noteComboBox", 168 + 9 * step},
                 {u"velocityNumUpDown", 169 + 9 * step}, {u"modDestinationComboBox", 170 + 9 * step},
                 {u"modAmountKnob", 171 + 9 * step}});
    }
    {
        std::vector<PageBinding>& rows = section("NotePool");
        // Takes the even ids from 740 for note1 to 770 for note16; the odd ids between them have
        // no row here.
        for (uint32_t entry = 0; entry < 16; ++entry)
            AddBindings(rows, u"sequencerEditorPanel/notePoolPanel/" + NumberedName(u"note", entry + 1), {{u"noteComboBox", 740 + 2 * entry}});
    }
    return sections;
}

// Taken from the same table the test searches, so a section added there gets its own test without
// a second list to keep in step.
std::vector<std::string> PageSectionNames()
{
    std::vector<std::string> names;
    for (const PageSection& section : PageSections())
        names.push_back(section.name);
    return names;
}

class PageBindingsOverMidi : public PanelsOverMidi<EditorPageFixture>, public ::testing::WithParamInterface<std::string> {
protected:
    void MakeViews() override
    {
        ASSERT_TRUE(MakePage());
        // The cast gives null for a control of another class, and the assertion below stops the
        // setup before the pointer is used.
        sequence = RCPtr<LSequenceEditPanel>(dynamic_cast<LSequenceEditPanel*>(page->GetSequenceEditPanel().Get()));
        ASSERT_TRUE(sequence) << "the page holds the sequencer page";
        sequence->SetVisible(true); // the sequencer view is shown
        sequence->RegisterNotifications();
        root->AddView(*sequence, 160);
    }

    // Walks from the page down one path segment at a time. Gives null when a segment is missing or
    // the index is past the last child, and the test reports that as no such child.
    RCPtr<LControl> Find(const PageBinding& row) const
    {
        RCPtr<LControl> panel(page.Get());
        std::u16string rest = row.path;
        while (panel && !rest.empty()) {
            const size_t slash = rest.find(u'/');
            panel = panel->GetChildControl(WideString(rest.substr(0, slash).c_str()));
            // On the last segment there is no slash: substr has then taken the whole rest, and
            // emptying it ends the loop. "arp/restSteps" takes two rounds.
            rest = slash == std::u16string::npos ? std::u16string() : rest.substr(slash + 1);
        }
        if (!panel)
            return {};
        if (row.child.empty())
            return row.index < panel->GetChildren().GetCount() ? panel->GetChildren().GetAt(row.index) : RCPtr<LControl>();
        return panel->GetChildControl(WideString(row.child.c_str()));
    }

    // What the child shows: a selection as its index, anything else as its position.
    static double Shown(const LControl& control)
    {
        // The results are in different units for different controls. That is enough here, because
        // the test compares two readings of the same child and nothing else.
        if (const auto* selector = dynamic_cast<const LIncDecButtonsSelectionControl*>(&control))
            return selector->GetSelectedIndex();
        if (const auto* list = dynamic_cast<const LComboBox*>(&control))
            return list->GetSelectedIndex();
        return control.GetNormalizedValue();
    }

    // Turn waits on this to know that a turn made on the instrument has reached the engine.
    int16_t EngineValue(uint32_t id)
    {
        VariantFast value;
        engine->GetParamValue(ParamKey{id, VariantFast()}, value);
        return value.GetInt16();
    }

    // Moves the child as a player would, to a value other than the one it shows.
    void Turn(const PageBinding& row, LControl& control)
    {
        // The first cast that succeeds decides, so a class has to be tried before any class it
        // derives from.
        if (auto* octave = dynamic_cast<LMultiStateButton*>(&control)) {
            // Away from both ends, so that either button has a step to make.
            ASSERT_TRUE(instrument.TurnKnob(int(row.id), 2));
            ASSERT_TRUE(DrainUntil([&] { return EngineValue(row.id) == 2; }));
            // Drops whatever the preparation caused, so that the keys counted afterwards come from
            // the click.
            instrument.TakeReceivedParamKeys();
            octave->OnLeftClick(Click(0));
        } else if (auto* selector = dynamic_cast<LIncDecButtonsSelectionControl*>(&control)) {
            ASSERT_GT(selector->GetOptionCount(), 1u);
            // Steps to the next option and wraps at the end: with 3 options, 2 goes to 0. With a
            // single option this would select the same one again, hence the assertion above.
            selector->SetSelectedIndex(uint32_t(selector->GetSelectedIndex() + 1) % selector->GetOptionCount());
        } else if (auto* list = dynamic_cast<LComboBox*>(&control)) {
            // A list without a list box counts as empty and fails the next assertion instead of
            // dividing by zero below.
            const int32_t count = list->GetListBox() ? list->GetListBox()->GetItemCount() : 0;
            ASSERT_GT(count, 1);
            list->SetSelectedIndex((list->GetSelectedIndex() + 1) % count);
        } else if (auto* button = dynamic_cast<LButton*>(&control)) {
            button->SetChecked(!button->IsChecked());
        } else {
            // Moves by at least 0.3 from wherever the control stands: 0.5 goes to 0.2, and 0.49
            // goes to 0.8.
            control.SetNormalizedValue(control.GetNormalizedValue() < 0.5 ? 0.8 : 0.2);
        }
    }

    RCPtr<LSequenceEditPanel> sequence;
};

// Runs one section's rows in order on one fixture, so values changed by a row stay for the next.
// For this reason nothing here assumes a starting value: both directions work from what the child
// or the instrument holds at the time.
TEST_P(PageBindingsOverMidi, EachChildSendsItsParameterAndShowsWhatTheInstrumentTurns)
{
    for (const PageSection& section : PageSections()) {
        if (section.name != GetParam())
            continue;
        for (const PageBinding& row : section.rows) {
            SCOPED_TRACE(DescribeBinding(row));
            const RCPtr<LControl> control = Find(row);
            ASSERT_TRUE(control) << "no such child";
            const std::optional<uint16_t> key = BrevandelSim::ParamKeys::KeyForParam(int(row.id));
            ASSERT_TRUE(key);

            // Keys left over from the setup or the previous row would otherwise be blamed on this
            // child.
            instrument.TakeReceivedParamKeys();
            // A failed assertion inside Turn returns from Turn alone; this wrapper makes it end
            // the test too.
            ASSERT_NO_FATAL_FAILURE(Turn(row, *control));
            std::vector<uint16_t> received;
            EXPECT_TRUE(DrainUntil([&] {
                // Taking the keys removes them from the instrument, so they are gathered across
                // polls. A wrong key that arrives before the expected one is kept for the check
                // below.
                for (const uint16_t got : instrument.TakeReceivedParamKeys())
                    received.push_back(got);
                return std::find(received.begin(), received.end(), *key) != received.end();
            })) << "the instrument never received key " << *key;
            // The wait above ends at the first matching key. Letting the link go quiet catches a
            // stray key sent after it, and lets the child settle before its position is read.
            DrainUntilQuiet(50);
            for (const uint16_t got : instrument.TakeReceivedParamKeys())
                received.push_back(got);
            // Repeats of the expected key are allowed; a single different one fails.
            for (const uint16_t got : received)
                EXPECT_EQ(got, *key) << "a turn of this child sent another parameter";

            if (!row.shown)
                continue;
            const double before = Shown(*control);
            // Without a value from the instrument the lowest is assumed, and the turn then goes to
            // the one above it.
            const int16_t held = instrument.GetParamValue(int(row.id)).value_or(row.low);
            // Picks a value that differs from the one held: with a lowest value of 0, a held 0
            // becomes 1 and a held 5 becomes 0.
            const int16_t value = held == row.low ? int16_t(row.low + 1) : row.low;
            ASSERT_TRUE(instrument.TurnKnob(int(row.id), value));
            // Checks that the child moved, not where it moved to.
            EXPECT_TRUE(DrainUntil([&] { return Shown(*control) != before; }))
                << "the instrument turned it to " << value << " and the child stayed at " << before;
        }
        return;
    }
    // Reached only when no section has the parameter's name, so a mismatch cannot pass as an empty
    // test.
    FAIL() << "no section " << GetParam();
}

// The names are computed while the tests are registered, before any fixture exists, so
// PageSections must not depend on the engine or the page.
INSTANTIATE_TEST_SUITE_P(Sections, PageBindingsOverMidi, ::testing::ValuesIn(PageSectionNames()),
    [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace KX::Testing
