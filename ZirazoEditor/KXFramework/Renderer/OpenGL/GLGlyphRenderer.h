#pragma once
// KX::LGLGlyphRenderer: the glyph processor of the OpenGL renderer. Each font gets a glyph atlas,
// an 8-bit alpha image 512 pixels wide whose height grows by powers of two, kept as one alpha
// texture; glyphs are packed into it in rows with a 1-pixel margin and drawn as textured quads
// in the current GL colour. Uploads wait for a run that draws. Sixteen fonts are kept.

#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Renderer/FontRenderer/GlyphProcessor.h"
#include "KXFramework/Renderer/OpenGL/GLTexture.h"
#include "KXFramework/Utilities/Storage/HashedList.h"
#include "KXFramework/Utilities/Storage/PurgableObjectCache.h"

namespace KX {

class LGLGlyphRenderer : public LGlyphProcessor {
public:
    static constexpr int32_t kAtlasWidth = 512;
    static constexpr int32_t kFontCapacity = 16;
    // Wider bitmaps (with their margins) cannot share a row: such glyphs stay out of the atlas.
    static constexpr int32_t kWidestGlyph = kAtlasWidth - 2;

    struct SRect {
        float x = 0, y = 0, width = 0, height = 0;
    };

    class LCachedFont : public LGLTexture {
    public:
        explicit LCachedFont(const ConstRCPtr<LFont>& font);

        // A cell of w × h at (row x, row y), opening a row or growing the atlas as needed.
        void ReserveCell(int32_t width, int32_t height);
        void CopyGlyph(const LPixelBuffer<unsigned char>& bitmap, int32_t x, int32_t y);
        void UploadAtlas();

        const ConstRCPtr<LFont>& GetFont() const { return m_font; }
        int32_t GetRowX() const { return m_rowX; }
        int32_t GetRowY() const { return m_rowY; }
        int32_t GetRowHeight() const { return m_rowHeight; }
        void AdvanceRow(int32_t width) { m_rowX += width; }
        int32_t GetAtlasHeight() const { return m_atlas ? m_atlas->GetHeight() : 0; }
        const RCPtr<LPixelBuffer<unsigned char>>& GetAtlas() const { return m_atlas; }
        const SRect& GetPending() const { return m_pending; }
        HashedList<SCachedGlyph, long, &SCachedGlyph::GetUniqueID, 8, &GetBits<8, 0, long>>& Glyphs() { return m_glyphs; }

    protected:
        ~LCachedFont() override = default;

    private:
        void GrowAtlas(int32_t height);

        ConstRCPtr<LFont> m_font;
        int32_t m_rowX = 0;
        int32_t m_rowY = 0;
        int32_t m_rowHeight = 0;
        RCPtr<LPixelBuffer<unsigned char>> m_atlas;
        SRect m_pending;
        HashedList<SCachedGlyph, long, &SCachedGlyph::GetUniqueID, 8, &GetBits<8, 0, long>> m_glyphs;
    };

    LGLGlyphRenderer() = default;

    void SelectFont(const ConstRCPtr<LFont>& font, int32_t flags) override;
    void DeselectFont() override;
    int32_t LookupGlyph(SGlyphRecord& record) override;
    void RenderGlyphs(SGlyphRecord& record) override;
    void GetLastRenderBounds(float& left, float& top, float& right, float& bottom) const override;

    const RCPtr<LCachedFont>& GetCurrentFont() const { return m_currentFont; }

protected:
    ~LGLGlyphRenderer() override = default;
    // Makes the atlas of a font not yet cached; tests put a texture of their own in.
    virtual RCPtr<LCachedFont> MakeCachedFont(const ConstRCPtr<LFont>& font);

private:
    void CacheGlyph(const SGlyphRecord& record);
    void DrawGlyph(const SGlyphRecord& record) const;
    void GrowBounds(const SGlyphRecord& record);

    using FontCache = PurgableObjectCache<LCachedFont, ConstRCPtr<LFont>, int32_t, &LFont::GetUniqueID, 8,
        &GetBits<8, 4, int32_t>>;
    FontCache m_fonts{kFontCapacity};
    RCPtr<LCachedFont> m_currentFont;
    SCachedGlyph m_currentGlyph;
    float m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    int32_t m_flags = 0;
};

} // namespace KX
