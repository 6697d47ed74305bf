/*
 * Keeps one choice among radio buttons and lets step buttons and arrow keys move it. Initialize
 * finds the children, registers the listeners and switches the first option on. No selected index
 * is stored: GetSelectedIndex reads it from the buttons' values each time, so clicks, steps, keys
 * and calls from the owner all agree. Changes go through Select or ClearSelection to the buttons,
 * whose value notifications return to OnButtonValueChangedNotification, which tells the owner
 * about an option that turned on.
 */
#include "Panel/UI/IncDecButtonsSelectionControl.h"

#include "KXFramework/ControlBase/Control/ChildBinding.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "KXFramework/Controls/EditorButton.h"
#include "KXFramework/Controls/KnobValueSteps.h"
#include "KXFramework/Controls/List/ListBox.h"

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LIncDecButtonsSelectionControl::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/IncDecButtonsSelectionControl";

} // namespace

HRESULT LIncDecButtonsSelectionControl::Initialize()
{
    if (const HRESULT base = LPanel::Initialize(); Failed(base))
        return base;
    // The handler must exist before the registrations below and in JoinOptions, which all go
    // through m_handler.
    CreateHandler();
    m_incDecButtons = RequireChild<LPanel>(*this, u"incDecButtons", {kInitializeName, kSourcePath, 38});
    m_incButton = RequireChild<LButton>(*m_incDecButtons, u"incButton", {kInitializeName, kSourcePath, 40});
    m_decButton = RequireChild<LButton>(*m_incDecButtons, u"decButton", {kInitializeName, kSourcePath, 41});
    for (const RCPtr<LButton>& step : {m_incButton, m_decButton})
        m_handler->RegisterNotification(&LIncDecButtonsSelectionControl::OnIncDecButtonClickNotification,
            RCPtr<LNotificationDistributor>(step.Get()), NID_LEFT_CLICK, 0);
    JoinOptions();
    RCPtrArray<LControl> descendants;
    // The pointer can be over a child rather than the control itself, so the options, the step
    // buttons and their holder are all listened to for the help text.
    GetAllDescendants(descendants);
    for (uint32_t index = 0; index < descendants.GetCount(); ++index)
        m_handler->RegisterNotification(&LIncDecButtonsSelectionControl::OnChildConditionsChangeNotification,
            RCPtr<LNotificationDistributor>(descendants.GetAt(index)->Get()), NID_CONDITION_CHANGE, 0);
    // This comes after JoinOptions, which fills the array. Select does no range check, so a
    // control without options has to be skipped here.
    if (m_selectionButtons.GetCount() > 0)
        Select(0);
    return S_OK;
}

// The options are the control's own button children in insertion order; the step buttons sit
// one level down and are none of them.
void LIncDecButtonsSelectionControl::JoinOptions()
{
    for (uint32_t index = 0; index < GetChildCount(); ++index) {
        auto* button = dynamic_cast<LButton*>(GetChildAt(index).Get());
        if (!button)
            continue;
        m_handler->RegisterNotification(&LIncDecButtonsSelectionControl::OnButtonValueChangedNotification,
            RCPtr<LNotificationDistributor>(button), NID_VALUE_CHANGE, 0);
        // The place in this array is the option's public index, and other children take no number:
        // with children label, button, panel, button, the two buttons become options 0 and 1.
        m_selectionButtons.Add(RCPtr<LControl>(button));
        button->SetAutoValueSet(true);
        button->SetIsRadio(true);
    }
}

int32_t LIncDecButtonsSelectionControl::GetSelectedIndex() const
{
    // A value of 0.5 or more counts as on, the same limit OnButtonValueChangedNotification uses;
    // the two have to stay equal.
    for (uint32_t index = 0; index < m_selectionButtons.GetCount(); ++index)
        if ((*m_selectionButtons.GetAt(index))->GetNormalizedValue() >= 0.5)
            return int32_t(index);
    return -1;
}

void LIncDecButtonsSelectionControl::SetSelectedIndex(uint32_t index)
{
    if (index < m_selectionButtons.GetCount())
        Select(index);
}

