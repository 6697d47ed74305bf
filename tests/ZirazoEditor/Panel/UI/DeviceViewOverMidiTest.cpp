// The editor end to end: the main control and its device view over the real engine, the MIDI
// link on the loopback and the simulated instrument on the other end. The instrument's current
// preset appears at start; a knob of each section turned on the instrument moves its knob on
// screen without a change going back, and dragged with the pointer changes the instrument; a
// preset sent to a slot and loaded back from it comes back on screen with the same values; a
// received preset is not sent back; the on-screen keyboard plays notes within MIDI's range.

#include "DeviceViewTestSupport.h"

#include "Panel/Engine/ParamValueConversion.h"
#include "KXFramework/Controls/List/ComboBox.h"
#include "KXFramework/Controls/List/ListBoxItem.h"
#include "KXFramework/System/LIniFileManager.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/UI/EditorFilterPanel.h"
#include "Panel/UI/GlobalSettingsPanel.h"
#include "Panel/UI/VirtualKeyboardPanel.h"
#include "SimInstrumentState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <functional>
#include <optional>

namespace KX::Testing {
namespace {

using BrevandelSim::LSimInstrumentState;

constexpr int kCutoffParamID = 6;

// The first control named by the last name below the controls named by the others in turn,
// each found depth first anywhere below the one before.
RCPtr<LControl> FindBelow(const RCPtr<LControl>& from, std::initializer_list<const char16_t*> path)
{
    RCPtr<LControl> at = from;
    for (const char16_t* name : path) {
        const std::function<RCPtr<LControl>(const LControl&)> find = [&](const LControl& parent) {
            for (uint32_t index = 0; index < parent.GetChildCount(); ++index) {
                const RCPtr<LControl>& child = parent.GetChildAt(index);
                if (child->GetName() == WideString(name))
                    return child;
                if (const RCPtr<LControl> deeper = find(*child))
                    return deeper;
            }
            return RCPtr<LControl>();
        };
        if (!at || !(at = find(*at)))
            return RCPtr<LControl>();
    }
    return at;
}

double ShownPosition(uint32_t id, int16_t value)
{
    return ParamValueToControlValue(LParameterizedModule::MakeKey(id), LParameterizedModule::Value(value));
}

int16_t DeviceValue(uint32_t id, double position)
{
    return ControlValueToParamValue(LParameterizedModule::MakeKey(id), position).GetInt16();
}

class DeviceViewOverMidiTest : public DeviceViewOverMidi {
protected:
    void SetUp() override
    {
        DeviceViewOverMidi::SetUp();
        // The pointer's events reach the controls through the window's root control.
        if (window->GetRootControl().Get() != main.Get())
            window->SetRootControl(RCPtr<LControl>(main.Get()));
        main->SetRect({0, 0, double(kWidth), double(kHeight)});
    }
    // A press on the control's centre, a drag of `rise` pixels up (down when negative) in steps
    // and the release, as the window delivers a player's pointer.
    void DragUp(const LControl& control, int32_t rise)
    {
        const PointT<double> root = control.GetRootPosition();
        PointT<int32_t> point{int32_t(root.x + control.GetSize().x / 2), int32_t(root.y + control.GetSize().y / 2)};
        services.mouse = point;
        window->OnMouseMove(point, 0);
        services.mouseButtons = MouseButtons::kLeft;
        window->OnMouseButton(MouseButtonKinds::kDown, MouseButtons::kLeft, 0, point);
        const int32_t step = rise > 0 ? 2 : -2;
        for (int32_t moved = 0; moved != rise && std::abs(moved) < std::abs(rise); moved += step) {
            point.y -= step;
            services.mouse = point;
            window->OnMouseMove(point, 0);
        }
        services.mouseButtons = 0;
        window->OnMouseButton(MouseButtonKinds::kUp, MouseButtons::kLeft, 0, point);
    }
    // A press and a release on the control's centre, as the window delivers a player's click.
    void Click(const LControl& control)
    {
        const PointT<double> root = control.GetRootPosition();
        const PointT<int32_t> point{int32_t(root.x + control.GetSize().x / 2), int32_t(root.y + control.GetSize().y / 2)};
        services.mouse = point;
        window->OnMouseMove(point, 0);
        services.mouseButtons = MouseButtons::kLeft;
        window->OnMouseButton(MouseButtonKinds::kDown, MouseButtons::kLeft, 0, point);
        services.mouseButtons = 0;
        window->OnMouseButton(MouseButtonKinds::kUp, MouseButtons::kLeft, 0, point);
        DrainFor(20);
    }
    // The texts of the message boxes shown since the last call, each with its caption, added to those before.
    static void TakeBoxTexts(std::vector<std::string>& texts)
    {
        for (const auto& box : KXTest::TestEngineApplication::Instance().TakeBoxes())
            texts.push_back(Text8(box.text) + " | " + Text8(box.caption));
    }
    RCPtr<LEditorKnob> CutoffKnob() const
    {
        const RCPtr<LControl> filter = Child(*view->GetEditorPanel(), u"filter");
        return filter ? Child<LEditorKnob>(*filter, u"cutoffKnob") : RCPtr<LEditorKnob>();
    }
    std::string ShownName() const { return Text8(WideString(view->GetShowLibraryButton()->GetText())); }
    void PressKey(uint8_t key, bool pressed)
    {
        const RCPtr<VirtualMidiKeyPressPayload> press(new VirtualMidiKeyPressPayload());
        press->keyIndex = key;
        press->pressed = pressed ? 1 : 0;
        RCPtr<LNotification> notification;
        LNotification::Create(notification, NID_VIRTUAL_MIDI_KEYBOARD_PRESS_NOTIFICATION, ConstRCPtr<LRefCountedObject>(press));
        KXTest::TestRootControl::ApplicationCenter()->PostNotification(notification);
        DrainFor(50);
    }
    void SetOctave(int16_t octave)
    {
        ASSERT_GE(engine->SetParamValue(LRootModuleEngine::ParamKey{LDeviceView::kKeyboardOctaveParamID, VariantFast()},
                                        VariantFast(octave)), 0);
        DrainFor(50);
    }
};

TEST_F(DeviceViewOverMidiTest, TheInstrumentsCurrentPresetAppearsAtStart)
{
    const std::string name = LSimInstrumentState::NameOf(instrument.Snapshot().Current());
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(DrainUntil([&] { return ShownName() == name; })) << ShownName() << " instead of " << name;
    const RCPtr<LEditorKnob> cutoff = CutoffKnob();
    ASSERT_TRUE(cutoff);
    const int16_t value = *instrument.GetParamValue(kCutoffParamID);
    EXPECT_NEAR(cutoff->GetNormalizedValue(), std::clamp(value / 8191.0, 0.0, 1.0), 1e-4);
    EXPECT_FALSE(view->GetEditorPanel()->GetChildControl(WideString(u"blockEditorLabel"))
                     && view->GetEditorPanel()->GetChildControl(WideString(u"blockEditorLabel"))->GetLayout()->visible)
        << "editing is not blocked while the instrument is there";
}

// One knob of every section panel that has one, both ways: turned on the instrument it moves
// on screen and nothing goes back; dragged with the pointer it changes the instrument.
TEST_F(DeviceViewOverMidiTest, AKnobOfEachSectionFollowsTheInstrumentAndADragChangesIt)
{
    struct Row {
        const char* section;
        std::initializer_list<const char16_t*> path;
        uint32_t id;
        int16_t turnedTo;
    };
    const Row rows[] = {
        {"filter", {u"filter", u"cutoffKnob"}, 6, 6000},
        {"filter envelope", {u"envelopes", u"attackKnob"}, 29, 1200},
        {"LFO 1", {u"lfo1", u"rate"}, 18, 5000},
        {"LFO 2", {u"lfo2", u"rateKnob"}, 23, 2500},
        {"oscillator 1", {u"osc1", u"tuneKnob"}, 38, -3000},
        {"oscillator 2", {u"osc2", u"waveshapeKnob"}, 44, 7000},
        {"mixer", {u"noiseKnob"}, 50, 4000},
        {"output", {u"output", u"volumeKnob"}, 51, 3000},
        {"preset settings", {u"zirazoSettings", u"lfoFadeKnob"}, 62, 2000},
        {"modulation", {u"modulations", u"amountKnob"}, 65, -5000},
        {"arpeggiator", {u"arp", u"tempoKnob"}, 90, 1000},
    };
    DrainFor(300);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.section);
        const RCPtr<LEditorKnob> knob(dynamic_cast<LEditorKnob*>(FindBelow(view->GetEditorPanel(), row.path).Get()));
        ASSERT_TRUE(knob);
        const uint32_t changesBefore = instrument.Counters().parameterChanges;
        ASSERT_TRUE(instrument.TurnKnob(int(row.id), row.turnedTo));
        const double shown = ShownPosition(row.id, row.turnedTo);
        EXPECT_TRUE(DrainUntil([&] { return std::abs(knob->GetNormalizedValue() - shown) < 1e-4; }))
            << knob->GetNormalizedValue() << " instead of " << shown;
        DrainFor(100);
        EXPECT_EQ(instrument.Counters().parameterChanges, changesBefore) << "the echo went back to the instrument";
        // Upwards from a low position, downwards from a high one.
        const int32_t rise = shown < 0.5 ? 30 : -30;
        DragUp(*knob, rise);
        const double dragged = knob->GetNormalizedValue();
        EXPECT_EQ(dragged > shown, rise > 0) << "the drag moved the knob from " << shown << " to " << dragged;
        const int16_t expected = DeviceValue(row.id, dragged);
        EXPECT_NE(expected, row.turnedTo);
        EXPECT_TRUE(DrainUntil([&] { return instrument.GetParamValue(int(row.id)) == expected; }))
            << *instrument.GetParamValue(int(row.id)) << " instead of " << expected;
    }
}

