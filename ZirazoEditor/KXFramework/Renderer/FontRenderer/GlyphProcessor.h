#pragma once
// KX::LGlyphProcessor: what the font renderer hands each character of a string to, so that
// something else keeps, draws and measures the glyph images. Per run: SelectFont, then for each
// character LookupGlyph and (once the font renderer has filled in what was missing)
// RenderGlyphs, then DeselectFont; GetLastRenderBounds may follow.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Graphics/PixelBuffer.h"

#include <cstdint>

namespace KX {

class LFont;

// A glyph's box in pixels relative to the pen on the baseline, y down.
struct SGlyphBox {
    int8_t left = 0, top = 0, right = 0, bottom = 0;
};

// Two 26.6 fixed-point advances in one word: x in the low half, y in the high half.
inline int32_t PackGlyphAdvance(int32_t x, int32_t y)
{
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
}
inline int16_t GlyphAdvanceX(int32_t advance) { return static_cast<int16_t>(advance & 0xFFFF); }
inline int16_t GlyphAdvanceY(int32_t advance) { return static_cast<int16_t>(static_cast<uint32_t>(advance) >> 16); }

class LGlyphProcessor : public LRefCountedObject {
public:
    // What LookupGlyph asks the font renderer to supply.
    static constexpr int32_t kNeedIndex = 1;
    static constexpr int32_t kNeedBox = 2;
    static constexpr int32_t kNeedBitmap = 4;
    static constexpr int32_t kNeedAll = 7;
    // Run flags.
    static constexpr int32_t kCollectBounds = 2;
    static constexpr int32_t kUpload = 4;
    static constexpr int32_t kDraw = 8;
    static constexpr int32_t kMeasureFlags = 3;
    static constexpr int32_t kDrawFlags = 15;

    struct SGlyphRecord {
        int32_t callerValue = 0;
        uint32_t character = 0; // one UTF-16 code unit
        float penX = 0;
        float penY = 0;         // grows upwards
        SGlyphBox box;
        int32_t advance = 0;
        uint32_t glyphIndex = 0;
        // The coverage image, only when the font renderer rasterised the glyph for this call.
        RCPtr<LPixelBuffer<unsigned char>> bitmap;
    };

    struct SCachedGlyph {
        uint32_t character = 0; // 0: no glyph
        uint32_t glyphIndex = 0;
        SGlyphBox box;
        int32_t advance = 0;
        uint16_t atlasX = 0;
        uint16_t atlasY = 0;
        static long GetUniqueID(const SCachedGlyph& glyph) { return static_cast<long>(glyph.character); }
    };

    virtual void SelectFont(const ConstRCPtr<LFont>& font, int32_t flags) = 0;
    virtual void DeselectFont() = 0;
    // 0 when the glyph is known (the record then holds its box, advance and index), else the
    // kNeed bits of what to supply.
    virtual int32_t LookupGlyph(SGlyphRecord& record) = 0;
    virtual void RenderGlyphs(SGlyphRecord& record) = 0;
    virtual void GetLastRenderBounds(float& left, float& top, float& right, float& bottom) const = 0;

protected:
    ~LGlyphProcessor() override = default;
};

} // namespace KX
