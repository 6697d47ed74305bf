// Re-skinning a live control, its text and a font asked by family, size and style; the looks a
// re-skin keeps and those it makes anew.

#include "ControlCreationSupport.h"
#include "LookFixtures.h"

#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/Notification/NotificationClient.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Applies descriptors to controls that already exist and checks what stays the same object and
// what is made anew. Children are matched by name, looks by what their entries draw, and
// conditions and fonts are taken again. The tests under CreationTest pass fresh descriptors to
// ApplyDescriptor. Those under KeptLooksTest edit the knob's descriptor in place, or the live
// looks, and then apply the unchanged panel descriptor. They note the addresses of looks and text
// before the re-skin and compare them afterwards.
TEST_F(CreationTest, AReSkinKeepsChildrenByNameAndReplacesTheRest)
{
    // The first child appears in both descriptors, the second only in this one, and the third only
    // in the one applied below. One re-skin thus keeps, removes and adds a child.
    const RCPtr<LControl> panel = Create(WithChildren(Probe(u"panel"), {Probe(u"cutoffKnob", 1), Probe(u"oldOnly", 2)}));
    const RCPtr<LControl> knob = panel->GetChildControl(WideString(u"cutoffKnob"));
    ASSERT_TRUE(knob);
    EXPECT_EQ(panel->ApplyDescriptor(WithChildren(Probe(u"panel"), {Probe(u"cutoffKnob", 1), Probe(u"newOnly", 3)})), S_OK);
    EXPECT_EQ(panel->GetChildControl(WideString(u"cutoffKnob")), knob) << "the same object";
    EXPECT_FALSE(panel->GetChildControl(WideString(u"oldOnly")));
    EXPECT_TRUE(panel->GetChildControl(WideString(u"newOnly")));
}

TEST_F(CreationTest, TheCurrentTextChangesNothing)
{
    const RCPtr<LControl> label = Create(Probe(u"label"));
    EXPECT_TRUE(label->ApplyText(WideString(u"Cutoff"), false));
    // The result says whether the text changed. The second argument differs from the call before,
    // and the equal text still decides.
    EXPECT_FALSE(label->ApplyText(WideString(u"Cutoff"), true));
    EXPECT_FALSE(label->ApplyText(label->GetText(), true)) << "the very same buffer";
}

TEST_F(CreationTest, AFontAskedByFamilySizeAndStyleFollowsItsBaseFont)
{
    // The panel is given 12 units and style 1, and the child is created inside it, so the panel's
    // font is the base for the child's requests.
    const RCPtr<LControl> panel = Create(Probe(u"panel"));
    ASSERT_EQ(panel->SetFontSpec(WideString(u"DejaVu Sans"), 12.0, 1, false), S_OK);
    const RCPtr<LControl> child = Create(Probe(u"child"), panel);
    EXPECT_GE(child->SetFontSpec(WideString(), 0.0, -1, false), 0);
    EXPECT_EQ(child->GetFont()->GetSize(), 12.0f) << "size 0: the base font's size";
    EXPECT_EQ(child->GetFont()->GetStyle(), 1) << "style -1: the base font's style";
    // With the last argument true the size is a factor on the base size, 1.5 x 12 = 18, and no
    // longer a size in units.
    EXPECT_GE(child->SetFontSpec(WideString(), 1.5, -1, true), 0);
    EXPECT_EQ(child->GetFont()->GetSize(), 18.0f) << "relative 1.5 over 12";
    // A null font is refused with an error, unlike the open values above, which fall back to the
    // base font.
    EXPECT_EQ(child->SetFont(ConstRCPtr<LFont>()), E_INVALIDARG);
}

// Counts the visibility notifications of the controls it listens to.
class VisibilityCounter : public LNotificationClient {
public:
    // The notification is not inspected, so the count means only as much as the registration does.
    // Register for a single id on a single control to keep it exact.
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) override { ++count; }
    int count = 0;
};

// A probe of 40 x 40: only a control with an area is displayed.
RCPtr<LControlDescriptor> SizedProbe(const char16_t* name, int32_t layoutOrder = 0)
{
    RCPtr<LControlDescriptor> descriptor = Probe(name, layoutOrder);
    descriptor->GetLayout()->xSize = {kSizeSelf, {}, 0.0f, 40};
    descriptor->GetLayout()->ySize = {kSizeSelf, {}, 0.0f, 40};
    return descriptor;
}

