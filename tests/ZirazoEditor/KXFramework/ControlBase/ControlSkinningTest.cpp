// Re-skinning a live control, its text and a font asked by family, size and style.

#include "ControlCreationSupport.h"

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

} // namespace
} // namespace KX::Testing
