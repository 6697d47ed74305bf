#pragma once
// KX::LLevelMeter ("Framework.LevelMeter"): a signal level as a bar, a peak marker and a clip
// light. The caller hands in the level and the peak as fractions of full scale and a running clip
// count; the meter sizes its "activeOverlay" part, places its "peakLo" marker between where
// "peakLo" and "peakHi" stood at creation, and lights its "clipButton" whenever the count changes.
// A latching clip light stays lit until it is clicked, which sends NID_CLIPLIGHT_UNLATCHED.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Control/ViewWithHandler.h"

namespace KX {

class LPanel;

inline constexpr WideChar kLevelMeterClassName[] = u"Framework.LevelMeter";
// Sent by the meter, with no payload, when a latched clip light is clicked dark.
inline constexpr WideChar NID_CLIPLIGHT_UNLATCHED[] = u"NID_CLIPLIGHT_UNLATCHED";

class LLevelMeter : public LViewWithHandler<LLevelMeter, LControl> {
public:
    static constexpr int32_t kHorizontal = 0;
    static constexpr int32_t kVertical = 1;

    LLevelMeter(LControl* parent, const Text& name);

    // A level set from outside shows with no peak and the stored clip count.
    void OnValueChanged() override;
    HRESULT Initialize() override;
    // Fixes the orientation from the meter's shape, records where the peak marker runs, hides
    // the parts and draws the current level.
    void PostInitialize() override;

    virtual HRESULT SetLevel(double level, double peak);
    // A clip count other than the last lights the clip light; the same one darkens it unless
    // the light latches. Always 0.
    virtual HRESULT SetLevels(double level, double peak, int32_t clipCount);
    // Darkens the light; E_FAIL without a clip button.
    virtual HRESULT SetClipLatching(bool latch);
    virtual bool IsClipLit() const;
    virtual int32_t GetClipCount() const;
    // Only stores the count: the light waits for the next SetLevels.
    virtual void SetClipCount(int32_t count);

    int32_t GetOrientation() const noexcept { return m_orientation; }
    bool IsClipLatching() const noexcept { return m_clipLatching; }
    bool HasPeakMarker() const noexcept { return static_cast<bool>(m_peakMarker); }

protected:
    ~LLevelMeter() override;

private:
    int OnClipButtonClick(const RCPtr<LNotificationDistributor>& distributor, const RCPtr<LNotification>& notification);
    void SetClipLight(int32_t clipCount);
    void ShowOverlayLength(double level);
    void ShowPeak(double peak);
    // The meter's axis: x for a horizontal meter, y for a vertical one.
    int32_t Axis() const noexcept { return m_orientation == kVertical ? 1 : 0; }

    int32_t m_clipCount = 0;
    bool m_clipLatching = false;
    PointT<double> m_peakLowPosition;
    PointT<double> m_peakHighPosition;
    RCPtr<LPanel> m_peakMarker;
    RCPtr<LPanel> m_activeOverlay;
    RCPtr<LControl> m_clipButton;
    bool m_updating = false;
    int32_t m_orientation = kHorizontal;
};

} // namespace KX