TEST_F(DeviceViewOverMidiTest, AKnobTurnedOnTheInstrumentMovesTheCutoffKnobWithoutAChangeBack)
{
    const RCPtr<LEditorKnob> cutoff = CutoffKnob();
    ASSERT_TRUE(cutoff);
    DrainFor(300);
    const uint32_t changesBefore = instrument.Counters().parameterChanges;
    ASSERT_TRUE(instrument.TurnKnob(kCutoffParamID, 6000));
    EXPECT_TRUE(DrainUntil([&] { return std::abs(cutoff->GetNormalizedValue() - 6000 / 8191.0) < 1e-4; }));
    DrainFor(200);
    EXPECT_EQ(instrument.Counters().parameterChanges, changesBefore) << "the echo went back to the instrument";
}

TEST_F(DeviceViewOverMidiTest, TheCutoffKnobMovedOnScreenChangesTheInstrument)
{
    const RCPtr<LEditorKnob> cutoff = CutoffKnob();
    ASSERT_TRUE(cutoff);
    DrainFor(300);
    cutoff->SetNormalizedValue(0.25);
    const int16_t expected = int16_t(0.25 * 8191);
    EXPECT_TRUE(DrainUntil([&] { return instrument.GetParamValue(kCutoffParamID) == expected; }))
        << *instrument.GetParamValue(kCutoffParamID);
}

