/*
 * Turns characters into textured quads by way of one alpha atlas per font. SelectFont picks or
 * makes the font's atlas and resets the bounds; then, for each character, LookupGlyph must run
 * before RenderGlyphs, because it leaves in m_currentGlyph either the cached glyph or a blank one.
 * RenderGlyphs packs a blank one into the atlas first, then draws it or grows the bounds as the
 * flags of SelectFont say. The atlas is edited in memory and reaches the texture only through
 * UploadAtlas.
 */
#include "KXFramework/Renderer/OpenGL/GLGlyphRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace KX {

namespace {

constexpr float kEpsilon = 1.1920929e-7f;

// Counts in 64 bits so that doubling cannot overflow, and stops the result at 2^30: 33 gives 64,
// and 1 or less gives 1.
int32_t PowerOfTwoAtLeast(int32_t value)
{
    int64_t size = 1;
    while (size < value)
        size *= 2;
    return static_cast<int32_t>(std::min<int64_t>(size, 0x40000000));
}

// The first byte of a row.
uint8_t* RowOf(const LPixelBuffer<unsigned char>& buffer, int32_t y)
{
    return reinterpret_cast<uint8_t*>(buffer.GetPixelAddress(0, y));
}

} // namespace

// --- the atlas of one font ---------------------------------------------------------------------

LGLGlyphRenderer::LCachedFont::LCachedFont(const ConstRCPtr<LFont>& font) : m_font(font)
{
    // A cell without width creates the atlas and gives the first row at least the font's size as
    // its height.
    ReserveCell(0, font ? static_cast<int32_t>(font->GetSize()) : 0);
}

void LGLGlyphRenderer::LCachedFont::ReserveCell(int32_t width, int32_t height)
{
    // The old row's height must be added before it is reset, since it tells where the next row
    // starts. At row x 505 a cell 12 wide would reach 517, so it opens a new row at 0.
    if (m_rowX + width >= kAtlasWidth) {
        m_rowY += m_rowHeight;
        m_rowX = 0;
        m_rowHeight = 0;
    }
    m_rowHeight = std::max(m_rowHeight, height);
    if (!m_atlas)
        m_atlas = RCPtr<LPixelBuffer<unsigned char>>(
            new LPixelBuffer<unsigned char>(kAtlasWidth, std::max(m_rowHeight, 1), kAtlasWidth));
    // A cell that just reaches the bottom also takes this branch: a first atlas 20 high, made for
    // a cell of 20, grows to 32 at once.
    if (m_rowY + height >= m_atlas->GetHeight())
        GrowAtlas(PowerOfTwoAtLeast(m_rowY + height));
}

// Copies the old rows to the same places, so the atlas positions held by cached glyphs stay valid.
// Everything becomes pending, because the pixels now sit in a new buffer.
void LGLGlyphRenderer::LCachedFont::GrowAtlas(int32_t height)
{
    const int32_t oldHeight = m_atlas->GetHeight();
    std::vector<uint8_t> pixels(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(std::max(height, oldHeight)), 0);
    for (int32_t y = 0; y < oldHeight; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * kAtlasWidth], RowOf(*m_atlas, y), kAtlasWidth);
    m_atlas = RCPtr<LPixelBuffer<unsigned char>>(
        new LPixelBuffer<unsigned char>(kAtlasWidth, std::max(height, oldHeight), kAtlasWidth, pixels.data()));
    m_pending = {0, 0, float(kAtlasWidth), float(m_atlas->GetHeight())};
}

void LGLGlyphRenderer::LCachedFont::CopyGlyph(const LPixelBuffer<unsigned char>& bitmap, int32_t x, int32_t y)
{
    const int32_t width = bitmap.GetWidth(), height = bitmap.GetHeight();
    if (height <= 0 || width <= 0)
        return;
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(RowOf(*m_atlas, y + row) + x, RowOf(bitmap, row), static_cast<size_t>(width));
    // The pending area is joined with the glyph and its 1-pixel margin. After an upload it is
    // empty at the origin, so it then reaches from (0, 0) to the new glyph.
    const float left = std::min(m_pending.x, float(x - 1)), top = std::min(m_pending.y, float(y - 1));
    const float right = std::max(m_pending.x + m_pending.width, float(x - 1 + width + 2));
    const float bottom = std::max(m_pending.y + m_pending.height, float(y - 1 + height + 2));
    m_pending = {left, top, right - left, bottom - top};
}

void LGLGlyphRenderer::LCachedFont::UploadAtlas()
{
    // The pending area only decides whether to upload; the upload itself sends the whole atlas.
    if (!(m_pending.width > kEpsilon) || !(m_pending.height > kEpsilon) || !m_atlas)
        return;
    Upload(GLPixelImage(GL_ALPHA, GL_UNSIGNED_BYTE, RowOf(*m_atlas, 0), kAtlasWidth, m_atlas->GetHeight(), kAtlasWidth, 1),
        GL_ALPHA, kNearest, 1.0f);
    m_pending = {};
}

// --- the glyph processor -----------------------------------------------------------------------

