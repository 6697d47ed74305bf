// The fourteen button looks side by side, each picked by the look rule from the state it stands
// for. Writes build/screenshots/buttons.png: the off group on the top row, the on group below,
// in the order normal, hover, pressed, focused, focused hover, focused pressed, disabled.

#include "ButtonFaceLooks.h"
#include "ButtonTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

using namespace ControlConditions;

RCPtr<LControl> Placed(RCPtr<LControl> control, RectT<double> rect, LControl* parent)
{
    RCPtr<LLayoutDescriptor> layout = PlacedLayout({rect.x, rect.y, rect.width, rect.height});
    control->SetLayout(layout);
    if (parent)
        control->AttachToParent(RCPtr<LControl>(parent));
    control->SetRect(rect);
    return control;
}

TEST(ButtonScreenshot, AllFourteenLooks)
{
    // The state each column stands for, as condition bits.
    const uint32_t live = kEnabled | kDisplayed;
    const uint32_t states[7] = {live, live | kHover, live | kHover | kCapture | kLeftPressed, live | kHasFocus,
        live | kHasFocus | kHover, live | kHasFocus | kHover | kCapture | kLeftPressed, kDisplayed};
    constexpr int32_t kWidth = 96, kHeight = 28, kGap = 12;
    const int32_t width = 7 * (kWidth + kGap) + kGap, height = 2 * (kHeight + kGap) + kGap;

    const RCPtr<LControl> panel = Placed(RCPtr<LControl>(new LPanel(nullptr, WideString(u"panel"))), {0, 0, double(width), double(height)}, nullptr);
    panel->AddLook(RCPtr<LLook>(new PanelLook()));
    panel->ShowLook(0);
    std::vector<RCPtr<LButton>> buttons;
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t column = 0; column < 7; ++column) {
            const RectT<double> rect{double(kGap + column * (kWidth + kGap)), double(kGap + row * (kHeight + kGap)), double(kWidth), double(kHeight)};
            RCPtr<LButton> button(new LButton(nullptr, WideString(u"b") + WideString::Format(u"%d", row * 7 + column)));
            Placed(RCPtr<LControl>(button.Get()), rect, panel.Get());
            for (int32_t look = 0; look < int32_t(LButton::kLookCount); ++look)
                button->AddLook(RCPtr<LLook>(new FaceLook(look)));
            const int32_t look = LButton::ChooseLook(row, states[column], false, false);
            EXPECT_EQ(look, row * 7 + column);
            button->ShowLook(look);
            // Looks take their size from the control's rectangle.
            button->SetRect({rect.x, rect.y, rect.width + 1, rect.height});
            button->SetRect(rect);
            buttons.push_back(button);
        }
    panel->SetRect({0, 0, double(width), double(height) + 1});
    panel->SetRect({0, 0, double(width), double(height)});

    const RCPtr<LGDIRenderContextInfo> context = RenderScreenshot("buttons", width, height, [&](LGDIRenderer& renderer) {
        RectList dirty;
        dirty.AddRect(PixelRect{0, 0, width, height});
        RCPtrArray<LControl> unclipped;
        panel->Paint(renderer, dirty, &unclipped, false);
    });
    auto pixel = [&](int32_t x, int32_t y) { return context->GetGraphics().ReadRows(x, y, 1, 1).front() | 0xFF000000u; };
    EXPECT_EQ(pixel(kGap + kWidth / 2, kGap + 10), 0xFF30343Bu) << "off, normal";
    EXPECT_EQ(pixel(kGap + kWidth / 2, 2 * kGap + kHeight + 10), 0xFF4E8EEBu) << "on, normal";
    EXPECT_EQ(pixel(2, 2), 0xFF1B1D21u) << "the panel between the buttons";
}

} // namespace
} // namespace KX::Testing
