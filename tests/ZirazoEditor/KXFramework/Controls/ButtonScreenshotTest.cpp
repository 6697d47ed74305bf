// The fourteen button looks side by side, each picked by the look rule from the state it stands
// for. Writes build/screenshots/buttons.png: the off group on the top row, the on group below,
// in the order normal, hover, pressed, focused, focused hover, focused pressed, disabled.

#include "ButtonTestSupport.h"

#include "KXFramework/ControlBase/ControlConditions.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

using namespace ControlConditions;

ColorF Argb(uint32_t argb)
{
    return ColorF().SetARGB(argb);
}

// A button face for one look index: dark off, accent on; lighter under the pointer, darker and
// sunk by a pixel when pressed, ringed when focused, faded when disabled.
class FaceLook : public LLook {
public:
    explicit FaceLook(int32_t index) : m_index(index) {}
    int32_t DrawClientPart(LRenderer& renderer, const RectList&) override
    {
        const int32_t state = m_index % LButton::kOnGroup;
        const bool on = m_index >= LButton::kOnGroup;
        const bool pressed = state == LButton::kPressed || state == LButton::kFocusedPressed;
        const bool hover = state == LButton::kHover || state == LButton::kFocusedHover;
        uint32_t face = on ? 0xFF4E8EEBu : 0xFF30343Bu;
        if (hover)
            face = on ? 0xFF76A8F2u : 0xFF454A53u;
        if (pressed)
            face = on ? 0xFF3464B0u : 0xFF1F2227u;
        if (state == LButton::kDisabled)
            face = on ? 0xFF39506Fu : 0xFF2A2C30u;
        const PointT<int32_t> size = GetSize();
        const int32_t sink = pressed ? 1 : 0;
        renderer.FillRect({sink, sink, size.x - sink, size.y - sink}, Argb(face), true);
        // A lit top edge, or a shadowed one when pressed.
        renderer.FillRect({sink, sink, size.x - sink, 2}, Argb(pressed ? 0xFF101114u : 0xFF8C939Du), true);
        if (on)
            renderer.FillRect({size.x / 2 - 12, size.y - 8, 24, 3}, Argb(state == LButton::kDisabled ? 0xFF6C7480u : 0xFFDCE0E6u), true);
        return 1;
    }
    int32_t DrawNonClientParts(LRenderer& renderer, const RectList&) override
    {
        const int32_t state = m_index % LButton::kOnGroup;
        const bool focused = state >= LButton::kFocused && state <= LButton::kFocusedPressed;
        const PointT<int32_t> size = GetSize();
        renderer.FrameRect({0, 0, size.x, size.y}, Argb(0xFF0B0C0Eu), 1.0f);
        if (focused)
            renderer.FrameRect({2, 2, size.x - 4, size.y - 4}, Argb(0xFFE8C547u), 2.0f);
        return 1;
    }
    int32_t DrawLabelText(LRenderer&, const RectList&, PointT<double>) override { return 1; }

private:
    int32_t m_index;
};

RCPtr<LControl> Placed(RCPtr<LControl> control, RectT<double> rect, LControl* parent)
{
    RCPtr<LLayoutDescriptor> layout = PlacedLayout({rect.x, rect.y, rect.width, rect.height});
    control->SetLayout(layout);
    if (parent)
        control->AttachToParent(RCPtr<LControl>(parent));
    control->SetRect(rect);
    return control;
}

class PanelLook : public LLook {
public:
    int32_t DrawClientPart(LRenderer& renderer, const RectList&) override
    {
        const PointT<int32_t> size = GetSize();
        renderer.FillRect({0, 0, size.x, size.y}, Argb(0xFF1B1D21u), true);
        return 1;
    }
    int32_t DrawNonClientParts(LRenderer&, const RectList&) override { return 1; }
    int32_t DrawLabelText(LRenderer&, const RectList&, PointT<double>) override { return 1; }
};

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