// With the cable out the instrument takes nothing: a knob moved on screen meanwhile (the wheel, a
// key) shows again the value the model holds, which is the instrument's when it comes back.
TEST_F(DeviceViewOverMidiTest, AKnobMovedWhileTheCableIsOutShowsTheHeldValueAgain)
{
    const RCPtr<LEditorKnob> cutoff = CutoffKnob();
    ASSERT_TRUE(cutoff);
    const double held = *instrument.GetParamValue(kCutoffParamID) / 8191.0;
    ASSERT_TRUE(DrainUntil([&] { return std::abs(cutoff->GetNormalizedValue() - held) < 1e-4; }))
        << "the knob never showed the instrument's cutoff: " << cutoff->GetNormalizedValue();
    ASSERT_TRUE(cable->Unplug());
    ASSERT_TRUE(DrainUntil([&] { return engine->GetConnectionState() != LRootModuleEngine::Connected; }));
    const double shown = cutoff->GetNormalizedValue();
    cutoff->SetNormalizedValue(held < 0.5 ? 0.75 : 0.25);
    EXPECT_TRUE(DrainUntil([&] { return cutoff->GetNormalizedValue() == shown; })) << cutoff->GetNormalizedValue();
    ASSERT_TRUE(cable->Replug());
    ASSERT_TRUE(DrainUntil([&] { return engine->GetConnectionState() == LRootModuleEngine::Connected; }));
    DrainUntilQuiet(300);
    EXPECT_EQ(cutoff->GetNormalizedValue(), shown);
}

