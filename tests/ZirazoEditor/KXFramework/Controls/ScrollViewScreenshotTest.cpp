// A scroll view with both bars, scrolled part of the way over a grid of tiles. Writes
// build/screenshots/scroll-view.png: the tiles clipped to the view, the vertical bar on the
// right, the horizontal bar at the bottom, the corner between them, each thumb where the offset is,
// and the vertical channel's paging look (lighter) below its thumb, where a press would page.

#include "ScrollViewTestSupport.h"

#include "../ControlBase/LookFixtures.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

ColorF ScrollArgb(uint32_t argb)
{
    return ColorF().SetARGB(argb);
}

// A filled rectangle with a one-pixel dark edge.
class ScrollSolidLook : public LLook {
public:
    explicit ScrollSolidLook(uint32_t fill) : m_fill(fill) {}
    int32_t DrawClientPart(LRenderer& renderer, const RectList&) override
    {
        const PointT<int32_t> size = GetSize();
        renderer.FillRect({0, 0, size.x, size.y}, ScrollArgb(m_fill), true);
        return 1;
    }
    int32_t DrawNonClientParts(LRenderer& renderer, const RectList&) override
    {
        const PointT<int32_t> size = GetSize();
        renderer.FrameRect({0, 0, size.x, size.y}, ScrollArgb(0xFF0B0C0Eu), 1.0f);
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
    // A control dressed before keeps its looks.
    if (control.GetLookCount() == 0) {
        control.AddLook(RCPtr<LLook>(new ScrollSolidLook(FillOf(control, tile ? tileIndex++ : 0))));
        control.ShowLook(int32_t(control.GetLookCount()) - 1);
        const RectT<double> rect = control.GetRect();
        control.SetRect({rect.x, rect.y, rect.width + 1, rect.height});
        control.SetRect(rect);
    }
    for (uint32_t index = 0; index < control.GetChildCount(); ++index)
        DressTree(*control.GetChildAt(index).Get(), tileIndex);
}

constexpr uint32_t kScrollChannel = 0xFF2A2D33u, kScrollPaging = 0xFF4A5260u;

// The vertical channel takes looks made from descriptors, so that they keep to their regions as
// every skin's looks do: the plain channel and its paging look.
void DressChannelWithPagingLook(LControl& channel)
{
    for (uint32_t fill : {kScrollChannel, kScrollPaging})
        channel.AddLook(LLook::Create(ConstRCPtr<LLookDescriptor>(new LLookDescriptor(LLookDescriptorBase::GetAnonymousLook(
                                          LookTesting::ClientPart(fill), {}, ConstRCPtr<LLookTextDescriptor>()))),
            false));
    channel.ShowLook(0);
    const RectT<double> rect = channel.GetRect();
    channel.SetRect({rect.x, rect.y, rect.width + 1, rect.height});
    channel.SetRect(rect);
}

// What the bar sets while the pointer rests below the thumb during a paging press.
void ShowPagingBelowThumb(LControl& channel, const LControl& thumb)
{
    const PointT<double> size = channel.GetSize();
    RectList region;
    region.AddRect(PixelRect{0, int32_t(thumb.GetPosition().y + thumb.GetSize().y), int32_t(size.x), int32_t(size.y)});
    channel.SetLookOpacity(1, 1.0f, false);
    channel.SetLookRegion(1, region);
    channel.SetLookRegionExcluding(0, 1);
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
    const RCPtr<LControl> channel = view->GetVerticalBar()->GetChildControl(WideString(u"channel"));
    ASSERT_TRUE(channel);
    DressChannelWithPagingLook(*channel.Get());
    int32_t tileIndex = 0;
    DressTree(*view.Get(), tileIndex);
    view->SetScrollOffset({150, 90});
    const RCPtr<LControl> thumb = channel->GetChildControl(WideString(u"thumb"));
    ShowPagingBelowThumb(*channel.Get(), *thumb.Get());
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
    const PointT<double> channelAt = channel->GetRootPosition();
    const double thumbEnd = thumb->GetPosition().y + thumb->GetSize().y;
    const int32_t channelX = int32_t(channelAt.x) + 8;
    EXPECT_EQ(pixel(channelX, int32_t(channelAt.y + thumbEnd) + 4), kScrollPaging) << "the paging look below the thumb";
    EXPECT_EQ(pixel(channelX, int32_t(channelAt.y) + 2), kScrollChannel) << "the plain channel above it";
}

} // namespace
} // namespace KX::Testing
