// Re-skinning a live control, its text and a font asked by family, size and style.

#include "ControlCreationSupport.h"

#include "KXFramework/ControlBase/ControlConditions.h"
#include "KXFramework/ControlBase/ControlNotifications.h"
#include "KXFramework/Notification/NotificationClient.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

TEST_F(CreationTest, AReSkinKeepsChildrenByNameAndReplacesTheRest)
{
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
    EXPECT_FALSE(label->ApplyText(WideString(u"Cutoff"), true));
    EXPECT_FALSE(label->ApplyText(label->GetText(), true)) << "the very same buffer";
}

TEST_F(CreationTest, AFontAskedByFamilySizeAndStyleFollowsItsBaseFont)
{
    const RCPtr<LControl> panel = Create(Probe(u"panel"));
    ASSERT_EQ(panel->SetFontSpec(WideString(u"DejaVu Sans"), 12.0, 1, false), S_OK);
    const RCPtr<LControl> child = Create(Probe(u"child"), panel);
    EXPECT_GE(child->SetFontSpec(WideString(), 0.0, -1, false), 0);
    EXPECT_EQ(child->GetFont()->GetSize(), 12.0f) << "size 0: the base font's size";
    EXPECT_EQ(child->GetFont()->GetStyle(), 1) << "style -1: the base font's style";
    EXPECT_GE(child->SetFontSpec(WideString(), 1.5, -1, true), 0);
    EXPECT_EQ(child->GetFont()->GetSize(), 18.0f) << "relative 1.5 over 12";
    EXPECT_EQ(child->SetFont(ConstRCPtr<LFont>()), E_INVALIDARG);
}

// Counts the visibility notifications of the controls it listens to.
class VisibilityCounter : public LNotificationClient {
public:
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
    RCPtr<LControlDescriptor> hidden = SizedProbe(u"knob", 1);
    hidden->GetLayout()->visible = false;
    // A top-level control has no area without a window: the panel sits in one given its size.
    const RCPtr<LControl> top = Create(SizedProbe(u"top"));
    top->SetRect({0, 0, 200, 200});
    const RCPtr<LControl> panel = Create(WithChildren(SizedProbe(u"panel"), {hidden}), top);
    const RCPtr<LControl> knob = panel->GetChildControl(WideString(u"knob"));
    ASSERT_TRUE(knob);
    ASSERT_EQ(knob->GetConditions() & ControlConditions::kDisplayed, 0u);
    RCPtr<VisibilityCounter> counter(new VisibilityCounter());
    counter->RegisterNotification(RCPtr<LNotificationDistributor>(knob.Get()), NID_VISIBLITY_CONDITION_CHANGE);

    EXPECT_EQ(panel->ApplyDescriptor(WithChildren(SizedProbe(u"panel"), {SizedProbe(u"knob", 1)})), S_OK);
    EXPECT_EQ(panel->GetChildControl(WideString(u"knob")), knob) << "the same object, re-skinned";
    EXPECT_NE(knob->GetConditions() & ControlConditions::kDisplayed, 0u);
    EXPECT_EQ(counter->count, 1);
    counter->UnregisterAll();
}

} // namespace
} // namespace KX::Testing
