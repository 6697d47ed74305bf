#pragma once
// Looks drawn in code for screenshots of buttons: a face for each of the fourteen button looks
// and a dark panel behind them.

#include "KXFramework/ControlBase/Looks/Look.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Renderer/Renderer.h"
#include "tests/support/Argb.h"

namespace KX::Testing {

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

} // namespace KX::Testing
