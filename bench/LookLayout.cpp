// Looks and their label texts at the scale of the editor's panels, measured and drawn through the
// GDI+ renderer: wrapping a long paragraph, repainting labelled looks, laying out knob looks.
#include "KXFramework/ControlBase/Looks/FontText.h"
#include "KXFramework/ControlBase/Looks/Look.h"
#include "KXFramework/ControlBase/Looks/LookDescriptor.h"
#include "KXFramework/Utilities/Graphics/Colorizer.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Renderer/Gdi/GDIRenderer.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace KX;

// The GDI+ renderer as the application's, for measuring.
struct MeasuringRenderer {
    // The members are ready before this body runs, so the font is fetched before the source is
    // set. The source holds its own reference to the renderer.
    MeasuringRenderer()
    {
        renderer->InitRenderContextInfo({0, 0, 1280, 800}, nullptr, true, context);
        SetApplicationRendererSource([r = renderer] { return RCPtr<LRenderer>(r); });
    }
    // Each benchmark here declares its MeasuringRenderer first, so its texts and looks are
    // destroyed before the source is taken away.
    ~MeasuringRenderer() { SetApplicationRendererSource(nullptr); }
    RCPtr<LGDIRenderer> renderer{new LGDIRenderer()};
    RCPtr<LRenderContextInfo> context;
    ConstRCPtr<LFont> font = LFont::GetFont(FromUtf8("DejaVu Sans"), 9.0f, 0);
};

// Repeats the eight words in turn until the text is long enough, then cuts it to the exact length,
// if need be inside a word: 10 characters give "filter env". For 0 the loop does not run and the
// text is empty.
std::string Paragraph(size_t characters)
{
    static const char* const kWords[] = {"filter", "envelope", "resonance", "oscillator", "sub", "drive", "LFO", "glide"};
    std::string text;
    for (size_t i = 0; text.size() < characters; ++i) {
        text += kWords[i % 8];
        text += ' ';
    }
    text.resize(characters);
    return text;
}

