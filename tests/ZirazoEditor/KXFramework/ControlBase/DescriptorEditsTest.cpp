// The skin editors' in-place edits: finding an application skin by name, look-list entries of a
// named look, and renaming a descriptor's class or control.

#include "DescriptorTestSupport.h"
#include "KXFramework/ControlBase/Descriptors/DescriptorEdits.h"
#include "KXFramework/ControlBase/Descriptors/SkinIdentifier.h"

#include <gtest/gtest.h>

namespace KX {
namespace {
using namespace Testing;

// Builds the lookup key from a base name and its suffixes; leaving the suffixes out gives an empty
// list.
AppSkinName Name(const char16_t* name, std::initializer_list<const char16_t*> suffixes = {})
{
    Array<WideString> list;
    for (const char16_t* suffix : suffixes)
        list.Add(WideString(suffix));
    return AppSkinName(WideString(name), list);
}

class DescriptorEditsTest : public ::testing::Test {
protected:
    // The test framework creates a new fixture for each test, so each one runs with its own
    // application object.
    RCPtr<TestApp> app{new TestApp()};
};

// first and second have the same full name, and the later one wins. Case is ignored in the base
// name and in the suffixes, but the suffix list must match as a whole: Dark with Wide does not
// reach longer, and Dark alone finds nothing.
TEST_F(DescriptorEditsTest, FindAppSkinByNameTakesTheLastMatchIgnoringCase)
{
    RCPtr<LAppSkin> first = AppSkin(u"Dark", {}, {u"Wide"});
    RCPtr<LAppSkin> second = AppSkin(u"Dark", {}, {u"Wide"});
    RCPtr<LAppSkin> longer = AppSkin(u"Dark", {}, {u"Wide", u"Gloss"});
    RCPtr<LApplicationDescriptor> application = Application({first, second, longer});
    EXPECT_EQ(application->FindAppSkinByName(Name(u"Dark", {u"Wide"})).Get(), second.Get());
    EXPECT_EQ(application->FindAppSkinByName(Name(u"dARK", {u"WIDE"})).Get(), second.Get());
    EXPECT_EQ(application->FindAppSkinByName(Name(u"Dark", {u"Wide", u"Gloss"})).Get(), longer.Get());
    EXPECT_FALSE(application->FindAppSkinByName(Name(u"Dark")));
}

// The new entry points to the given look itself, not to a copy, and starts with no override set.
// An empty look gives an empty result.
TEST_F(DescriptorEditsTest, MakeLookDescriptorWrapsANamedLookWithoutOverrides)
{
    RCPtr<LLookDescriptorBase> look(new TestLookContent(u"Metal"));
    RCPtr<LLookDescriptor> entry = MakeLookDescriptor(look);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetContent().Get(), look.Get());
    EXPECT_FALSE(entry->GetClientPartOverride());
    EXPECT_FALSE(entry->GetNonClientListOverride());
    EXPECT_FALSE(entry->GetTextOverride());
    EXPECT_FALSE(MakeLookDescriptor(RCPtr<LLookDescriptorBase>()));
    // While a substitute is set, no new entry is made for the look. The slot lies outside the
    // fixture, so it has to be cleared at the end or it would carry over into later tests.
    SubstituteLook() = entry;
    EXPECT_FALSE(MakeLookDescriptor(look));
    SubstituteLook() = nullptr;
}

// The class name is also part of the skin identifier, so a rename must change both while the skin
// name stays.
TEST_F(DescriptorEditsTest, SetClassNameRefilesTheSkin)
{
    RCPtr<LControlDescriptor> descriptor = Descriptor(u"App.Knob", u"cutoff", u"App.Panel", u"Plain");
    // Serves only to compare identity: the two refused calls must leave the very same identifier
    // in place. It is not dereferenced, since the rename below may release that object.
    const LSkinIdentifier* before = descriptor->GetSkinDescriptor()->GetSkinIdentifier().Get();
    EXPECT_EQ(descriptor->SetClassName(WideString(u"App.Knob")), S_FALSE);
    EXPECT_EQ(descriptor->SetClassName(WideString()), E_INVALIDARG);
    EXPECT_EQ(descriptor->GetSkinDescriptor()->GetSkinIdentifier().Get(), before);
    EXPECT_EQ(descriptor->SetClassName(WideString(u"App.Slider")), S_OK);
    EXPECT_EQ(descriptor->GetClassName(), WideString(u"App.Slider"));
    const RCPtr<LSkinIdentifier>& after = descriptor->GetSkinDescriptor()->GetSkinIdentifier();
    EXPECT_EQ(after->GetClassName(), WideString(u"App.Slider"));
    EXPECT_EQ(after->GetSkinName(), WideString(u"Plain"));
}

// The name is part of the control identifier, and a rename brings in a new identifier that still
// points to the same owner skin object. The same name and an empty name are turned down with the
// old identifier untouched.
TEST_F(DescriptorEditsTest, SetControlNameKeepsTheOwnerSkin)
{
    RCPtr<LControlDescriptor> descriptor = Descriptor(u"App.Knob", u"cutoff", u"App.Panel", u"Plain");
    // Copied as counted references, so the old identifier and its owner skin stay alive for the
    // comparisons after the rename.
    const RCPtr<LControlIdentifier> before = descriptor->GetIdentifier();
    const RCPtr<LSkinIdentifier> ownerSkin = before->GetOwnerSkin();
    EXPECT_EQ(descriptor->SetControlName(WideString(u"cutoff")), S_FALSE);
    EXPECT_EQ(descriptor->SetControlName(WideString()), E_INVALIDARG);
    EXPECT_EQ(descriptor->GetIdentifier().Get(), before.Get());
    EXPECT_EQ(descriptor->SetControlName(WideString(u"resonance")), S_OK);
    const RCPtr<LControlIdentifier>& renamed = descriptor->GetIdentifier();
    EXPECT_EQ(renamed->GetControlName(), WideString(u"resonance"));
    EXPECT_EQ(renamed->GetOwnerSkin().Get(), ownerSkin.Get());
    EXPECT_EQ(renamed->GetOwnerClassName(), WideString(u"App.Panel"));
    // The skin descriptor has its own reference to the control identifier, and it must follow to
    // the new object.
    EXPECT_EQ(descriptor->GetSkinDescriptor()->GetControlIdentifier().Get(), renamed.Get());
}

} // namespace
} // namespace KX
