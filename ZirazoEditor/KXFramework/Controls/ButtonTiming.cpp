// The button's timed behaviour: the auto-repeat of a held button and the simulated press, both
// driven by idle passes and the application's running time.

#include "KXFramework/Controls/Button.h"

#include "KXFramework/ControlBase/Control/ControlClock.h"
#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"

namespace KX {

namespace {

bool BecameSet(const LConditionsParam& conditions, uint32_t bit)
{
    // For a mask of several bits, such as kHoverOrHot, this means going from none set to at least
    // one; moving from one bit to another does not count.
    return (conditions.m_currentConditions & bit) != 0 && (conditions.m_previousConditions & bit) == 0;
}

bool BecameClear(const LConditionsParam& conditions, uint32_t bit)
{
    return (conditions.m_currentConditions & bit) == 0 && (conditions.m_previousConditions & bit) != 0;
}

} // namespace

// ---------------------------------------------------------------- auto-repeat

void LButton::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    using namespace ControlConditions;
    if (conditions) {
        // Time spent with the pointer off the button does not count towards the next step.
        if (m_autoRepeat && BecameSet(*conditions, kHoverOrHot))
            m_lastRepeatTick = ControlClock::GetTime();
        else if (BecameSet(*conditions, kLeftPressed)) {
            // The m_repeating test keeps a second press report from sending an extra notification
            // and restarting the delay.
            if (m_autoRepeat && IsEnabled(true) && !m_repeating)
                StartRepeat(ControlClock::GetTime());
        } else if (BecameClear(*conditions, kCapture) && m_autoRepeat && m_repeating)
            StopRepeat();
    }
    UpdateButtonLook();
}

void LButton::StartRepeat(double now)
{
    // The first notification goes out at the press itself. With the default times the next follows
    // after 0.3 seconds, and later ones at least 0.1 seconds apart.
    SendAutoRepeat();
    m_repeating = true;
    SyncIdleRequest();
    m_lastRepeatTick = now;
    m_repeatRemaining = m_repeatDelay;
}

void LButton::StopRepeat()
{
    m_repeating = false;
    SyncIdleRequest();
}

void LButton::StepRepeat(double now)
{
    // Counts down by the time since the last step: with 0.3 left, idle passes 0.1, 0.2 and 0.32
    // seconds after the start leave 0.2, 0.1 and -0.02, and the third one sends. The overshoot is
    // dropped, and at most one notification goes out per pass.
    m_repeatRemaining -= now - m_lastRepeatTick;
    m_lastRepeatTick = now;
    if (m_repeatRemaining > 0.0)
        return;
    m_repeatRemaining = m_repeatInterval;
    SendAutoRepeat();
    // Read again after sending, so time spent in the receivers does not shorten the next interval.
    m_lastRepeatTick = ControlClock::GetTime();
}

void LButton::SendAutoRepeat()
{
    SendControlNotification(NID_BUTTON_AUTOREPEAT, ConstRCPtr<LRefCountedObject>());
}

void LButton::SyncIdleRequest()
{
    const bool wanted = m_repeating || m_pressShowing;
    // Acts only on a change, so starts and stops stay paired even when repeat and press overlap.
    if (wanted == m_idleRequested)
        return;
    m_idleRequested = wanted;
    if (wanted)
        StartIdleNotifications();
    else
        StopIdleNotifications();
}

void LButton::OnIdle()
{
    const double now = ControlClock::GetTime();
    if (m_pressShowing && now - m_pressStart >= m_pressDuration)
        EndSimulatedPress();
    // The countdown stands still while the pointer is off the button or the button is disabled.
    // The clock is read afresh because ending a press above runs click handlers.
    if (m_repeating && (GetConditions() & ControlConditions::kHover) != 0 && IsEnabled(true))
        StepRepeat(ControlClock::GetTime());
}

// ---------------------------------------------------------------- the simulated press

HRESULT LButton::SimulateClick()
{
    // The click still owed by the earlier press is delivered now; otherwise the restart would
    // swallow it.
    if (m_pressShowing)
        CompleteSimulatedPress();
    // Set before SetFocus, so that a look update during the focus change leaves the press alone.
    m_pressShowing = true;
    SetFocus(true);
    SyncIdleRequest();
    m_pressStart = ControlClock::GetTime();
    // Shown directly, because UpdateButtonLook returns early while a press is showing.
    ShowLook((IsChecked() ? kOnGroup : 0) + kPressed);
    const RCPtr<LLayoutDescriptor>& layout = GetLayout();
    Invalidate({0.0, 0.0, GetSize().x, GetSize().y}, !layout || layout->clip);
    return S_OK;
}

void LButton::EndSimulatedPress()
{
    // Cleared first: UpdateButtonLook would otherwise keep the pressed look, and a click handler
    // that calls SimulateClick would complete this press a second time.
    m_pressShowing = false;
    SyncIdleRequest();
    m_pressStart = 0.0;
    UpdateButtonLook();
    CompleteSimulatedPress();
}

void LButton::CompleteSimulatedPress()
{
    if (m_autoRepeat)
        SendAutoRepeat();
    // The click carries position 0, 0 and the buttons the root window reports, or none when there
    // is no root window.
    OnLeftClick(LMouseButtonParam::Create(MouseButtons::kLeft, {0, 0}, 0, 0, RootMouseButtons(), 0));
}

int32_t LButton::RootMouseButtons() const
{
    const RCPtr<LRootWindow> rootWindow = GetRootWindowRef();
    return rootWindow ? int32_t(rootWindow->GetMouseButtons()) : 0;
}

} // namespace KX