void WrapParagraph(benchmark::State& state)
{
    MeasuringRenderer measuring;
    const RCPtr<LFontText> text = LFontText::Create(FromUtf8(Paragraph(2000).c_str()), measuring.font, 0xFF000000u);
    text->SetWrap(true);
    int32_t lines = 0;
    // The first round wraps at 300, the next at 301, then 300 again. One unit is enough to make
    // the width new while the work stays nearly equal.
    int32_t width = 300;
    for (auto _ : state) {
        // A new width each time, so every round wraps anew.
        text->SetBoxSize(width, 2000);
        width = width == 300 ? 301 : 300;
        // Asked for inside the loop, so that wrapping put off until the lines are needed is timed
        // as well.
        lines = text->GetLineCount();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(WrapParagraph)->Unit(benchmark::kMillisecond);

ConstRCPtr<LVisualPartDescriptor> Solid(uint32_t argb)
{
    return LVisualPartDescriptor::GetAnonymousColorPart(LColorizer::GetAnonymousColorizer(ColorF().SetARGB(argb), LColorizer::kSolid),
        {4, 4}, ResizeType::Stretch, 1.0f, ImageReference());
}

ConstRCPtr<LDockedPart> Bar(uint32_t argb, int32_t anchors)
{
    DockedPartPlacement placement = DockedPartPlacement::AllEdges(0, 0, 0, 0);
    // Replaces the anchors from AllEdges, so that the fixed height of 2 can apply at one edge
    // instead of the bar filling the look.
    placement.anchors = anchors;
    placement.hasHeight = true;
    placement.height = 2;
    return LDockedPart::Create(Solid(argb), placement);
}

// A framed look with a client inset by 2, a bar above and below, and centred label text.
ConstRCPtr<LLookDescriptor> FramedEntry(uint32_t client)
{
    TextPlacement text;
    text.x = {0, 4, 1, -4, 0.5f};
    text.y = {0, 2, 1, -2, 0.5f};
    // The label names no font of its own; the benchmarks give each look one through SetFont.
    const ConstRCPtr<LLookTextDescriptor> label(new LLookTextDescriptor(text, Solid(0xFFE0E0E0), ConstRCPtr<LFontDescriptor>()));
    // The masks 7 (1 + 2 + 4) and 13 (1 + 4 + 8) share 1 and 4 and differ in 2 and 8, which sets
    // one bar above and the other below.
    const ConstRCPtr<LNonClientList> frame = LNonClientList::GetAnonymousList({Bar(0xFF101010, 7), Bar(0xFF606060, 13)});
    return ConstRCPtr<LLookDescriptor>(new LLookDescriptor(LLookDescriptorBase::GetAnonymousLook(
        LDockedPart::Create(Solid(client), DockedPartPlacement::AllEdges(2, 2, -2, -2)), frame, label)));
}

void RepaintLabelledLooks(benchmark::State& state)
{
    MeasuringRenderer measuring;
    std::vector<RCPtr<LLook>> looks;
    for (int32_t i = 0; i < 200; ++i) {
        looks.push_back(LLook::Create(FramedEntry(0xFF303840u + uint32_t(i % 4)), false));
        looks.back()->SetFont(measuring.font);
        looks.back()->SetText(FromUtf8(("Cutoff " + std::to_string(i)).c_str()));
        looks.back()->SetSize(120, 36);
    }
    for (auto _ : state) {
        // The region is emptied and filled again before each RenderStart, so every round has the
        // whole 1280 x 800 area to repaint.
        measuring.context->updateRegion.Clear();
        measuring.context->updateRegion.AddRect(PixelRect{0, 0, 1280, 800});
        measuring.renderer->RenderStart(measuring.context);
        const RectList& dirty = measuring.context->updateRegion;
        for (int32_t i = 0; i < 200; ++i) {
            // Ten columns 128 apart and twenty rows 40 apart. Look 37 lies at 896, 120; the last,
            // 199, at 1152, 760, so with its size of 120 x 36 it ends at 1272, 796, still inside
            // the context's area.
            const double x = (i % 10) * 128, y = (i / 10) * 40;
            measuring.renderer->PushClipStencil({x, y, 120, 36}, {0, 0, 120, 36}, ConstRCPtr<LStencil>(), false);
            // Client part, then non-client parts, then text: what is drawn later lies on top.
            looks[i]->DrawClientPart(*measuring.renderer, dirty);
            looks[i]->DrawNonClientParts(*measuring.renderer, dirty);
            looks[i]->DrawLabelText(*measuring.renderer, dirty, {0, 0});
            // Each push needs its pop before the next look, or the clips would pile up.
            measuring.renderer->PopClip();
        }
        measuring.renderer->RenderFinish(measuring.context);
    }
}
BENCHMARK(RepaintLabelledLooks)->Unit(benchmark::kMillisecond);

// 50 knobs of 512 looks each (the frames of a knob's filmstrip), all resized.
void SetSizeOnKnobLooks(benchmark::State& state)
{
    MeasuringRenderer measuring;
    std::vector<RCPtr<LLook>> looks;
    for (int32_t knob = 0; knob < 50; ++knob)
        for (int32_t frame = 0; frame < 512; ++frame) {
            // 50 * 512 makes 25,600 looks. The frame number is added to opaque black, so the 512
            // frames of a knob differ in colour; frame 511 gives 0xFF0001FF, with the alpha
            // untouched.
            looks.push_back(LLook::Create(FramedEntry(0xFF000000u + uint32_t(frame)), false));
            looks.back()->SetFont(measuring.font);
        }
    int32_t size = 60;
    for (auto _ : state) {
        // Switched before use, so the first round sets 61 and each later round a size other than
        // the one before.
        size = size == 60 ? 61 : 60;
        for (const RCPtr<LLook>& look : looks)
            look->SetSize(size, size);
    }
}
BENCHMARK(SetSizeOnKnobLooks)->Unit(benchmark::kMillisecond);

} // namespace
