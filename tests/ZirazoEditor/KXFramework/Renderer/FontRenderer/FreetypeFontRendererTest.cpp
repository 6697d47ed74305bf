/*
 * Checks the text renderer by recording what it asks of its glyph processor and comparing that
 * with glyphs loaded straight through FreeType. For a string the renderer selects the font, looks
 * up each UTF-16 unit, passes the glyphs to be drawn to the processor and deselects the font. The
 * processor here reports each glyph as missing, so even repeated letters arrive with their data.
 * Most tests use DejaVu Sans, which has to be installed.
 */
#include "KXFramework/Renderer/FontRenderer/FreetypeFontRenderer.h"

#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Renderer/FontRenderer/FontFileInfo.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace KX;

namespace {

// Keeps nothing: every character is missing, and every call is written down.
class RecordingProcessor : public LGlyphProcessor {
public:
    struct Rendered {
        uint32_t character;
        float penX;
        SGlyphBox box;
        int32_t advance;
        int32_t width = 0, height = 0;
        // The distinct pixel values of the glyph, enough to tell a one-bit image from a smoothed
        // one.
        std::set<int> values;
    };

    void SelectFont(const ConstRCPtr<LFont>&, int32_t flags) override { calls.push_back("select " + std::to_string(flags)); }
    void DeselectFont() override { calls.push_back("deselect"); }
    int32_t LookupGlyph(SGlyphRecord& record) override
    {
        lookups.push_back(record.character);
        // Claims that nothing is stored for the glyph, which makes the renderer deliver it in full
        // at each occurrence. The lookup is noted first, so characters the face lacks are recorded
        // too.
        return kNeedAll;
    }
    void RenderGlyphs(SGlyphRecord& record) override
    {
        Rendered rendered{record.character, record.penX, record.box, record.advance, 0, 0, {}};
        // A record may come without a bitmap; width and height then stay 0 and the value set stays
        // empty.
        if (record.bitmap) {
            rendered.width = record.bitmap->GetWidth();
            rendered.height = record.bitmap->GetHeight();
            for (int32_t y = 0; y < rendered.height; ++y) {
                // Each row's address is asked for anew, since rows may be padded and need not
                // follow each other at the glyph's width. A pixel is one byte.
                const uint8_t* row = reinterpret_cast<const uint8_t*>(record.bitmap->GetPixelAddress(0, y));
                rendered.values.insert(row, row + rendered.width);
            }
        }
        rendered_.push_back(rendered);
        calls.push_back("render");
    }
    void GetLastRenderBounds(float& left, float& top, float& right, float& bottom) const override
    {
        left = top = right = bottom = 0;
    }

    std::vector<std::string> calls;
    std::vector<uint32_t> lookups;
    std::vector<Rendered> rendered_;
};

struct FontRendererFixture {
    // Members are initialised in the order they are declared, so processor must stay above fonts,
    // which is built from it.
    FontRendererFixture() : processor(new RecordingProcessor()), fonts(new LFreetypeFontRenderer(processor)) {}
    RCPtr<RecordingProcessor> processor;
    RCPtr<LFreetypeFontRenderer> fonts;

