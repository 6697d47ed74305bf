// The keyboard-octave, arpeggiator and on-screen keyboard sections through the shared test root:
// octave steps read from the engine and kept within 0 to 4, the arpeggiator's table of
// children, its rest steps and pages, the keys' presses and the instrument's notes lighting them.

#include "EditorPanelsTestSupport.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ObjectBase/Holder.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/EditorArpPanel.h"
#include "Panel/UI/EditorKBOctavePanel.h"
#include "Panel/UI/VirtualKeyboardPanel.h"
#include "tests/support/ErrorText.h"
#include "tests/support/TestEngineApplication.h"

#include <optional>

namespace KX::Testing {
namespace {

using Request = KXTest::TestRootControl::Request;

// Builds a whole record, because comparing it with Requests() covers the last two fields too: a
// request counts as sent only if it also matches false and S_FALSE.
Request SentRequest(uint32_t id, int16_t value) { return {id, value, false, S_FALSE}; }

// An engine that answers one keyboard octave.
class PlayingOctaveEngine : public LRootModuleEngine {
public:
    // Answers id 156 alone. Any other id, or an unset octave, fails and leaves out untouched,
    // which is how a test plays an engine that does not know its octave yet.
    HRESULT GetParamValue(const ParamKey& key, VariantFast& out) override
    {
        if (key.m_id != 156 || !octave)
            return E_FAIL;
        out = VariantFast(int16_t(*octave));
        return S_OK;
    }
    // Empty until a test sets it. A panel's request never changes it, so a test decides what the
    // next click steps from.
    std::optional<int16_t> octave;
};

// Records what the application center delivers of one notification.
class PlayingListener : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        payloads.push_back(notification->GetPayload());
    }
    // In order of delivery. The references keep the payloads alive after their notifications are
    // gone, so a test can inspect them later.
    std::vector<ConstRCPtr<LRefCountedObject>> payloads;
};

// Runs the three sections without a device. The root is given no engine, so it just records what
// the panels ask for, while the application's engine answers the octave and the application center
// carries key presses and page changes.
class PlayingPanelsTest : public EditorPanelsFixture {
protected:
    void SetUp() override
    {
        EditorPanelsFixture::SetUp();
        engine = RCPtr<PlayingOctaveEngine>(new PlayingOctaveEngine());
        // Set before the sections are made, so that they find this engine whenever they look up
        // the application's.
        KXTest::TestEngineApplication::Instance().SetEngine(engine.Get());
        octave = MakeSection<LEditorKBOctavePanel>(u"kbOctave");
        arp = MakeSection<LEditorArpPanel>(u"arp");
        keyboard = MakeSection<LVirtualKeyboardPanel>(u"virtualKeyboard");
        ASSERT_TRUE(octave && arp && keyboard);
        // The second argument is the id of the section's first parameter: 156 for the octave, with
        // glide at 157, and 82 for the arpeggiator. The keyboard gets none, as it works through
        // notifications.
        root->AddView(*octave, 156);
        root->AddView(*arp, 82);
        center = LFrameworkApp::GetApplicationNotificationCenter();
        listener = RCPtr<PlayingListener>(new PlayingListener());
        // Empties the record, so a test sees just the requests its own edits cause.
        Requests();
    }
    // The listener leaves the center first, because the center belongs to the application and
    // outlasts the test. The application's engine pointer is cleared before the fixture lets go of
    // the engine.
    void TearDown() override
    {
        if (listener && center)
            listener->UnregisterNotification(RCPtr<LNotificationDistributor>(center.Get()), listenedName);
        KXTest::TestEngineApplication::Instance().SetEngine(nullptr);
        EditorPanelsFixture::TearDown();
    }
    // Remembers one name for TearDown to unregister, so a test may listen to one notification; a
    // second call would leave the first registration behind.
    void Listen(const WideChar* name)
    {
        listenedName = name;
        listener->RegisterNotification(RCPtr<LNotificationDistributor>(center.Get()), name, 0);
    }
    // Plays the engine's part when a note arrives: it posts the key press and drains at once, so
    // the keyboard has already reacted when this returns. The status is the MIDI one, 0x90 for
    // note on and 0x80 for note off.
    void PostInstrumentKey(uint8_t status, uint8_t note, uint8_t velocity = 100)
    {
        const RCPtr<VX21Payload<VX21MidiKeyPressNotificationData>> key(new VX21Payload<VX21MidiKeyPressNotificationData>());
        key->status = status;
        key->note = note;
        key->velocity = velocity;
        RCPtr<LNotification> notification;
        LNotification::Create(notification, VX21_KEY_PRESS_NOTIFICATION, ConstRCPtr<LRefCountedObject>(key));
        center->PostNotification(notification);
        KXTest::TestRootControl::DrainApplicationCenter();
    }
    // Returns the presses since the last call as pairs of key index and pressed (1 or 0). It
    // drains first so that posted presses count, skips payloads of another type, and clears the
    // list so nothing is reported twice.
    std::vector<std::pair<int, int>> Presses()
    {
        KXTest::TestRootControl::DrainApplicationCenter();
        std::vector<std::pair<int, int>> presses;
        for (const auto& payload : listener->payloads)
            if (const auto* press = dynamic_cast<const VirtualMidiKeyPressPayload*>(payload.Get()))
                presses.push_back({press->keyIndex, press->pressed});
        listener->payloads.clear();
        return presses;
    }
    static void ClickOctave(const RCPtr<LMultiStateButton>& button) { button->OnLeftClick(Click(0)); }
    // Reads the layout's own flag, which says nothing about whether a parent is hidden.
    static bool Shown(const RCPtr<LComboBox>& box) { return box->GetLayout()->visible; }

