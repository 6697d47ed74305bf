/*
 * Carries the core of the control base: joining and leaving the tree, condition bits, sending
 * notifications, the value range and the switching of automatic scrolling. AttachToParent takes a
 * control out of its old parent's child list before offering it to the new one, and Detach cuts
 * the links that would keep a control and its children alive. A value is stored normalized in [0,
 * 1]; SetValue converts from range units and SetNormalizedValue stores and announces it. Automatic
 * scrolling only records its parameters here and holds an idle request while active.
 */
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/MenuDescriptor.h"

#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Descriptors/ControlDescriptor.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ControlBase/Text/StringTable.h"
#include "KXFramework/Notification/NotificationCenter.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"

#include <algorithm>
#include <cmath>

namespace KX {

// ---------------------------------------------------------------- construction and lifetime

LControl::LControl(LControl* parent, const Text& name) : m_name(name)
{
    m_conditionsParam = RCPtr<LConditionsParam>(new LConditionsParam());
    if (parent)
        AttachToParent(RCPtr<LControl>(parent));
}

LControl::~LControl() = default;

// While the constructor runs nobody holds the control yet, so it must not hold and drop itself.
HRESULT LControl::AttachToParent(const RCPtr<LControl>& parent)
{
    if (parent.Get() == m_parent.Get())
        return S_FALSE;
    // Leaving the old parent drops that list's counted pointer, which may be the last one, so a
    // control that is already held holds itself until the move is over.
    RCPtr<LControl> keepAlive;
    if (GetReferenceCount() > 0)
        keepAlive = this;
    if (m_parent) {
        // Invalidated before the removal, while the control still has the parent in which its old
        // area lies.
        Invalidate({0.0, 0.0, m_size.x, m_size.y}, ClipsToParent());
        m_parent->m_children.Remove(RCPtr<LControl>(this));
    } else {
        // Only a top-level control holds a root window itself; below a parent it is found through
        // GetRootControl.
        m_rootWindow = nullptr;
    }
    if (!parent)
        return S_OK;
    // Runs before the name check, since a child waiting for its deferred removal may still occupy
    // the name.
    parent->FlushDeferredRemovals();
    // A control refused while its constructor runs has no holder yet: the counted pointer handed
    // to the list would be its last and destroy it half-built, so the name is checked first.
    if (parent->m_children.NameIsTaken(m_name, nullptr))
        return E_FAIL;
    return parent->m_children.Add(RCPtr<LControl>(this));
}

void LControl::Detach()
{
    CutMenuItemUpdater();
    m_children.RemoveAll();
    UnregisterAll();
    // Children listen to their parent (sibling keys): those registrations hold this control and
    // their clients, so they must go too, or the control and its former children keep each other.
    UnregisterAllClients();
}

HRESULT LControl::ReleaseInternalReferences()
{
    Detach();
    return LNotificationClient::ReleaseInternalReferences();
}

// ---------------------------------------------------------------- tree queries

LControl* LControl::GetRootControl() const
{
    const LControl* control = this;
    while (control->m_parent)
        control = control->m_parent.Get();
    return const_cast<LControl*>(control);
}

RCPtr<LRootWindow> LControl::GetRootWindowRef() const
{
    return GetRootControl()->m_rootWindow;
}

LControl::Text LControl::GetStringProperty(const Text& key) const
{
    Text text;
    const ConstRCPtr<LStringTable>& table = GetStringTable();
    if (table)
        table->GetString(key, text);
    return text;
}

uint32_t LControl::GetConditions() const
{
    using namespace ControlConditions;
    // The position in this array is the bit number, so its order is fixed: m_hover at index 2 sets
    // 1 << 2 = 4, the pressed buttons take bits 4 to 6 and the drags bits 7 to 9.
    const bool flags[] = {m_hasFocus, m_containsFocus, m_hover, m_capture, m_pressed[0], m_pressed[1],
        m_pressed[2], m_dragging[0], m_dragging[1], m_dragging[2]};
    uint32_t conditions = 0;
    for (uint32_t bit = 0; bit < std::size(flags); ++bit)
        if (flags[bit])
            conditions |= 1u << bit;
    if (IsEnabled(true))
        conditions |= kEnabled;
    if (IsDisplayed(true))
        conditions |= kDisplayed;
    if (m_hover || m_hot)
        conditions |= kHoverOrHot;
    return conditions;
}

// ---------------------------------------------------------------- notifications

void LControl::ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                                   const RCPtr<LNotification>& notification)
{
    // CreateControlInstance sets m_initialized last, so notifications arriving while the control
    // is being built are dropped, not kept for later.
    if (m_initialized && m_handlers)
        m_handlers->Dispatch(distributor, notification);
}

HRESULT LControl::UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor, const WideChar* name)
{
    if (m_handlers)
        m_handlers->UnregisterNotification(distributor.Get(), name);
    return LNotificationClient::UnregisterNotification(distributor, name);
}

void LControl::SendControlNotification(const WideChar* name, const ConstRCPtr<LRefCountedObject>& payload)
{
    RCPtr<LNotification> notification;
    LNotification::Create(notification, name, payload);
    if (notification)
        SendNotification(notification);
}

