/*
 * Checks how glyph atlases are packed, grown, uploaded and evicted, without a GL context. A
 * renderer subclass makes atlases whose Upload only notes its arguments, and the notes collect in
 * the renderer together with the number of glyphs cached at that moment, so the order of uploads
 * and glyphs can be tested. A run begins with SelectFont, whose flags decide whether uploads may
 * happen, takes glyphs through Feed and ends with DeselectFont.
 */
#include "KXFramework/Renderer/OpenGL/GLGlyphRenderer.h"

#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <gtest/gtest.h>

#include <vector>

using namespace KX;

namespace {

// What an atlas upload was given, and when.
struct UploadRecord {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    uint32_t internalFormat = 0;
    int32_t flags = 0;
    // The count after the last finished Feed. An upload made while a glyph is being rendered does
    // not count that glyph yet.
    size_t glyphsCached = 0;
};

// An atlas whose texture only records its uploads, so no GL context is needed.
class RecordingAtlas : public LGLGlyphRenderer::LCachedFont {
public:
    // The list and the counter are held by reference, so each upload reads the counter as it
    // stands then, not as it was when the atlas was made.
    RecordingAtlas(const ConstRCPtr<LFont>& font, std::vector<UploadRecord>& uploads, const size_t& glyphs)
        : LCachedFont(font), m_uploads(uploads), m_glyphs(glyphs)
    {
    }
    // The base version is not called, which is what keeps GL out of the tests. The pixels are
    // dropped and only the measures are kept.
    void Upload(GLPixelImage&& image, uint32_t internalFormat, int32_t flags, float) override
    {
        m_uploads.push_back({image.width, image.height, image.stride, internalFormat, flags, m_glyphs});
    }

private:
    std::vector<UploadRecord>& m_uploads;
    const size_t& m_glyphs;
};

class RecordingGlyphRenderer : public LGLGlyphRenderer {
public:
    std::vector<UploadRecord> uploads;
    size_t glyphsCached = 0;
    // Keeps a reference to each atlas made, evicted ones too, so its size tells how often a font
    // had to be built.
    std::vector<RCPtr<LCachedFont>> made;

protected:
    RCPtr<LCachedFont> MakeCachedFont(const ConstRCPtr<LFont>& font) override
    {
        made.push_back(RCPtr<LCachedFont>(new RecordingAtlas(font, uploads, glyphsCached)));
        return made.back();
    }
};

ConstRCPtr<LFont> Font(float size) { return LFont::GetFont(FromUtf8("DejaVu Sans"), size, 0); }

// A record for a character whose glyph is width × height, its box on the baseline.
LGlyphProcessor::SGlyphRecord Glyph(uint32_t character, int32_t width, int32_t height, uint8_t ink = 200)
{
    LGlyphProcessor::SGlyphRecord record;
    record.character = character;
    record.glyphIndex = character;
    record.box = {0, int8_t(-std::min(height, 127)), int8_t(std::min(width, 127)), 0};
    // Advances are in 64ths of a pixel: width 5 gives (5 + 1) × 64, an advance of 6 pixels.
    record.advance = PackGlyphAdvance((width + 1) * 64, 0);
    // Rounds up to a multiple of 4 and never below 4: width 9 gives 12, and width 0 gives 4.
    const int32_t stride = std::max(4, (width + 3) / 4 * 4);
    std::vector<uint8_t> pixels(size_t(stride) * size_t(height), ink);
    record.bitmap = RCPtr<LPixelBuffer<unsigned char>>(new LPixelBuffer<unsigned char>(width, height, stride, pixels.data()));
    return record;
}

// One glyph through the processor as the font renderer hands it: look up, then render.
void Feed(RecordingGlyphRenderer& glyphs, LGlyphProcessor::SGlyphRecord record)
{
    const int32_t missing = glyphs.LookupGlyph(record);
    // Zero means there is nothing to render, so the bitmap is withheld and a cached glyph cannot
    // be drawn from it a second time.
    if (missing == 0)
        record.bitmap = nullptr;
    glyphs.RenderGlyphs(record);
    glyphs.glyphsCached = size_t(glyphs.GetCurrentFont()->Glyphs().GetCount());
}

constexpr int32_t kMeasure = LGlyphProcessor::kMeasureFlags;
// Collects and uploads, without drawing: no GL context needed.
constexpr int32_t kUploadWithoutDrawing = LGlyphProcessor::kCollectBounds | LGlyphProcessor::kUpload;

} // namespace