    RCPtr<PlayingOctaveEngine> engine;
    RCPtr<LEditorKBOctavePanel> octave;
    RCPtr<LEditorArpPanel> arp;
    RCPtr<LVirtualKeyboardPanel> keyboard;
    RCPtr<LNotificationCenter> center;
    RCPtr<PlayingListener> listener;
    // The default gives TearDown a valid name in tests that never call Listen.
    const WideChar* listenedName = NID_VIRTUAL_MIDI_KEYBOARD_PRESS_NOTIFICATION;
};

// ------------------------------------------------------------ keyboard octave

TEST_F(PlayingPanelsTest, OctaveButtonsStepTheEnginesOctaveWithinItsRange)
{
    struct Case {
        std::optional<int16_t> octave;
        bool up;
        std::vector<Request> sent;
    };
    // An empty list means the click sends nothing: down at 0 and up at 4 would leave the range.
    // With no octave from the engine the panel steps from 0, so up sends 1.
    const Case cases[] = {
        {0, false, {}}, {0, true, {SentRequest(156, 1)}}, {2, false, {SentRequest(156, 1)}}, {2, true, {SentRequest(156, 3)}},
        {4, true, {}}, {4, false, {SentRequest(156, 3)}}, {std::nullopt, true, {SentRequest(156, 1)}},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so no case depends on the click before it.
        engine->octave = c.octave;
        ClickOctave(c.up ? octave->GetOctaveUpButton() : octave->GetOctaveDownButton());
        EXPECT_EQ(Requests(), c.sent) << "octave " << c.octave.value_or(-1) << (c.up ? " up" : " down");
    }
}

