// The look panel in its two modes as the editors' skin dresses it: what a look shows, the text
// switches, rounding and ranges, the look the owner builds back and the overrides it writes.

#include "LookPanelsTestSupport.h"

#include "KXFramework/ControlBase/Looks/DockedPart.h"
#include "KXFramework/ControlBase/Looks/LookDescriptor.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/ControlBase/Looks/NonClientList.h"
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"
#include "KXFramework/SkinEditor/LookEditPanel.h"

#include <algorithm>

namespace KX::Testing {
namespace {

using LookPanel = LLookEditPanel;

// Size, tile mode and the remaining arguments are the same on each call, so parts made here differ
// in name and colour alone.
ConstRCPtr<LVisualPartDescriptor> LookColorPart(const char16_t* name, uint32_t argb)
{
    const ConstRCPtr<LColorizer> colorizer = LColorizer::GetAnonymousColorizer(ColorF().SetARGB(argb), 0);
    return LVisualPartDescriptor::CreateColorPart(WideString(name), colorizer, BitmapSize{20, 20}, ResizeType::Tile,
                                                  1.0f, ImageReference());
}

// The arguments fill the x axis; the y axis is the same for each caller. Its values differ from
// the 2, -2, 0 and 1 that a look without text shows, so the two cannot be mistaken for each other.
TextPlacement LookPlacement(float relLeft, int32_t absLeft, float relRight, int32_t absRight, float hAlign)
{
    TextPlacement placement;
    placement.x = {relLeft, absLeft, relRight, absRight, hAlign};
    placement.y = {0.25f, 1, 0.75f, -1, 0.5f};
    return placement;
}

// Both panels work on the same set of descriptors, and the tests compare what a panel hands back
// with the pointers kept here. Each panel has its own log, so an edit in one is not counted for
// the other.
class LookEditPanelTest : public LookPanelsFixture {
protected:
    void SetUp() override
    {
        LookPanelsFixture::SetUp();
        shotFolder = "appedit-2";
        face = LookColorPart(u"LookTest.Face", 0xFF202830u);
        // Four different offsets, so that mixed-up edges show: the tests read left back as 3, top
        // as 4 and bottom as -6. The signs fit the boxes, which take 0 to 9999 for left and top
        // and -9999 to 0 for right and bottom.
        clientPart = LDockedPart::Create(face, DockedPartPlacement::AllEdges(3, 4, -5, -6));
        const ConstRCPtr<LVisualPartDescriptor> rim = LookColorPart(u"LookTest.Rim", 0xFF8090A0u);
        DockedPartPlacement top;
        top.anchors = 1 | 2 | 4;
        list = LNonClientList::Create(WideString(u"LookTest.Rims"), {LDockedPart::Create(rim, top)});
        const ConstRCPtr<LColorizer> red = LColorizer::GetAnonymousColorizer(ColorF().SetARGB(0xFFFF0000u), 0);
        // Offsets and alignment are chosen away from the defaults of a look without text, so a
        // panel that ignored the descriptor could not pass. The font is left null.
        text = ConstRCPtr<LLookTextDescriptor>(new LLookTextDescriptor(
            LookPlacement(0.1f, 7, 0.9f, -7, 0.5f),
            LVisualPartDescriptor::GetAnonymousColorPart(red, BitmapSize{4, 4}, ResizeType::Stretch, 1.0f, {}),
            ConstRCPtr<LFontDescriptor>()));
        base = LLookDescriptorBase::Create(WideString(u"LookTest.Look"), clientPart, list, text);
        // Shares the client part with the other look but has neither list nor text, which gives
        // the tests a look whose text section starts switched off.
        bare = LLookDescriptorBase::Create(WideString(u"LookTest.Bare"), clientPart, ConstRCPtr<LNonClientList>(),
                                           ConstRCPtr<LLookTextDescriptor>());
        ASSERT_TRUE(base && bare);
        original = Make<LookPanel>(u"lookEditPanel");
        overrides = Make<LookPanel>(u"overrideLookEditPanel");
        ASSERT_TRUE(original && overrides);
        // The logs are attached before a test loads anything, so a load that sent a notification
        // would be counted as well.
        originalLog = Listen(RCPtr<LControl>(original.Get()));
        overrideLog = Listen(RCPtr<LControl>(overrides.Get()));
    }
    // Wraps shared content in a fresh entry with no overrides set. Tests that need overrides build
    // their own non-const entry and call SetOverrides before handing it to a panel.
    static ConstRCPtr<LLookDescriptor> Entry(const ConstRCPtr<LLookDescriptorBase>& content)
    {
        return ConstRCPtr<LLookDescriptor>(new LLookDescriptor(content));
    }
    // Goes through the box's normalized scale instead of key presses. The panel takes this as an
    // edit: one call gives one log entry in the test that builds a look.
    static void Type(const RCPtr<LNumericUpDown>& box, double value)
    {
        box->SetNormalizedValue(box->ValueToNormalized(value));
    }

