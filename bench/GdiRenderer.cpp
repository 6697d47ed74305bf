// Frames and operations of the GDI+ renderer over its cairo surfaces.
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Renderer/Gdi/GDIRenderer.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <benchmark/benchmark.h>

namespace {

using namespace KX;

// Times the GDI renderer alone, with no controls or window: whole frames, a frame limited to one
// grid cell, and single bitmap, text and measuring calls. Scene holds the renderer, one reused
// render context and the things to draw, and its Paint fills a given area with cells. Drawing
// happens between RenderStart and RenderFinish. The frame benchmarks go through that pair on every
// pass, while the bitmap and text ones keep one frame open around the loop, so that only the call
// is timed.
struct Scene {
    Scene(int32_t width, int32_t height)
    {
        renderer->InitRenderContextInfo({0, 0, width, height}, nullptr, true, context);
        knob.points = {{0, 0}, {40, 10}, {60, 50}, {30, 80}, {0, 60}};
    }
    // A panel-like scene: background, a grid of knobs with frames, outlines and labels.
    void Paint(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        renderer->FillRect({x0, y0, x1 - x0, y1 - y0}, ColorF().SetARGB(0xFF202428), true);
        // Starts at 0 rather than at y0, so the cells keep their places whatever area is asked
        // for. The full 1280 x 800 gives 8 columns and 5 rows.
        for (int32_t y = 0; y < y1; y += 166)
            for (int32_t x = 0; x < x1; x += 166) {
                // Skips cells that end before the area begins. For the area 166 to 332, four cells
                // are visited and only the one at (166, 166) is drawn.
                if (x + 166 <= x0 || y + 166 <= y0)
                    continue;
                renderer->FillAndFrameRect({x + 8, y + 8, 150, 150}, ColorF().SetARGB(0xFF383C44), ColorF().SetARGB(0xFF101010), 1);
                renderer->FillPolygon(knob, ColorF().SetARGB(0xFFC08030), {float(x + 40), float(y + 30)}, {1, 1}, true);
                renderer->DrawText(label, font, {x + 20, y + 140}, ColorF().SetARGB(0xFFE0E0E0));
            }
    }
    RCPtr<LGDIRenderer> renderer{new LGDIRenderer()};
    RCPtr<LRenderContextInfo> context;
    PolylineT<float> knob;
    ConstRCPtr<LFont> font = LFont::GetFont(FromUtf8("DejaVu Sans"), 9.0f, 0);
    WideString label = FromUtf8("Cutoff 12.5k");
};

void FullFrame(benchmark::State& state)
{
    Scene scene(1280, 800);
    for (auto _ : state) {
        // The context is reused, so last frame's region is cleared before the new one is added.
        scene.context->updateRegion.Clear();
        scene.context->updateRegion.AddRect(PixelRect{0, 0, 1280, 800});
        scene.renderer->RenderStart(scene.context);
        scene.Paint(0, 0, 1280, 800);
        scene.renderer->RenderFinish(scene.context);
    }
}
BENCHMARK(FullFrame)->Unit(benchmark::kMillisecond);

void KnobFrame(benchmark::State& state)
{
    Scene scene(1280, 800);
    for (auto _ : state) {
        scene.context->updateRegion.Clear();
        scene.context->updateRegion.AddRect(PixelRect{166, 166, 332, 332});
        scene.renderer->RenderStart(scene.context);
        // The same cell as the update region, but given as position and size, where PixelRect
        // takes right and bottom edges.
        scene.renderer->SetClipRect({166, 166, 166, 166});
        scene.Paint(166, 166, 332, 332);
        scene.renderer->RenderFinish(scene.context);
    }
}
BENCHMARK(KnobFrame)->Unit(benchmark::kMicrosecond);

void DrawBitmapHitAndMiss(benchmark::State& state)
{
    Scene scene(400, 400);
    const ConstRCPtr<LBitmap> bitmap = LBitmap::CreateFilledBitmap({40, 40}, ColorF().SetARGB(0xFF808080));
    const bool miss = state.range(0) != 0;
    const ResizeType type = state.range(1) ? ResizeType::Tile : ResizeType::Stretch;
    scene.renderer->RenderStart(scene.context);
    int32_t n = 0;
    for (auto _ : state) {
        // The miss case runs through widths 100 to 299, so a width returns only after 200 draws;
        // the hit case repeats 150.
        const int32_t width = miss ? 100 + (n++ % 200) : 150;
        scene.renderer->DrawBitmap(bitmap, {0, 0, width, 150}, type);
    }
    scene.renderer->RenderFinish(scene.context);
}
BENCHMARK(DrawBitmapHitAndMiss)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);

void DrawText(benchmark::State& state)
{
    Scene scene(400, 100);
    scene.renderer->RenderStart(scene.context);
    for (auto _ : state)
        scene.renderer->DrawText(scene.label, scene.font, {10, 10}, ColorF().SetARGB(0xFF000000));
    scene.renderer->RenderFinish(scene.context);
}
BENCHMARK(DrawText)->Unit(benchmark::kMicrosecond);

void MeasureText12(benchmark::State& state)
{
    Scene scene(10, 10);
    // The label has 12 characters, so the range from 0 covers all of it.
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.renderer->MeasureText(scene.label, scene.font, 0, 12));
}
BENCHMARK(MeasureText12)->Unit(benchmark::kMicrosecond);

} // namespace