TEST_F(PlayingPanelsTest, ReceivedOctavesShowOnBothButtons)
{
    struct Case {
        int16_t octave;
        double down;
        double up;
    };
    // Octave 2 is the middle, where both buttons show 0. Each step away adds 0.5 to the button on
    // that side: octave 1 gives down 0.5 and octave 4 gives up 1.0. A 7, past the range, shows
    // like 4.
    const Case cases[] = {{0, 1.0, 0.0}, {1, 0.5, 0.0}, {2, 0.0, 0.0}, {3, 0.0, 0.5}, {4, 0.0, 1.0}, {7, 0.0, 1.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(root->ApplyParamValue(156, c.octave), 0);
        EXPECT_EQ(octave->GetOctaveDownButton()->GetNormalizedValue(), c.down) << c.octave;
        EXPECT_EQ(octave->GetOctaveUpButton()->GetNormalizedValue(), c.up) << c.octave;
    }
}

TEST_F(PlayingPanelsTest, GlideIsContinuousAndTheHoldButtonIsHandedOut)
{
    octave->GetGlideKnob()->SetNormalizedValue(1.0);
    // The full turn is 8191, the top of the knob's range.
    EXPECT_EQ(Requests(), std::vector<Request>{SentRequest(157, 8191)});
    EXPECT_TRUE(octave->GetHoldButton());
    PatchMainRecord patch;
    // Entry 28 of the patch holds the glide. It is already in the knob's 0 to 1 scale, so 0.25
    // arrives as the reset value unchanged.
    patch.values[28] = 0.25f;
    octave->SetKnobResetValues(patch);
    EXPECT_DOUBLE_EQ(octave->GetGlideKnob()->GetResetValue(), 0.25);
}

// ------------------------------------------------------------ arpeggiator

TEST_F(PlayingPanelsTest, ArpeggiatorEditsSendTheirParameters)
{
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::vector<Request> sent;
    };
    // Gate and tempo run from 0 to 8191 and drop the fraction: 0.5 * 8191 = 4095.5 is sent as
    // 4095. Swing runs from -8191 to 8191, so its middle sends 0. Rest n is id 91 + n, so rest 16
    // is 107; it is switched on first, and that request discarded, so that switching it off is a
    // change.
    const Case cases[] = {
        {"enabled on", [&] { arp->GetEnabledButton()->SetNormalizedValue(1.0); }, {SentRequest(83, 1)}},
        {"fw/bk on", [&] { arp->GetFwBwButton()->SetNormalizedValue(1.0); }, {SentRequest(82, 1)}},
        {"pattern 11", [&] { arp->GetPatternComboBox()->SetSelectedIndex(11); }, {SentRequest(84, 11)}},
        {"octave 3", [&] { arp->GetOctaveComboBox()->SetSelectedIndex(3); }, {SentRequest(85, 3)}},
        {"division 15", [&] { arp->GetTimeDivisionComboBox()->SetSelectedIndex(15); }, {SentRequest(86, 15)}},
        {"rest style 1", [&] { arp->GetRestStyleComboBox()->SetSelectedIndex(1); }, {SentRequest(87, 1)}},
        {"direction 2", [&] { arp->GetDirectionSelector()->SetSelectedIndex(2); }, {SentRequest(88, 2)}},
        {"gate 0.5", [&] { arp->GetGateKnob()->SetNormalizedValue(0.5); }, {SentRequest(89, 4095)}},
        {"tempo 1.0", [&] { arp->GetTempoKnob()->SetNormalizedValue(1.0); }, {SentRequest(90, 8191)}},
        {"swing centre", [&] { arp->GetSwingKnob()->SetNormalizedValue(0.5); }, {SentRequest(91, 0)}},
        {"swing left", [&] { arp->GetSwingKnob()->SetNormalizedValue(0.0); }, {SentRequest(91, -8191)}},
        {"rest 5", [&] { arp->GetRestButton(4)->SetChecked(true); }, {SentRequest(96, 1)}},
        {"rest 16 off", [&] { arp->GetRestButton(15)->SetChecked(true); Requests(); arp->GetRestButton(15)->SetChecked(false); }, {SentRequest(107, 0)}},
    };
    // The cases share one panel and edits persist, while each Requests() call empties the record
    // for the next case.
    for (const Case& c : cases) {
        c.edit();
        EXPECT_EQ(Requests(), c.sent) << c.what;
    }
}

TEST_F(PlayingPanelsTest, RestsComeDownThroughTheirModules)
{
    // There are 64 rest modules for 16 buttons, so index 63 is the last and 64 gives null. Module
    // i owns parameter 92 + i.
    ASSERT_EQ(arp->GetRestButtonCount(), 16u);
    ASSERT_TRUE(arp->GetArpRests(63));
    EXPECT_FALSE(arp->GetArpRests(64));
    EXPECT_EQ(arp->GetArpRests(4)->GetFirstParamID(), 96u);
    arp->GetRestButton(4)->SetChecked(true);
    Requests();
    // Hands the module a value as if received: the button must follow it down, not just send its
    // own changes up.
    arp->GetArpRests(4)->SetParamValueLocal(LParameterizedModule::MakeKey(96), VariantFast(int16_t(0)), true);
    EXPECT_FALSE(arp->GetRestButton(4)->IsChecked());
    // Module 28 (id 92 + 28 = 120) lies beyond the 16 steps on show, so its rest must not light a
    // button, not even one at the same place in its row.
    arp->GetArpRests(28)->SetParamValueLocal(LParameterizedModule::MakeKey(120), VariantFast(int16_t(1)), true);
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_FALSE(arp->GetRestButton(i)->IsChecked()) << i;
}

TEST_F(PlayingPanelsTest, ReceivedArpeggiatorValuesMoveTheControls)
{
    root->ApplyParamValue(84, 11);
    EXPECT_EQ(arp->GetPatternComboBox()->GetSelectedIndex(), 11);
    EXPECT_EQ(Text8(arp->GetPatternComboBox()->GetText()), "Pedal Tone Down");
    root->ApplyParamValue(88, 1);
    EXPECT_EQ(arp->GetDirectionSelector()->GetSelectedIndex(), 1);
    // The lowest swing value is the knob's left end; this is the reverse of the edit that sends
    // -8191.
    root->ApplyParamValue(91, -8191);
    EXPECT_EQ(arp->GetSwingKnob()->GetNormalizedValue(), 0.0);
}