TEST_F(DeviceViewOverMidiTest, APresetSentToBank16Zirazo16AndFetchedBackGivesTheSameValues)
{
    DrainFor(300);
    const std::string name = LSimInstrumentState::NameOf(instrument.Snapshot().Current());
    const int16_t cutoff = 3000;
    ASSERT_TRUE(instrument.TurnKnob(kCutoffParamID, cutoff));
    ASSERT_TRUE(DrainUntil([&] { return std::abs(CutoffKnob()->GetNormalizedValue() - cutoff / 8191.0) < 1e-4; }));
    ChooseFromPresetMenu(true, 16, 16);
    ASSERT_TRUE(DrainUntil([&] { return LSimInstrumentState::NameOf(instrument.Snapshot().Stored(15, 15)) == name; }))
        << "stored: " << LSimInstrumentState::NameOf(instrument.Snapshot().Stored(15, 15));
    // Something else in the edit buffer, then the stored preset fetched back.
    ASSERT_TRUE(instrument.TurnKnob(kCutoffParamID, 100));
    ASSERT_TRUE(DrainUntil([&] { return CutoffKnob()->GetNormalizedValue() != cutoff / 8191.0; }));
    // Another name on screen too, so that the fetched one shows.
    VariantFast elsewhere;
    elsewhere.Set(StringT<char, char16_t>("Elsewhere"));
    ASSERT_GE(engine->SetParamValue(LRootModuleEngine::ParamKey{0, VariantFast()}, elsewhere), 0);
    ASSERT_TRUE(DrainUntil([&] { return ShownName() == "Elsewhere"; })) << ShownName();
    ChooseFromPresetMenu(false, 16, 16);
    // The instrument loads the stored preset into its edit buffer and sends it as its current
    // preset: the screen follows.
    EXPECT_TRUE(DrainUntil([&] { return instrument.GetParamValue(kCutoffParamID) == cutoff; }));
    EXPECT_EQ(LSimInstrumentState::NameOf(instrument.Snapshot().Current()), name);
    EXPECT_EQ(instrument.Counters().loads, 1u);
    EXPECT_TRUE(DrainUntil([&] { return std::abs(CutoffKnob()->GetNormalizedValue() - cutoff / 8191.0) < 1e-4; }))
        << CutoffKnob()->GetNormalizedValue();
    EXPECT_TRUE(DrainUntil([&] { return ShownName() == name; })) << ShownName() << " instead of " << name;
}

// A slot loaded from the instrument, edited on screen and saved back with "Save To Current Zirazo
// Slot": the instrument stores it in that slot (a store, not an edit-buffer dump), and fetching
// the slot gives the edited preset.
TEST_F(DeviceViewOverMidiTest, SaveToCurrentSlotStoresTheEditedPresetWhereItCameFrom)
{
    DrainFor(300);
    const LSimInstrumentState before = instrument.Snapshot();
    ChooseFromPresetMenu(false, 2, 3);
    const std::string loaded = LSimInstrumentState::NameOf(before.Stored(1, 2));
    ASSERT_TRUE(DrainUntil([&] { return ShownName() == loaded; })) << ShownName() << " instead of " << loaded;
    VariantFast renamed;
    renamed.Set(StringT<char, char16_t>("Edited Keys"));
    ASSERT_GE(engine->SetParamValue(LRootModuleEngine::ParamKey{0, VariantFast()}, renamed), 0);
    CutoffKnob()->SetNormalizedValue(0.25);
    const int16_t cutoff = int16_t(0.25 * 8191);
    ASSERT_TRUE(DrainUntil([&] { return instrument.GetParamValue(kCutoffParamID) == cutoff; }));
    const auto counters = instrument.Counters();

    ChooseSaveToCurrentSlot();
    ASSERT_TRUE(DrainUntil([&] { return instrument.Counters().stores == counters.stores + 1; }));
    EXPECT_EQ(instrument.Counters().editBufferDumps, counters.editBufferDumps) << "a store, not an edit-buffer dump";
    const LSimInstrumentState after = instrument.Snapshot();
    EXPECT_EQ(LSimInstrumentState::NameOf(after.Stored(1, 2)), "Edited Keys");
    for (const auto& [bank, slot] : {std::pair(0, 0), std::pair(1, 1), std::pair(1, 3), std::pair(15, 15)})
        EXPECT_TRUE(after.Stored(bank, slot) == before.Stored(bank, slot)) << "bank " << bank << " slot " << slot;

    // Fetched back: the edited preset, cutoff and all.
    ASSERT_TRUE(instrument.TurnKnob(kCutoffParamID, 100));
    ASSERT_TRUE(DrainUntil([&] { return std::abs(CutoffKnob()->GetNormalizedValue() - 100 / 8191.0) < 1e-4; }));
    ChooseFromPresetMenu(false, 2, 3);
    EXPECT_TRUE(DrainUntil([&] { return instrument.GetParamValue(kCutoffParamID) == cutoff; }));
    EXPECT_TRUE(DrainUntil([&] { return ShownName() == "Edited Keys"; })) << ShownName();
}