TEST_F(CreationTest, AReSkinThatShowsAHiddenControlSendsTheVisibilityNotification)
{
    // The knob has an area and its parents are displayed, so the layout's visible flag is the one
    // thing that hides it.
    RCPtr<LControlDescriptor> hidden = SizedProbe(u"knob", 1);
    hidden->GetLayout()->visible = false;
    // A top-level control has no area without a window: the panel sits in one given its size.
    const RCPtr<LControl> top = Create(SizedProbe(u"top"));
    // This has to come before the panel is created, so that the panel and the knob find a parent
    // with an area.
    top->SetRect({0, 0, 200, 200});
    const RCPtr<LControl> panel = Create(WithChildren(SizedProbe(u"panel"), {hidden}), top);
    const RCPtr<LControl> knob = panel->GetChildControl(WideString(u"knob"));
    ASSERT_TRUE(knob);
    ASSERT_EQ(knob->GetConditions() & ControlConditions::kDisplayed, 0u);
    RCPtr<VisibilityCounter> counter(new VisibilityCounter());
    // Registered after the creation, so nothing sent while the controls were made is counted. The
    // one notification expected below belongs to the re-skin.
    counter->RegisterNotification(RCPtr<LNotificationDistributor>(knob.Get()), NID_VISIBLITY_CONDITION_CHANGE);

    // The new child descriptor has the same name and order but keeps the default visibility, so
    // the existing knob is shown instead of being replaced.
    EXPECT_EQ(panel->ApplyDescriptor(WithChildren(SizedProbe(u"panel"), {SizedProbe(u"knob", 1)})), S_OK);
    EXPECT_EQ(panel->GetChildControl(WideString(u"knob")), knob) << "the same object, re-skinned";
    EXPECT_NE(knob->GetConditions() & ControlConditions::kDisplayed, 0u);
    EXPECT_EQ(counter->count, 1);
    // Ends the registration while both the counter and the knob still exist.
    counter->UnregisterAll();
}

TEST_F(CreationTest, AReSkinMakesTheDeferredSubControlsAndTakesTheConditionsAgain)
{
    RCPtr<LControlDescriptor> later = SizedProbe(u"later", 1);
    RCPtr<LCreateParamTable> deferred(new LCreateParamTable(CreateParamEntries()));
    // The parameter keeps the child from being made together with its parent. The same descriptor
    // is applied again below with the parameter still set, so it is the re-skin that makes the
    // child.
    deferred->SetParam(WideString(u"DEFER_CREATE"), WideString(u"True"), 0);
    later->SetCreateParams(deferred);
    const RCPtr<LControl> top = Create(SizedProbe(u"top"));
    const RCPtr<LControl> panel = Create(WithChildren(SizedProbe(u"panel"), {later}), top);
    EXPECT_FALSE(panel->GetChildControl(WideString(u"later"))) << "not made with its parent";
    // The window gives the top its area behind the panel's back: its record still says hidden.
    top->SetRect({0, 0, 200, 200});
    // A copy, because the re-skin overwrites the record. The last check needs the old value to
    // show that there was something to correct.
    const uint32_t recorded = uint32_t(panel->GetConditionsParam()->m_currentConditions);

    EXPECT_EQ(panel->ApplyDescriptor(WithChildren(SizedProbe(u"panel"), {later})), S_OK);
    EXPECT_TRUE(panel->GetChildControl(WideString(u"later"))) << "the new skin has it";
    // GetConditions gives the present state and the parameter holds the recorded one. After the
    // re-skin the two must agree.
    EXPECT_EQ(uint32_t(panel->GetConditionsParam()->m_currentConditions), panel->GetConditions());
    EXPECT_NE(panel->GetConditions() & ControlConditions::kDisplayed, 0u);
    EXPECT_EQ(recorded & ControlConditions::kDisplayed, 0u) << "the record was stale before the re-skin";
}

// ---------------------------------------------------------------- kept looks

