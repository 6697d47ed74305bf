// Push buttons and scroll bars as the shipped descriptor dresses them. Writes
// build/screenshots/std-1/shipped-art.png: the push button's off group on the top row and its on
// group below (normal, hover, pressed, focused, focused hover, focused pressed, disabled), then a
// scroll view over a grid of tiles, scrolled part of the way, with both bars, the corner, and the
// vertical channel's paging look below its thumb. Every control is made from the descriptor's own
// skins; only the tiles and the sheet behind them are drawn in code.

#include "LevelMeterScreenshotSupport.h"
#include "ScrollViewTestSupport.h"
#include "ShippedSkins.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace KX::Testing {
namespace {

constexpr uint32_t kSheet = 0xFF1B1D21u;

// Fills with one colour: the sheet behind everything and the tiles inside the view.
class FillLook : public LLook {
public:
    explicit FillLook(uint32_t argb) : m_argb(argb) {}
    int32_t DrawClientPart(LRenderer& renderer, const RectList&) override
    {
        const PointT<int32_t> size = GetSize();
        renderer.FillRect({0, 0, size.x, size.y}, ColorF().SetARGB(m_argb), true);
        return 1;
    }
    int32_t DrawNonClientParts(LRenderer&, const RectList&) override { return 1; }
    int32_t DrawLabelText(LRenderer&, const RectList&, PointT<double>) override { return 1; }

private:
    uint32_t m_argb;
};

void Dress(LControl& control, uint32_t argb)
{
    control.AddLook(RCPtr<LLook>(new FillLook(argb)));
    control.ShowLook(int32_t(control.GetLookCount()) - 1);
    const RectT<double> rect = control.GetRect();
    control.SetRect({rect.x, rect.y, rect.width + 1, rect.height});
    control.SetRect(rect);
}

class ShippedArtScreenshot : public ScrollViewFixture {
protected:
    void SetUp() override
    {
        ScrollViewFixture::SetUp();
        ASSERT_TRUE(skins.Load());
    }
    RCPtr<LControl> Shipped(const char16_t* className, const char16_t* skin, const char16_t* name, Place place,
        const RCPtr<LControl>& parent, const char16_t* label = nullptr)
    {
        const RCPtr<LControlDescriptor> descriptor = skins.Descriptor(className, skin, name, place, label);
        return descriptor ? app->GetControlFactory()->CreateControl(descriptor, parent) : RCPtr<LControl>();
    }

