// The mixer, mod-wheel and modulation-source panels through the shared test root: edits become
// parameter values with the instrument's scaling, values coming down move the controls and
// their echo is the only request, the reset values of a patch reach the right knobs, and a
// descriptor that lacks a child is refused with that child's line.

#include "EditorPanelsTestSupport.h"

#include "tests/support/ErrorText.h"

#include <cmath>

namespace KX::Testing {
namespace {


// Puts a mixer, a mod wheel and nine modulation slots on one test root. A test moves a control and
// reads what reached the root with Requests(), or hands the root a value with ApplyParamValue and
// reads the control. Requests() also empties the list, so a call whose result is dropped marks the
// point from which a test counts.
class SectionPanelsTest : public EditorPanelsFixture {
protected:
    void SetUp() override
    {
        EditorPanelsFixture::SetUp();
        mixer = MakeMixer();
        wheel = MakeModWheel();
        slots = MakeModulations();
        ASSERT_TRUE(mixer && wheel);
        // Tests index up to slots[8], so a short vector has to stop here; a fatal failure in SetUp
        // keeps the test body from running.
        ASSERT_EQ(slots.size(), 9u);
        for (const auto& slot : slots)
            ASSERT_TRUE(slot);
        Requests();
    }

    RCPtr<LEditorMixerSettings> mixer;
    RCPtr<LEditorModWheelPanel> wheel;
    std::vector<RCPtr<LEditorModulationSourcePanel>> slots;
};

// ------------------------------------------------------------ edits going up

TEST_F(SectionPanelsTest, KnobPositionsGoUpScaledAsTheInstrumentScales)
{
    struct Case {
        const char* what;
        std::function<RCPtr<LControl>()> knob;
        double position;
        uint32_t id;
        int16_t value;
    };
    // The inner lambda copies slot, because it runs in the loop below, after amount(0) has
    // returned and its parameter is gone. level does the same with offset.
    const auto amount = [&](int slot) { return [this, slot] { return RCPtr<LControl>(slots[size_t(slot)]->GetAmountKnob()); }; };
    const auto level = [&](uint32_t offset) { return [this, offset] { return RCPtr<LControl>(mixer->GetKnob(offset)); }; };
    // A level or the wheel sends position * 8191 with the fraction cut off: 0.25 gives 2047.75,
    // sent as 2047. An amount sends (2 * position - 1) * 8191: 0.25 gives -4095.5, sent as -4095,
    // where rounding down would give -4096.
    const Case cases[] = {
        {"bipolar fully left", amount(0), 0.0, 65, -8191},
        {"bipolar centre", amount(0), 0.5, 65, 0},
        {"bipolar fully right", amount(0), 1.0, 65, 8191},
        {"bipolar a quarter, truncated toward zero", amount(8), 0.25, 81, -4095},
        {"noise fully up", level(3), 1.0, 50, 8191},
        {"osc 1 at a half", level(0), 0.5, 47, 4095},
        {"osc 2", level(1), 0.25, 48, 2047},
        {"sub oscillator", level(2), 0.75, 49, 6143},
        {"mod wheel", [this] { return RCPtr<LControl>(wheel->GetWheel()); }, 1.0, 159, 8191},
    };
    for (const Case& c : cases) {
        const RCPtr<LControl> knob = c.knob();
        // A knob reports only a change, so it is first moved somewhere else: to 0.6 for the cases
        // that end at 0.5, to 0.5 for the rest. The Requests() after it drops that first move.
        knob->SetNormalizedValue(c.position == 0.5 ? 0.6 : 0.5);
        Requests();
        knob->SetNormalizedValue(c.position);
        EXPECT_EQ(Requests(), std::vector<Request>{Sent(c.id, c.value)}) << c.what;
    }
}

TEST_F(SectionPanelsTest, FullyLeftIsTheSixteenBitPatternOfMinusFullScale)
{
    slots[0]->GetAmountKnob()->SetNormalizedValue(0.5);
    Requests();
    slots[0]->GetAmountKnob()->SetNormalizedValue(0.0);
    const std::vector<Request> sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    // -8191 in 16 bits is 65536 - 8191 = 57345, or 0xE001. Without the cast the negative int16_t
    // would be compared with the positive int 0xE001 and could not match.
    EXPECT_EQ(static_cast<uint16_t>(sent[0].value), 0xE001);
}

TEST_F(SectionPanelsTest, ChoosingADestinationSendsItsIndex)
{
    EXPECT_EQ(slots[8]->GetDestinationComboBox()->SetSelectedIndex(30), 30);
    EXPECT_EQ(Text8(slots[8]->GetDestinationComboBox()->GetText()), "Glide");
    // Slot i owns id 64 + 2 * i for its destination and the next one for its amount, so slot 8
    // sends on 80. The index goes out unscaled.
    EXPECT_EQ(Requests(), std::vector<Request>{Sent(80, 30)});
    slots[0]->GetDestinationComboBox()->SetSelectedIndex(5);
    Requests();
    // Index 0 is a real choice named None and is sent as 0, unlike the -1 of an empty selection,
    // which sends nothing.
    slots[0]->GetDestinationComboBox()->SetSelectedIndex(0);
    EXPECT_EQ(Text8(slots[0]->GetDestinationComboBox()->GetText()), "None");
    EXPECT_EQ(Requests(), std::vector<Request>{Sent(64, 0)});
}

TEST_F(SectionPanelsTest, WithoutASelectionOrAValueNothingIsSent)
{
    EXPECT_EQ(slots[2]->GetDestinationComboBox()->GetSelectedIndex(), -1) << "no value set yet";
    slots[2]->OnComboBoxSelectionChangedNotification({}, {});
    RCPtr<LNotification> bare;
    // A value-change notification that carries no value object: both handlers must get by without
    // one and send nothing.
    LNotification::Create(bare, NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>());
    EXPECT_EQ(mixer->OnKnobValueChangedNotification(RCPtr<LNotificationDistributor>(mixer->GetKnob(0).Get()), bare), 1);
    EXPECT_EQ(wheel->OnKnobValueChangedNotification({}, bare), 0) << "the wheel leaves it to the panel";
    EXPECT_TRUE(Requests().empty());
}

TEST_F(SectionPanelsTest, APanelOutsideAModuleRootSendsNothing)
{
    // No parent is passed, so the panel has no root above it to take the request that the knob's
    // move would otherwise make.
    const RCPtr<LEditorMixerSettings> loose =
        RCPtr<LEditorMixerSettings>(dynamic_cast<LEditorMixerSettings*>(
            factory->CreateControl(SectionDescriptor(u"mixerSettings"), RCPtr<LControl>()).Get()));
    ASSERT_TRUE(loose);
    loose->GetKnob(3)->SetNormalizedValue(1.0);
    EXPECT_TRUE(Requests().empty());
    loose->ReleaseInternalReferences();
}

// ------------------------------------------------------------ values coming down

TEST_F(SectionPanelsTest, ReceivedValuesMoveTheControls)
{
    struct Case {
        const char* what;
        uint32_t id;
        int16_t value;
        std::function<double()> shown;
        double expected;
    };
    // The inverse of the scaling for edits: a level or the wheel shows value / 8191, an amount
    // (value / 8191 + 1) / 2, so 0 lands on 0.5. A destination's value is the item index itself.
    const Case cases[] = {
        {"unipolar 4096 is 4096 / 8191, not a half", 48, 4096, [this] { return mixer->GetKnob(1)->GetNormalizedValue(); }, 4096.0 / 8191},
        {"bipolar -8191 fully left", 65, -8191, [this] { return slots[0]->GetAmountKnob()->GetNormalizedValue(); }, 0.0},
        {"bipolar 0 in the centre", 81, 0, [this] { return slots[8]->GetAmountKnob()->GetNormalizedValue(); }, 0.5},
        {"the wheel fully up", 159, 8191, [this] { return wheel->GetWheel()->GetNormalizedValue(); }, 1.0},
        {"destination 3", 66, 3, [this] { return double(slots[1]->GetDestinationComboBox()->GetSelectedIndex()); }, 3.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root->ApplyParamValue(c.id, c.value), 0) << c.what;
        EXPECT_DOUBLE_EQ(c.shown(), c.expected) << c.what;
    }
}

TEST_F(SectionPanelsTest, AValueComingDownMakesOneEchoAndAnUnchangedValueNone)
{
    root->ApplyParamValue(48, 4096);
    EXPECT_EQ(Requests(), std::vector<Request>{Echo(48, 4096)}) << "the moved knob reports, the root drops it";
    root->ApplyParamValue(48, 4096);
    EXPECT_TRUE(Requests().empty()) << "the knob is already there";
    root->ApplyParamValue(66, 12);
    EXPECT_EQ(Requests(), std::vector<Request>{Echo(66, 12)});
    mixer->GetKnob(1)->SetNormalizedValue(0.25);
    EXPECT_EQ(Requests(), std::vector<Request>{Sent(48, 2047)}) << "a later edit of the same parameter is sent";
}

TEST_F(SectionPanelsTest, ADestinationPastTheItemsLeavesNoSelectionAndSendsNothing)
{
    // Selects a real item first, so that there is an index and a text for the next value to clear.
    root->ApplyParamValue(64, 7);
    Requests();
    const RCPtr<LComboBox>& combo = slots[0]->GetDestinationComboBox();
    // Item 30 exists and 31 does not, so this is the first index past the end. The root still
    // answers 0, although the combo box ends up with no selection.
    EXPECT_EQ(root->ApplyParamValue(64, 31), 0);
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
    EXPECT_EQ(Text8(combo->GetText()), "") << "the text of the destination shown before goes";
    EXPECT_TRUE(Requests().empty());
    slots[0]->OnComboBoxSelectionChangedNotification({}, {});
    EXPECT_TRUE(Requests().empty()) << "nothing until an item is chosen again";
}

TEST_F(SectionPanelsTest, IdsAPanelDoesNotShow)
{
    // 51 is the first id after the mixer's 47 to 50, 158 the one before the wheel's 159, and 66
    // belongs to slots[1]. The mixer and the slot return 0 for an id they do not show, the wheel
    // E_INVALIDARG.
    EXPECT_EQ(mixer->SetParamValueLocal(LParameterizedModule::MakeKey(51), VariantFast(int16_t(100)), true), 0);
    EXPECT_EQ(wheel->SetParamValueLocal(LParameterizedModule::MakeKey(158), VariantFast(int16_t(8191)), true), E_INVALIDARG);
    EXPECT_EQ(wheel->GetWheel()->GetNormalizedValue(), 0.0) << "nothing changed";
    EXPECT_EQ(slots[0]->SetParamValueLocal(LParameterizedModule::MakeKey(66), VariantFast(int16_t(3)), true), 0);
    EXPECT_EQ(slots[0]->GetDestinationComboBox()->GetSelectedIndex(), -1);
}

// ------------------------------------------------------------ reset values from a patch

TEST_F(SectionPanelsTest, MixerResetItemsGoToOsc1SubOscOsc2AndNoise)
{
    // The patch holds the levels as osc1, sub oscillator, osc2, noise.
    PatchMainRecord patch;
    patch.values[2] = 0.1f;
    patch.values[7] = 0.2f;
    patch.values[5] = 0.3f;
    patch.values[9] = 0.4f;
    mixer->SetKnobResetValues(patch);
    // Knob offsets follow the ids, osc1, osc2, sub oscillator, noise, so the patch's second level,
    // 0.2, belongs at offset 2 and its third, 0.3, at offset 1.
    const std::pair<uint32_t, float> expected[] = {{0, 0.1f}, {2, 0.2f}, {1, 0.3f}, {3, 0.4f}};
    // The patch holds floats, and 0.1f widened to double is not 0.1, so the expected value is
    // widened the same way.
    for (const auto& [offset, value] : expected)
        EXPECT_EQ(mixer->GetKnob(offset)->GetResetValue(), double(value)) << Text8(mixer->GetKnob(offset)->GetName());
}

TEST_F(SectionPanelsTest, ARecordWithoutTheirFieldsChangesNoResetValue)
{
    PatchSequenceRecord sequence;
    // A wrongly copied 0.5 would show on every knob checked below: as 0.5 on a level or the wheel
    // and as 0.75 on an amount, where 0.0 is expected.
    for (float& value : sequence.values)
        value = 0.5f;
    mixer->SetKnobResetValues(sequence);
    wheel->SetKnobResetValues(sequence);
    slots[0]->SetKnobResetValues(sequence);
    for (uint32_t offset = 0; offset < 4; ++offset)
        EXPECT_EQ(mixer->GetKnob(offset)->GetResetValue(), 0.0);
    EXPECT_EQ(wheel->GetWheel()->GetResetValue(), 0.0);
    EXPECT_EQ(slots[0]->GetAmountKnob()->GetResetValue(), 0.0);
}

TEST_F(SectionPanelsTest, BipolarResetItemsMapToThePosition)
{
    // An amount's item runs from -1 to 1 and maps to (item + 1) / 2, so 0.5 gives 0.75. The order
    // matters: 1.5 is refused and leaves the 0.75 of the case before it, where clamping would give
    // 1.0.
    const std::pair<float, double> cases[] = {{-1.0f, 0.0}, {0.0f, 0.5}, {1.0f, 1.0}, {0.5f, 0.75}, {1.5f, 0.75}};
    for (const auto& [item, position] : cases) {
        PatchMainRecord patch;
        patch.values[42] = item; // the fifth slot's amount
        slots[4]->SetKnobResetValues(patch);
        EXPECT_EQ(slots[4]->GetAmountKnob()->GetResetValue(), position) << item << " (out of range keeps the last)";
    }
    PatchMainRecord patch;
    patch.values[29] = 0.8f;
    wheel->SetKnobResetValues(patch);
    EXPECT_EQ(wheel->GetWheel()->GetResetValue(), double(0.8f));
}

// ------------------------------------------------------------ binding

TEST_F(SectionPanelsTest, ViewsGetTheirSlotsIds)
{
    for (uint32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(slots[i]->GetFirstParamID(), 64 + 2 * i);
        EXPECT_EQ(slots[i]->GetOwnParamCount(), 2u);
        // Looks the slot up by its second id, the amount's, as the first one is checked through
        // GetFirstParamID.
        EXPECT_EQ(root->GetParamModule(65 + 2 * i).Get(), static_cast<LParameterizedModule*>(slots[i].Get()));
    }
    EXPECT_EQ(mixer->GetOwnParamCount(), 4u);
    EXPECT_EQ(wheel->GetOwnParamCount(), 1u);
}

// A mixer built from plain knobs with one of them left out.
class MissingChildTest : public EditorPanelsFixture {
protected:
    // Each panel has a name of its own: a refused panel stays a child of the root.
    RCPtr<LControlDescriptor> PanelWithout(const char16_t* panelClass, std::vector<std::pair<const char16_t*, const char16_t*>> children,
        const char16_t* left)
    {
        const WideString name = WideString(u"panel") + WideString::FromInt(++made);
        return DescribedViewWithout(panelClass, name, children, left);
    }

