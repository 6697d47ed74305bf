#pragma once
// KX::LProgressBar ("Framework.ProgressBar"): how far an operation has got. The control's value
// is the fraction done (range 0 to 100); its "activeOverlay" part grows from the left with it, a
// "percentCompleteLabel" shows the whole percentage and, while estimating, a
// "timeRemainingLabel" shows the time left at the average rate since estimating began.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"

namespace KX {

class LLabel;
class LPanel;

inline constexpr WideChar kProgressBarClassName[] = u"Framework.ProgressBar";

class LProgressBar : public LViewWithHandler<LProgressBar, LControl> {
public:
    LProgressBar(LControl* parent, const Text& name);

    // Overlay width, percentage text and, while estimating, a new estimate.
    void OnValueChanged() override;
    HRESULT Initialize() override;
    void PostInitialize() override;

    // Shows the time label with the seconds as hours, minutes and seconds; S_FALSE without a
    // label or when its text was already that.
    virtual HRESULT SetTimeRemaining(int32_t seconds);
    // Switching on starts the average from the current value and time; the same state again
    // changes nothing.
    virtual void SetEstimating(bool on);

    bool IsEstimating() const noexcept { return m_estimating; }
    // The time text for the seconds with the texts read by Initialize.
    Text FormatTimeRemaining(int32_t seconds) const;
    // The whole seconds an estimate of that many seconds shows: rounded, and kept within what
    // the time text's 32-bit arithmetic holds.
    static int32_t ClampedSeconds(double seconds);

protected:
    ~LProgressBar() override;

private:
    struct TimeTexts {
        Text hour, hours, minute, minutes, second, seconds, remaining;
    };

    void ReadTimeTexts();
    void ShowOverlay(double percent);
    void ShowPercentage(double percent);
    void Estimate();

    RCPtr<LPanel> m_activeOverlay;
    RCPtr<LLabel> m_timeRemainingLabel;
    RCPtr<LLabel> m_percentCompleteLabel;
    TimeTexts m_texts;
    double m_startTime = 0.0;
    double m_startValue = 0.0;
    double m_sampleTime = 0.0;
    double m_sampleValue = 0.0;
    bool m_estimating = false;
};

} // namespace KX