    ScopedGdiMeasuring measuring;
    ShippedSkins skins;
};

TEST_F(ShippedArtScreenshot, ButtonsInTheirLooksAndAScrolledViewWithBothBars)
{
    constexpr int32_t kWidth = 96, kHeight = 28, kGap = 10;
    constexpr int32_t sheetWidth = 7 * (kWidth + kGap) + kGap, sheetHeight = 2 * (kHeight + kGap) + kGap + 200;
    top->SetRect({0, 0, double(sheetWidth), double(sheetHeight)});
    Dress(*top.Get(), kSheet);

    const char16_t* labels[7] = {u"Normal", u"Hover", u"Pressed", u"Focused", u"Focus hover", u"Focus press", u"Disabled"};
    for (int32_t look = 0; look < int32_t(LButton::kLookCount); ++look) {
        const int32_t row = look / 7, column = look % 7;
        const Place place{double(kGap + column * (kWidth + kGap)), double(kGap + row * (kHeight + kGap)), double(kWidth), double(kHeight)};
        const WideString name = WideString(u"b") + WideString::Format(u"%d", look);
        const RCPtr<LControl> button = Shipped(kButtonClassName, u"default", name.GetConstBuffer(), place, top, labels[column]);
        ASSERT_TRUE(button) << "the descriptor has the push button's skin";
        ASSERT_EQ(button->GetLookCount(), LButton::kLookCount);
        ASSERT_EQ(button->ShowLook(look), S_OK);
    }

    // A grid of 14 x 10 tiles of 44 x 30 on a 48 x 34 pitch behind a 320 x 180 view.
    const double viewY = 2 * (kHeight + kGap) + kGap;
    const RCPtr<LControl> made = Shipped(LScrollView::kSkinClassName, u"default", u"shippedView", {double(kGap), viewY, 320, 180}, top);
    const RCPtr<LScrollView> view(dynamic_cast<LScrollView*>(made.Get()));
    ASSERT_TRUE(view) << "the descriptor has the scroll view's skin";
    for (int32_t index = 0; index < 140; ++index) {
        const WideString name = WideString(u"t") + WideString::Format(u"%d", index);
        const RCPtr<LControl> tile = app->GetControlFactory()->CreateControl(
            ContentChild(name.GetConstBuffer(), {double(index % 14) * 48 + 4, double(index / 14) * 34 + 4, 44, 30}, index + 1),
            RCPtr<LControl>(view.Get()));
        const uint32_t column = uint32_t(index % 14), row = uint32_t(index / 14);
        Dress(*tile.Get(), 0xFF000000u | ((0x38 + column * 9) << 16) | ((0x50 + row * 7) << 8) | (0xB8 - column * 7));
    }
    view->SetAutoClientExtent(LScrollView::kAutoExtentX | LScrollView::kAutoExtentY, 4, 4);
    const RCPtr<LScrollbar> vBar = view->GetVerticalBar(), hBar = view->GetHorizontalBar();
    ASSERT_TRUE(vBar && hBar);
    ASSERT_TRUE(Shown(vBar) && Shown(hBar));
    EXPECT_EQ(vBar->GetAxis(), LScrollbar::kVertical) << "the hidden step buttons still give the axis";
    EXPECT_EQ(hBar->GetAxis(), LScrollbar::kHorizontal);
    EXPECT_EQ(vBar->GetSize().x, 17.0);
    EXPECT_EQ(hBar->GetSize().y, 17.0);
    EXPECT_EQ(vBar->GetSize().y, 180.0 - 17.0) << "the vertical bar ends where the corner begins";
    view->SetScrollOffset({200, 60});

    // The paging look, where a press below the thumb would page, as the bar shows it.
    const RCPtr<LControl> channel = vBar->GetChildControl(WideString(u"channel"));
    const RCPtr<LButton> thumb = vBar->GetThumb();
    ASSERT_TRUE(channel && thumb);
    ASSERT_EQ(channel->GetLookCount(), 2u);
    RectList region;
    region.AddRect(PixelRect{0, int32_t(thumb->GetPosition().y + thumb->GetSize().y), int32_t(channel->GetSize().x),
        int32_t(channel->GetSize().y)});
    channel->SetLookOpacity(1, 1.0f, false);
    channel->SetLookRegion(1, region);
    channel->SetLookRegionExcluding(0, 1);
    hBar->GetThumb()->ShowLook(LButton::kHover);

    std::filesystem::create_directories(std::filesystem::path(ScreenshotPath("std-1/x")).parent_path());
    const RCPtr<LGDIRenderContextInfo> context = RenderScreenshot("std-1/shipped-art", sheetWidth, sheetHeight, [&](LGDIRenderer& renderer) {
        RectList dirty;
        dirty.AddRect(PixelRect{0, 0, sheetWidth, sheetHeight});
        RCPtrArray<LControl> unclipped;
        top->Paint(renderer, dirty, &unclipped, false);
    });
    EXPECT_EQ(PixelAt(context, 2, 2), kSheet);
    EXPECT_EQ(PixelAt(context, kGap + 320 - 8, int32_t(viewY) + 180 - 8), 0xFF131417u) << "the corner";
    const PointT<double> channelAt = channel->GetRootPosition();
    const uint32_t plain = PixelAt(context, int32_t(channelAt.x) + 8, int32_t(channelAt.y) + 2);
    const uint32_t paging = PixelAt(context, int32_t(channelAt.x) + 8, int32_t(channelAt.y + channel->GetSize().y) - 4);
    EXPECT_NE(plain, paging) << "the paging look differs from the plain channel";
}

} // namespace
} // namespace KX::Testing
