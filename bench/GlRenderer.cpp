// Frames of the OpenGL renderer on Mesa (llvmpipe under Xvfb): text through the glyph atlas, and
// bitmaps from the texture cache. Run under scripts/with-display.sh; each frame ends in glFinish,
// so the figures include the software rasteriser's work.
#include "KXFramework/Platform/Drawing/GLContext.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Renderer/OpenGL/GLRenderer.h"
#include "KXFramework/Utilities/Graphics/Bitmap.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <string>
#include <vector>

namespace {

using namespace KX;

// Four benchmarks draw full frames and differ in what the renderer has already cached when the
// clock runs. GLScene pairs a renderer with the context it set up, and both go through RenderStart
// and RenderFinish around the draws. The text pair shares Labels, PaintLabels and TextFrame; the
// bitmap pair prepares its images before the loop, so creating them is not timed. A scene is built
// only after the SDL video start has succeeded.
constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 800;

// The renderer is created first because it then fills in context itself. Members are destroyed in
// reverse order, so the context reference is dropped before the renderer's.
struct GLScene {
    GLScene()
    {
        RCPtr<LRenderer> made;
        LRenderer::Create(made, 0, {0, 0, kWidth, kHeight}, nullptr);
        renderer = made;
        renderer->InitRenderContextInfo({0, 0, kWidth, kHeight}, nullptr, true, context);
    }
    RCPtr<LRenderer> renderer;
    RCPtr<LRenderContextInfo> context;
};

const std::vector<WideString>& Labels()
{
    // Built on the first call and kept, so later frames pay no conversion cost. 37 shares no
    // factor with 1000, so the 200 numbers all differ: label 30 takes words[6] and 1110 % 1000,
    // giving "Drive 110".
    static const std::vector<WideString> labels = [] {
        const char* words[] = {"Cutoff", "Resonance", "Attack", "Decay", "Sustain", "Release", "Drive", "Pan"};
        std::vector<WideString> made;
        for (int32_t i = 0; i < 200; ++i)
            made.push_back(FromUtf8(std::string(words[i % 8]) + " " + std::to_string(i * 37 % 1000)));
        return made;
    }();
    return labels;
}

void PaintLabels(LRenderer& renderer, const ConstRCPtr<LFont>& font)
{
    const ColorF color = ColorF().SetARGB(0xFFE0E0E0);
    int32_t i = 0;
    for (const WideString& label : Labels()) {
        // Ten columns by twenty rows. The last label, 199, starts at x = 10 + 9 * 125 = 1135 and y
        // = 10 + 19 * 38 = 732, inside the 1280 x 800 target.
        renderer.DrawText(label, font, {10 + (i % 10) * 125, 10 + (i / 10) * 38}, color);
        ++i;
    }
}

void TextFrame(LRenderer& renderer, const RCPtr<LRenderContextInfo>& context, const ConstRCPtr<LFont>& font)
{
    renderer.RenderStart(context);
    PaintLabels(renderer, font);
    // Blocks until GL has completed the commands issued so far; without it the clock could stop
    // while drawing is still queued.
    glFinish();
    renderer.RenderFinish(context);
}

// A new renderer each frame: every glyph is rasterised, packed and uploaded.
void TextFrameFirstRun(benchmark::State& state)
{
    if (!Platform::StartSdlVideoForProcess()) {
        // SkipWithError only marks the run as failed, so the return is what keeps the scene from
        // being built.
        state.SkipWithError("no display");
        return;
    }
    const ConstRCPtr<LFont> font = LFont::GetFont(FromUtf8("DejaVu Sans"), 9.0f, 0);
    for (auto _ : state) {
        state.PauseTiming();
        GLScene scene;
        state.ResumeTiming();
        TextFrame(*scene.renderer, scene.context, font);
        state.PauseTiming();
        // Replaces the used scene while the clock is stopped, so dropping its renderer is not
        // counted. What remains to be destroyed at the end of the body has drawn nothing.
        scene = GLScene();
        state.ResumeTiming();
    }
    // The 200 repeats the number of strings in Labels; change the two together or the items rate
    // is wrong.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(TextFrameFirstRun)->Unit(benchmark::kMillisecond);

void TextFrameWarm(benchmark::State& state)
{
    if (!Platform::StartSdlVideoForProcess()) {
        state.SkipWithError("no display");
        return;
    }
    const ConstRCPtr<LFont> font = LFont::GetFont(FromUtf8("DejaVu Sans"), 9.0f, 0);
    GLScene scene;
    // This untimed frame draws the same labels in the same font, so the timed ones find their
    // glyphs already in the atlas.
    TextFrame(*scene.renderer, scene.context, font);
    for (auto _ : state)
        TextFrame(*scene.renderer, scene.context, font);
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(TextFrameWarm)->Unit(benchmark::kMillisecond);

// 100 draws of 150 x 150 from 40 x 40 frames of one film strip: one texture, always a hit.
void BitmapDrawsHit(benchmark::State& state)
{
    if (!Platform::StartSdlVideoForProcess()) {
        state.SkipWithError("no display");
        return;
    }
    GLScene scene;
    const ConstRCPtr<LBitmap> strip = LBitmap::CreateGradientFilledBitmap(
        {400, 40}, ColorF().SetARGB(0xFFE04020), ColorF().SetARGB(0xFF2040E0), {0, 0}, {400, 40}, false);
    std::vector<ConstRCPtr<LBitmap>> frames;
    for (int32_t i = 0; i < 10; ++i)
        frames.push_back(strip->GetSubBitmap(i * 40, 0, 40, 40));
    const ResizeType resize = static_cast<ResizeType>(state.range(0));
    for (auto _ : state) {
        scene.renderer->RenderStart(scene.context);
        // Rows are 60 apart but 150 high, so they overlap. Draw 99 lands at x = 480, y = 720 and
        // reaches past the bottom edge at 800.
        for (int32_t i = 0; i < 100; ++i)
            scene.renderer->DrawBitmap(frames[size_t(i % 10)], {(i % 8) * 160, (i / 8) * 60, 150, 150}, resize);
        glFinish();
        scene.renderer->RenderFinish(scene.context);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BitmapDrawsHit)->Arg(0)->Arg(1)->ArgNames({"resize"})->Unit(benchmark::kMicrosecond);

// 100 draws of 100 images in turn: more images than the 64 textures, so every draw uploads.
void BitmapDrawsMiss(benchmark::State& state)
{
    if (!Platform::StartSdlVideoForProcess()) {
        state.SkipWithError("no display");
        return;
    }
    GLScene scene;
    std::vector<ConstRCPtr<LBitmap>> images;
    // The largest colour value, 99 * 2000 = 198000, stays below the alpha byte, so the images are
    // all opaque and all different.
    for (int32_t i = 0; i < 100; ++i)
        images.push_back(LBitmap::CreateFilledBitmap({40, 40}, ColorF().SetARGB(0xFF000000u | uint32_t(i * 2000))));
    for (auto _ : state) {
        scene.renderer->RenderStart(scene.context);
        for (int32_t i = 0; i < 100; ++i)
            scene.renderer->DrawBitmap(images[size_t(i)], {(i % 8) * 160, (i / 8) * 60, 150, 150}, ResizeType::Stretch);
        glFinish();
        scene.renderer->RenderFinish(scene.context);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BitmapDrawsMiss)->Unit(benchmark::kMicrosecond);

} // namespace