    int32_t made = 0;
};

TEST_F(MissingChildTest, TheErrorNamesThePanelAndTheLineOfTheMissingChild)
{
    constexpr char16_t kKnob[] = u"ZirazoEditor.EditorKnob";
    struct Case {
        const char16_t* panelClass;
        std::vector<std::pair<const char16_t*, const char16_t*>> children;
        const char16_t* left;
        std::string text;
    };
    const std::string head = "Runtime Error : Null Pointer : Child Control Not Found : ";
    const std::vector<std::pair<const char16_t*, const char16_t*>> mixerKnobs = {
        {kKnob, u"osc1Knob"}, {kKnob, u"osc2Knob"}, {kKnob, u"subOscKnob"}, {kKnob, u"noiseKnob"}};
    const std::string mixerTail = "KX::LEditorMixerSettings::Initialize : ZirazoEditor/Panel/UI/EditorMixerSettings : Line ";
    const std::string slotTail =
        "KX::LEditorModulationSourcePanel::Initialize : ZirazoEditor/Panel/UI/EditorModulationSourcePanel : Line ";
    const std::vector<std::pair<const char16_t*, const char16_t*>> slotChildren = {
        {u"ZirazoEditor.EditorComboBox", u"destinationComboBox"}, {kKnob, u"amountKnob"}};
    // Each case breaks one child only, so the trailing number shows which lookup failed: 40 to 43
    // for the mixer's knobs in order. As the text is compared whole, moving those lookups within
    // their source changes the numbers expected here.
    const Case cases[] = {
        {LEditorMixerSettings::kSkinClassName, mixerKnobs, u"osc1Knob", head + mixerTail + "40"},
        {LEditorMixerSettings::kSkinClassName, mixerKnobs, u"osc2Knob", head + mixerTail + "41"},
        {LEditorMixerSettings::kSkinClassName, mixerKnobs, u"subOscKnob", head + mixerTail + "42"},
        {LEditorMixerSettings::kSkinClassName, mixerKnobs, u"noiseKnob", head + mixerTail + "43"},
        {LEditorModWheelPanel::kSkinClassName, {{kKnob, u"modWheel"}}, u"modWheel",
            head + "KX::LEditorModWheelPanel::Initialize : ZirazoEditor/Panel/UI/EditorModWheelPanel : Line 39"},
        {LEditorModulationSourcePanel::kSkinClassName, slotChildren, u"destinationComboBox", head + slotTail + "39"},
        {LEditorModulationSourcePanel::kSkinClassName, slotChildren, u"amountKnob", head + slotTail + "40"},
        // A child of another class counts as missing.
        {LEditorModulationSourcePanel::kSkinClassName,
            {{u"ZirazoEditor.EditorComboBox", u"destinationComboBox"}, {u"Framework.Knob", u"amountKnob"}}, u"", head + slotTail + "40"},
    };
    for (const Case& c : cases) {
        const RCPtr<LControlDescriptor> descriptor = PanelWithout(c.panelClass, c.children, c.left);
        EXPECT_EQ(ErrorText([&] { factory->CreateControl(descriptor, RCPtr<LControl>(root.Get())); }), c.text);
    }
}

TEST_F(MissingChildTest, ARefusedPanelListensToNoChild)
{
    // Only noiseKnob is missing, so the other three are there when the panel is refused. A panel
    // that began listening to each knob as it found it would already be tied to osc1Knob.
    const RCPtr<LControlDescriptor> descriptor = PanelWithout(LEditorMixerSettings::kSkinClassName,
        {{u"ZirazoEditor.EditorKnob", u"osc1Knob"}, {u"ZirazoEditor.EditorKnob", u"osc2Knob"},
            {u"ZirazoEditor.EditorKnob", u"subOscKnob"}},
        u"");
    // The text does not matter here; ErrorText takes the error so that the test can go on to look
    // at the panel.
    ErrorText([&] { factory->CreateControl(descriptor, RCPtr<LControl>(root.Get())); });
    ASSERT_EQ(root->GetChildCount(), 1u) << "the refused panel stays a child of the root";
    const RCPtr<LControl> panel = root->GetChildAt(0);
    const auto* mixer = dynamic_cast<LEditorMixerSettings*>(panel.Get());
    ASSERT_NE(mixer, nullptr);
    const RCPtr<LControl> knob = panel->GetChildControl(WideString(u"osc1Knob"));
    ASSERT_TRUE(knob);
    knob->SetNormalizedValue(0.7);
    EXPECT_TRUE(Requests().empty());
}

} // namespace
} // namespace KX::Testing
