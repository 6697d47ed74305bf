// Looks and their label texts at the scale of the editor's panels, measured and drawn through the
// GDI+ renderer: wrapping a long paragraph, repainting labelled looks, laying out knob looks.
#include "KXFramework/ControlBase/FontText.h"
#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Renderer/Gdi/GDIRenderer.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace KX;

// The GDI+ renderer as the application's, for measuring.
struct MeasuringRenderer {
    MeasuringRenderer()
    {
        renderer->InitRenderContextInfo({0, 0, 1280, 800}, nullptr, true, context);
        SetApplicationRendererSource([r = renderer] { return RCPtr<LRenderer>(r); });
    }
    ~MeasuringRenderer() { SetApplicationRendererSource(nullptr); }
    RCPtr<LGDIRenderer> renderer{new LGDIRenderer()};
    RCPtr<LRenderContextInfo> context;
    ConstRCPtr<LFont> font = LFont::GetFont(FromUtf8("DejaVu Sans"), 9.0f, 0);
};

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
    int32_t width = 300;
    for (auto _ : state) {
        // A new width each time, so every round wraps anew.
        text->SetBoxSize(width, 2000);
        width = width == 300 ? 301 : 300;
        lines = text->GetLineCount();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(WrapParagraph)->Unit(benchmark::kMillisecond);

} // namespace
