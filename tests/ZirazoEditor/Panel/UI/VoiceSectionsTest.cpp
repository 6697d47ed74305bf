// The filter, envelope, LFO and oscillator sections through the shared test root: each edit
// becomes its parameter with the instrument's scaling (the octave selectors reversed), received
// values move the controls (the LFO 1 selectors from the raw value, out-of-range positions
// ignored), reset values of a patch reach the right knobs, and a descriptor that lacks a child
// is refused with that child's line.

#include "VoiceSectionsTestSupport.h"

#include "tests/support/ErrorText.h"

#include <functional>

namespace KX::Testing {
namespace {

// Moves controls and reads back the requests they raise, then applies values from the root and
// reads back the controls. The two directions meet in the request list: an edit leaves a sent
// request, a received value at most an echo, and reading the list also empties it, so a test has
// to drain it before the step it wants to judge. Further tests hand patch records to the sections
// to set the knobs' reset values. The binding test at the end uses its own fixture, which builds
// small descriptors by hand instead of the full set of sections.
class VoiceSectionsTest : public VoiceSectionsFixture {
protected:
    void SetUp() override
    {
        VoiceSectionsFixture::SetUp();
        ASSERT_TRUE(MakeVoiceSections());
        // Drops whatever was raised while the sections were being built, so that each test begins
        // with an empty list and can expect exact contents.
        Requests();
    }
};

using ControlOf = std::function<RCPtr<LControl>()>;
using SelectorOf = std::function<RCPtr<LIncDecButtonsSelectionControl>()>;

// ------------------------------------------------------------ edits going up

TEST_F(VoiceSectionsTest, ControlEditsGoUpAsTheirParameters)
{
    // The control is held as a getter and not as a pointer, so it is looked up when the case runs.
    // The position is the normalized one from 0 to 1, and the value is what must go up for it
    // under that id.
    struct Case {
        const char* what;
        ControlOf control;
        double position;
        uint32_t id;
        int16_t value;
    };
    // Maps an envelope and a knob offset to a getter. The ids follow the same offsets, from 29 for
    // the filter envelope and from 33 for the amp: filter release is knob 3, so 29 + 3 = 32, and
    // amp sustain is knob 2, so 33 + 2 = 35. The inner lambda copies amp and offset because it
    // outlives this call.
    const auto env = [this](bool amp, uint32_t offset) {
        return [this, amp, offset] { return RCPtr<LControl>((amp ? envelopes->GetAmpEnvelope() : envelopes->GetFilterEnvelope())->GetKnob(offset)); };
    };
    // Plain knobs send position * 8191 and centre-zero knobs (2 * position - 1) * 8191, both cut
    // toward zero. A plain knob at 0.25 gives 2047.75, sent as 2047; egAmount at 0.25 gives
    // -4095.5, sent as -4095, where rounding down would give -4096. Buttons send 1 for on and 0
    // for off.
    const Case cases[] = {
        {"egAmount a quarter, truncated toward zero", [this] { return RCPtr<LControl>(filter->GetEgAmountKnob()); }, 0.25, 7, -4095},
        {"egAmount centre", [this] { return RCPtr<LControl>(filter->GetEgAmountKnob()); }, 0.5, 7, 0},
        {"cutoff fully up", [this] { return RCPtr<LControl>(filter->GetCutoffKnob()); }, 1.0, 6, 8191},
        {"oscillator 2 to cutoff", [this] { return RCPtr<LControl>(filter->GetOsc2ToCutoffKnob()); }, 0.5, 8, 4095},
        {"resonance", [this] { return RCPtr<LControl>(filter->GetResonanceKnob()); }, 0.25, 9, 2047},
        {"feedback/external input", [this] { return RCPtr<LControl>(filter->GetFbExtIntKnob()); }, 0.75, 10, 6143},
        {"KB TRACKING on", [this] { return RCPtr<LControl>(filter->GetKbTrackingButton()); }, 1.0, 12, 1},
        {"RES BASS on", [this] { return RCPtr<LControl>(filter->GetResBassButton()); }, 1.0, 13, 1},
        {"MULTI-TRIG on", [this] { return RCPtr<LControl>(envelopes->GetButton(0)); }, 1.0, 24, 1},
        {"F ENV LOOP on", [this] { return RCPtr<LControl>(envelopes->GetButton(2)); }, 1.0, 26, 1},
        {"A ENV LOOP off", [this] { return RCPtr<LControl>(envelopes->GetButton(4)); }, 0.0, 28, 0},
        {"filter attack", env(false, 0), 1.0, 29, 8191},
        {"filter release", env(false, 3), 0.5, 32, 4095},
        {"amp decay at a half", env(true, 1), 0.5, 34, 4095},
        {"amp sustain", env(true, 2), 0.25, 35, 2047},
        {"LFO 1 SYNC", [this] { return RCPtr<LControl>(lfo1->GetSyncButton()); }, 1.0, 14, 1},
        {"LFO 1 KB RESET", [this] { return RCPtr<LControl>(lfo1->GetKbResetButton()); }, 1.0, 15, 1},
        {"LFO 1 rate", [this] { return RCPtr<LControl>(lfo1->GetRateKnob()); }, 0.5, 18, 4095},
        {"LFO 1 depth fully left", [this] { return RCPtr<LControl>(lfo1->GetDepthKnob()); }, 0.0, 19, -8191},
        {"LFO 1 depth centre", [this] { return RCPtr<LControl>(lfo1->GetDepthKnob()); }, 0.5, 19, 0},
        {"LFO 1 depth fully right", [this] { return RCPtr<LControl>(lfo1->GetDepthKnob()); }, 1.0, 19, 8191},
        {"LFO 2 PITCH", [this] { return RCPtr<LControl>(lfo2->GetPitchButton()); }, 1.0, 20, 1},
        {"LFO 2 CUTOFF", [this] { return RCPtr<LControl>(lfo2->GetCutoffButton()); }, 1.0, 21, 1},
        {"LFO 2 AMP", [this] { return RCPtr<LControl>(lfo2->GetAmpButton()); }, 1.0, 22, 1},
        {"LFO 2 rate", [this] { return RCPtr<LControl>(lfo2->GetRateKnob()); }, 1.0, 23, 8191},
        // Tune and frequency are centre-zero parameters of the instrument.
        {"OSC 1 tune centre", [this] { return RCPtr<LControl>(osc1->GetTuneKnob()); }, 0.5, 38, 0},
        {"OSC 1 tune fully up", [this] { return RCPtr<LControl>(osc1->GetTuneKnob()); }, 1.0, 38, 8191},
        {"OSC 1 waveshape", [this] { return RCPtr<LControl>(osc1->GetWaveshapeKnob()); }, 1.0, 39, 8191},
        {"OSC 1 sub wave", [this] { return RCPtr<LControl>(osc1->GetSubWaveKnob()); }, 0.25, 40, 2047},
        {"SYNC 1->2", [this] { return RCPtr<LControl>(osc2->GetSyncButton()); }, 1.0, 41, 1},
        {"OSC 2 frequency fully down", [this] { return RCPtr<LControl>(osc2->GetFreqKnob()); }, 0.0, 43, -8191},
        {"OSC 2 waveshape", [this] { return RCPtr<LControl>(osc2->GetWaveshapeKnob()); }, 0.25, 44, 2047},
        {"OSC 2 mod amount centre", [this] { return RCPtr<LControl>(osc2->GetModAmountKnob()); }, 0.5, 45, 0},
        {"OSC 2 mod amount fully left", [this] { return RCPtr<LControl>(osc2->GetModAmountKnob()); }, 0.0, 45, -8191},
    };
    for (const Case& c : cases) {
        const RCPtr<LControl> control = c.control();
        ASSERT_TRUE(control) << c.what;
        // Moves the control away from the target first, so that the step under test is a real
        // change. A case whose target is 0.5 starts from 0.6, the others start from 0.5.
        control->SetNormalizedValue(c.position == 0.5 ? 0.6 : 0.5);
        // Discards the request of the preparatory move, which would otherwise stand in front of
        // the one being checked.
        Requests();
        control->SetNormalizedValue(c.position);
        // Comparing the whole list also proves that the edit raised exactly one request, with no
        // second parameter and no echo beside it.
        EXPECT_EQ(Requests(), std::vector<Request>{Sent(c.id, c.value)}) << c.what;
    }
}

// Filter type, waveshape and destination selectors send their zero-based position unchanged, while
// the octave selectors send 3 - position. So octave position 0 sends 3, position 1 sends 2 and
// position 3 sends 0.
TEST_F(VoiceSectionsTest, SelectorPositionsGoUpAsTheirValues)
{
    struct Case {
        const char* what;
        SelectorOf selector;
        uint32_t position;
        uint32_t id;
        int16_t value;
    };
    const Case cases[] = {
        {"the third filter type", [this] { return filter->GetFilterTypeControl(); }, 2, 11, 2},
        {"the first filter type", [this] { return filter->GetFilterTypeControl(); }, 0, 11, 0},
        {"LFO 1 waveshape 4", [this] { return lfo1->GetWaveshapeControl(); }, 3, 16, 3},
        {"LFO 1 destination 2", [this] { return lfo1->GetDestinationControl(); }, 1, 17, 1},
        {"OSC 1 first octave position sends 3", [this] { return osc1->GetOctaveControl(); }, 0, 37, 3},
        {"OSC 1 fourth octave position sends 0", [this] { return osc1->GetOctaveControl(); }, 3, 37, 0},
        {"OSC 2 second octave position sends 2", [this] { return osc2->GetOctaveControl(); }, 1, 42, 2},
        {"OSC 2 modulation destination 3", [this] { return osc2->GetModDestinationControl(); }, 2, 46, 2},
    };
    for (const Case& c : cases) {
        const RCPtr<LIncDecButtonsSelectionControl> selector = c.selector();
        ASSERT_TRUE(selector) << c.what;
        // The reversal by 3 - position fits a selector of exactly four options; with another count
        // the octave values would no longer cover 0 to 3.
        EXPECT_EQ(selector->GetOptionCount(), 4u) << c.what;
        // Starts from position 1, or from 2 when 1 is the target, so the selection really changes
        // in the step that is checked.
        selector->SetSelectedIndex(c.position == 1 ? 2 : 1);
        Requests();
        selector->SetSelectedIndex(c.position);
        EXPECT_EQ(Requests(), std::vector<Request>{Sent(c.id, c.value)}) << c.what;
    }
}

// Calls the handlers directly with input that a normal edit does not produce. Each must answer 1
// and raise no request, whether the notification has no value, the source belongs to another
// section, or there is no source at all.
TEST_F(VoiceSectionsTest, WithoutAValueOrASelectionNothingIsSent)
{
    // This notification carries a null parameter, so the handlers recognise their control but find
    // no value to send.
    RCPtr<LNotification> bare;
    LNotification::Create(bare, NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>());
    const auto source = [](const auto& control) { return RCPtr<LNotificationDistributor>(control.Get()); };
    EXPECT_EQ(filter->OnKnobValueChangedNotification(source(filter->GetCutoffKnob()), bare), 1);
    EXPECT_EQ(envelopes->OnButtonValueChangedNotification(source(envelopes->GetButton(0)), bare), 1);
    EXPECT_EQ(lfo2->OnKnobValueChangedNotification(source(lfo2->GetRateKnob()), bare), 1);
    // A source that is none of the rows: the filter's own knob at the oscillator's handler.
    const RCPtr<LValueParam> value(new LValueParam(1.0, 1.0));
    // Here the value is present and the source is wrong, which separates the check of the source
    // from the check of the value above.
    RCPtr<LNotification> carrying;
    LNotification::Create(carrying, NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>(value.Get()));
    EXPECT_EQ(osc1->OnKnobValueChangedNotification(source(filter->GetCutoffKnob()), carrying), 1);
    EXPECT_EQ(osc2->OnSelectorSelectionChangedNotification({}, {}), 1) << "no selector, no index";
    // One look at the end covers all the calls, because nothing has drained the list since SetUp.
    EXPECT_TRUE(Requests().empty());
}

// ------------------------------------------------------------ values coming down

TEST_F(VoiceSectionsTest, ReceivedValuesMoveTheControls)
{
    // Shown is read after the value has been applied, and gives either a normalized position or a
    // selected index as a double, so that knobs, buttons and selectors fit one table. An index of
    // -1 means that no position is lit.
    struct Case {
        const char* what;
        uint32_t id;
        int16_t value;
        std::function<double()> shown;
        double expected;
    };
    // Both helpers wrap a getter into a function that reads the control at the time of the call.
    // Reading it while the table is being built would record the state before any value was
    // received.
    const auto index = [](SelectorOf selector) { return [selector] { return double(selector()->GetSelectedIndex()); }; };
    const auto at = [](ControlOf control) { return [control] { return control()->GetNormalizedValue(); }; };
    const SelectorOf osc1Octave = [this] { return osc1->GetOctaveControl(); };
    const SelectorOf osc2Octave = [this] { return osc2->GetOctaveControl(); };
    // The order of the rows matters, because they share one set of sections and no state is reset
    // between them. Each row that expects -1 comes after a row that lit a position of the same
    // selector, so it proves that the light went out. Octave value 3 lights position 0, for
    // instance, and then value 4 must clear it.
    const Case cases[] = {
        {"egAmount -8191 fully left", 7, -8191, at([this] { return RCPtr<LControl>(filter->GetEgAmountKnob()); }), 0.0},
        {"cutoff 4096", 6, 4096, at([this] { return RCPtr<LControl>(filter->GetCutoffKnob()); }), 4096.0 / 8191},
        {"filter type 1 lights the second", 11, 1, index([this] { return filter->GetFilterTypeControl(); }), 1.0},
        {"RES BASS on", 13, 1, at([this] { return RCPtr<LControl>(filter->GetResBassButton()); }), 1.0},
        {"F ENV LOOP on", 26, 1, at([this] { return RCPtr<LControl>(envelopes->GetButton(2)); }), 1.0},
        {"amp decay 4095", 34, 4095, at([this] { return RCPtr<LControl>(envelopes->GetAmpEnvelope()->GetKnob(1)); }), 4095.0 / 8191},
        {"filter release 8191", 32, 8191, at([this] { return RCPtr<LControl>(envelopes->GetFilterEnvelope()->GetKnob(3)); }), 1.0},
        {"LFO 1 waveshape 2", 16, 2, index([this] { return lfo1->GetWaveshapeControl(); }), 2.0},
        {"LFO 1 waveshape 5 lights none", 16, 5, index([this] { return lfo1->GetWaveshapeControl(); }), -1.0},
        {"LFO 1 destination 3", 17, 3, index([this] { return lfo1->GetDestinationControl(); }), 3.0},
        {"LFO 1 depth 0 is the centre", 19, 0, at([this] { return RCPtr<LControl>(lfo1->GetDepthKnob()); }), 0.5},
        {"LFO 2 rate 8191", 23, 8191, at([this] { return RCPtr<LControl>(lfo2->GetRateKnob()); }), 1.0},
        {"OSC 1 octave 0 is the fourth", 37, 0, index(osc1Octave), 3.0},
        {"OSC 1 octave 3 is the first", 37, 3, index(osc1Octave), 0.0},
        {"OSC 1 octave 4 lights none, not the third", 37, 4, index(osc1Octave), -1.0},
        {"OSC 1 octave 1 is the third", 37, 1, index(osc1Octave), 2.0},
        {"OSC 1 octave 6 lights none, not the fourth", 37, 6, index(osc1Octave), -1.0},
        {"OSC 1 octave 2 is the second", 37, 2, index(osc1Octave), 1.0},
        {"OSC 1 octave -1 lights none", 37, -1, index(osc1Octave), -1.0},
        {"OSC 2 octave 2 lights the second", 42, 2, index(osc2Octave), 1.0},
        {"OSC 2 octave 7 lights none", 42, 7, index(osc2Octave), -1.0},
        {"OSC 2 mod amount 8191 fully right", 45, 8191, at([this] { return RCPtr<LControl>(osc2->GetModAmountKnob()); }), 1.0},
        {"OSC 2 mod destination 2 the third", 46, 2, index([this] { return osc2->GetModDestinationControl(); }), 2.0},
    };
    for (const Case& c : cases) {
        // The root answers 0 for out-of-range selector values too; the effect is visible in the
        // selection alone, not in the result.
        EXPECT_EQ(root->ApplyParamValue(c.id, c.value), 0) << c.what;
        EXPECT_DOUBLE_EQ(c.shown(), c.expected) << c.what;
    }
}

// A received value that moves a selector comes back as an echo and not as a sent edit. Value 0
// puts the oscillator 2 octave on position 3, and the echo turns that back into 3 - 3 = 0, so the
// reversal has to hold in both directions. Applying the same value again changes no selection and
// raises nothing.
TEST_F(VoiceSectionsTest, AReceivedPositionEchoesOnceAndAnUnchangedOneNotAtAll)
{
    root->ApplyParamValue(42, 0);
    EXPECT_EQ(Requests(), std::vector<Request>{Echo(42, 0)}) << "the fourth position reports the value it shows";
    root->ApplyParamValue(42, 0);
    EXPECT_TRUE(Requests().empty());
    root->ApplyParamValue(16, 5);
    EXPECT_TRUE(Requests().empty()) << "an out-of-range waveshape moves nothing";
}

// The LFO 1 selectors show the value as received, whole: one past the 16 bits that the other
// selectors read lights no position, not the one its low bits would name.
TEST_F(VoiceSectionsTest, TheLFO1SelectorsTakeTheWholeReceivedValueAsTheirPosition)
{
    const std::pair<uint32_t, SelectorOf> selectors[] = {{16, [this] { return lfo1->GetWaveshapeControl(); }},
                                                         {17, [this] { return lfo1->GetDestinationControl(); }}};
    for (const auto& [id, selector] : selectors) {
        // Lights position 1 first, so that the -1 expected further down is a change and not the
        // state the selector started in.
        EXPECT_EQ(lfo1->SetParamValueLocal(LParameterizedModule::MakeKey(id), VariantFast(int32_t(1)), true), 0) << id;
        EXPECT_EQ(selector()->GetSelectedIndex(), 1) << id;
        // 0x10000 + 2 is 65538, whose low 16 bits are 2. Narrowing it to 16 bits before the range
        // check would light the third position.
        lfo1->SetParamValueLocal(LParameterizedModule::MakeKey(id), VariantFast(int32_t(0x10000 + 2)), true);
        EXPECT_EQ(selector()->GetSelectedIndex(), -1) << id;
    }
}

// Sections differ in how they answer an id that is not theirs. The envelopes panel refuses 29,
// which belongs to the filter envelope inside it, with E_INVALIDARG, while an envelope, the filter
// and LFO 1 return 0 for a foreign id. In no case may a request be raised.
TEST_F(VoiceSectionsTest, TheEnvelopesAnswerOnlyForTheirOwnSwitches)
{
    EXPECT_EQ(envelopes->SetParamValueLocal(LParameterizedModule::MakeKey(29), VariantFast(int16_t(8191)), true), E_INVALIDARG);
    EXPECT_EQ(envelopes->GetFilterEnvelope()->GetKnob(0)->GetNormalizedValue(), 0.0) << "nothing moved";
    EXPECT_EQ(envelopes->GetFilterEnvelope()->SetParamValueLocal(LParameterizedModule::MakeKey(33), VariantFast(int16_t(8191)), true), 0);
    EXPECT_EQ(filter->SetParamValueLocal(LParameterizedModule::MakeKey(14), VariantFast(int16_t(1)), true), 0);
    EXPECT_EQ(lfo1->SetParamValueLocal(LParameterizedModule::MakeKey(20), VariantFast(int16_t(1)), true), 0);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(VoiceSectionsTest, TheEnvelopesHandOutTheirTwoEnvelopesWithTheirIds)
{
    // The casts bring both sides to the same interface pointer type, since a pointer to the
    // interface part of an object need not equal the pointer to the object itself. Index 0 is the
    // filter envelope and 1 the amp, and any index past them must give an empty pointer, tried
    // here with 2 on both the plain and the const getter.
    EXPECT_EQ(envelopes->GetEnvelope(0).Get(), static_cast<IEnvelope*>(envelopes->GetFilterEnvelope().Get()));
    EXPECT_EQ(envelopes->GetEnvelope(1).Get(), static_cast<IEnvelope*>(envelopes->GetAmpEnvelope().Get()));
    EXPECT_FALSE(envelopes->GetEnvelope(2));
    EXPECT_FALSE(static_cast<const LEditorEnvelopesPanel&>(*envelopes).GetConstEnvelope(2));
    EXPECT_EQ(envelopes->GetFilterEnvelope()->GetFirstParamID(), 29u);
    EXPECT_EQ(envelopes->GetAmpEnvelope()->GetFirstParamID(), 33u);
    // The root resolves an id to the module that owns it, down to the nested ones: 36 is the last
    // of the amp envelope's 33 to 36, whereas 28 is the last switch of the surrounding panel's own
    // 24 to 28.
    EXPECT_EQ(root->GetParamModule(36).Get(), static_cast<LParameterizedModule*>(envelopes->GetAmpEnvelope().Get()));
    EXPECT_EQ(root->GetParamModule(28).Get(), static_cast<LParameterizedModule*>(envelopes.Get()));
    // The counts match the id ranges: filter 6 to 13 is 8, LFO 1 14 to 19 is 6, LFO 2 20 to 23 is
    // 4, oscillator 1 37 to 40 is 4 and oscillator 2 41 to 46 is 6. The envelopes panel counts its
    // 5 switches and not the knobs of its two envelopes.
    const std::pair<LParameterizedModule*, uint32_t> counts[] = {{filter.Get(), 8}, {envelopes.Get(), 5},
        {envelopes->GetAmpEnvelope().Get(), 4}, {lfo1.Get(), 6}, {lfo2.Get(), 4}, {osc1.Get(), 4}, {osc2.Get(), 6}};
    for (const auto& [module, count] : counts)
        EXPECT_EQ(module->GetOwnParamCount(), count);
}

// ------------------------------------------------------------ reset values from a patch

// Each knob's reset value is the value field of its parameter in a received patch (the fields as
// the instrument's patch places them), moved onto 0 to 1 for a centre-zero parameter.
TEST_F(VoiceSectionsTest, ResetValuesReachTheirKnobsFromTheirParametersFields)
{
    // Fields are pairs of a patch field number and its value, and expected pairs a knob with its
    // resulting reset value. Field numbers are a numbering of their own and differ from the
    // parameter ids: the LFO 1 rate is field 24 here but parameter 18.
    struct Case {
        const char* what;
        std::function<void(const PatchMainRecord&)> set;
        std::vector<std::pair<uint32_t, float>> fields;
        std::vector<std::pair<ControlOf, double>> expected;
    };
    const auto knob = [](std::function<RCPtr<LEditorKnob>()> of) { return ControlOf([of] { return RCPtr<LControl>(of()); }); };
    // Centre-zero fields become (value + 1) / 2, the others pass unchanged. Oscillator 2's mod
    // amount of 0.5 gives 0.75 and LFO 1's depth of -1 gives 0, while the sub wave's 0.5 stays
    // 0.5. The values are sums of powers of two, which float holds exactly, so the comparison with
    // double needs no tolerance.
    const Case cases[] = {
        {"OSC 1", [this](const auto& p) { osc1->SetKnobResetValues(p); }, {{0, 0.0f}, {6, 0.5f}, {1, 1.0f}},
            {{knob([this] { return osc1->GetTuneKnob(); }), 0.5}, {knob([this] { return osc1->GetSubWaveKnob(); }), 0.5},
                {knob([this] { return osc1->GetWaveshapeKnob(); }), 1.0}}},
        {"OSC 2", [this](const auto& p) { osc2->SetKnobResetValues(p); }, {{3, 0.0f}, {8, 0.5f}, {4, 1.0f}},
            {{knob([this] { return osc2->GetFreqKnob(); }), 0.5}, {knob([this] { return osc2->GetModAmountKnob(); }), 0.75},
                {knob([this] { return osc2->GetWaveshapeKnob(); }), 1.0}}},
        {"LFO 1", [this](const auto& p) { lfo1->SetKnobResetValues(p); }, {{24, 0.25f}, {25, -1.0f}},
            {{knob([this] { return lfo1->GetRateKnob(); }), 0.25}, {knob([this] { return lfo1->GetDepthKnob(); }), 0.0}}},
        {"LFO 2", [this](const auto& p) { lfo2->SetKnobResetValues(p); }, {{27, 0.75f}},
            {{knob([this] { return lfo2->GetRateKnob(); }), 0.75}}},
        {"filter", [this](const auto& p) { filter->SetKnobResetValues(p); },
            {{10, 0.125f}, {11, 0.25f}, {13, 0.5f}, {14, 0.375f}, {12, 0.625f}},
            {{knob([this] { return filter->GetFbExtIntKnob(); }), 0.125}, {knob([this] { return filter->GetCutoffKnob(); }), 0.25},
                {knob([this] { return filter->GetEgAmountKnob(); }), 0.75}, {knob([this] { return filter->GetOsc2ToCutoffKnob(); }), 0.375},
                {knob([this] { return filter->GetResonanceKnob(); }), 0.625}}},
        {"amp envelope", [this](const auto& p) { envelopes->GetAmpEnvelope()->SetKnobResetValues(p); },
            {{19, 0.125f}, {20, 0.25f}, {21, 0.5f}, {22, 0.75f}},
            {{knob([this] { return envelopes->GetAmpEnvelope()->GetKnob(0); }), 0.125},
                {knob([this] { return envelopes->GetAmpEnvelope()->GetKnob(1); }), 0.25},
                {knob([this] { return envelopes->GetAmpEnvelope()->GetKnob(2); }), 0.5},
                {knob([this] { return envelopes->GetAmpEnvelope()->GetKnob(3); }), 0.75}}},
    };
    for (const Case& c : cases) {
        // A sequence record holds none of these fields: the knobs keep what they had.
        for (const auto& [control, position] : c.expected)
            EXPECT_EQ(dynamic_cast<LEditorKnob*>(control().Get())->GetResetValue(), 0.0) << c.what;
        // A new record for each case, so that no field filled for one section is carried into the
        // next.
        PatchMainRecord patch;
        for (const auto& [field, value] : c.fields)
            patch.values[field] = value;
        c.set(patch);
        for (const auto& [control, position] : c.expected)
            EXPECT_EQ(dynamic_cast<LEditorKnob*>(control().Get())->GetResetValue(), position)
                << c.what << " " << Text8(control()->GetName());
    }
}

// Field 24 is the LFO 1 rate, a plain 0 to 1 knob. The first record moves the reset value off its
// initial 0, so the 0.25 left after the 1.5 shows that the old value was kept, neither clamped to
// 1 nor cleared.
TEST_F(VoiceSectionsTest, AResetValueOutsideTheRangeIsIgnoredByTheKnob)
{
    PatchMainRecord first, past;
    first.values[24] = 0.25f;
    past.values[24] = 1.5f;
    lfo1->SetKnobResetValues(first);
    lfo1->SetKnobResetValues(past);
    EXPECT_EQ(lfo1->GetRateKnob()->GetResetValue(), 0.25);
}

// ------------------------------------------------------------ binding

class VoiceSectionsMissingChildTest : public EditorPanelsFixture {
protected:
    using Children = std::vector<std::pair<const char16_t*, const char16_t*>>;
    // Builds a panel descriptor of the given class holding the listed children in order, without
    // the one named by left. When left matches none of the names, the full list goes in, which
    // suits the cases where a child is present but of the wrong class.
    RCPtr<LControlDescriptor> PanelWithout(const char16_t* panelClass, const Children& children, const char16_t* left)
    {
        // The counter gives each descriptor made within a test a name of its own.
        const WideString name = WideString(u"panel") + WideString::FromInt(++made);
        RCPtr<LControlDescriptor> panel = Described(panelClass, name.GetConstBuffer(), FixedLayout(0, 0, 400, 200));
        RCPtrArray<LControlDescriptor> list;
        for (const auto& [cls, child] : children)
            if (std::u16string_view(child) != left)
                list.Add(Child(cls, child));
        panel->GetSkinDescriptor()->SetSubControls(list);
        return panel;
    }
    // A selector comes with its step pair, which it binds itself.
    static RCPtr<LControlDescriptor> Child(const char16_t* cls, const char16_t* name)
    {
        // Layout sizes are arbitrary but present; the cases look at names and classes, not at
        // places. For a selector the nesting is selector, then incDecButtons, then incButton and
        // decButton, so that a listed selector is complete and the child left out remains the one
        // that is missing.
        RCPtr<LControlDescriptor> child = Described(cls, name, FixedLayout(0, 0, 40, 40));
        if (std::u16string_view(cls) != u"ZirazoEditor.EditorPanel.IncDecControl.UpDown")
            return child;
        RCPtr<LControlDescriptor> steps = Described(u"ZirazoEditor.EditorPanel.IncDecButton", u"incDecButtons", FixedLayout(0, 0, 18, 34));
        RCPtrArray<LControlDescriptor> pair;
        pair.Add(Described(u"Framework.Button", u"incButton", FixedLayout(0, 0, 18, 16)));
        pair.Add(Described(u"Framework.Button", u"decButton", FixedLayout(0, 18, 18, 16)));
        steps->GetSkinDescriptor()->SetSubControls(pair);
        RCPtrArray<LControlDescriptor> inside;
        inside.Add(steps);
        child->GetSkinDescriptor()->SetSubControls(inside);
        return child;
    }
    // Raised before use, so names start at panel1. GoogleTest makes a new fixture object for each
    // test, which starts the count again.
    int32_t made = 0;
};

// Children appear in the order in which the panel reports them, one line apart. In the filter
// panel cutoffKnob is first and reported at 38, so the sixth, filterTypeSelectionControl, is at 38
// + 5 = 43 and the eighth, resBassButton, at 45. The first child that cannot be bound ends the
// creation, so the other names in a list must be right for the intended one to be reported.
TEST_F(VoiceSectionsMissingChildTest, TheErrorNamesThePanelAndTheLineOfTheMissingChild)
{
    constexpr char16_t kKnob[] = u"ZirazoEditor.EditorKnob";
    constexpr char16_t kButton[] = u"ZirazoEditor.EditorButton";
    constexpr char16_t kSelector[] = u"ZirazoEditor.EditorPanel.IncDecControl.UpDown";
    const Children filterChildren = {{kKnob, u"cutoffKnob"}, {kKnob, u"fbExtInt"}, {kKnob, u"osc2ToCutoff"}, {kKnob, u"egAmount"},
        {kKnob, u"resonance"}, {kSelector, u"filterTypeSelectionControl"}, {kButton, u"kbTrackingButton"}, {kButton, u"resBassButton"}};
    const Children envelopeKnobs = {{kKnob, u"attackKnob"}, {kKnob, u"decayKnob"}, {kKnob, u"sustainKnob"}, {kKnob, u"releaseKnob"}};
    const Children lfo1Children = {{kKnob, u"rate"}, {kKnob, u"depth"}, {kButton, u"syncButton"}, {kButton, u"kbResetButton"},
        {kSelector, u"waveshapeControl"}, {kSelector, u"destinationControl"}};
    const Children lfo2Children = {{kKnob, u"rateKnob"}, {kButton, u"pitchEnabledButton"}, {kButton, u"cuttoffButton"}, {kButton, u"ampButton"}};
    const Children osc1Children = {{kKnob, u"tuneKnob"}, {kKnob, u"subWaveKnob"}, {kKnob, u"waveshapeKnob"}, {kSelector, u"octave"}};
    const Children osc2Children = {{kKnob, u"freqKnob"}, {kKnob, u"modAmountKnob"}, {kKnob, u"waveshapeKnob"}, {kButton, u"sync12Button"},
        {kSelector, u"modDestinationControl"}, {kSelector, u"octave"}};
    const std::string head = "Runtime Error : Null Pointer : Child Control Not Found : ";
    // Builds the complete expected text, which is compared character for character. If a panel
    // comes to report another line for a child, the number in the table has to follow.
    const auto error = [&](const char* panel, const char* path, int line) {
        return head + "KX::" + panel + "::Initialize : ZirazoEditor/Panel/UI/" + path + " : Line " + std::to_string(line);
    };
    struct Case {
        const char16_t* panelClass;
        Children children;
        const char16_t* left;
        std::string text;
    };
    // For most panels an early and a late child are tried, which pins both ends of the binding
    // order. Two cases leave nothing out and give a child of a plain framework class instead: a
    // control with the right name but the wrong type must be reported just like a missing one.
    const Case cases[] = {
        {LEditorFilterPanel::kSkinClassName, filterChildren, u"cutoffKnob", error("LEditorFilterPanel", "EditorFilterPanel", 38)},
        {LEditorFilterPanel::kSkinClassName, filterChildren, u"filterTypeSelectionControl", error("LEditorFilterPanel", "EditorFilterPanel", 43)},
        {LEditorFilterPanel::kSkinClassName, filterChildren, u"resBassButton", error("LEditorFilterPanel", "EditorFilterPanel", 45)},
        {LEditorEnvelopPanel::kSkinClassName, envelopeKnobs, u"attackKnob", error("LEditorEnvelopPanel", "EditorEnvelopPanel", 39)},
        {LEditorEnvelopPanel::kSkinClassName, envelopeKnobs, u"releaseKnob", error("LEditorEnvelopPanel", "EditorEnvelopPanel", 42)},
        // A plain knob is a knob, but no editor knob.
        {LEditorEnvelopPanel::kSkinClassName,
            {{u"Framework.Knob", u"attackKnob"}, {kKnob, u"decayKnob"}, {kKnob, u"sustainKnob"}, {kKnob, u"releaseKnob"}}, u"",
            error("LEditorEnvelopPanel", "EditorEnvelopPanel", 39)},
        // A plain panel is no envelope.
        {LEditorEnvelopesPanel::kSkinClassName, {{u"Framework.Panel", u"filterEnvelope"}}, u"",
            error("LEditorEnvelopesPanel", "EditorEnvelopesPanel", 38)},
        {LEditorLFO1Panel::kSkinClassName, lfo1Children, u"rate", error("LEditorLFO1Panel", "EditorLFOPanels", 38)},
        {LEditorLFO1Panel::kSkinClassName, lfo1Children, u"destinationControl", error("LEditorLFO1Panel", "EditorLFOPanels", 43)},
        {LEditorLFO2Panel::kSkinClassName, lfo2Children, u"ampButton", error("LEditorLFO2Panel", "EditorLFOPanels", 41)},
        {LEditorOSC1Panel::kSkinClassName, osc1Children, u"octave", error("LEditorOSC1Panel", "EditorOSCPanels", 42)},
        {LEditorOSC2Panel::kSkinClassName, osc2Children, u"freqKnob", error("LEditorOSC2Panel", "EditorOSCPanels", 39)},
        {LEditorOSC2Panel::kSkinClassName, osc2Children, u"octave", error("LEditorOSC2Panel", "EditorOSCPanels", 44)},
    };
    for (const Case& c : cases) {
        const RCPtr<LControlDescriptor> descriptor = PanelWithout(c.panelClass, c.children, c.left);
        // The panel is created through the factory with the root as its parent, so the error
        // arises in the panel's own Initialize while its children are being bound.
        EXPECT_EQ(ErrorText([&] { factory->CreateControl(descriptor, RCPtr<LControl>(root.Get())); }), c.text);
    }
}

} // namespace
} // namespace KX::Testing
