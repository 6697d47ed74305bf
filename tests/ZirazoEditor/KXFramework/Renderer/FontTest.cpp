/*
 * Checks the registry that hands out one shared object per font, the lazy measuring of fonts, and
 * the list of installed families. A font gets its line height, top and descent from the
 * application's renderer when they are first asked for, and keeps them once that succeeds. The
 * registry and the family list outlive a single test, so most tests use a face name of their own
 * and the family tests reset the list.
 */
#include "KXFramework/Renderer/FontRenderer/Font.h"

#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

using KX::ConstRCPtr;
using KX::FromUtf8;
using KX::LFont;

namespace {

// Makes the recording renderer the application's for one test.
struct ApplicationRenderer {
    KX::RCPtr<KXTest::RecordingRenderer> renderer = KXTest::RecordingRenderer::Make();
    ApplicationRenderer()
    {
        // The lambda holds its own reference to the renderer, so the source stays valid
        // independently of this object.
        KX::SetApplicationRendererSource([r = renderer] { return KX::RCPtr<KX::LRenderer>(r); });
    }
    // Takes the source away again; a test that expects no renderer would otherwise find this one.
    ~ApplicationRenderer() { KX::SetApplicationRendererSource(nullptr); }
};

} // namespace

TEST(Font, OneObjectPerFaceIgnoringCaseExactSizeAndStyle)
{
    const ConstRCPtr<LFont> font = LFont::GetFont(FromUtf8("Velmora Registry Sans"), 11.0f, 0);
    EXPECT_EQ(LFont::GetFont(FromUtf8("Velmora Registry Sans"), 11.0f, 0), font);
    EXPECT_EQ(LFont::GetFont(FromUtf8("velmora registry SANS"), 11.0f, 0), font);

    const ConstRCPtr<LFont> larger = LFont::GetFont(FromUtf8("Velmora Registry Sans"), 11.5f, 0);
    const ConstRCPtr<LFont> bold = LFont::GetFont(FromUtf8("Velmora Registry Sans"), 11.0f, LFont::kBold);
    EXPECT_NE(larger, font);
    EXPECT_NE(bold, font);
    // Ids count up as fonts are created. The two repeated lookups above found the existing object
    // and used up no id, so the next new fonts get +1 and +2.
    EXPECT_EQ(LFont::GetUniqueID(larger), LFont::GetUniqueID(font) + 1);
    EXPECT_EQ(LFont::GetUniqueID(bold), LFont::GetUniqueID(font) + 2);
    // Near 11 neighbouring floats lie about 0.00000095 apart, so this literal is the very next
    // value after 11. Sizes are compared exactly, without a tolerance.
    EXPECT_EQ(LFont::GetFont(FromUtf8("Velmora Registry Sans"), 11.000001f, 0) == font, false);
    // The face keeps the spelling it was created with, whatever case later lookups use.
    EXPECT_EQ(KX::ToUtf8(font->GetFace()), "Velmora Registry Sans");
    EXPECT_GT(LFont::GetUniqueID(font), 0);

    const ConstRCPtr<LFont> dejaVu = LFont::GetFont(FromUtf8("DejaVu Sans"), 11.0f, 0);
    EXPECT_EQ(LFont::GetFont(FromUtf8("DejaVu Sans"), 11.0f, 0), dejaVu);
    EXPECT_EQ(LFont::GetFont(FromUtf8("dejavu sans"), 11.0f, 0), dejaVu);
}

TEST(Font, UnmeasuredWhileTheApplicationHasNoRenderer)
{
    const ConstRCPtr<LFont> font = LFont::GetFont(FromUtf8("Velmora Unmeasured"), 9.0f, 0);
    // -1 marks a font that has not been measured, while top and descent fall back to 0.
    EXPECT_EQ(font->GetLineHeight(), -1);
    EXPECT_EQ(font->GetTop(), 0);
    EXPECT_EQ(font->GetDescent(), 0);
}

