// A scroll view with both bars, scrolled part of the way over a grid of tiles. Writes
// build/screenshots/scroll-view.png: the tiles clipped to the view, the vertical bar on the
// right, the horizontal bar at the bottom, the corner between them, each thumb where the offset is.

#include "ScrollViewTestSupport.h"

#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

ColorF Argb(uint32_t argb)
{
    return ColorF().SetARGB(argb);
}

// A filled rectangle with a one-pixel dark edge.
class SolidLook : public LLook {
public:
    explicit SolidLook(uint32_t fill) : m_fill(fill) {}
    int32_t DrawClientPart(LRenderer& renderer, const RectList&) override
    {
        const PointT<int32_t> size = GetSize();
        renderer.FillRect({0, 0, size.x, size.y}, Argb(m_fill), true);
        return 1;
    }
    int32_t DrawNonClientParts(LRenderer& renderer, const RectList&) override
    {
        const PointT<int32_t> size = GetSize();
        renderer.FrameRect({0, 0, size.x, size.y}, Argb(0xFF0B0C0Eu), 1.0f);
        return 1;
    }
    int32_t DrawLabelText(LRenderer&, const RectList&, PointT<double>) override { return 1; }

private:
    uint32_t m_fill;
};

uint32_t FillOf(const LControl& control, int32_t tileIndex)
{
    const std::string name = Narrow(control.GetName());
    if (name == "view")
        return 0xFF1B1D21u;
    if (name == "channel" || name == "corner")
        return 0xFF2A2D33u;
    if (name == "thumb")
        return 0xFF8C939Du;
    if (name == "vBar" || name == "hBar")
        return 0xFF202227u;
    // Tiles shade from blue at the top left to amber at the bottom right.
    const uint32_t column = uint32_t(tileIndex % 12), row = uint32_t(tileIndex / 12);
    const uint32_t red = 0x40 + column * 14, green = 0x60 + row * 6, blue = 0xD0 - column * 12;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

// Gives every control of the tree a solid look and re-sizes it once, so the look takes its size.
void DressTree(LControl& control, int32_t& tileIndex)
{
    const bool tile = Narrow(control.GetName()).rfind("t", 0) == 0 && Narrow(control.GetName()) != "thumb";
    control.AddLook(RCPtr<LLook>(new SolidLook(FillOf(control, tile ? tileIndex++ : 0))));
    control.ShowLook(int32_t(control.GetLookCount()) - 1);
    const RectT<double> rect = control.GetRect();
    control.SetRect({rect.x, rect.y, rect.width + 1, rect.height});
    control.SetRect(rect);
    for (uint32_t index = 0; index < control.GetChildCount(); ++index)
        DressTree(*control.GetChildAt(index).Get(), tileIndex);
}

class ScrollViewScreenshot : public ScrollViewFixture {};

TEST_F(ScrollViewScreenshot, BothBarsScrolled)
{
    constexpr double kWidth = 260, kHeight = 180;
    const RCPtr<LScrollView> view = MakeView(kWidth, kHeight);
    ASSERT_TRUE(view);
    // A grid of 12 x 10 tiles of 44 x 30 on a 48 x 34 pitch: 576 x 340 of content.
    for (int32_t index = 0; index < 120; ++index) {
        const WideString name = WideString(u"t") + WideString::Format(u"%d", index);
        app->GetControlFactory()->CreateControl(
            ContentChild(name.GetConstBuffer(), {double(index % 12) * 48 + 4, double(index / 12) * 34 + 4, 44, 30}, index + 1),
            RCPtr<LControl>(view.Get()));
    }
    view->SetAutoClientExtent(LScrollView::kAutoExtentX | LScrollView::kAutoExtentY, 4, 4);
    ASSERT_TRUE(Shown(view->GetHorizontalBar()));
    ASSERT_TRUE(Shown(view->GetVerticalBar()));
    int32_t tileIndex = 0;
    DressTree(*view.Get(), tileIndex);
    view->SetScrollOffset({150, 90});
    EXPECT_EQ(view->GetScrollOffset().x, 150);
    EXPECT_EQ(view->GetScrollOffset().y, 90);

    const int32_t width = int32_t(kWidth) + 20, height = int32_t(kHeight) + 20;
    const RCPtr<LGDIRenderContextInfo> context = RenderScreenshot("scroll-view", width, height, [&](LGDIRenderer& renderer) {
        RectList dirty;
        dirty.AddRect(PixelRect{0, 0, width, height});
        RCPtrArray<LControl> unclipped;
        top->Paint(renderer, dirty, &unclipped, false);
    });
    auto pixel = [&](int32_t x, int32_t y) { return context->GetGraphics().ReadRows(x, y, 1, 1).front() | 0xFF000000u; };
    EXPECT_EQ(pixel(int32_t(kWidth) - 8, int32_t(kHeight) - 8), 0xFF2A2D33u) << "the corner";
    EXPECT_EQ(pixel(int32_t(kWidth) + 10, 10), 0xFFFFFFFFu) << "nothing outside the view";
}

} // namespace
} // namespace KX::Testing