// A probe of 40 x 40 at x 5 with two looks whose entries have text: a red one and a blue one.
RCPtr<LControlDescriptor> KnobWithLooks(const char16_t* name)
{
    RCPtr<LControlDescriptor> knob = SizedProbe(name, 1);
    knob->GetLayout()->xPosition.absOffset = 5;
    RCPtr<LookList> looks = LookList::Create();
    // The order matters to the tests: look 0 is red and look 1 is blue.
    for (uint32_t fill : {0xFFC02020u, 0xFF2020C0u})
        looks->Add(RCPtr<LLookDescriptor>(const_cast<LLookDescriptor*>(
            LookTesting::Entry(LookTesting::ClientPart(fill), {}, LookTesting::CentredText(0xFFFFFFFFu)).Get())));
    knob->GetSkinDescriptor()->SetLookList(looks);
    return knob;
}

// Common start for the re-skin tests: a displayed panel holding one knob with two looks, whose
// text is set at run time and not by the descriptor. The raw look pointers are noted last, once
// the setup no longer touches the knob.
class KeptLooksTest : public CreationTest {
protected:
    void SetUp() override
    {
        CreationTest::SetUp();
        top = Create(SizedProbe(u"top"));
        top->SetRect({0, 0, 200, 200});
        knobDescriptor = KnobWithLooks(u"knob");
        panelDescriptor = WithChildren(SizedProbe(u"panel"), {knobDescriptor});
        panel = Create(panelDescriptor, top);
        knob = panel->GetChildControl(WideString(u"knob"));
        ASSERT_TRUE(knob);
        ASSERT_EQ(knob->GetLookCount(), 2u);
        // The descriptor does not contain this text, so finding it after a re-skin proves that it
        // was carried over.
        knob->SetText(WideString(u"Cutoff"));
        looks = {knob->GetLook(0).Get(), knob->GetLook(1).Get()};
    }
    // The re-skin the control editor runs: the panel's descriptor applied again.
    void Reskin() { ASSERT_EQ(panel->ApplyDescriptor(panelDescriptor), S_OK); }
    // The point is the middle of a 40 x 40 probe, well inside the client part.
    static uint32_t ClientFill(const LLook& look) { return look.GetColorAtPoint({20, 20}); }

    RCPtr<LControl> top;
    // The panel's descriptor has to refer to this very object. The tests edit it here and Reskin
    // applies only panelDescriptor.
    RCPtr<LControlDescriptor> knobDescriptor;
    RCPtr<LControlDescriptor> panelDescriptor;
    RCPtr<LControl> panel;
    RCPtr<LControl> knob;
    // Plain addresses without a reference, kept for comparison. After a re-skin, use a look
    // through the knob and not through these.
    std::vector<const LLook*> looks;
};

TEST_F(KeptLooksTest, AnUnchangedChildKeepsItsLooksAndTheirText)
{
    // Taken before the re-skin. An equal address afterwards shows that the text object was not
    // built again, which equal characters alone would not prove.
    const LFontText* text = looks[0]->GetText().Get();
    Reskin();
    ASSERT_EQ(panel->GetChildControl(WideString(u"knob")), knob);
    EXPECT_EQ(knob->GetLook(0).Get(), looks[0]);
    EXPECT_EQ(knob->GetLook(1).Get(), looks[1]);
    ASSERT_TRUE(knob->GetLook(0)->GetText());
    EXPECT_EQ(knob->GetLook(0)->GetText().Get(), text) << "the laid-out text stays";
    EXPECT_EQ(Narrow(knob->GetLook(0)->GetText()->GetRawText()), "Cutoff");
    EXPECT_EQ(Narrow(knob->GetLook(1)->GetText()->GetRawText()), "Cutoff");
}

TEST_F(KeptLooksTest, AKeptLookDropsWhatTheControlSetAtRunTime)
{
    // Look 1's blue part is put on look 0, a change that the descriptor knows nothing of.
    const ConstRCPtr<LVisualPart> blue = knob->GetLook(1)->GetClientVisualPart();
    ASSERT_EQ(knob->SetLookVisualPart(blue, 0), S_OK);
    // Makes sure the change took effect. Otherwise the red found after the re-skin would prove
    // nothing.
    ASSERT_EQ(ClientFill(*knob->GetLook(0)), 0xFF2020C0u);
    knob->GetLook(1)->SetOverlayPart(blue);
    Reskin();
    ASSERT_EQ(knob->GetLook(0).Get(), looks[0]);
    EXPECT_EQ(ClientFill(*knob->GetLook(0)), 0xFFC02020u) << "the entry's client part again, as a new look";
    EXPECT_FALSE(knob->GetLook(1)->GetOverlayPart());
}