    ConstRCPtr<LVisualPartDescriptor> face;
    ConstRCPtr<LDockedPart> clientPart;
    ConstRCPtr<LNonClientList> list;
    ConstRCPtr<LLookTextDescriptor> text;
    ConstRCPtr<LLookDescriptorBase> base, bare;
    // The two are of the same class. What makes a panel the original or the override one is the
    // flag passed to SetLook, so each test has to pass the flag that fits the panel.
    RCPtr<LookPanel> original, overrides;
    RCPtr<NotificationLog> originalLog, overrideLog;
};

TEST_F(LookEditPanelTest, BaseLooksGiveTheirPartsWithoutTheOverrides)
{
    RCPtr<LLookDescriptor> entry(new LLookDescriptor(base));
    // The three arguments cover the two kinds of override: null means none is set, while the empty
    // list and the no-text descriptor are overrides that put nothing in place of the base's part.
    // GetBaseParts has to look past both kinds.
    entry->SetOverrides(ConstRCPtr<LDockedPart>(), EmptyNonClientList(), NoLookTextDescriptor());
    ConstRCPtr<LDockedPart> part;
    ConstRCPtr<LNonClientList> parts;
    ConstRCPtr<LLookTextDescriptor> label;
    entry->GetBaseParts(part, parts, label);
    EXPECT_EQ(part, clientPart);
    EXPECT_EQ(parts, list);
    EXPECT_EQ(label, text);
    // The three variables still hold the parts from the call above, so this also checks that an
    // entry without content clears its outputs and does not just leave them alone.
    RCPtr<LLookDescriptor>(new LLookDescriptor(ConstRCPtr<LLookDescriptorBase>()))->GetBaseParts(part, parts, label);
    EXPECT_FALSE(part || parts || label);
}

TEST_F(LookEditPanelTest, ALookWithoutTextShowsTheDefaults)
{
    EXPECT_EQ(original->SetLook(Entry(bare), false, ConstRCPtr<LFontDescriptor>()), 0);
    Settle();
    // The loop below casts its index to TextEdge, so the order of these values has to follow that
    // enum.
    const double absolute[] = {2, -2, 2, -2}, relative[] = {0, 1, 0, 1}; // left, right, top, bottom
    for (int32_t edge = 0; edge < LookPanel::kTextEdgeCount; ++edge) {
        EXPECT_NEAR(original->GetTextAbsolute(LookPanel::TextEdge(edge))->GetCurrentValue(), absolute[edge], 1e-9) << edge;
        EXPECT_NEAR(original->GetTextRelative(LookPanel::TextEdge(edge))->GetCurrentValue(), relative[edge], 1e-9) << edge;
    }
    EXPECT_EQ(original->GetHAlignment()->GetCurrentValue(), 0.0);
    EXPECT_EQ(original->GetVAlignment()->GetCurrentValue(), 0.0);
    EXPECT_FALSE(original->GetTextEnabledButton()->IsChecked());
    EXPECT_EQ(original->GetTextEditPanel()->GetSize().y, 0.0) << "the text area is closed";
    // There is no text to copy here; with a look that has text the same button is displayed.
    EXPECT_FALSE(original->GetCopyButton()->IsDisplayed(false));
    EXPECT_TRUE(original->GetTextOverrideButton()->IsChecked()) << "original looks have both switches on";
    EXPECT_TRUE(original->GetClientOverrideButton()->IsChecked());
    EXPECT_EQ(originalLog->entries.size(), 0u) << "loading is no edit";
}

TEST_F(LookEditPanelTest, AnOriginalLookClosesItsOverrideSwitchesAtOnce)
{
    // No idle step runs between the load and the checks.
    original->SetLook(Entry(base), false, ConstRCPtr<LFontDescriptor>());
    // Checked and hidden at once: an original look owns its parts, so the switches stay on for the
    // panel's logic while their width is already zero. Calling Settle here would hide a switch
    // that merely animates shut.
    for (const RCPtr<LButton>& button : {original->GetClientOverrideButton(), original->GetTextOverrideButton(),
                                         original->GetNonClientListPanel()->GetOverrideButton()}) {
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->IsChecked()) << Narrow(button->GetName());
        EXPECT_EQ(button->GetSize().x, 0.0) << Narrow(button->GetName());
        EXPECT_FALSE(button->IsDisplayed(false)) << Narrow(button->GetName());
    }
    // This look has no overrides, so its switches are off, yet they have to be displayed for the
    // user to turn them on.
    overrides->SetLook(Entry(base), true, ConstRCPtr<LFontDescriptor>());
    for (const RCPtr<LButton>& button : {overrides->GetClientOverrideButton(), overrides->GetTextOverrideButton()})
        EXPECT_TRUE(button->IsDisplayed(false)) << "an override look shows " << Narrow(button->GetName());
}

TEST_F(LookEditPanelTest, EachSectionEndsWithWhatItShows)
{
    // Far edge of the shown children of a control, in its own coordinates.
    const auto contents = [](const RCPtr<LControl>& control) {
        double edge = 0.0;
        for (uint32_t index = 0; index < control->GetChildCount(); ++index) {
            const RCPtr<LControl>& child = control->GetChildAt(index);
            if (child->IsDisplayed(false))
                edge = std::max(edge, child->GetPosition().y + child->GetSize().y);
        }
        return edge;
    };
    const RCPtr<LControl> part(original->GetPartPanel().Get());
    const RCPtr<LControl> sections[] = {part, original->GetClientAreaPanel(), original->GetTextDescriptorPanel(),
                                        RCPtr<LControl>(original->GetNonClientListPanel().Get())};
    const auto check = [&](const char* state) {
        for (const RCPtr<LControl>& section : sections) {
            ASSERT_TRUE(section) << state;
            // An upper bound with a little room for padding: if the last shown child ends at 70,
            // the section may be at most 76 high.
            EXPECT_LE(section->GetSize().y, contents(section) + 6.0) << state << ": " << Narrow(section->GetName());
        }
    };
    original->SetLook(Entry(base), false, ConstRCPtr<LFontDescriptor>());
    // No Settle comes before this check, so loading by itself has to leave the sections at their
    // final height.
    check("as loaded");
    EXPECT_LT(part->GetSize().y, 80.0) << "a closed part editor shows its header and name only";
    original->GetPartPanel()->GetExpandButton()->SetChecked(true);
    original->GetNonClientListPanel()->GetExpandButton()->SetChecked(true);
    // Opening a section is animated, so the heights mean something only once the panel is still.
    Settle();
    check("opened");
    EXPECT_GT(part->GetSize().y, 150.0);
    original->GetTextEnabledButton()->SetChecked(false);
    Settle();
    check("text off");
}

TEST_F(LookEditPanelTest, ALooksTextClientOffsetsAndListAreOnShow)
{
    original->SetLook(Entry(base), false, ConstRCPtr<LFontDescriptor>());
    EXPECT_TRUE(original->GetTextEnabledButton()->IsChecked());
    // The box holds a double, and 0.1f widened to double is not 0.1, so the value is compared as a
    // float. The alignment of 0.5 is exact in binary and can be compared directly.
    EXPECT_FLOAT_EQ(float(original->GetTextRelative(LookPanel::kTextLeft)->GetCurrentValue()), 0.1f);
    EXPECT_EQ(original->GetTextAbsolute(LookPanel::kTextRight)->GetWholeValue(), -7);
    EXPECT_EQ(original->GetHAlignment()->GetCurrentValue(), 0.5);
    EXPECT_EQ(original->GetClientOffset(LookPanel::kClientLeft)->GetWholeValue(), 3);
    EXPECT_EQ(original->GetClientOffset(LookPanel::kClientBottom)->GetWholeValue(), -6);
    EXPECT_EQ(Narrow(original->GetNonClientListPanel()->GetCurrentList()->GetName()), "LookTest.Rims");
    // Without an edit the panel gives back the very descriptor it was loaded with, not a rebuilt
    // copy.
    EXPECT_EQ(original->GetText(), text);
    EXPECT_TRUE(original->GetCopyButton()->IsDisplayed(false));
}

// The label becomes the end of the test's name, so it has to be unique in its table and made of
// letters, digits and underscores.
struct TextOffCase {
    const char* label;
    bool overrideMode;
    bool expectNoTextDescriptor; // else none
};

class LookTextOff : public LookEditPanelTest, public ::testing::WithParamInterface<TextOffCase> {};

// The two modes need different answers. In an original look a null text simply means there is
// none. In an override look null means the base's text applies, so switching the text off has to
// be stated with the no-text descriptor.
TEST_P(LookTextOff, SwitchingTheTextOffGivesNoneOrTheNoTextDescriptor)
{
    const RCPtr<LookPanel>& panel = GetParam().overrideMode ? overrides : original;
    RCPtr<LLookDescriptor> entry(new LLookDescriptor(base));
    // Without a text override the panel would load with its text override switch off, and the case
    // would not start from an overridden text that is showing.
    if (GetParam().overrideMode)
        entry->SetOverrides(ConstRCPtr<LDockedPart>(), ConstRCPtr<LNonClientList>(), text);
    panel->SetLook(ConstRCPtr<LLookDescriptor>(entry.Get()), GetParam().overrideMode, ConstRCPtr<LFontDescriptor>());
    panel->GetTextEnabledButton()->SetChecked(false);
    const RCPtr<NotificationLog>& log = GetParam().overrideMode ? overrideLog : originalLog;
    // The single entry comes from the switch, which also shows that the load before it sent
    // nothing.
    EXPECT_EQ(log->entries.size(), 1u);
    EXPECT_EQ(panel->GetText(), GetParam().expectNoTextDescriptor ? NoLookTextDescriptor()
                                                                   : ConstRCPtr<LLookTextDescriptor>());
}

const TextOffCase kTextOffCases[] = {{"originalLook", false, false}, {"overrideLook", true, true}};
INSTANTIATE_TEST_SUITE_P(Modes, LookTextOff, ::testing::ValuesIn(kTextOffCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(LookEditPanelTest, AnOverrideThatSwitchesTheTextOffLoadsAgainWithTheSwitchOnAndTheTextOff)
{
    RCPtr<LLookDescriptor> entry(new LLookDescriptor(base));
    // Client part and list stay null, so the text is the one thing overridden. The panel has to
    // tell this descriptor from null: both show no text of their own, but this one turns the
    // override switch on.
    entry->SetOverrides(ConstRCPtr<LDockedPart>(), ConstRCPtr<LNonClientList>(), NoLookTextDescriptor());
    overrides->SetLook(ConstRCPtr<LLookDescriptor>(entry.Get()), true, ConstRCPtr<LFontDescriptor>());
    EXPECT_TRUE(overrides->GetTextOverrideButton()->IsChecked());
    EXPECT_FALSE(overrides->GetTextEnabledButton()->IsChecked());
    EXPECT_TRUE(overrides->GetTextEnabledButton()->IsDisplayed(false));
}

TEST_F(LookEditPanelTest, AnOverrideLookWithoutOverridesShowsTheBaseAndWritesThreeEmptyOverrides)
{
    overrides->SetLook(Entry(base), true, ConstRCPtr<LFontDescriptor>());
    EXPECT_FALSE(overrides->GetClientOverrideButton()->IsChecked());
    EXPECT_FALSE(overrides->GetTextOverrideButton()->IsChecked());
    EXPECT_FALSE(overrides->GetNonClientListPanel()->GetOverrideButton()->IsChecked());
    EXPECT_EQ(overrides->GetNonClientListPanel()->GetCurrentList(), list) << "the base list stays visible";
    EXPECT_EQ(overrides->GetClientOffset(LookPanel::kClientTop)->GetWholeValue(), 4);
    // The target starts with all three overrides set, so ApplyOverrides has to clear them; merely
    // skipping the parts whose switch is off would leave the old ones behind.
    RCPtr<LLookDescriptor> target(new LLookDescriptor(bare));
    target->SetOverrides(clientPart, list, text);
    ASSERT_EQ(overrides->ApplyOverrides(target), S_OK);
    EXPECT_FALSE(target->GetClientPartOverride());
    EXPECT_FALSE(target->GetNonClientListOverride());
    EXPECT_FALSE(target->GetTextOverride());
}

TEST_F(LookEditPanelTest, OverridesAreWrittenAsTheSwitchesSay)
{
    RCPtr<LLookDescriptor> entry(new LLookDescriptor(base));
    // One override of each sort: a real part, an empty list and no text. The empty list counts as
    // an override, so its switch has to come up checked.
    entry->SetOverrides(clientPart, EmptyNonClientList(), NoLookTextDescriptor());
    overrides->SetLook(ConstRCPtr<LLookDescriptor>(entry.Get()), true, ConstRCPtr<LFontDescriptor>());
    EXPECT_TRUE(overrides->GetClientOverrideButton()->IsChecked());
    EXPECT_TRUE(overrides->GetNonClientListPanel()->GetOverrideButton()->IsChecked());
    // Starts without overrides, so whatever is found on it afterwards was written by the panel.
    RCPtr<LLookDescriptor> target(new LLookDescriptor(base));
    ASSERT_EQ(overrides->ApplyOverrides(target), S_OK);
    EXPECT_EQ(target->GetClientPartOverride(), clientPart);
    EXPECT_EQ(target->GetNonClientListOverride(), EmptyNonClientList());
    EXPECT_EQ(target->GetTextOverride(), NoLookTextDescriptor());
}

TEST_F(LookEditPanelTest, EachModeRefusesTheOthersOperation)
{
    original->SetLook(Entry(base), false, ConstRCPtr<LFontDescriptor>());
    overrides->SetLook(Entry(base), true, ConstRCPtr<LFontDescriptor>());
    RCPtr<LLookDescriptor> untouched(new LLookDescriptor(bare));
    // Preset to a real look, so the check after the refused call can tell an output left alone
    // from one that was cleared.
    RCPtr<LLookDescriptor> out = untouched;
    EXPECT_EQ(overrides->GetLookDescriptor(out), E_INVALIDARG);
    EXPECT_EQ(out, untouched);
    // With these in place, a refused call that wrote anyway would replace the text override, as
    // the loaded look has none.
    untouched->SetOverrides(clientPart, list, text);
    EXPECT_EQ(original->ApplyOverrides(untouched), E_INVALIDARG);
    EXPECT_EQ(untouched->GetTextOverride(), text);
    // Here the mode is right and the null target is the reason for the refusal.
    EXPECT_EQ(overrides->ApplyOverrides(RCPtr<LLookDescriptor>()), E_INVALIDARG);
}

TEST_F(LookEditPanelTest, TheOriginalLookPanelBuildsTheSharedLookOfItsParts)
{
    original->SetLook(Entry(bare), false, ConstRCPtr<LFontDescriptor>());
    // The left offset goes from 3 to 9, so the parts no longer match the named look and the panel
    // has to build other content for them.
    Type(original->GetClientOffset(LookPanel::kClientLeft), 9);
    EXPECT_EQ(originalLog->entries.size(), 1u);
    RCPtr<LLookDescriptor> built;
    ASSERT_EQ(original->GetLookDescriptor(built), S_OK);
    ASSERT_TRUE(built && built->GetContent());
    EXPECT_EQ(built->GetContent()->GetClientPart()->GetPlacement().offsetLeft, 9);
    EXPECT_FALSE(built->GetClientPartOverride() || built->GetNonClientListOverride() || built->GetTextOverride());
    // With 3 restored, the values equal those of the named look again, and the panel has to find
    // that shared content instead of returning an equal but separate one. An edit that is undone
    // therefore does not detach the control from its look.
    Type(original->GetClientOffset(LookPanel::kClientLeft), 3);
    ASSERT_EQ(original->GetLookDescriptor(built), S_OK);
    EXPECT_EQ(built->GetContent(), bare) << "back to the named look's values";
}

struct TextValueCase {
    const char* label;
    double typed;
    bool relative;
    double shown; // relative: the float kept; absolute: the integer kept
};

class LookTextValues : public LookEditPanelTest, public ::testing::WithParamInterface<TextValueCase> {};

// Halves are the telling case: 2.5 becomes 3 and -2.5 becomes -3. Rounding half to even would give
// 2 and -2, and adding 0.5 and taking the floor would give -2 for the negative one.
TEST_P(LookTextValues, RelativeOffsetsStayAndAbsoluteOnesRoundHalfAwayFromZero)
{
    original->SetLook(Entry(base), false, ConstRCPtr<LFontDescriptor>());
    const TextValueCase& value = GetParam();
    Type(value.relative ? original->GetTextRelative(LookPanel::kTextLeft) : original->GetTextAbsolute(LookPanel::kTextLeft),
         value.typed);
    // The edit replaces the text descriptor, so it is read from the panel again and not from the
    // fixture's own text.
    ASSERT_TRUE(original->GetText());
    const TextPlacementAxis& x = original->GetText()->GetPlacement().x;
    if (value.relative)
        EXPECT_FLOAT_EQ(x.relOffset0, float(value.shown));
    else
        EXPECT_EQ(x.absOffset0, int32_t(value.shown));
}

const TextValueCase kTextValueCases[] = {
    {"relativeHalf", 0.5, true, 0.5}, {"absoluteUp", 2.5, false, 3}, {"absoluteDown", -2.5, false, -3}};
INSTANTIATE_TEST_SUITE_P(Offsets, LookTextValues, ::testing::ValuesIn(kTextValueCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(LookEditPanelTest, RangesDecimalsAndTheAlignmentStep)
{
    // No look is loaded in this test, so the ranges have to be in place once the panel is made.
    // Client offsets move inwards only, hence the one-sided ranges; absolute text offsets may go
    // either way.
    const struct {
        RCPtr<LNumericUpDown> box;
        double minimum, maximum;
        int32_t decimals;
    } boxes[] = {{original->GetClientOffset(LookPanel::kClientLeft), 0, 9999, 0},
                 {original->GetClientOffset(LookPanel::kClientTop), 0, 9999, 0},
                 {original->GetClientOffset(LookPanel::kClientRight), -9999, 0, 0},
                 {original->GetClientOffset(LookPanel::kClientBottom), -9999, 0, 0},
                 {original->GetTextAbsolute(LookPanel::kTextTop), -9999, 9999, 0},
                 {original->GetTextRelative(LookPanel::kTextBottom), -1, 1, 4},
                 {original->GetHAlignment(), 0, 1, 3},
                 {original->GetVAlignment(), 0, 1, 3}};
    for (const auto& entry : boxes) {
        ASSERT_TRUE(entry.box);
        EXPECT_EQ(entry.box->GetRangeMinimum(), entry.minimum) << Narrow(entry.box->GetName());
        EXPECT_EQ(entry.box->GetRangeMaximum(), entry.maximum) << Narrow(entry.box->GetName());
        EXPECT_EQ(entry.box->GetDecimalPlaces(), entry.decimals) << Narrow(entry.box->GetName());
    }
    // A step of 0.005 needs the three decimals checked above; with two, single steps would not
    // show properly.
    EXPECT_EQ(original->GetHAlignment()->increment, 0.005);
}

TEST_F(LookEditPanelTest, TheClientSwitchAloneOpensTheOffsetsWithoutAChange)
{
    overrides->SetLook(Entry(base), true, ConstRCPtr<LFontDescriptor>());
    Settle();
    EXPECT_EQ(overrides->GetClientPositionPanel()->GetSize().y, 0.0);
    // Turning the switch on starts from the base's own offsets, so nothing about the look differs
    // yet and the log has to stay empty. The first typed value is what makes the override differ,
    // as the left offset of 5 shows.
    overrides->GetClientOverrideButton()->SetChecked(true);
    Settle();
    EXPECT_GT(overrides->GetClientPositionPanel()->GetSize().y, 0.0);
    EXPECT_EQ(overrideLog->entries.size(), 0u);
    Type(overrides->GetClientOffset(LookPanel::kClientLeft), 5);
    RCPtr<LLookDescriptor> target(new LLookDescriptor(base));
    overrides->ApplyOverrides(target);
    ASSERT_TRUE(target->GetClientPartOverride());
    EXPECT_EQ(target->GetClientPartOverride()->GetPlacement().offsetLeft, 5);
}

TEST_F(LookEditPanelTest, TheCopyButtonAsksTheOwnerToCopyTheText)
{
    original->SetLook(Entry(base), false, ConstRCPtr<LFontDescriptor>());
    // A separate log that watches the copy notification alone, so other notifications from the
    // panel cannot make up the count. The panel leaves the copying to its owner, and its own text
    // stays as loaded.
    RCPtr<NotificationLog> copies = MakeLog();
    copies->Watch(RCPtr<LControl>(original.Get()), {LookPanel::kCopyTextNotification});
    Click(original->GetCopyButton());
    EXPECT_EQ(copies->entries.size(), 1u);
    EXPECT_EQ(original->GetText(), text);
}

TEST_F(LookEditPanelTest, Screenshot)
{
    RCPtr<LLookDescriptor> entry(new LLookDescriptor(base));
    // Client part and text are overridden while the list is left to the base, so the picture has
    // switches in both positions.
    entry->SetOverrides(clientPart, ConstRCPtr<LNonClientList>(), text);
    // The extra 20 leaves a margin of 10 on each side of the panel, which is moved to 10, 10 next.
    // Both sizes are taken before the look is loaded.
    host->SetRect({0, 0, overrides->GetSize().x + 20, overrides->GetSize().y + 20});
    overrides->SetRect({10, 10, overrides->GetSize().x, overrides->GetSize().y});
    // Both panels have the same host, so the other one is hidden to keep it out of the picture.
    original->SetVisible(false);
    overrides->SetLook(ConstRCPtr<LLookDescriptor>(entry.Get()), true, ConstRCPtr<LFontDescriptor>());
    // Lets the sections finish opening, so the picture does not catch them halfway.
    Settle();
    Paint("appedit-look-override", *overrides);
}

} // namespace
} // namespace KX::Testing