// Selecting the font is enough for the first upload. The empty atlas is 512 wide and 16 high for
// size 12, and no glyph has been cached by then.
TEST(GLGlyphRenderer, AFirstRunMakesTheAtlasAndUploadsItBeforeAnyGlyph)
{
    RCPtr<RecordingGlyphRenderer> glyphs(new RecordingGlyphRenderer());
    glyphs->SelectFont(Font(12.0f), kUploadWithoutDrawing);
    ASSERT_EQ(glyphs->uploads.size(), 1u);
    const UploadRecord& first = glyphs->uploads[0];
    EXPECT_EQ(first.width, 512);
    EXPECT_EQ(first.height, 16) << "the smallest power of two not below the font's size";
    EXPECT_EQ(first.stride, 512);
    EXPECT_EQ(first.internalFormat, uint32_t(0x1906)) << "GL_ALPHA";
    EXPECT_EQ(first.flags, LGLTexture::kNearest);
    EXPECT_EQ(first.glyphsCached, 0u);
    Feed(*glyphs, Glyph('A', 8, 9));
    EXPECT_EQ(glyphs->uploads.size(), 2u) << "a new glyph is uploaded at once in a run with flag 4";
    glyphs->DeselectFont();
    EXPECT_FALSE(glyphs->GetCurrentFont());
}

// A cell is the glyph plus one pixel on each side, so a width of 100 takes 102 and five of them
// end at 510. Glyph 'b' is 20 high and sets the row's height to 22. The empty glyph 'f' still
// needs a cell of 2, and 510 + 2 = 512 already counts as reaching the edge.
TEST(GLGlyphRenderer, CellsPackInRowsWithAMarginAndARowReachingTheEdgeOpensANewOne)
{
    RCPtr<RecordingGlyphRenderer> glyphs(new RecordingGlyphRenderer());
    glyphs->SelectFont(Font(12.0f), kMeasure);
    const RCPtr<LGLGlyphRenderer::LCachedFont> atlas = glyphs->GetCurrentFont();
    EXPECT_EQ(atlas->GetRowHeight(), 12) << "the first row is as tall as the font";
    // Five cells of 102: at 0, 102, 204, 306, 408; the fifth ends at 510.
    for (uint32_t c = 0; c < 5; ++c)
        Feed(*glyphs, Glyph('a' + c, 100, c == 1 ? 20 : 10));
    LGlyphProcessor::SGlyphRecord probe;
    probe.character = 'e';
    EXPECT_EQ(glyphs->LookupGlyph(probe), 0);
    EXPECT_EQ(atlas->GetRowX(), 510);
    EXPECT_EQ(atlas->GetRowY(), 0);
    EXPECT_EQ(atlas->GetRowHeight(), 22) << "the tallest cell of the row";
    // A cell of 2 would reach x = 512: a new row below the tallest cell, as tall as that cell.
    Feed(*glyphs, Glyph('f', 0, 0));
    EXPECT_EQ(atlas->GetRowY(), 22);
    EXPECT_EQ(atlas->GetRowX(), 2);
    EXPECT_EQ(atlas->GetRowHeight(), 2);
    // The glyph bitmaps sit one pixel inside their cells.
    const uint8_t* row = reinterpret_cast<const uint8_t*>(atlas->GetAtlas()->GetPixelAddress(0, 1));
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[1], 200);
    EXPECT_EQ(row[100], 200);
    EXPECT_EQ(row[101], 0);
    EXPECT_EQ(row[103], 200);
    glyphs->DeselectFont();
}

TEST(GLGlyphRenderer, GrowthMarksTheWholeAtlasAndMeasuringLeavesTheTextureAlone)
{
    RCPtr<RecordingGlyphRenderer> glyphs(new RecordingGlyphRenderer());
    // This run makes and uploads the atlas, so the measuring run below starts with nothing
    // pending.
    glyphs->SelectFont(Font(12.0f), kUploadWithoutDrawing);
    glyphs->DeselectFont();
    ASSERT_EQ(glyphs->uploads.size(), 1u);
    glyphs->SelectFont(Font(12.0f), kMeasure);
    const RCPtr<LGLGlyphRenderer::LCachedFont> atlas = glyphs->GetCurrentFont();
    EXPECT_EQ(atlas->GetPending().width, 0.0f) << "uploaded: nothing pending";
    // The cell needs 40 + 2 = 42 rows: 16 doubles to 32, which is too low, and then to 64. Growth
    // marks all 512 × 64 as pending.
    Feed(*glyphs, Glyph('W', 30, 40));
    EXPECT_EQ(atlas->GetAtlasHeight(), 64) << "a cell of 42 rows doubles the atlas and more";
    EXPECT_EQ(atlas->GetPending().x, 0.0f);
    EXPECT_EQ(atlas->GetPending().y, 0.0f);
    EXPECT_EQ(atlas->GetPending().width, 512.0f);
    EXPECT_EQ(atlas->GetPending().height, 64.0f);
    glyphs->DeselectFont();
    EXPECT_EQ(glyphs->uploads.size(), 1u) << "a measuring run never uploads";
    // Selecting with the upload flag sends what the measuring run left behind, before any new
    // glyph is fed.
    glyphs->SelectFont(Font(12.0f), kUploadWithoutDrawing);
    ASSERT_EQ(glyphs->uploads.size(), 2u);
    EXPECT_EQ(glyphs->uploads[1].height, 64);
    EXPECT_EQ(glyphs->uploads[1].glyphsCached, 1u) << "the measured glyph reaches the texture at the next drawing run";
    EXPECT_EQ(atlas->GetPending().width, 0.0f);
    glyphs->DeselectFont();
}