// Each edit changes the child's descriptor in place, as the commit of another editor does; the
// re-skin of the parent must show it on the same child object.
TEST_F(KeptLooksTest, AKeptChildShowsTheChangesOfItsOwnDescriptor)
{
    // Assigns into slot 1 of the list, so the list itself and slot 0 stay as they were. Only look
    // 1 may therefore be replaced.
    knobDescriptor->GetSkinDescriptor()->GetLookList()->GetAt(1)->operator=(RCPtr<LLookDescriptor>(
        const_cast<LLookDescriptor*>(LookTesting::Entry(LookTesting::ClientPart(0xFF20C020u)).Get())));
    // The edit is made on a clone which then replaces the layout, so whoever still holds the old
    // one goes on seeing x 5 and enabled.
    RCPtr<LLayoutDescriptor> layout = knobDescriptor->GetLayout()->Clone();
    layout->xPosition.absOffset = 30;
    layout->enabled = false;
    knobDescriptor->SetLayout(layout);
    RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
    font->family = WideString(u"DejaVu Sans");
    font->size = 17.0f;
    knobDescriptor->SetFont(font, false);
    Reskin();

    ASSERT_EQ(panel->GetChildControl(WideString(u"knob")), knob) << "the same object, re-skinned";
    EXPECT_EQ(knob->GetLook(0).Get(), looks[0]) << "its entry draws as before";
    EXPECT_NE(knob->GetLook(1).Get(), looks[1]) << "a new entry, a new look";
    EXPECT_EQ(ClientFill(*knob->GetLook(1)), 0xFF20C020u);
    EXPECT_FALSE(knob->GetLook(1)->GetText()) << "the new entry has no text";
    EXPECT_EQ(knob->GetPosition().x, 30.0);
    EXPECT_FALSE(knob->GetLayout()->enabled);
    ASSERT_TRUE(knob->GetFont());
    EXPECT_EQ(knob->GetFont()->GetSize(), 17.0f);
    // The look must share the control's font object, not merely have one of equal size.
    EXPECT_EQ(knob->GetLook(0)->GetText()->GetFont().Get(), knob->GetFont().Get()) << "the kept look takes the new font";
}

TEST_F(KeptLooksTest, AnEntryWithOtherOverridesMakesANewLook)
{
    const RCPtr<LLookDescriptor> entry = *knobDescriptor->GetSkinDescriptor()->GetLookList()->GetAt(0);
    const RCPtr<LLookDescriptor> same = entry->Duplicate(false);
    // The override goes on a duplicate. The original entry stays unaltered, so the existing look
    // can still be compared with it.
    const RCPtr<LLookDescriptor> overridden = entry->Duplicate(false);
    overridden->SetOverrides(LookTesting::ClientPart(0xFF808080u), {}, {});
    *knobDescriptor->GetSkinDescriptor()->GetLookList()->GetAt(0) = overridden;
    *knobDescriptor->GetSkinDescriptor()->GetLookList()->GetAt(1) =
        (*knobDescriptor->GetSkinDescriptor()->GetLookList()->GetAt(1))->Duplicate(false);
    Reskin();
    EXPECT_NE(knob->GetLook(0).Get(), looks[0]) << "another client part";
    EXPECT_EQ(ClientFill(*knob->GetLook(0)), 0xFF808080u);
    // Slot 1 now holds another object with equal content, so entries have to be compared by what
    // they draw and not by address.
    EXPECT_EQ(knob->GetLook(1).Get(), looks[1]) << "a copy of the entry draws the same";
    EXPECT_EQ(knob->GetLook(1)->GetDescriptor().Get(), knobDescriptor->GetSkinDescriptor()->GetLookList()->GetAt(1)->Get())
        << "and the kept look refers to the new entry";
}

} // namespace
} // namespace KX::Testing
