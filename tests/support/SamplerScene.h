#pragma once
// The renderer sampler: one of every drawing operation (fills, frames, lines, polylines and
// polygons, a colour-rectangle list, a bitmap in each resize type, text in two faces at three
// sizes and five styles with carets at measured edges), painted through any renderer, so the
// screenshots of the renderers can be set side by side.

#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Renderer/Renderer.h"
#include "KXFramework/Utilities/Graphics/Bitmap.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

namespace KX::Testing {

inline constexpr int32_t kSamplerWidth = 600;
inline constexpr int32_t kSamplerHeight = 320;

inline void PaintSamplerScene(LRenderer& r)
{
    auto argb = [](uint32_t value) { return ColorF().SetARGB(value); };
    const ConstRCPtr<LBitmap> gradient =
        LBitmap::CreateGradientFilledBitmap({24, 16}, argb(0xFFE04020), argb(0xFF2040E0), {0, 0}, {24, 16}, false);
    r.FillRect({10, 10, 60, 40}, argb(0xFF3070C0), true);
    r.FrameRect({80, 10, 60, 40}, argb(0xFF000000), 1.0f);
    r.FillAndFrameRect({150, 10, 60, 40}, argb(0x8040C040), argb(0xFF206020), 2.0f);
    r.DrawLine({220, 10}, {280, 50}, argb(0xFFC00000), 1.0f);
    PolylineT<float> zigzag;
    zigzag.points = {{0, 40}, {15, 0}, {30, 40}, {45, 0}, {60, 40}};
    r.DrawPolyline(zigzag, argb(0xFF800080), {290, 10}, {1, 1}, true);
    PolylineT<float> star;
    star.points = {{30, 0}, {40, 40}, {0, 15}, {60, 15}, {20, 40}};
    r.FillPolygon(star, argb(0xFFE0A000), {360, 10}, {1, 1}, true);
    r.DrawPolygon(star, argb(0xFF000000), {420, 10}, {0.8f, 1}, true);
    ColorRectListT<float> list;
    list.rects = {{0, 0, 20, 20}, {10, 10, 20, 20}};
    list.colors = {0xFFFF0000, 0xFF00A000};
    r.DrawColorRectList(list, {10, 60}, true);
    const ResizeType types[] = {ResizeType::Stretch, ResizeType::Tile, ResizeType::Center, ResizeType(3)};
    // Each type at a size of its own: a cache may key by size, not by type.
    for (int32_t i = 0; i < 4; ++i) {
        r.FrameRect({60 + i * 70, 60, 60 - i, 40}, argb(0xFFA0A0A0), 1.0f);
        if (i < 3 || r.GetRendererType() == static_cast<int32_t>(RendererType::GdiPlus))
            r.DrawBitmap(gradient, {60 + i * 70, 60, 60 - i, 40}, types[i]);
    }
    const char* faces[] = {"DejaVu Sans", "DejaVu Serif"};
    const float sizes[] = {8.0f, 10.0f, 14.0f};
    int32_t y = 110;
    for (const char* face : faces)
        for (float size : sizes) {
            int32_t x = 10;
            for (int32_t style : {0, LFont::kBold, LFont::kItalic, LFont::kUnderline, LFont::kStrikeout}) {
                const ConstRCPtr<LFont> font = LFont::GetFont(FromUtf8(face), size, style);
                const WideString text = FromUtf8("Brevandel");
                r.DrawText(text, font, {x, y}, argb(0xFF000000));
                // Carets where MeasureText puts the edges of "Brev" and of the whole word.
                for (uint32_t at : {4u, 9u}) {
                    const RectT<float> edge = r.MeasureText(text, font, at, 0);
                    r.DrawLine({x + edge.x, float(y)}, {x + edge.x, float(y) + edge.height}, argb(0xFFFF0000), 1.0f);
                }
                x += int32_t(r.MeasureText(text, font, 0, 9).width) + 12;
            }
            y += int32_t(size * 2) + 4;
        }
}

} // namespace KX::Testing