// The calls are made directly because Feed needs a current font. The advance of 1234 is a marker
// that shows the record was left untouched.
TEST(GLGlyphRenderer, WithoutAFontLookupAnswersZeroAndNothingIsCached)
{
    RCPtr<RecordingGlyphRenderer> glyphs(new RecordingGlyphRenderer());
    LGlyphProcessor::SGlyphRecord record = Glyph('x', 5, 5);
    record.advance = 1234;
    EXPECT_EQ(glyphs->LookupGlyph(record), 0);
    EXPECT_EQ(record.advance, 1234);
    glyphs->RenderGlyphs(record);
    EXPECT_TRUE(glyphs->made.empty());
}

// With margins 511 becomes 513, more than the 512 of a row, while 510 fills a row exactly. The
// wide glyph is cached with an empty cell, so later lookups find it and the pen still moves on by
// its advance.
TEST(GLGlyphRenderer, AGlyphTooWideForARowStaysOutOfTheAtlasButKeepsItsAdvance)
{
    RCPtr<RecordingGlyphRenderer> glyphs(new RecordingGlyphRenderer());
    glyphs->SelectFont(Font(12.0f), kMeasure);
    const RCPtr<LGLGlyphRenderer::LCachedFont> atlas = glyphs->GetCurrentFont();
    LGlyphProcessor::SGlyphRecord wide = Glyph('w', 511, 3);
    Feed(*glyphs, wide);
    EXPECT_EQ(atlas->GetRowX(), 2) << "an empty cell only";
    EXPECT_EQ(atlas->GetAtlasHeight(), 16);
    LGlyphProcessor::SGlyphRecord again;
    again.character = 'w';
    EXPECT_EQ(glyphs->LookupGlyph(again), 0);
    EXPECT_EQ(again.advance, wide.advance);
    EXPECT_EQ(again.box.right, 0) << "drawn as nothing";
    // One of 510 still fits a row of its own.
    Feed(*glyphs, Glyph('v', 510, 3));
    // Column 2 leaves no room for 512 more, so the glyph opens a new row and fills it to the edge.
    EXPECT_EQ(atlas->GetRowX(), 512);
    glyphs->DeselectFont();
}

// Bounds are the union of the origin, the boxes and the advances. The top of -9 and the bottom of
// 2 come from the first glyph. The second box ends at 7 + 5 = 12, but its advance reaches 7 + 6 =
// 13 and sets the right side.
TEST(GLGlyphRenderer, BoundsOfARunContainTheOriginAndGrowByBoxesAndAdvances)
{
    RCPtr<RecordingGlyphRenderer> glyphs(new RecordingGlyphRenderer());
    glyphs->SelectFont(Font(12.0f), kMeasure);
    LGlyphProcessor::SGlyphRecord first = Glyph('b', 6, 9);
    first.box.bottom = 2;
    Feed(*glyphs, first);
    LGlyphProcessor::SGlyphRecord second = Glyph('c', 5, 7);
    second.penX = 7;
    Feed(*glyphs, second);
    glyphs->DeselectFont();
    // Start values differ from the expected results, so a call that wrote nothing would fail.
    float left = 1, top = 1, right = 0, bottom = 0;
    glyphs->GetLastRenderBounds(left, top, right, bottom);
    EXPECT_EQ(left, 0.0f);
    EXPECT_EQ(top, -9.0f);
    EXPECT_EQ(right, 13.0f) << "pen 7 plus the advance of 6";
    EXPECT_EQ(bottom, 2.0f);
    glyphs->SelectFont(Font(12.0f), kMeasure);
    glyphs->GetLastRenderBounds(left, top, right, bottom);
    EXPECT_EQ(right, 0.0f) << "a new run starts from nothing";
    glyphs->DeselectFont();
}

// Sixteen fonts fit. Sizes 20 to 36 make seventeen, so the last one pushes out size 20. Size 21
// must be checked first: making size 20 again evicts the least recently selected font, which would
// otherwise be 21.
TEST(GLGlyphRenderer, ASeventeenthFontEvictsTheLeastRecentlySelected)
{
    RCPtr<RecordingGlyphRenderer> glyphs(new RecordingGlyphRenderer());
    for (int32_t i = 0; i < 17; ++i) {
        glyphs->SelectFont(Font(20.0f + float(i)), kMeasure);
        glyphs->DeselectFont();
    }
    EXPECT_EQ(glyphs->made.size(), 17u);
    // The second font is still cached; the first was evicted and is made again.
    glyphs->SelectFont(Font(21.0f), kMeasure);
    glyphs->DeselectFont();
    EXPECT_EQ(glyphs->made.size(), 17u);
    glyphs->SelectFont(Font(20.0f), kMeasure);
    glyphs->DeselectFont();
    EXPECT_EQ(glyphs->made.size(), 18u);
}
