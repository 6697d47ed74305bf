// Children made from a descriptor's sub-controls through the application's control factory.
#include "DescriptorTestSupport.h"

#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

// Replaces the descriptor's whole parameter table with one that holds just DEFER_CREATE. The value
// goes in untouched, so a test can choose its spacing and case, and the same descriptor comes back
// for nesting in a call.
RCPtr<LControlDescriptor> Deferred(RCPtr<LControlDescriptor> descriptor, const char16_t* value)
{
    CreateParamEntries entries;
    entries[WideString(u"DEFER_CREATE")] = {WideString(value), WideString(u"Boolean")};
    descriptor->SetCreateParams(LCreateParamTable::Create(entries));
    return descriptor;
}

TEST(ControlChildrenFromDescriptors, CreatesTheSubControlsNotDeferredInLayoutOrder)
{
    const RCPtr<TestApp> app(new TestApp());
    app->GetControlFactory()->RegisterControlClass(WideString(u"Framework.Button"), &LControl::Create<TestControl>);
    const RCPtr<LControlDescriptor> panel = Descriptor(u"Framework.Button", u"panel", u"", u"x");
    RCPtrArray<LControlDescriptor> subControls;
    // The orders are added as 2, 0, 1, so a result sorted by layout order can't come from the
    // order of adding.
    subControls.Add(Descriptor(u"Framework.Button", u"second", u"Framework.Button", u"Plain", 2));
    // Surrounding blanks and case don't matter, so this counts as true and the child is left out.
    // Its order 0 would otherwise put it in front.
    subControls.Add(Deferred(Descriptor(u"Framework.Button", u"later", u"Framework.Button", u"Plain", 0), u"  TRUE "));
    // "yes" is not the word true, so this child is made at once.
    subControls.Add(Deferred(Descriptor(u"Framework.Button", u"first", u"Framework.Button", u"Plain", 1), u"yes"));
    ASSERT_EQ(panel->GetSkinDescriptor()->SetSubControls(subControls), S_OK);

    const RCPtr<LControl> control = app->GetControlFactory()->CreateControl(panel, nullptr);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->CreateChildControls(panel), S_OK);
    ASSERT_EQ(control->GetChildCount(), 2u);
    EXPECT_EQ(control->GetChildAt(0)->GetName(), WideString(u"first")) << "inserted by the descriptors' layout order";
    EXPECT_EQ(control->GetChildAt(1)->GetName(), WideString(u"second"));
    EXPECT_NE(control->GetChildAt(0)->GetLayout(), control->GetChildAt(0)->GetDescriptor()->GetLayout())
        << "each control lays itself out from its own copy of the layout";

    // A repeated call must replace the two children; adding to them would give a count of 4.
    EXPECT_EQ(control->CreateChildControls(panel), S_OK);
    EXPECT_EQ(control->GetChildCount(), 2u) << "the children are made anew";
}

} // namespace
} // namespace KX::Testing
