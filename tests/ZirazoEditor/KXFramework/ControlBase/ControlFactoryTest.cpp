// The control factory: registry, cached create functions, lookups in the active or a given skin,
// skin fonts, languages and the handling of an active index that selects no skin.

#include "DescriptorTestSupport.h"

#include "KXFramework/ObjectBase/Exception.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace KX {
namespace {
using namespace Testing;

// Checks the control factory against an application descriptor built in memory with two skins of
// one base name. Skin 0 holds the descriptor mainControl and a string table, skin 1 the descriptor
// dialogAbout. The fixture makes skin 0 current, so a lookup that is passed a null skin searches
// skin 0 until a test changes the index. Tests register create functions under class names, let
// the factory create controls, and read back the function the descriptor then caches. The counter
// rises with each call of the alternative function and so shows which one ran.
int g_alternativeCreations = 0;

// Builds the same TestControl as the plain create function, so the counter is the one visible
// difference between the two.
RCPtr<LControl>& CreateAlternative(RCPtr<LControl>& result, RCPtr<LControl>& parent,
    const ConstRCPtr<LControlDescriptor>& descriptor, RCPtr<LRootWindow>& rootWindow)
{
    ++g_alternativeCreations;
    return LControl::Create<TestControl>(result, parent, descriptor, rootWindow);
}

class ControlFactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        factory = app->GetControlFactory();
        mainControl = Descriptor(u"Framework.Button", u"mainControl", u"", u"x");
        dialog = Descriptor(u"ZirazoEditor.DialogAbout", u"dialogAbout", u"", u"x");
        factory->SetApplicationDescriptor(Application({AppSkin(u"Velmora", {mainControl}, {}, Table(u"TITLE", u"Velmora")),
            AppSkin(u"Velmora", {dialog}, {u"HighDef"})}));
        factory->SetCurrentSkin(0);
    }

    RCPtr<LAppSkin> Skin(uint32_t index) { return *factory->GetApplicationDescriptor()->GetAppSkins().GetAt(index); }

    RCPtr<TestApp> app{new TestApp()};
    RCPtr<LControlFactory> factory;
    RCPtr<LControlDescriptor> mainControl;
    RCPtr<LControlDescriptor> dialog;
};

TEST_F(ControlFactoryTest, FirstRegistrationStaysAndCreationCachesIt)
{
    EXPECT_EQ(factory->RegisterControlClass(WideString(u"Framework.Button"), &LControl::Create<TestControl>), S_OK);
    // A second registration under a taken name reports S_OK too, yet the first function stays in
    // force.
    EXPECT_EQ(factory->RegisterControlClass(WideString(u"Framework.Button"), &CreateAlternative), S_OK);
    EXPECT_FALSE(mainControl->GetCreateFunction());
    RCPtr<LRootWindow> root(new TestRootWindow(1.0));
    const RCPtr<LControl> control = factory->CreateRootControl(mainControl, root);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->GetName(), WideString(u"mainControl"));
    EXPECT_EQ(control->GetRootWindow(), root);
    EXPECT_EQ(mainControl->GetCreateFunction(), &LControl::Create<TestControl>);

    // A child made with the root control as its parent gets the parent link but no root window of
    // its own.
    const RCPtr<LControl> child = factory->CreateControl(mainControl, control);
    EXPECT_EQ(child->GetParent(), control.Get());
    EXPECT_FALSE(child->GetRootWindow());
    EXPECT_EQ(g_alternativeCreations, 0);
}

TEST_F(ControlFactoryTest, UnregisteredOrOtherCaseClassThrows)
{
    // Registered in lower case while the descriptor asks for Framework.Button: the lookup is
    // case-sensitive and finds nothing.
    factory->RegisterControlClass(WideString(u"framework.button"), &LControl::Create<TestControl>);
    try {
        factory->CreateControl(mainControl, nullptr);
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        // With start position 0, rfind can match only at the front, which makes this a prefix
        // test. The line number after the prefix is left open, so edits to the factory do not
        // break it.
        EXPECT_EQ(std::string(error.what()).rfind("Runtime Error : KX::LControlFactory::GetControlCreateFunction : "
                                                  "ZirazoEditor/KXFramework/ControlBase/ControlFactory : Line ",
                      0),
            0u)
            << error.what();
    }
    EXPECT_FALSE(mainControl->GetCreateFunction());
}