void LControl::SendDirectNotification(const RCPtr<LNotificationReceiver>& receiver, const WideChar* name,
    const ConstRCPtr<LRefCountedObject>& payload)
{
    RCPtr<LNotification> notification;
    LNotification::Create(notification, name, payload);
    // The receiver is given an empty distributor, so a handler reached this way cannot rely on
    // having one.
    if (receiver && notification)
        receiver->ReceiveNotification(RCPtr<LNotificationDistributor>(), notification);
}

// ---------------------------------------------------------------- values and ranges

// The looks draw the text: they take it too, and the control is drawn again.
bool LControl::SetText(const Text& text)
{
    return ApplyText(text, true);
}

double LControl::SetNormalizedValue(double value)
{
    // NaN falls back to the current value and so ends at the next test without a notification; 1.7
    // becomes 1.0 and -0.2 becomes 0.0.
    const double clamped = std::isnan(value) ? m_normalizedValue : std::clamp(value, 0.0, 1.0);
    if (clamped == m_normalizedValue)
        return m_normalizedValue;
    m_normalizedValue = clamped;
    // The new value is stored before the hook runs, so an override that sets the same value again
    // returns early instead of recursing.
    OnValueChanged();
    // OnValueChanged may have moved the position again (a number field stores the value its text
    // reads back); the notification carries where it ended.
    const RCPtr<LValueParam> payload(new LValueParam(m_normalizedValue, NormalizedToValue(m_normalizedValue)));
    SendControlNotification(NID_VALUE_CHANGE, ConstRCPtr<LRefCountedObject>(payload));
    return m_normalizedValue;
}

void LControl::OnValueChanged() {}

HRESULT LControl::SetRange(double minimum, double maximum, int32_t scale)
{
    const bool linear = scale == kLinearScale;
    // The logarithmic conversions divide by the minimum and take logarithms, so bounds of zero or
    // less are refused before any field changes.
    const bool logarithmic = scale == kLogarithmicScale && minimum > 0.0 && maximum > 0.0;
    if (!linear && !logarithmic)
        return E_INVALIDARG;
    // The normalized value stays as it is and nothing is sent: at 0.5, going from 0..100 to 0..200
    // moves the value from 50 to 100.
    m_rangeMinimum = minimum;
    m_rangeMaximum = maximum;
    m_rangeScale = scale;
    return S_OK;
}

double LControl::NormalizedToValue(double normalized) const
{
    // Equal steps multiply by equal factors: for 20 to 20000, a position of 0.5 gives 20 *
    // 1000^0.5, about 632.
    if (m_rangeScale == kLogarithmicScale)
        return m_rangeMinimum * std::pow(m_rangeMaximum / m_rangeMinimum, normalized);
    return m_rangeMinimum + (m_rangeMaximum - m_rangeMinimum) * normalized;
}

double LControl::ValueToNormalized(double value) const
{
    // A range may run backwards, but std::clamp needs ordered bounds. For 100 to 0, the value 25
    // gives (25 - 100) / (0 - 100) = 0.75.
    const double low = std::min(m_rangeMinimum, m_rangeMaximum);
    const double high = std::max(m_rangeMinimum, m_rangeMaximum);
    const double clamped = std::clamp(value, low, high);
    // Equal bounds would make the divisor zero on either scale.
    if (m_rangeMinimum == m_rangeMaximum)
        return 0.0;
    if (m_rangeScale == kLogarithmicScale)
        return std::log(clamped / m_rangeMinimum) / std::log(m_rangeMaximum / m_rangeMinimum);
    return (clamped - m_rangeMinimum) / (m_rangeMaximum - m_rangeMinimum);
}

double LControl::SetValue(double value)
{
    SetNormalizedValue(ValueToNormalized(value));
    // Converted back from what was stored, because clamping or OnValueChanged may have altered it:
    // 150 in a range of 0 to 100 normally returns 100.
    return NormalizedToValue(m_normalizedValue);
}

// ---------------------------------------------------------------- idle work and auto-scroll

HRESULT LControl::BeginAutoScroll(int32_t axis, double speed, double limitA, double limitB, const RCPtr<LControl>& target)
{
    if (axis < 0 || axis > 1)
        return E_INVALIDARG;
    AutoScroll& scroll = m_autoScroll[axis];
    scroll.speed = speed;
    scroll.minimumOffset = limitA;
    scroll.maximumOffset = limitB;
    scroll.target = target;
    // A call on an axis already scrolling only replaces speed, limits and target. Taking a second
    // idle request would leave one over, as StopAutoScroll gives back just one.
    if (!scroll.active) {
        scroll.active = true;
        scroll.lastTime = ControlClock::GetTime();
        StartIdleNotifications();
    }
    return S_OK;
}

HRESULT LControl::StopAutoScroll(int32_t axis)
{
    if (axis < 0 || axis > 1)
        return E_INVALIDARG;
    AutoScroll& scroll = m_autoScroll[axis];
    // The target is a counted pointer, so it is released even when the axis was not scrolling.
    scroll.target = nullptr;
    if (!scroll.active)
        return S_FALSE;
    scroll.active = false;
    m_inertia[axis].active = false;
    StopIdleNotifications();
    return S_OK;
}

} // namespace KX
