#pragma once
// KX::LFreetypeFontRenderer: the font renderer over FreeType and its cache subsystem. The FreeType
// library and cache manager (8 faces, 16 sizes, 4 MiB) are one set for the process, made by the
// first font renderer and released with the last. A font of size s points is rasterised at
// 96 dpi, an em of s × 96 / 72 pixels: anti-aliased from 8 points, in 1-bit mode below.

#include "KXFramework/Renderer/FontRenderer/FontRenderer.h"

namespace KX {

class LFreetypeFontRenderer : public LFontRenderer {
public:
    // Scans the font files again and joins (or makes) the process's FreeType state.
    explicit LFreetypeFontRenderer(const ConstRCPtr<LGlyphProcessor>& processor);

    HRESULT GetFontMetrics(const ConstRCPtr<LFont>& font, int32_t& lineHeight, int32_t& top, int32_t& descent) override;
    int32_t RenderText(const WideString& text, const ConstRCPtr<LFont>& font, const ConstRCPtr<LGlyphProcessor>& processor,
        int32_t callerValue, float widthLimit, int32_t flags) override;

    // FreeType's face ids are never 0 (the cache takes 0 for none): a font file id plus one.
    static uintptr_t FaceIdOfFile(int32_t fileID) { return static_cast<uintptr_t>(fileID) + 1; }
    static int32_t FileOfFaceId(uintptr_t faceID) { return static_cast<int32_t>(faceID) - 1; }

protected:
    ~LFreetypeFontRenderer() override;
};

} // namespace KX