TEST_F(ControlFactoryTest, DuplicateWithAFunctionCreatesForAnUnregisteredClass)
{
    // A null layout makes the duplicate share the source's layout. The function passed in is used
    // directly: no class is registered in this test, yet creation succeeds.
    const ConstRCPtr<LControlDescriptor> item
        = factory->DuplicateControlDescriptor(mainControl, nullptr, WideString(u"item"), &CreateAlternative);
    EXPECT_EQ(item->GetLayout(), mainControl->GetLayout());
    const int before = g_alternativeCreations;
    const RCPtr<LControl> control = factory->CreateControl(item, nullptr);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->GetName(), WideString(u"item"));
    EXPECT_EQ(g_alternativeCreations, before + 1);

    const ConstRCPtr<LControlDescriptor> placed
        = factory->DuplicateControlDescriptor(mainControl, Layout(6), WideString(u"placed"));
    EXPECT_EQ(placed->GetLayout()->layoutOrder, 6);
    EXPECT_FALSE(placed->GetCreateFunction());
}

TEST_F(ControlFactoryTest, ClassRegisteredWithoutFunctionCreatesNothing)
{
    // A name registered with null counts as known: creation gives a null control, where an unknown
    // name throws.
    factory->RegisterControlClass(WideString(u"Framework.Button"), nullptr);
    EXPECT_FALSE(factory->CreateControl(mainControl, nullptr));
}

TEST_F(ControlFactoryTest, NamesOfAnotherSkinAreFoundOnlyWhenThatSkinIsPassed)
{
    factory->RegisterControlClass(WideString(u"ZirazoEditor.DialogAbout"), &LControl::Create<TestControl>);
    RCPtr<LRootWindow> root(new TestRootWindow(1.0));
    EXPECT_FALSE(factory->FindControlDescriptor(WideString(u"dialogAbout"), nullptr));
    EXPECT_FALSE(factory->CreateControlByName(WideString(u"dialogAbout"), root, nullptr));
    // Hidden beforehand to show that creating by name turns the descriptor's layout visible again.
    dialog->GetLayout()->visible = false;
    const RCPtr<LControl> control = factory->CreateControlByName(WideString(u"dialogAbout"), root, Skin(1));
    ASSERT_TRUE(control);
    EXPECT_TRUE(dialog->GetLayout()->visible);
    EXPECT_EQ(control->GetRootWindow(), root);
    // Comparing addresses proves that the lookup returns a reference to the skin's own slot and
    // not to a copy.
    EXPECT_EQ(&factory->GetControlDescriptor(WideString(u"mainControl"), nullptr), Skin(0)->GetControls().GetAt(0));
}

TEST_F(ControlFactoryTest, IndexThatSelectsNoSkin)
{
    RCPtr<LControl> control(new TestControl(nullptr, WideString(u"mainControl")));
    // With two skins the valid indexes are 0 and 1, so 2 is the first one past the end; -1 is also
    // what a factory reports before loading.
    for (int32_t index : {5, 2, -1, -7}) {
        factory->SetCurrentSkin(index);
        EXPECT_FALSE(factory->FindControlDescriptor(WideString(u"mainControl"), nullptr)) << index;
        EXPECT_FALSE(factory->GetCurrentStringTable()) << index;
        WideString family;
        float size = 0;
        int32_t style = 0;
        EXPECT_EQ(factory->GetSkinFont(family, size, style), E_FAIL) << index;
        EXPECT_EQ(factory->ApplySkinToControl(control), E_FAIL) << index;
    }
    factory->SetCurrentSkin(0);
    EXPECT_TRUE(factory->GetCurrentStringTable());
    // The control was built with just a name; applying the skin finds mainControl by it and
    // attaches the descriptor.
    EXPECT_EQ(factory->ApplySkinToControl(control), S_OK);
    EXPECT_EQ(control->GetDescriptor(), mainControl);
    EXPECT_EQ(factory->ApplySkinToControl(nullptr), E_FAIL);
}

TEST_F(ControlFactoryTest, AMissNeverHandsOutASlotThatLaterMissesFind)
{
    // A lookup returns a reference that callers can write to. If misses shared one empty slot, the
    // descriptor stored here would turn up as the result of the next miss.
    RCPtr<LControlDescriptor>& miss = factory->FindControlDescriptor(WideString(u"absent"), nullptr);
    miss = mainControl;
    EXPECT_FALSE(factory->FindControlDescriptor(WideString(u"other"), nullptr));
    factory->SetCurrentSkin(9);
    factory->FindControlDescriptor(WideString(u"x"), nullptr) = dialog;
    EXPECT_FALSE(factory->FindControlDescriptor(WideString(u"x"), nullptr));
}