// At start the port lists arrive and show the ports in use, which connects nothing again. The user
// choosing the port in use once more writes it (the saved setting may name a port that failed) and
// reconnects through it; another port reconnects too.
TEST_F(DeviceViewOverMidiTest, StartUpConnectsOnceAndThePortInUseChosenAgainIsWrittenAndReconnected)
{
    DrainFor(2000);
    EXPECT_EQ(instrument.Counters().identityRequests, 1u);
    EXPECT_EQ(instrument.Counters().dataRequests, 2u) << "the current preset and the global settings";
    KXTest::TestEngineApplication& app = KXTest::TestEngineApplication::Instance();
    IIniFileManager::Handle settings = nullptr;
    ASSERT_GE(app.GetSettingsManager()->OpenSettingsFile(FromUtf8((home.Path() / "UserSettings.ini").string()),
                                                         WideString(u"1_0_0"), WideString(u"Velmora"), settings), 0);
    app.SetUserSettingsFile(settings);
    const WideString key(LGlobalSettingsPanel::kInputPortNameKey);
    app.GetSettingsManager()->SetString(settings, key, WideString(u"Gone Port"));
    const RCPtr<LGlobalSettingsPanel>& panel = view->GetGlobalSettingsPanel();
    ASSERT_TRUE(panel);
    const RCPtr<LComboBox>& input = panel->GetInputPortComboBox();
    ASSERT_TRUE(input);
    EXPECT_EQ(Text8(input->GetText()), "Varn Brevandel");
    const int32_t inUse = input->GetSelectedIndex();
    ASSERT_GE(inUse, 0);
    input->SetSelectedIndex(-1);
    input->SetSelectedIndex(inUse);
    WideString written;
    app.GetSettingsManager()->GetString(settings, key, WideString(), written);
    EXPECT_EQ(Text8(written), "Varn Brevandel");
    EXPECT_TRUE(DrainUntil([&] { return instrument.Counters().identityRequests == 2; }))
        << instrument.Counters().identityRequests;
    // Another port reconnects (the link falls back to the instrument's own port).
    input->SetSelectedIndex(input->AddString(WideString(u"Another Port")));
    EXPECT_TRUE(DrainUntil([&] { return instrument.Counters().identityRequests == 3; }))
        << instrument.Counters().identityRequests;
    app.SetUserSettingsFile(nullptr);
    app.GetSettingsManager()->CloseSettingsFile(settings, false);
}

// The instrument's current preset and global settings at start, and a preset it loads on request,
// reach the screen and nothing of them goes back; a knob turned on screen afterwards sends one change.
TEST_F(DeviceViewOverMidiTest, AReceivedPresetIsNotSentBackWhileAKnobTurnedOnScreenSendsOneChange)
{
    const std::string startName = LSimInstrumentState::NameOf(instrument.Snapshot().Current());
    ASSERT_TRUE(DrainUntil([&] { return ShownName() == startName; })) << ShownName();
    DrainFor(300);
    EXPECT_EQ(instrument.Counters().parameterChanges, 0u) << "the start-up dumps went back to the instrument";
    // The model holds the instrument's global settings and preset values all the same.
    for (int id = 1; id <= 801; ++id) {
        const std::optional<int16_t> held = instrument.GetParamValue(id);
        if (!held)
            continue;
        VariantFast model;
        ASSERT_GE(engine->GetParamValue(LRootModuleEngine::ParamKey{uint32_t(id), VariantFast()}, model), 0);
        EXPECT_EQ(model.GetInt16(), *held) << "parameter " << id;
    }

    // Bank 3, Zirazo 5 holds another name and cutoff than the edit buffer.
    const int16_t storedCutoff = 1234;
    instrument.Modify([&](LSimInstrumentState& state) {
        const BrevandelSim::SimPreset current = state.Current();
        ASSERT_TRUE(state.SetParam(kCutoffParamID, storedCutoff));
        LSimInstrumentState::SetName(state.Current(), "Loaded Back");
        state.Stored(2, 4) = state.Current();
        state.Current() = current;
    });
    ASSERT_NE(instrument.GetParamValue(kCutoffParamID), storedCutoff);
    const uint32_t changesBefore = instrument.Counters().parameterChanges;
    ChooseFromPresetMenu(false, 3, 5);
    EXPECT_TRUE(DrainUntil([&] { return ShownName() == "Loaded Back"; })) << ShownName();
    EXPECT_TRUE(DrainUntil([&] { return std::abs(CutoffKnob()->GetNormalizedValue() - storedCutoff / 8191.0) < 1e-4; }))
        << CutoffKnob()->GetNormalizedValue();
    DrainFor(300);
    EXPECT_EQ(instrument.Counters().loads, 1u);
    EXPECT_EQ(instrument.Counters().parameterChanges, changesBefore) << "the loaded preset went back to the instrument";

    CutoffKnob()->SetNormalizedValue(0.25);
    const int16_t turned = int16_t(0.25 * 8191);
    EXPECT_TRUE(DrainUntil([&] { return instrument.GetParamValue(kCutoffParamID) == turned; }))
        << *instrument.GetParamValue(kCutoffParamID);
    DrainFor(200);
    EXPECT_EQ(instrument.Counters().parameterChanges, changesBefore + 1);
}

