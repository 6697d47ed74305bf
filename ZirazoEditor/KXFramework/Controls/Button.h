#pragma once
// KX::LButton: the framework's push button. One class serves as plain push button, toggle,
// radio button, auto-repeat arrow, drag thumb and passive state indicator. Its state is the
// control's normalized value (0.5 or more is on); it shows one of 14 looks picked from that value
// and the condition bits, reports clicks through NID_LEFT_CLICK and, held down as an auto-repeat
// button, NID_BUTTON_AUTOREPEAT.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"

namespace KX {

inline constexpr WideChar NID_BUTTON_AUTOREPEAT[] = u"NID_BUTTON_AUTOREPEAT";
inline constexpr WideChar NID_SIMULATE_CLICK[] = u"NID_SIMULATE_CLICK";

inline constexpr WideChar kButtonClassName[] = u"Framework.Button";

class LButton : public LViewWithHandler<LButton, LControl> {
public:
    // Look indexes: an off group of seven, and the on group the same seven plus kOnGroup.
    static constexpr int32_t kNormal = 0;
    static constexpr int32_t kHover = 1;
    static constexpr int32_t kPressed = 2;
    static constexpr int32_t kFocused = 3;
    static constexpr int32_t kFocusedHover = 4;
    static constexpr int32_t kFocusedPressed = 5;
    static constexpr int32_t kDisabled = 6;
    static constexpr int32_t kOnGroup = 7;
    static constexpr uint32_t kLookCount = 14;

    LButton(LControl* parent, const Text& name);

    // The look for a state: the value, the condition bits, the passive flag and whether the
    // pressed look stays while the pointer is dragged off. A simulated press is not part of it.
    static int32_t ChooseLook(double value, uint32_t conditions, bool passive, bool keepPressedWhileDragged);

    // ------------------------------------------------------------ control operations
    void OnValueChanged() override;
    void OnConditionsChanged(const RCPtr<LConditionsParam>& conditions) override;
    Text GetLookName(uint32_t index) const override;
    void SetEnabled(bool enabled) override;
    void OnLeftClickHook(const RCPtr<LMouseButtonParam>& release) override;
    bool ContainsPoint(PointT<int32_t> point) const override;
    // Enter alone (pressed, no modifier) presses the button.
    HRESULT OnKeyHook(const RCPtr<LKeyParam>& key) override;
    void OnIdle() override;
    [[nodiscard]] HRESULT Initialize() override;
    // The whole text when it does not fit the button, else the tool-tip text.
    Text GetToolTipText() const override;

    // ------------------------------------------------------------ the button's own operations
    virtual HRESULT SetAutoValueSet(bool autoValueSet);
    virtual HRESULT SetIsRadio(bool isRadio);
    // Switches the button on (1.0) or off (0.0); whether it is on afterwards.
    virtual bool SetChecked(bool checked);
    virtual HRESULT UpdateButtonLook();
    // Shows the pressed look for the press duration, then clicks; a press already showing is
    // completed at once.
    virtual HRESULT SimulateClick();

    bool IsChecked() const noexcept { return GetNormalizedValue() >= 0.5; }
    bool GetAutoValueSet() const noexcept { return m_autoValueSet; }
    bool GetIsRadio() const noexcept { return m_isRadio; }
    bool IsRepeating() const noexcept { return m_repeating; }
    bool IsPressShowing() const noexcept { return m_pressShowing; }

    // Set directly by the owning control (numeric up-down, scroll bar, slider, check-box lists).
    bool m_autoRepeat = false;
    bool m_passive = false;
    bool m_keepPressedWhileDragged = false;
    double m_repeatInterval = 0.1;
    double m_repeatDelay = 0.3;
    double m_pressDuration = 0.15;

protected:
    ~LButton() override;

private:
    int OnSimulateClickNotification(const RCPtr<LNotificationDistributor>& distributor,
                                    const RCPtr<LNotification>& notification);
    void ReadButtonCreateParams();
    void SwitchOffRadioSiblings();
    void StartRepeat(double now);
    void StopRepeat();
    void EndSimulatedPress();
    void StepRepeat(double now);
    // The auto-repeat notification (when auto-repeat is on) and then the click of a simulated press.
    void CompleteSimulatedPress();
    void SendAutoRepeat();
    int32_t RootMouseButtons() const;
    // One idle request serves a running auto-repeat and a showing simulated press together.
    void SyncIdleRequest();

    bool m_autoValueSet = false;
    bool m_isRadio = false;
    bool m_repeating = false;
    double m_lastRepeatTick = 0.0;
    double m_repeatRemaining = 0.0;
    double m_pressStart = 0.0;
    bool m_pressShowing = false;
    bool m_idleRequested = false;
};

} // namespace KX