TEST_F(ControlFactoryTest, SkinFontCases)
{
    struct Case {
        const char16_t* family;
        float size;
        int32_t style;
        HRESULT result;
        const char16_t* expectedFamily;
        float expectedSize;
        int32_t expectedStyle;
    } cases[] = {
        {u"", 0.5f, -1, S_FALSE, u"kept", 9.0f, 77},
        {u"DejaVu Sans", 0.0f, -1, S_OK, u"DejaVu Sans", 9.0f, 77},
        {u"", 11.0f, -1, S_OK, u"kept", 11.0f, 77},
        {u"", 0.0f, 1, S_OK, u"kept", 9.0f, 1},
    };
    // Each field counts on its own: an empty family, a size of 0.5 or 0 and a style of -1 are not
    // taken over. One usable field is enough for S_OK, none gives S_FALSE. A size that enters as 0
    // and gets no value from the skin comes back as 9.
    for (const Case& c : cases) {
        RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
        font->family = WideString(c.family);
        font->size = c.size;
        font->style = c.style;
        factory->SetApplicationDescriptor(Application({AppSkin(u"Velmora", {}, {}, nullptr, font)}));
        WideString family(u"kept");
        float size = 0;
        int32_t style = 77;
        EXPECT_EQ(factory->GetSkinFont(family, size, style), c.result) << c.size;
        EXPECT_EQ(family, WideString(c.expectedFamily));
        EXPECT_FLOAT_EQ(size, c.expectedSize);
        EXPECT_EQ(style, c.expectedStyle);
    }
    factory->SetApplicationDescriptor(Application({AppSkin(u"Velmora", {})}));
    WideString family;
    float size = 3;
    int32_t style = 0;
    EXPECT_EQ(factory->GetSkinFont(family, size, style), S_FALSE);
    EXPECT_FLOAT_EQ(size, 3.0f);
}

TEST(AppSkinName, FullNames)
{
    // Two hyphens set off the first suffix, an underscore the one after it.
    const std::pair<std::vector<const char16_t*>, const char16_t*> cases[] = {
        {{}, u"Velmora"}, {{u"HighDef"}, u"Velmora--HighDef"}, {{u"HighDef", u"OSX"}, u"Velmora--HighDef_OSX"}};
    for (const auto& [suffixes, expected] : cases) {
        Array<WideString> list;
        for (const char16_t* suffix : suffixes)
            list.Add(WideString(suffix));
        EXPECT_EQ(AppSkinName(WideString(u"Velmora"), list).GetFullName(), WideString(expected));
    }
}

TEST_F(ControlFactoryTest, LanguagesFallBackToThePrimaryLanguageThenEnglish)
{
    RCPtr<LApplicationDescriptor> descriptor = factory->GetApplicationDescriptor();
    EXPECT_EQ(descriptor->SetLanguage(0x0409, 9), S_OK);
    EXPECT_EQ(descriptor->GetCurrentLanguage(), 9u);
    // 0x0407 has the primary language 7 in its low ten bits. No locale matches it yet, so the call
    // fails and language 9 stays current.
    EXPECT_EQ(descriptor->SetLanguage(0x0407, 9), E_FAIL);
    EXPECT_EQ(descriptor->GetCurrentLanguage(), 9u);
    Array<uint32_t> locales;
    for (uint32_t locale : {9u, 7u})
        locales.Add(locale);
    descriptor->SetLocales(locales);
    mainControl->SetStringTable(Table(u"OK", u"OK"));
    // Now 7 is among the locales. The second language is reduced the same way, 0x040C to 12, and
    // is accepted although the locales hold just 9 and 7.
    EXPECT_EQ(descriptor->SetLanguage(0x0407, 0x040C), S_OK);
    EXPECT_EQ(descriptor->GetCurrentLanguage(), 7u);
    EXPECT_EQ(mainControl->GetStringTable()->currentLanguage, 7);
    EXPECT_EQ(mainControl->GetStringTable()->secondLanguage, 12);
    EXPECT_EQ(Skin(0)->GetStringTable()->currentLanguage, 7);
}

TEST(ControlFactory, BeforeLoadAndAFailedLoad)
{
    ControlFactoryRCPtr factory = LControlFactory::Create(WideString(u"Velmora"));
    EXPECT_EQ(factory->GetSkinCount(), 0u);
    EXPECT_EQ(factory->GetCurrentSkin(), -1);
    EXPECT_EQ(factory->GetCurrentLanguage(), 0xFFFFFFFFu);
    EXPECT_FALSE(factory->GetApplicationDescriptor());
    EXPECT_FALSE(factory->FindControlDescriptor(WideString(u"mainControl"), nullptr));
    // A failed load returns a negative HRESULT but still moves the current skin from -1 to 0, so
    // the index alone does not show that a skin is present.
    EXPECT_LT(factory->Load(WideString(u"/nonexistent/velmora-skin"), 0x0409), 0);
    EXPECT_EQ(factory->GetCurrentSkin(), 0);
    EXPECT_EQ(factory->GetStorageKind(), LControlFactory::kNoStorage);
    EXPECT_FALSE(factory->GetApplicationDescriptor());
    EXPECT_EQ(factory->Save(Testing::Application({})), E_FAIL);
    EXPECT_EQ(factory->GetImageNames().GetCount(), 0u);
    EXPECT_FALSE(factory->GetLook(WideString(u"Button.Up")));
}

} // namespace
} // namespace KX