RCPtr<LGLGlyphRenderer::LCachedFont> LGLGlyphRenderer::MakeCachedFont(const ConstRCPtr<LFont>& font)
{
    return RCPtr<LCachedFont>(new LCachedFont(font));
}

void LGLGlyphRenderer::SelectFont(const ConstRCPtr<LFont>& font, int32_t flags)
{
    m_flags = flags;
    m_left = m_top = m_right = m_bottom = 0;
    if (!font)
        return;
    RCPtr<LCachedFont>& slot = m_fonts.Lookup(font, false);
    if (!slot)
        slot = MakeCachedFont(font);
    m_currentFont = slot;
    if ((flags & kUpload) != 0)
        m_currentFont->UploadAtlas();
}

void LGLGlyphRenderer::DeselectFont() { m_currentFont = nullptr; }

// Returns kNeedAll when the caller has to fill in the record before RenderGlyphs, and 0 when the
// cache filled it or no font is selected. Character 0 marks a glyph that is not cached.
int32_t LGLGlyphRenderer::LookupGlyph(SGlyphRecord& record)
{
    if (!m_currentFont)
        return 0;
    SCachedGlyph missing;
    m_currentGlyph = *m_currentFont->Glyphs().Find(static_cast<long>(record.character), &missing);
    if (m_currentGlyph.character == 0)
        return kNeedAll;
    record.box = m_currentGlyph.box;
    record.advance = m_currentGlyph.advance;
    record.glyphIndex = m_currentGlyph.glyphIndex;
    return 0;
}

void LGLGlyphRenderer::CacheGlyph(const SGlyphRecord& record)
{
    m_currentGlyph.character = record.character;
    m_currentGlyph.box = record.box;
    m_currentGlyph.advance = record.advance;
    m_currentGlyph.glyphIndex = record.glyphIndex;
    int32_t width = record.bitmap ? record.bitmap->GetWidth() : 0;
    int32_t height = record.bitmap ? record.bitmap->GetHeight() : 0;
    // A glyph that cannot share a row is kept without an image: its advance still counts.
    const bool fits = width <= kWidestGlyph;
    if (!fits) {
        // The empty box makes DrawGlyph skip the glyph, while GrowBounds still counts its advance.
        width = height = 0;
        m_currentGlyph.box = {};
    }
    LCachedFont& font = *m_currentFont;
    // Must come before the row position is read, because it may open a new row. A 10 by 12 bitmap
    // reserves 12 by 14, and its image starts one pixel inside the cell.
    font.ReserveCell(width + 2, height + 2);
    m_currentGlyph.atlasX = static_cast<uint16_t>(font.GetRowX() + 1);
    m_currentGlyph.atlasY = static_cast<uint16_t>(font.GetRowY() + 1);
    if (fits && record.bitmap)
        font.CopyGlyph(*record.bitmap, m_currentGlyph.atlasX, m_currentGlyph.atlasY);
    font.AdvanceRow(width + 2);
    // SelectFont uploaded before this glyph existed, so a run that uploads has to send the atlas
    // again before DrawGlyph uses it.
    if ((m_flags & kUpload) != 0)
        font.UploadAtlas();
    font.Glyphs().Add(m_currentGlyph);
}

void LGLGlyphRenderer::RenderGlyphs(SGlyphRecord& record)
{
    if (!m_currentFont)
        return;
    if (m_currentGlyph.character == 0)
        CacheGlyph(record);
    if ((m_flags & kDraw) != 0)
        DrawGlyph(record);
    if ((m_flags & kCollectBounds) != 0)
        GrowBounds(record);
}

void LGLGlyphRenderer::DrawGlyph(const SGlyphRecord& record) const
{
    const SGlyphBox& box = m_currentGlyph.box;
    if (box.right <= box.left || box.bottom <= box.top)
        return;
    const float ax = m_currentGlyph.atlasX, ay = m_currentGlyph.atlasY;
    // Subtracting the font's top measures y from the top of the line: with a top of -12, a box top
    // of -9 and penY 0, the quad starts at 3.
    const float baseline = float(m_currentFont->GetFont()->GetTop()) + record.penY;
    m_currentFont->Draw(ax, ay, ax + float(box.right - box.left), ay + float(box.bottom - box.top), record.penX + box.left,
        float(box.top) - baseline, record.penX + box.right, float(box.bottom) - baseline);
}

void LGLGlyphRenderer::GrowBounds(const SGlyphRecord& record)
{
    const SGlyphBox& box = m_currentGlyph.box;
    m_left = std::min(m_left, record.penX);
    m_top = std::min(m_top, record.penY + box.top);
    // The right edge follows the advance, not the box. The shift drops the 64ths: an advance of
    // 650 counts as 10 pixels.
    m_right = std::max(m_right, record.penX + float(GlyphAdvanceX(m_currentGlyph.advance) >> 6));
    m_bottom = std::max(m_bottom, record.penY + box.bottom);
}

void LGLGlyphRenderer::GetLastRenderBounds(float& left, float& top, float& right, float& bottom) const
{
    left = m_left;
    top = m_top;
    right = m_right;
    bottom = m_bottom;
}

} // namespace KX