TEST(Font, AFailedMeasurementIsRetriedAtTheNextCall)
{
    ApplicationRenderer app;
    app.renderer->metricsResult = KX::E_FAIL;
    const ConstRCPtr<LFont> font = LFont::GetFont(FromUtf8("Velmora Retried"), 10.0f, 0);
    EXPECT_EQ(font->GetTop(), 0);
    EXPECT_EQ(font->GetLineHeight(), -1);
    // Both getters asked the renderer, because a failure is not remembered.
    EXPECT_EQ(app.renderer->metricsRequests, 2);

    app.renderer->metricsResult = KX::S_OK;
    EXPECT_EQ(font->GetTop(), -12);
    EXPECT_EQ(font->GetLineHeight(), 16);
    EXPECT_EQ(font->GetDescent(), 4);
    // The first getter after the recovery made the third request; the other two used the stored
    // values.
    EXPECT_EQ(app.renderer->metricsRequests, 3);
}

TEST(Font, ReleasingTheRegistryReferenceTakesTheFontOut)
{
    const ConstRCPtr<LFont> font = LFont::GetFont(FromUtf8("Velmora Released"), 8.0f, 0);
    EXPECT_EQ(font.GetPointee()->ReleaseInternalReferences(), KX::S_OK);
    // The registry's reference can be given up once. The font itself lives on through the local
    // pointer, which also keeps a new object from landing at its address.
    EXPECT_EQ(font.GetPointee()->ReleaseInternalReferences(), KX::E_FAIL);
    const ConstRCPtr<LFont> again = LFont::GetFont(FromUtf8("Velmora Released"), 8.0f, 0);
    EXPECT_NE(again, font);
}

struct InstalledCase {
    const char* face;
    bool installed;
};

class InstalledFamilies : public ::testing::TestWithParam<InstalledCase> {
protected:
    void SetUp() override
    {
        KX::WideStringArray fullNames;
        for (const char* name : {"Montserrat Regular", "Nunito Regular", "Instrument Sans Regular", "Arimo Regular",
                 "montserrat regular x", "DejaVu Sans"})
            fullNames.Add(FromUtf8(name));
        // Three of the names lose their Regular ending when stored: Montserrat, Nunito and
        // Instrument Sans. Arimo Regular is kept as it is.
        LFont::SetInstalledFamilies(fullNames);
    }
    // An empty list makes later lookups use the system's families again.
    void TearDown() override { LFont::SetInstalledFamilies(KX::WideStringArray()); }
};

TEST_P(InstalledFamilies, RewriteThreeFullNamesToTheirFamilies)
{
    EXPECT_EQ(LFont::IsFontInstalled(FromUtf8(GetParam().face)), GetParam().installed) << GetParam().face;
}

// A rewritten name is found by its family and no longer by its full name, and Arimo behaves the
// other way round. Case does not matter, and an empty face is not installed.
INSTANTIATE_TEST_SUITE_P(Table, InstalledFamilies, ::testing::Values(
    InstalledCase{"montserrat", true},
    InstalledCase{"Montserrat Regular", false},
    InstalledCase{"NUNITO", true},
    InstalledCase{"Instrument Sans", true},
    InstalledCase{"Instrument Sans Regular", false},
    InstalledCase{"Arimo", false},
    InstalledCase{"arimo regular", true},
    InstalledCase{"dejavu sans", true},
    InstalledCase{"", false}));

TEST(Font, InstalledFamiliesComeFromTheSystemWhenEmpty)
{
    LFont::SetInstalledFamilies(KX::WideStringArray());
    EXPECT_TRUE(LFont::IsFontInstalled(FromUtf8("DejaVu Sans")));
    EXPECT_TRUE(LFont::IsFontInstalled(FromUtf8("dejavu sans mono")));
    // A full font name is not a family: Bold is a style of DejaVu Sans, whereas DejaVu Sans Mono
    // is a family of its own.
    EXPECT_FALSE(LFont::IsFontInstalled(FromUtf8("DejaVu Sans Bold")));
}