// Values the arpeggiator's lists and its direction row have no choice for: the list shows no
// text and the row no LED instead of the value shown before, and nothing goes back.
TEST_F(PlayingPanelsTest, ArpeggiatorValuesWithoutAChoiceShowNone)
{
    root->ApplyParamValue(84, 11);
    root->ApplyParamValue(88, 1);
    // Discards what the two valid values caused, so the check below judges the values without a
    // choice alone.
    Requests();
    root->ApplyParamValue(84, 99);
    EXPECT_EQ(arp->GetPatternComboBox()->GetSelectedIndex(), -1);
    EXPECT_EQ(Text8(arp->GetPatternComboBox()->GetText()), "") << "the pattern shown before stays";
    root->ApplyParamValue(88, 3);
    EXPECT_EQ(arp->GetDirectionSelector()->GetSelectedIndex(), -1) << "a direction stays lit";
    // A record marked dropped is allowed, since it never went out; one that is not dropped would
    // send a value back to the instrument.
    for (const Request& request : Requests())
        EXPECT_TRUE(request.dropped) << request.id << " was sent";
    // A valid value after an unknown one must select its entry again, so the empty state does not
    // stick.
    root->ApplyParamValue(84, 2);
    EXPECT_EQ(arp->GetPatternComboBox()->GetSelectedIndex(), 2);
}

