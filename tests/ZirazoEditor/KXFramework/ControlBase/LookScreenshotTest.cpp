// Looks drawn by the GDI+ renderer: framed looks at three sizes and two scales, and wrapped labels
// with coloured escapes in three alignments. Writes build/screenshots/skin3a-looks.png.
#include "KXFramework/ControlBase/Looks/Look.h"

#include "KXFramework/Renderer/ApplicationRenderer.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "LookFixtures.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

using namespace KX;
using namespace KX::LookTesting;

namespace {

constexpr uint32_t kFrame = 0xFF1A1D22u;
constexpr uint32_t kHighlight = 0xFFC08030u;
constexpr uint32_t kPanel = 0xFF3A4048u;
constexpr uint32_t kInk = 0xFFE8E8E8u;

// A 2-pixel frame (its top edge highlighted) around a panel-coloured client, text centred.
ConstRCPtr<LLookDescriptor> FramedEntry()
{
    const ConstRCPtr<LNonClientList> frame = List({
        Docked(kFrame, 1 | 2 | 8, 0, 0, 0, 0, 2, 0),
        Docked(kFrame, 4 | 2 | 8, 0, 0, 0, 0, 2, 0),
        Docked(kHighlight, 1 | 2 | 4, 0, 0, 0, 0, 0, 2),
        Docked(kFrame, 1 | 4 | 8, 0, 0, 0, 0, 0, 2),
    });
    return Entry(ClientPart(kPanel, 2, 2, -2, -2), frame,
        Text(Axis(0, 6, 1, -6, 0.5f), Axis(0, 2, 1, -2, 0.5f), ColorPart(kInk)));
}

ConstRCPtr<LLookDescriptor> LabelEntry(float xAlignment)
{
    const ConstRCPtr<LNonClientList> frame = List({Docked(kFrame, 1 | 4 | 8, 0, 0, 0, 0, 0, 1)});
    return Entry(ClientPart(0xFFF4F1EAu), frame, Text(Axis(0, 6, 1, -6, xAlignment), Axis(0, 4, 1, -4, 0), ColorPart(0xFF202020u)));
}

// Draws the look with the control's corner at (x, y), the whole frame dirty.
void DrawAt(LRenderer& renderer, LLook& look, int32_t x, int32_t y)
{
    RectList dirty;
    dirty.AddRect(PixelRect{0, 0, 4096, 4096});
    const PointT<int32_t> size = look.GetSize();
    renderer.PushClipStencil({double(x), double(y), double(size.x), double(size.y)}, {0, 0, double(size.x), double(size.y)},
        ConstRCPtr<LStencil>(), false);
    look.DrawClientPart(renderer, dirty);
    look.DrawNonClientParts(renderer, dirty);
    look.DrawLabelText(renderer, dirty, {0, 0});
    renderer.PopClip();
}

uint32_t PixelAt(LGDIRenderContextInfo& context, int32_t x, int32_t y)
{
    return context.GetGraphics().ReadRows(x, y, 1, 1).front() | 0xFF000000u;
}

} // namespace

TEST(LookScreenshot, FramedLooksAndWrappedLabels)
{
    RCPtr<LGDIRenderer> measuring(new LGDIRenderer());
    SetApplicationRendererSource([measuring] { return RCPtr<LRenderer>(measuring); });
    const ConstRCPtr<LFont> font = LFont::GetFont(FromUtf8("DejaVu Sans"), 9.0f, 0);
    const ConstRCPtr<LFont> large = LFont::GetFont(FromUtf8("DejaVu Sans"), 13.5f, 0);

    const PointT<int32_t> sizes[] = {{80, 28}, {140, 44}, {220, 64}};
    std::vector<RCPtr<LLook>> framed;
    for (float scale : {1.0f, 1.5f})
        for (const PointT<int32_t>& size : sizes) {
            RCPtr<LLook> look = LLook::Create(FramedEntry(), false);
            look->SetScale(scale);
            look->SetFont(scale == 1.0f ? font : large);
            look->SetText(FromUtf8("Cutoff"));
            look->SetSize(int32_t(size.x * scale), int32_t(size.y * scale));
            framed.push_back(look);
        }
    const char* paragraph = "Filter \x1B[31mcutoff\x1B[0m and \x1B[38;2;0;110;220mresonance\x1B[0m shape the "
                            "\x1B[3mtone\x1B[0m of every \x1B[32mvoice\x1B[0m, from the first oscillator to the last.";
    std::vector<RCPtr<LLook>> labels;
    for (float alignment : {0.0f, 0.5f, 1.0f}) {
        RCPtr<LLook> look = LLook::Create(LabelEntry(alignment), true);
        look->SetFont(font);
        look->SetText(FromUtf8(paragraph));
        look->SetSize(200, 96);
        labels.push_back(look);
    }

    const RCPtr<LGDIRenderContextInfo> context = KX::Testing::RenderScreenshot("skin3a-looks", 720, 300, [&](LGDIRenderer& renderer) {
        int32_t x = 10;
        for (size_t i = 0; i < 3; ++i) {
            DrawAt(renderer, *framed[i], x, 10);
            DrawAt(renderer, *framed[i + 3], x, 80);
            x += framed[i + 3]->GetSize().x + 10;
        }
        for (size_t i = 0; i < 3; ++i)
            DrawAt(renderer, *labels[i], 10 + int32_t(i) * 215, 190);
    });
    SetApplicationRendererSource(nullptr);

    // The frames: the highlighted top edge, the dark sides, the panel inside.
    EXPECT_EQ(PixelAt(*context, 50, 10), kHighlight);
    EXPECT_EQ(PixelAt(*context, 10, 25), kFrame);
    EXPECT_EQ(PixelAt(*context, 14, 14), kPanel);
    // At scale 1.5 the frame is 3 pixels: the client starts at 3.
    EXPECT_EQ(PixelAt(*context, 50, 82), kHighlight);
    EXPECT_EQ(PixelAt(*context, 13, 83), kPanel);
    EXPECT_EQ(framed[3]->GetClientRect().x, 3);
    // The label wraps into several lines inside its box: wrapping measures whole prefixes in the
    // base font, a line's width is the sum of its runs' widths, each rounded up.
    for (const RCPtr<LLook>& label : labels) {
        LFontText& text = *label->GetText();
        ASSERT_GE(text.GetLineCount(), 3);
        for (int32_t i = 0; i < text.GetLineCount(); ++i)
            EXPECT_LE(text.GetLine(i).width, 188.0f + float(text.GetLine(i).runs.GetCount())) << i;
    }
    EXPECT_EQ(labels[2]->GetText()->GetLine(0).x + labels[2]->GetText()->GetLine(0).width, 188.0f);
}