TEST_F(DeviceViewOverMidiTest, TheKeyboardPlaysWithinMidisRange)
{
    const RCPtr<PostedOnCenter> notes = PostedOnCenter::Create(NID_TRIGGER_NOTE_ON_DEVICE_REQ);
    DrainFor(300);
    ASSERT_NO_FATAL_FAILURE(SetOctave(2));
    const uint32_t before = instrument.Counters().channelMessages;
    PressKey(0, true);
    PressKey(0, false);
    EXPECT_TRUE(DrainUntil([&] { return instrument.Counters().channelMessages == before + 2; }));
    const auto played = notes->Take<TriggerNoteOnDeviceNotificationData>();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].note, 53);
    EXPECT_EQ(played[0].velocity, 127);
    EXPECT_TRUE(played[0].on);
    EXPECT_FALSE(played[1].on);
    // Key 32 at octave 7 would be note 144: nothing is sent.
    ASSERT_NO_FATAL_FAILURE(SetOctave(7));
    const uint32_t later = instrument.Counters().channelMessages;
    PressKey(31, true);
    DrainFor(200);
    EXPECT_TRUE(notes->Take<TriggerNoteOnDeviceNotificationData>().empty());
    EXPECT_EQ(instrument.Counters().channelMessages, later);
    notes->Stop();
}

TEST_F(DeviceViewOverMidiTest, PicturesOfTheMainWindowWithAReceivedPresetInEachView)
{
    const std::string name = LSimInstrumentState::NameOf(instrument.Snapshot().Current());
    ASSERT_TRUE(DrainUntil([&] { return ShownName() == name; }));
    Shoot("view-1", "main-window");
    ASSERT_EQ(view->SelectView(LDeviceView::kSequencerView), S_OK);
    DrainFor(50);
    Shoot("view-1", "sequencer-mode");
    ASSERT_EQ(view->SelectView(LDeviceView::kLibrarianView), S_OK);
    DrainFor(200);
    Shoot("view-1", "librarian-shown");
}

// Every kind of list on the editor and sequencer pages opens under a click on it, and a click on
// one of its items gives the instrument that choice.
TEST_F(DeviceViewOverMidiTest, AClickOpensEachListOfTheEditorAndSequencerPagesAndAnItemChosenReachesTheInstrument)
{
    struct Row {
        int32_t view;
        std::initializer_list<const char16_t*> path;
        int id;
    };
    const Row rows[] = {
        {LDeviceView::kEditorView, {u"modSource1", u"destinationComboBox"}, 64},
        {LDeviceView::kEditorView, {u"modSource9", u"destinationComboBox"}, 80},
        {LDeviceView::kEditorView, {u"pitchBendUpRangeComboBox"}, 58},
        {LDeviceView::kEditorView, {u"pitchBendDownRangeComboBox"}, 59},
        {LDeviceView::kEditorView, {u"arpPatternComboBox"}, 84},
        {LDeviceView::kEditorView, {u"arpOctaveComboBox"}, 85},
        {LDeviceView::kEditorView, {u"timeDivisionComboBox"}, 86},
        {LDeviceView::kSequencerView, {u"stepsPanel", u"noteComboBox"}, 168},
        {LDeviceView::kSequencerView, {u"stepsPanel", u"modDestinationComboBox"}, 170},
        {LDeviceView::kSequencerView, {u"notePoolPanel", u"noteComboBox"}, 740},
    };
    // The first note-pool entry holds a note, so that its list shows.
    ASSERT_TRUE(instrument.TurnKnob(739, 0));
    DrainFor(300);
    for (const Row& row : rows) {
        const std::string what = Text8(WideString(*(row.path.end() - 1))) + " of id " + std::to_string(row.id);
        ASSERT_EQ(view->SelectView(row.view), S_OK);
        DrainFor(50);
        const RCPtr<LComboBox> combo(dynamic_cast<LComboBox*>(
            FindBelow(row.view == LDeviceView::kEditorView ? RCPtr<LControl>(view->GetEditorPanel().Get()) : view->GetSequencePanel(),
                      row.path).Get()));
        ASSERT_TRUE(combo) << what;
        ASSERT_TRUE(combo->IsDisplayed(false)) << what;
        Click(*combo);
        ASSERT_TRUE(combo->IsDroppedDown()) << what << " opens under a click";
        const RCPtr<LListBox> list = combo->GetListBox();
        const int32_t current = combo->GetSelectedIndex();
        int32_t chosen = current + 1 < list->GetItemCount() ? current + 1 : current - 1;
        // A choice further down than the open rows is scrolled into the last of them: the item
        // above it shows then.
        if (!list->GetRowControl(list->GetItemControlIndex(chosen)) && current > 0)
            chosen = current - 1;
        const RCPtr<LListBoxItem> item = list->GetRowControl(list->GetItemControlIndex(chosen));
        ASSERT_TRUE(item) << what << ": item " << chosen << " shows";
        Click(*item);
        EXPECT_FALSE(combo->IsDroppedDown()) << what;
        EXPECT_TRUE(DrainUntil([&] { return instrument.GetParamValue(row.id) == chosen; }))
            << what << ": the instrument holds " << instrument.GetParamValue(row.id).value_or(-1) << " instead of " << chosen;
        EXPECT_EQ(combo->GetSelectedIndex(), chosen) << what;
    }
}