    // Returns the number of UTF-16 units the renderer went through, not the number of glyphs
    // drawn. A width limit of 0 means no limit.
    int32_t Render(const char16_t* text, const ConstRCPtr<LFont>& font, float widthLimit = 0)
    {
        return fonts->RenderText(WideString(text), font, ConstRCPtr<LGlyphProcessor>(processor.Get()), 0, widthLimit,
            LGlyphProcessor::kMeasureFlags);
    }
};

ConstRCPtr<LFont> DejaVu(float size) { return LFont::GetFont(FromUtf8("DejaVu Sans"), size, 0); }

// The face of the font's file, opened straight through FreeType, at an em of pixels.
struct DirectFace {
    DirectFace(const ConstRCPtr<LFont>& font, FT_UInt pixels)
    {
        FT_Init_FreeType(&library);
        const std::string path = ToUtf8(LFontFileInfo::GetFilePath(LFontFileInfo::GetFileID(font)));
        FT_New_Face(library, path.c_str(), 0, &face);
        // A width of 0 makes FreeType use the height for both directions.
        FT_Set_Pixel_Sizes(face, 0, pixels);
    }
    ~DirectFace()
    {
        // The face goes first: closing the library also destroys the faces opened from it, which
        // would leave this pointer dangling.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

} // namespace

// File id 0 is a real file, the regular slot of the first family. Moving the ids up by one keeps
// face id 0 free: 0 becomes 1 and 37 becomes 38.
TEST(FreetypeFontRenderer, FaceIdsAreFileIdsPlusOne)
{
    EXPECT_EQ(LFreetypeFontRenderer::FaceIdOfFile(0), 1u);
    EXPECT_EQ(LFreetypeFontRenderer::FileOfFaceId(1), 0);
    EXPECT_EQ(LFreetypeFontRenderer::FileOfFaceId(LFreetypeFontRenderer::FaceIdOfFile(37)), 37);
}

TEST(FreetypeFontRenderer, TheFirstFamilysRegularFileWithIdZeroStillOpens)
{
    FontRendererFixture f;
    // Checked with ASSERT because the next step reads element 0 of the list.
    ASSERT_GT(LFontFileInfo::GetFamilies().GetCount(), 0u);
    const WideString family = LFontFileInfo::GetFamilies().GetAt(0)->Get()->GetFamilyName();
    const ConstRCPtr<LFont> font = LFont::GetFont(family, 10.0f, 0);
    ASSERT_EQ(LFontFileInfo::GetFileID(font), 0);
    int32_t height = 0, top = 0, descent = 0;
    EXPECT_EQ(f.fonts->GetFontMetrics(font, height, top, descent), S_OK);
    EXPECT_GT(height, 0);
}

// Sizes are points at 96 dots per inch, so 12 points are 12 * 96 / 72 = 16 pixels.
TEST(FreetypeFontRenderer, TwelvePointsRasteriseAtASixteenPixelEm)
{
    FontRendererFixture f;
    const ConstRCPtr<LFont> font = DejaVu(12.0f);
    ASSERT_EQ(f.Render(u"H", font), 1);
    ASSERT_EQ(f.processor->rendered_.size(), 1u);
    const RecordingProcessor::Rendered& h = f.processor->rendered_[0];
    DirectFace direct(font, 16);
    FT_Load_Char(direct.face, 'H', FT_LOAD_RENDER);
    EXPECT_EQ(h.width, int32_t(direct.face->glyph->bitmap.width));
    EXPECT_EQ(h.height, int32_t(direct.face->glyph->bitmap.rows));
    EXPECT_EQ(GlyphAdvanceX(h.advance), direct.face->glyph->advance.x);
    // FreeType counts bitmap_top upwards from the baseline while the box counts downwards, hence
    // the sign.
    EXPECT_EQ(h.box.top, -direct.face->glyph->bitmap_top);
    // Guards against points being taken for pixels: the H of a 12-pixel em must have a different
    // height, or the checks above would prove nothing.
    DirectFace twelve(font, 12);
    FT_Load_Char(twelve.face, 'H', FT_LOAD_RENDER);
    EXPECT_NE(h.height, int32_t(twelve.face->glyph->bitmap.rows)) << "not a 12-pixel em";
}

TEST(FreetypeFontRenderer, BelowEightPointsGlyphsAreOneBitFromEightAntiAliased)
{
    FontRendererFixture f;
    f.Render(u"Bg", DejaVu(7.5f));
    f.Render(u"Bg", DejaVu(8.0f));
    ASSERT_EQ(f.processor->rendered_.size(), 4u);
    // Glyphs 0 and 1 come from the 7.5-point run, 2 and 3 from the 8-point run. Smoothing adds
    // grey levels between 0 and 255, so the latter have more than two values.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(f.processor->rendered_[size_t(i)].values, (std::set<int>{0, 255}));
        EXPECT_GT(f.processor->rendered_[size_t(i) + 2].values.size(), 2u);
    }
}

TEST(FreetypeFontRenderer, LineHeightNeverBelowTheThreeMinima)
{
    FontRendererFixture f;
    for (float size : {5.0f, 7.5f, 9.0f, 12.0f, 20.0f, 33.3f}) {
        const ConstRCPtr<LFont> font = DejaVu(size);
        int32_t height = 0, top = 0, descent = 0;
        ASSERT_EQ(f.fonts->GetFontMetrics(font, height, top, descent), S_OK);
        FT_Library library;
        FT_Init_FreeType(&library);
        FT_Face face;
        FT_New_Face(library, ToUtf8(LFontFileInfo::GetFilePath(LFontFileInfo::GetFileID(font))).c_str(), 0, &face);
        // FreeType takes sizes in 64ths of a point: 12 points are 768, and 33.3 are cut to 2131.
        FT_Set_Char_Size(face, 0, FT_F26Dot6(size * 64), 96, 96);
        // The metrics are in 64ths of a pixel and the shift drops the fraction. An ascender of 768
        // gives 12 pixels, and a top of -12 because y grows downwards.
        EXPECT_EQ(top, -int32_t(face->size->metrics.ascender >> 6)) << size;
        EXPECT_EQ(descent, -int32_t(face->size->metrics.descender >> 6)) << size;
        EXPECT_GE(height, int32_t(face->size->metrics.height >> 6)) << size;
        // The em in whole pixels: 12 points need at least 16, and 33.3 points at least 44, cut
        // from 44.4.
        EXPECT_GE(height, int32_t(96 * size / 72)) << size;
        // top is negative, so the difference is the full extent; a top of -12 and a descent of 4
        // need 16.
        EXPECT_GE(height, descent - top) << size;
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
}

TEST(FreetypeFontRenderer, AnEmptyStringSelectsAndDeselectsOnly)
{
    FontRendererFixture f;
    EXPECT_EQ(f.Render(u"", DejaVu(12.0f)), 0);
    EXPECT_EQ(f.processor->calls, (std::vector<std::string>{"select 3", "deselect"}));
}

TEST(FreetypeFontRenderer, AnEmptyStringMeasuresOneWideFromTheFontsTopToItsDescent)
{
    // The font's own metrics come from the application's renderer: top -12, descent 4.
    const RCPtr<KXTest::RecordingRenderer> metrics = KXTest::RecordingRenderer::Make();
    SetApplicationRendererSource([metrics] { return RCPtr<LRenderer>(metrics.Get()); });
    FontRendererFixture f;
    // No other test here uses this size, so the font object has not been measured before and takes
    // its metrics from the recording renderer.
    const ConstRCPtr<LFont> font = DejaVu(13.25f);
    const RectT<float> box = f.fonts->MeasureText(WideString(), font);
    SetApplicationRendererSource({});
    EXPECT_EQ(box.x, 0.0f);
    EXPECT_EQ(box.y, float(std::min(0, font->GetTop())));
    EXPECT_EQ(box.width, 1.0f);
    // With top -12 and descent 4 the box starts at -12 and is 4 - (-12) = 16 high.
    EXPECT_EQ(box.height, float(std::max(0, font->GetDescent()) - std::min(0, font->GetTop())));
}

TEST(FreetypeFontRenderer, ASurrogatePairIsTwoLookupsAndAMissingGlyphLeavesThePen)
{
    FontRendererFixture f;
    const ConstRCPtr<LFont> font = DejaVu(12.0f);
    // U+1F600 as two units, neither of which the face maps; then a private-use character.
    EXPECT_EQ(f.Render(u"A\xD83D\xDE00\xE000V", font), 5);
    EXPECT_EQ(f.processor->lookups, (std::vector<uint32_t>{'A', 0xD83D, 0xDE00, 0xE000, 'V'}));
    ASSERT_EQ(f.processor->rendered_.size(), 2u);
    // Saved before the record is cleared, as the second run fills the same list.
    const float withGaps = f.processor->rendered_[1].penX;
    f.processor->rendered_.clear();
    f.Render(u"AV", font);
    // The V stands where it would right after the A, kerned against the A.
    EXPECT_EQ(f.processor->rendered_[1].penX, withGaps);
}

TEST(FreetypeFontRenderer, TheWidthLimitStopsBeforeTheGlyphThatPassesIt)
{
    FontRendererFixture f;
    const ConstRCPtr<LFont> font = DejaVu(12.0f);
    f.Render(u"HHHH", font);
    const float third = f.processor->rendered_[2].penX;
    // A glyph's right edge is its pen position plus the right side of its box. This unlimited run
    // supplies the exact edge that the limits below are set around.
    const float thirdRight = third + f.processor->rendered_[2].box.right;
    f.processor->rendered_.clear();
    // Half a pixel short of the third edge: two glyphs are drawn, and the third is looked at and
    // counted but not drawn.
    EXPECT_EQ(f.Render(u"HHHH", font, thirdRight - 0.5f), 3) << "the stopping glyph is counted";
    EXPECT_EQ(f.processor->rendered_.size(), 2u);
    f.processor->rendered_.clear();
    // A right edge on the limit does not pass it: the third is drawn, the fourth stops the run.
    EXPECT_EQ(f.Render(u"HHHH", font, thirdRight), 4);
    EXPECT_EQ(f.processor->rendered_.size(), 3u);
}

TEST(FreetypeFontRenderer, AFirstGlyphWithANegativeBearingStartsAtMinusItInAKerningFace)
{
    FontRendererFixture f;
    const ConstRCPtr<LFont> font = DejaVu(40.0f);
    f.Render(u"j", font);
    ASSERT_EQ(f.processor->rendered_.size(), 1u);
    const RecordingProcessor::Rendered& j = f.processor->rendered_[0];
    // 40 points are 40 * 96 / 72 = 53.3 pixels, cut to 53. The face is opened to ask whether it
    // has kerning.
    DirectFace direct(font, 53);
    const bool kerning = FT_HAS_KERNING(direct.face);
    // The expectation follows the installed face. With a left side of -3 the pen starts at 3,
    // which puts the glyph's left edge at 0; without kerning or a negative left side it starts at
    // 0.
    if (j.box.left < 0 && kerning)
        EXPECT_EQ(j.penX, -float(j.box.left));
    else
        EXPECT_EQ(j.penX, 0.0f);
}