// An option turning off reports nothing, so no choice goes up.
void LIncDecButtonsSelectionControl::ClearSelection()
{
    for (uint32_t index = 0; index < m_selectionButtons.GetCount(); ++index)
        if (auto* button = dynamic_cast<LButton*>(m_selectionButtons.GetAt(index)->Get()))
            button->SetChecked(false);
}

// The index must be below the option count; callers check that before coming here.
void LIncDecButtonsSelectionControl::Select(uint32_t index)
{
    if (auto* button = dynamic_cast<LButton*>(m_selectionButtons.GetAt(index)->Get()))
        button->SetChecked(true);
}

int LIncDecButtonsSelectionControl::OnIncDecButtonClickNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>&)
{
    // With no option on there is no place to step from, so a click does nothing, whereas an arrow
    // key would switch the first option on.
    if (GetSelectedIndex() < 0)
        return 0;
    const LNotificationDistributor* sender = distributor.Get();
    if (sender == static_cast<LNotificationDistributor*>(m_incButton.Get()))
        Step(1);
    else if (sender == static_cast<LNotificationDistributor*>(m_decButton.Get()))
        Step(-1);
    return 0;
}

// Needs a selected option: from -1 a step of 1 would land on option 0 by accident. Both callers
// rule that case out first.
void LIncDecButtonsSelectionControl::Step(int32_t step)
{
    const int32_t selected = GetSelectedIndex();
    const int32_t count = int32_t(m_selectionButtons.GetCount());
    const int32_t next = selected + step;
    if (next >= 0 && next < count)
        Select(uint32_t(next));
    else if (m_wrap && count > 0)
        Select(uint32_t((next + count) % count));
}

// The options read as a radio group's: Right and Down go on to the next option, Left and Up back
// to the one before (the first LED of an octave row is its highest octave, so Up goes up). With
// no option on, an arrow switches the first on.
HRESULT LIncDecButtonsSelectionControl::OnKeyHook(const RCPtr<LKeyParam>& key)
{
    if (!key)
        return S_FALSE;
    // A step of 0 means the key is no option arrow, and S_FALSE reports it as unused. An arrow
    // returns S_OK even when the choice is already at an end and stays there.
    const int32_t step = ValueSteps::OptionArrowStep(key->GetKeyCode());
    if (step == 0)
        return S_FALSE;
    if (GetSelectedIndex() < 0) {
        if (m_selectionButtons.GetCount() > 0)
            Select(0);
    } else {
        Step(step);
    }
    return S_OK;
}

int LIncDecButtonsSelectionControl::OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>&)
{
    const auto* button = dynamic_cast<const LControl*>(distributor.Get());
    // Moving the choice changes two buttons; the one going off falls below 0.5 and is dropped
    // here, so the owner hears of the move once.
    if (!button || button->GetNormalizedValue() < 0.5)
        return 1;
    for (uint32_t index = 0; index < m_selectionButtons.GetCount(); ++index)
        if (m_selectionButtons.GetAt(index)->Get() == button) {
            ValueSteps::Send(*this, NID_SELECTION_CHANGE, ConstRCPtr<LRefCountedObject>());
            break;
        }
    return 1;
}

int LIncDecButtonsSelectionControl::OnChildConditionsChangeNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>& notification)
{
    if (const auto* conditions =
            notification ? dynamic_cast<const LConditionsParam*>(notification->GetPayload().Get()) : nullptr)
        ShowEditorHelpOnConditions(*this, *conditions);
    return 1;
}

void LIncDecButtonsSelectionControl::OnConditionsChanged(const RCPtr<LConditionsParam>& conditions)
{
    if (conditions)
        ShowEditorHelpOnConditions(*this, *conditions);
    LPanel::OnConditionsChanged(conditions);
}

HRESULT LIncDecButtonsSelectionControl::ReleaseInternalReferences()
{
    // With the array empty, GetSelectedIndex gives -1 and SetSelectedIndex changes nothing from
    // here on.
    m_selectionButtons.SetCount(0);
    m_incButton = RCPtr<LButton>();
    m_decButton = RCPtr<LButton>();
    m_incDecButtons = RCPtr<LPanel>();
    return LPanel::ReleaseInternalReferences();
}

} // namespace KX