// A damaged dump of a fetched preset is told to the player in one message box and asked for once
// more, so that the screen ends with the preset the instrument holds; a second damaged answer is
// told without asking again.
TEST_F(DeviceViewOverMidiTest, ADamagedFetchedPresetIsToldAndAskedForOnceMore)
{
    using BrevandelSim::SimFault;
    struct Case {
        SimFault fault;
        int times;
        uint32_t slot;
        std::vector<std::string> boxes;
        bool whole; // the preset reaches the screen
    };
    const std::string asked = " It has been asked for once more. | Receive Zirazo";
    const std::string notAgain =
        " Asking once more did not help: the editor may not show what the instrument holds. | Receive Zirazo";
    const Case cases[] = {
        {SimFault::BadChecksum, 1, 2,
         {"The Zirazo the instrument sent arrived damaged (its checksum is wrong) and was not loaded." + asked}, true},
        {SimFault::ShortDump, 1, 3, {"The Zirazo the instrument sent arrived cut short and was not loaded." + asked}, true},
        {SimFault::WrongVersion, 1, 4,
         {"The Zirazo the instrument sent came in a format version this editor cannot read and was not loaded." + asked},
         true},
        {SimFault::BadChecksum, 2, 5,
         {"The Zirazo the instrument sent arrived damaged (its checksum is wrong) and was not loaded." + asked,
          "The Zirazo the instrument sent arrived damaged (its checksum is wrong) and was not loaded." + notAgain},
         false},
        {SimFault::BadChecksum, 1, 6,
         {"The Zirazo the instrument sent arrived damaged (its checksum is wrong) and was not loaded." + asked}, true},
    };
    DrainFor(300);
    for (const Case& c : cases) {
        KXTest::TestEngineApplication::Instance().TakeBoxes();
        const std::string name = LSimInstrumentState::NameOf(instrument.Snapshot().Stored(0, int(c.slot - 1)));
        const uint32_t requests = instrument.Counters().dataRequests;
        instrument.InjectFault(c.fault, c.times);
        ChooseFromPresetMenu(false, 1, c.slot);
        const auto shown = [&] { return ShownName() == name; };
        // A whole dump comes to show; one refused for good never does, which half a second tells.
        EXPECT_EQ(c.whole ? DrainUntil(shown) : DrainUntil(shown, 500), c.whole) << name;
        std::vector<std::string> boxes;
        EXPECT_TRUE(DrainUntil([&] {
            TakeBoxTexts(boxes);
            return boxes.size() >= c.boxes.size() && instrument.Counters().dataRequests >= requests + 1;
        })) << name;
        DrainUntilQuiet(200); // and nothing more
        TakeBoxTexts(boxes);
        EXPECT_EQ(boxes, c.boxes) << name;
        EXPECT_EQ(instrument.Counters().dataRequests, requests + 1) << "asked once more, and once only";
    }
}