TEST_F(PlayingPanelsTest, AStepPagePostsItsPageAndSendsNothing)
{
    // Registered before the selection, because a page posted earlier would not reach the listener.
    Listen(NID_SEQ_PAGE_CHANGED);
    arp->GetStepPageSelector()->SetSelectedIndex(2);
    KXTest::TestRootControl::DrainApplicationCenter();
    ASSERT_EQ(listener->payloads.size(), 1u);
    // The payload is a boxed unsigned index counted from 0, so 2 is the third page. The cast gives
    // null if the type differs, and the test stops there.
    const auto* page = dynamic_cast<const LHolder<unsigned int>*>(listener->payloads[0].Get());
    ASSERT_TRUE(page);
    EXPECT_EQ(**page, 2u);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(PlayingPanelsTest, SequencerModeHidesThePatternAndOctaveChoices)
{
    // Only 0 and 1 are modes. A refused 2 must leave the choices as they were, which the next line
    // checks on the pattern list.
    EXPECT_EQ(arp->SetSequencerMode(2), E_INVALIDARG);
    EXPECT_TRUE(Shown(arp->GetPatternComboBox()));
    EXPECT_EQ(arp->SetSequencerMode(1), S_OK);
    EXPECT_FALSE(Shown(arp->GetPatternComboBox()));
    EXPECT_FALSE(Shown(arp->GetOctaveComboBox()));
    // The time division stays visible in sequencer mode; just the pattern and octave lists go.
    EXPECT_TRUE(Shown(arp->GetTimeDivisionComboBox()));
    EXPECT_EQ(arp->SetSequencerMode(0), S_OK);
    EXPECT_TRUE(Shown(arp->GetOctaveComboBox()));
    PatchMainRecord patch;
    patch.values[35] = 0.5f;  // tempo
    // Swing is stored around zero while its knob runs from 0 to 1, so 0.0 becomes the reset value
    // 0.5. Tempo and gate are taken over as they are.
    patch.values[37] = 0.0f;  // swing, centre zero
    patch.values[39] = 0.25f; // gate
    arp->SetKnobResetValues(patch);
    EXPECT_DOUBLE_EQ(arp->GetTempoKnob()->GetResetValue(), 0.5);
    EXPECT_DOUBLE_EQ(arp->GetSwingKnob()->GetResetValue(), 0.5);
    EXPECT_DOUBLE_EQ(arp->GetGateKnob()->GetResetValue(), 0.25);
}

TEST_F(PlayingPanelsTest, WithoutAMainControlTheButtonHandlersThrow)
{
    // Made without a parent, so the panel finds no main control to send its edits through.
    const RCPtr<LEditorArpPanel> loose(dynamic_cast<LEditorArpPanel*>(
        factory->CreateControl(SectionDescriptor(u"arp"), RCPtr<LControl>()).Get()));
    ASSERT_TRUE(loose);
    EXPECT_THROW(loose->GetEnabledButton()->SetNormalizedValue(1.0), std::exception);
    EXPECT_THROW(loose->GetRestButton(0)->SetChecked(true), std::exception);
    // Unlike the buttons, a knob without a main control does not throw; the edit goes nowhere and
    // nothing is recorded.
    loose->GetTempoKnob()->SetNormalizedValue(0.75);
    EXPECT_TRUE(Requests().empty());
    // The loose panel is not among the root's views, so the test has to release its references
    // itself.
    loose->ReleaseInternalReferences();
}

// ------------------------------------------------------------ on-screen keyboard

TEST_F(PlayingPanelsTest, AKeyPostsItsPressAndRelease)
{
    Listen(NID_VIRTUAL_MIDI_KEYBOARD_PRESS_NOTIFICATION);
    // Keys are indexed from 0 but named from 1, so index 31 is key32. The index is what a press
    // carries.
    ASSERT_EQ(keyboard->GetKeyCount(), 32u);
    EXPECT_EQ(Text8(keyboard->GetKey(0)->GetName()), "key1");
    EXPECT_EQ(Text8(keyboard->GetKey(31)->GetName()), "key32");
    keyboard->GetKey(0)->SetChecked(true);
    keyboard->GetKey(0)->SetChecked(false);
    EXPECT_EQ(Presses(), (std::vector<std::pair<int, int>>{{0, 1}, {0, 0}}));
    keyboard->GetKey(3)->SetChecked(true);
    keyboard->GetKey(5)->SetChecked(true);
    EXPECT_TRUE(keyboard->GetKey(3)->IsChecked()) << "keys do not release each other";
    EXPECT_EQ(Presses(), (std::vector<std::pair<int, int>>{{3, 1}, {5, 1}}));
}

TEST_F(PlayingPanelsTest, InstrumentNotesLightTheirKeysAndPostNothing)
{
    Listen(NID_VIRTUAL_MIDI_KEYBOARD_PRESS_NOTIFICATION);
    // The keyboard places notes by the engine's octave: at 2 it spans notes 53 to 84, keys 0 to
    // 31.
    engine->octave = 2;
    struct Case {
        uint8_t status;
        uint8_t note;
        uint8_t velocity;
        int key;
        bool lit;
    };
    // Note 62 is key 62 - 53 = 9. A note on with velocity 0 is a release by MIDI convention, while
    // velocity 1 still lights the key; a note off releases whatever its velocity. The cases leave
    // keys 0 and 7 lit.
    const Case cases[] = {{0x90, 53, 100, 0, true},  {0x90, 84, 100, 31, true}, {0x80, 84, 64, 31, false},
                          {0x90, 62, 1, 9, true},    {0x90, 62, 0, 9, false},   {0x90, 60, 100, 7, true}};
    for (const Case& c : cases) {
        PostInstrumentKey(c.status, c.note, c.velocity);
        EXPECT_EQ(keyboard->GetKey(uint32_t(c.key))->IsChecked(), c.lit) << int(c.note);
    }
    // One note below the keyboard and one above it: 52 would be key -1 and 85 key 32. The count
    // stays at the two keys lit before.
    for (const uint8_t note : {52, 85}) {
        PostInstrumentKey(0x90, note);
        uint32_t lit = 0;
        for (uint32_t i = 0; i < 32; ++i)
            lit += keyboard->GetKey(i)->IsChecked() ? 1 : 0;
        EXPECT_EQ(lit, 2u) << int(note) << " lights nothing new";
    }
    // Lighting a key for the instrument's note must not post a press, or the note would go back as
    // if played on screen.
    EXPECT_TRUE(Presses().empty());
    // Key 7 was lit by the instrument, yet releasing it by hand posts again: the silence covers
    // just the instrument's own change.
    keyboard->GetKey(7)->SetChecked(false);
    EXPECT_EQ(Presses(), (std::vector<std::pair<int, int>>{{7, 0}})) << "the key listens again";
}

TEST_F(PlayingPanelsTest, KeyIndexesFollowTheOctave)
{
    // The lowest key is note 29 + 12 * octave: 29 at 0, 53 at 2 and 77 at 4. A note below it gives
    // -1.
    EXPECT_EQ(LVirtualKeyboardPanel::KeyIndexOfNote(29, 0), 0);
    EXPECT_EQ(LVirtualKeyboardPanel::KeyIndexOfNote(53, 2), 0);
    EXPECT_EQ(LVirtualKeyboardPanel::KeyIndexOfNote(77, 4), 0);
    EXPECT_EQ(LVirtualKeyboardPanel::KeyIndexOfNote(52, 2), -1);
}

} // namespace
} // namespace KX::Testing
