#pragma once
// KX::LFontRenderer: how the OpenGL renderer measures and draws text. An implementation turns a
// string in a font into glyphs and hands every character to a glyph processor, which keeps,
// draws and measures the glyph images; measuring is a run that only collects bounds.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/Renderer/FontRenderer/GlyphProcessor.h"
#include "KXFramework/Utilities/Storage/RectT.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class LFont;

class LFontRenderer : public LRefCountedObject {
public:
    explicit LFontRenderer(const ConstRCPtr<LGlyphProcessor>& processor) : m_processor(processor) {}

    // The text's box relative to the baseline at its start, y down: the run's bounds, widened to
    // the font's top and descent, one pixel wider than the advances.
    virtual RectT<float> MeasureText(const WideString& text, const ConstRCPtr<LFont>& font);
    // S_OK, or E_FAIL (outputs untouched) when the font's size cannot be had.
    virtual HRESULT GetFontMetrics(const ConstRCPtr<LFont>& font, int32_t& lineHeight, int32_t& top, int32_t& descent) = 0;
    // Hands each UTF-16 unit to the processor; the number of characters processed. A width limit
    // above 0 stops the run before the first glyph whose right edge passes it.
    virtual int32_t RenderText(const WideString& text, const ConstRCPtr<LFont>& font, const ConstRCPtr<LGlyphProcessor>& processor,
        int32_t callerValue, float widthLimit, int32_t flags) = 0;
    // The processor's last-run bounds; all 0 without a processor.
    virtual void GetLastRenderBounds(float& left, float& top, float& right, float& bottom) const;

    const ConstRCPtr<LGlyphProcessor>& GetGlyphProcessor() const { return m_processor; }

protected:
    ~LFontRenderer() override = default;

private:
    ConstRCPtr<LGlyphProcessor> m_processor;
};

} // namespace KX