// The requests after a replug meet damaged dumps: each is told and asked for once more.
TEST_F(DeviceViewOverMidiTest, DamagedDumpsAfterAReplugAreToldAndAskedForOnceMore)
{
    using BrevandelSim::SimFault;
    DrainFor(300);
    KXTest::TestEngineApplication::Instance().TakeBoxes();
    ASSERT_TRUE(cable->Unplug());
    ASSERT_TRUE(DrainUntil([&] { return engine->GetConnectionState() != LRootModuleEngine::Connected; }));
    // Something else in the edit buffer while unplugged, which the screen must come to show.
    instrument.TurnKnob(kCutoffParamID, 1234); // held, though no report goes out
    const uint32_t requests = instrument.Counters().dataRequests;
    // One of each kind: the preset asked for once more may reach the instrument before the
    // settings the replug asked for, and must not take the settings' fault.
    instrument.InjectFault(SimFault::ShortDump, 1, BrevandelSim::SimDumpKind::CurrentPatch);
    instrument.InjectFault(SimFault::ShortDump, 1, BrevandelSim::SimDumpKind::GlobalSettings);
    ASSERT_TRUE(cable->Replug());
    EXPECT_TRUE(DrainUntil([&] { return std::abs(CutoffKnob()->GetNormalizedValue() - 1234 / 8191.0) < 1e-4; }))
        << CutoffKnob()->GetNormalizedValue();
    std::vector<std::string> boxes;
    EXPECT_TRUE(DrainUntil([&] {
        TakeBoxTexts(boxes);
        return boxes.size() >= 2 && instrument.Counters().dataRequests >= requests + 4;
    }));
    DrainUntilQuiet(300); // and nothing more
    TakeBoxTexts(boxes);
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "The Zirazo the instrument sent arrived cut short and was not loaded. It has been asked for once "
                         "more. | Receive Zirazo",
                         "The global settings the instrument sent arrived cut short and were not loaded. They have been "
                         "asked for once more. | Global Settings"}));
    EXPECT_EQ(instrument.Counters().dataRequests, requests + 4) << "both asked for at the replug and once more";
}

// However slow the instrument is to say who it is, a replug connects once: one round of requests
// (its current preset and its global settings), the identity asked again only after a wait the
// editor gave up on, and the editor ends connected with the page open for editing. The link's
// worker and the port lists that show the port again both may start a connect: a second one
// would ask for everything again and close the ports the first had opened.
TEST_F(DeviceViewOverMidiTest, AReplugConnectsOnceHoweverSlowTheInstrumentIsToAnswer)
{
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        std::chrono::milliseconds identityDelay;
        uint32_t identityRequests;
    };
    const Case cases[] = {
        {"answering at once", 0ms, 1},
        {"answering late", 1500ms, 1},
        {"answering after the editor stopped waiting", 2600ms, 2},
    };
    const RCPtr<LControl> blocked = view->GetEditorPanel()->GetChildControl(WideString(u"blockEditorLabel"));
    ASSERT_TRUE(blocked);
    DrainUntilQuiet(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(cable->Unplug());
        ASSERT_TRUE(DrainUntil([&] { return engine->GetConnectionState() != LRootModuleEngine::Connected; }));
        instrument.SetIdentityDelay(c.identityDelay);
        const BrevandelSim::SimCounters before = instrument.Counters();
        ASSERT_TRUE(cable->Replug());
        // Both answers in, and two passes of the link's worker after them with the link up (each
        // sends a keep-alive): whatever else would have connected has connected by then.
        std::optional<uint32_t> keepAlivesAtAnswers;
        ASSERT_TRUE(DrainUntil([&] {
            const BrevandelSim::SimCounters now = instrument.Counters();
            if (!keepAlivesAtAnswers && now.currentPatchRequests > before.currentPatchRequests
                && now.globalSettingsRequests > before.globalSettingsRequests)
                keepAlivesAtAnswers = now.keepAlives;
            return keepAlivesAtAnswers && now.keepAlives >= *keepAlivesAtAnswers + 2
                   && engine->GetConnectionState() == LRootModuleEngine::Connected;
        })) << "connection state " << engine->GetConnectionState();
        DrainUntil([&] { return !blocked->GetLayout()->visible; });
        const BrevandelSim::SimCounters after = instrument.Counters();
        EXPECT_EQ(after.identityRequests - before.identityRequests, c.identityRequests);
        EXPECT_EQ(after.currentPatchRequests - before.currentPatchRequests, 1u);
        EXPECT_EQ(after.globalSettingsRequests - before.globalSettingsRequests, 1u);
        EXPECT_EQ(engine->GetConnectionState(), LRootModuleEngine::Connected);
        EXPECT_FALSE(blocked->GetLayout()->visible) << "the page is blocked with the cable in";
    }
    instrument.SetIdentityDelay(0ms);
}

} // namespace
} // namespace KX::Testing
