#pragma once
// KX::LKnob ("Framework.Knob"): the rotary value control. It shows its position as one look of a
// film strip of frame looks and is turned by a linear or radial mouse gesture, the wheel and the
// arrow keys. While it is dragged, positions set from outside (the instrument echoing a
// parameter) are held back and the last one is applied when the drag ends, so the knob under the
// player's hand never jumps.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/Utilities/Storage/RectT.h"

#include <cstdint>

namespace KX {

class LKnob : public LControl {
public:
    LKnob(LControl* parent, const Text& name) : LControl(parent, name) {}

    // During a left drag the position is only held back (the current one is returned); else the
    // base operation.
    double SetNormalizedValue(double value) override;
    // Shows the frame of the position.
    void OnValueChanged() override;
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    void OnMouseMoveHook(const RCPtr<LPointWithModifiersParam>& move) override;
    HRESULT OnMouseWheelHook(const RCPtr<LMouseWheelParam>& wheel) override;
    HRESULT OnMouseHWheelHook(const RCPtr<LMouseWheelParam>& wheel) override;
    // Arrow keys; 0 handled, 1 not.
    HRESULT OnKeyHook(const RCPtr<LKeyParam>& key) override;
    [[nodiscard]] HRESULT Initialize() override;
    void PostInitialize() override;

    // --- what the gesture works with, for its users and tests ---
    bool IsRadial() const noexcept { return m_radial; }
    int32_t GetLinearFullRange() const noexcept { return m_linearFullRange; }
    double GetRadialStartAngle() const noexcept { return m_radialStartAngle; }
    double GetRadialEndAngle() const noexcept { return m_radialEndAngle; }
    double GetFineAdjustMultiplier() const noexcept { return m_fineAdjustMultiplier; }
    uint32_t GetFrameCount() const noexcept { return m_frameCount; }
    PointT<int32_t> GetCentre() const noexcept { return m_centre; }
    double GetPendingPosition() const noexcept { return m_pendingPosition; }
    int32_t GetFocusLookIndex() const noexcept { return m_focusLookIndex; }
    int32_t GetDisabledLookIndex() const noexcept { return m_disabledLookIndex; }
    bool IsArrowKeyHeld() const noexcept { return m_arrowKeyHeld; }

    // The frame that shows a position among count frames: nearest((count - 1) * position).
    static uint32_t FrameForPosition(uint32_t count, double position);
    // An angle in degrees brought into [0, 360).
    static double WrapAngle(double degrees);
    // The position the radial gesture gives for an angle (degrees clockwise from straight up).
    static double RadialPosition(double angle, double start, double end);

private:
    bool IsDragging() const;
    void ReadCreateParams();
    uint32_t CountFrames() const;
    void FindOverlayLooks();
    void DeriveLinearFullRange();
    void FindCentre();
    void BeginGesture(const LConditionsParam& record);
    void EndGesture();
    // Shift in the move's modifiers makes the fine adjustment.
    void ApplyLinearGesture(PointT<int32_t> point, int32_t modifiers);
    // A point of the knob on the screen: the pointer's travel measured there stays its travel when
    // a new layout (a resize, a maximise) moves the knob, and the window, under it.
    PointT<int32_t> OnScreen(PointT<int32_t> local) const;
    void ApplyRadialGesture(PointT<int32_t> point);
    // Gives every frame look the overlay look's client image, or none.
    void ApplyOverlay(int32_t overlayLookIndex, bool on);

    bool m_radial = false;
    int32_t m_linearFullRange = 0;
    double m_radialStartAngle = 0.0;
    double m_radialEndAngle = 0.0;
    double m_fineAdjustMultiplier = 0.0;
    uint32_t m_frameCount = 0;
    PointT<int32_t> m_lastPoint{0, 0};       // on the screen
    PointT<int32_t> m_previousPoint{0, 0};   // on the screen
    PointT<int32_t> m_centre{0, 0};
    double m_pendingPosition = -1.0;
    int32_t m_focusLookIndex = -1;
    int32_t m_disabledLookIndex = -1;
    bool m_arrowKeyHeld = false;
};

} // namespace KX
