#pragma once
// KX::LToolTip ("Framework.ToolTip"): the small text shown below the mouse while it rests on a
// control with tool-tip text. The control base creates one as the child "toolTip" of that control
// and calls Start; the tool tip then times itself on idle passes: it appears after a delay, hides
// itself after a while, and appears at once when another tool tip was hidden just before (the
// mouse moving along a row of controls). It stands below the mouse, kept inside the window.

#include "KXFramework/ControlBase/Control/ChildPopups.h"
#include "KXFramework/ControlBase/Control/Control.h"

#include <cstdint>

namespace KX {

class LToolTip : public LControl, public IToolTipPopup {
public:
    static constexpr char16_t kSkinClassName[] = u"Framework.ToolTip";

    // Milliseconds of the application's clock.
    static constexpr uint32_t kShowDelayMs = 500;
    static constexpr uint32_t kShowTimeMs = 5000;
    static constexpr uint32_t kHandOverMs = 50;
    // Below the mouse, and the window's width less this is the widest a tool tip gets.
    static constexpr int32_t kMouseDistance = 20;
    static constexpr int32_t kWindowWidthMargin = 8;

    enum State : int32_t { kHidden = 0, kWaiting = 1, kShowing = 2 };

    LToolTip(LControl* parent, const Text& name) : LControl(parent, name) {}

    void OnIdle() override;
    HRESULT ApplyCreateParams() override;
    void PostInitialize() override;

    HRESULT Start() override;
    HRESULT Hide() override;
    void PlaceAtMouse();

    State GetState() const noexcept { return m_state; }
    // When a showing tool tip was last hidden; shared by all tool tips.
    static uint32_t GetLastHiddenTime() noexcept { return s_lastHiddenTime; }
    static void SetLastHiddenTime(uint32_t time) noexcept { s_lastHiddenTime = time; }

protected:
    ~LToolTip() override = default;

private:
    void Appear(uint32_t now);
    void LimitWidthToWindow();

    State m_state = kHidden;
    uint32_t m_startTime = 0;
    static inline uint32_t s_lastHiddenTime = 0;
};

} // namespace KX
