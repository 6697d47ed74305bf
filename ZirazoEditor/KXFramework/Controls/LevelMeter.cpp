/*
 * Shows a level, a peak and a clip light through named child controls, each of which may be
 * absent. Initialize finds them, and PostInitialize takes the orientation and the marker's travel
 * from the layout before the first drawing. SetLevel and outside changes of the value both lead to
 * SetLevels, which updates the clip light, the value, the overlay and the marker in turn. With
 * latching on, a lit light stays until it is clicked or SetClipLatching is called.
 */
#include "KXFramework/Controls/LevelMeter.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/Controls/LevelMeterParts.h"
#include "KXFramework/Controls/Panel.h"

namespace KX {

namespace {

constexpr double kLitThreshold = 0.5;

RCPtr<LPanel> PanelChild(const LControl& meter, const char16_t* name)
{
    // A child that is missing or not a panel gives null, so callers test the result.
    return RCPtr<LPanel>(dynamic_cast<LPanel*>(meter.GetChildControl(LControl::Text(name)).Get()));
}

double On(PointT<double> point, int32_t axis)
{
    return axis == 0 ? point.x : point.y;
}

// A part that only shows what the meter says: hidden until drawn and never a tab stop.
void Retire(LControl& part)
{
    part.SetVisible(false);
    part.SetNotFocusable(true);
}

} // namespace

LLevelMeter::LLevelMeter(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

LLevelMeter::~LLevelMeter() = default;

// ---------------------------------------------------------------- creation

HRESULT LLevelMeter::Initialize()
{
    const HRESULT result = LControl::Initialize();
    CreateHandler();
    m_peakMarker = PanelChild(*this, u"peakLo");
    if (m_peakMarker)
        m_peakMarker->SetUsesParentToolTip(true);
    m_activeOverlay = PanelChild(*this, u"activeOverlay");
    if (m_activeOverlay)
        m_activeOverlay->SetUsesParentToolTip(true);
    m_clipButton = GetChildControl(Text(u"clipButton"));
    return result;
}

void LLevelMeter::PostInitialize()
{
    const PointT<double> size = GetSize();
    m_orientation = size.y > size.x ? kVertical : kHorizontal;
    if (m_peakMarker) {
        Retire(*m_peakMarker);
        // The marker's own place is the low end of its travel, and peakHi only supplies the far
        // end. Without peakHi there is no travel, and the marker is dropped, already hidden.
        m_peakLowPosition = m_peakMarker->GetPosition();
        if (const RCPtr<LControl>& high = GetChildControl(Text(u"peakHi"))) {
            Retire(*high);
            m_peakHighPosition = high->GetPosition();
        } else {
            m_peakMarker = nullptr;
        }
    }
    if (m_activeOverlay)
        Retire(*m_activeOverlay);
    if (m_clipButton)
        m_clipButton->SetNotFocusable(true);
    SetNotFocusable(true);
    OnValueChanged();
}

// ---------------------------------------------------------------- notifications

// ---------------------------------------------------------------- levels

void LLevelMeter::OnValueChanged()
{
    // SetLevels sets the value itself, and the flag keeps that from starting a second update with
    // a peak of 0.
    if (!m_updating)
        SetLevels(GetNormalizedValue(), 0.0, m_clipCount);
}

HRESULT LLevelMeter::SetLevel(double level, double peak)
{
    return SetLevels(level, peak, m_clipCount);
}

HRESULT LLevelMeter::SetLevels(double level, double peak, int32_t clipCount)
{
    // Must run before the new count is stored, since it looks for a difference from the old one.
    SetClipLight(clipCount);
    m_clipCount = clipCount;
    m_updating = true;
    SetNormalizedValue(level);
    m_updating = false;
    ShowOverlayLength(level);
    ShowPeak(peak);
    return S_OK;
}

void LLevelMeter::SetClipLight(int32_t clipCount)
{
    if (!m_clipButton)
        return;
    // Any difference lights the button, a lower count included. An unchanged count puts it out
    // only without latching.
    if (clipCount != m_clipCount)
        m_clipButton->SetNormalizedValue(1.0);
    else if (!m_clipLatching)
        m_clipButton->SetNormalizedValue(0.0);
}

// A vertical meter's overlay covers the part above the level.
void LLevelMeter::ShowOverlayLength(double level)
{
    if (!m_activeOverlay)
        return;
    const PointT<double> size = GetSize();
    // At 0.75 a meter 200 high gets 50 of overlay, one 200 wide gets 150.
    const double length = m_orientation == kVertical ? size.y * (1.0 - level) : size.x * level;
    MeterParts::ShowAtLength(*m_activeOverlay, Axis(), MeterParts::Nearest(length));
}

void LLevelMeter::ShowPeak(double peak)
{
    if (!m_peakMarker)
        return;
    const int32_t axis = Axis();
    // With the low end at y 180 and the high end at 20, a peak of 0.5 gives -80, so a marker that
    // rises has a negative offset.
    const double offset = MeterParts::Nearest((On(m_peakHighPosition, axis) - On(m_peakLowPosition, axis)) * peak);
    if (offset == 0.0) {
        m_peakMarker->SetVisible(false);
        return;
    }
    m_peakMarker->SetVisible(true);
    PositionPlacement position;
    SizePlacement size;
    if (m_peakMarker->GetPlacement(axis, position, size) != S_OK)
        return;
    position.absOffset = offset;
    m_peakMarker->SetPlacement(axis, position, size);
}

// ---------------------------------------------------------------- the clip light

HRESULT LLevelMeter::SetClipLatching(bool latch)
{
    if (!m_clipButton)
        return E_FAIL;
    // Done even when the mode stays the same. The early return after it keeps the click from being
    // registered twice.
    m_clipButton->SetNormalizedValue(0.0);
    if (latch == m_clipLatching)
        return S_OK;
    m_clipLatching = latch;
    const RCPtr<LNotificationDistributor> button(m_clipButton.Get());
    if (latch)
        m_handler->RegisterNotification(&LLevelMeter::OnClipButtonClick, button, NID_LEFT_CLICK);
    else
        UnregisterNotification(button, NID_LEFT_CLICK);
    return S_OK;
}

int LLevelMeter::OnClipButtonClick(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
{
    // The light goes out before the notification, so a client asking IsClipLit then sees it off. A
    // click on an unlit button sends nothing.
    if (IsClipLit()) {
        m_clipButton->SetNormalizedValue(0.0);
        SendControlNotification(NID_CLIPLIGHT_UNLATCHED, ConstRCPtr<LRefCountedObject>());
    }
    return 1;
}

bool LLevelMeter::IsClipLit() const
{
    return m_clipButton && m_clipButton->GetNormalizedValue() >= kLitThreshold;
}

int32_t LLevelMeter::GetClipCount() const
{
    return m_clipCount;
}

void LLevelMeter::SetClipCount(int32_t count)
{
    // Sets the count that later ones are compared with and leaves the light alone.
    m_clipCount = count;
}

} // namespace KX
