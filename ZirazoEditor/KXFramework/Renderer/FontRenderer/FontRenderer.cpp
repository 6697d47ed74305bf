/*
 * Measures text by sending it through RenderText with measuring flags, then combines the bounds
 * kept by the glyph processor with the font's metrics.
 */
#include "KXFramework/Renderer/FontRenderer/FontRenderer.h"

#include "KXFramework/Renderer/FontRenderer/Font.h"

#include <algorithm>

namespace KX {

RectT<float> LFontRenderer::MeasureText(const WideString& text, const ConstRCPtr<LFont>& font)
{
    const int32_t processed = RenderText(text, font, m_processor, 0, 0.0f, LGlyphProcessor::kMeasureFlags);
    float left = 0, top = 0, right = 0, bottom = 0;
    // A run that never started (no size for the font) leaves the bounds of an empty one.
    if (processed > 0)
        GetLastRenderBounds(left, top, right, bottom);
    const float fontTop = font ? float(font->GetTop()) : 0.0f;
    const float descent = font ? float(font->GetDescent()) : 0.0f;
    RectT<float> box;
    box.x = left;
    // The box spans at least the font's full line, so text of low glyphs is no shorter.
    box.y = std::min(top, fontTop);
    // The right bound is inclusive: left 2 and right 9 give width 8, and zero bounds give 1.
    box.width = right + 1 - left;
    box.height = std::max(bottom, descent) - box.y;
    return box;
}

void LFontRenderer::GetLastRenderBounds(float& left, float& top, float& right, float& bottom) const
{
    left = top = right = bottom = 0;
    if (m_processor)
        m_processor->GetLastRenderBounds(left, top, right, bottom);
}

} // namespace KX
