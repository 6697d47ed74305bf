/*
 * Binds the section's controls to the arpeggiator parameters and carries values both ways.
 * Initialize attaches the table rows first, then the page selector and the rest steps, and only
 * then registers the listeners that need them. User changes arrive as notifications: attached
 * controls go through the shared section dispatch, rest buttons request a parameter by their place
 * in the button list, and the page selector posts its index to the application's notification
 * center. Incoming rest values come through SetParamValue, which finds the button by that same
 * index.
 */
#include "Panel/UI/EditorArpPanel.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/ObjectBase/Holder.h"

#include <string>

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LEditorArpPanel::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorArpPanel";

[[noreturn]] void ThrowMainControlNotFound(const char* function, int32_t line)
{
    ThrowRuntimeErrorString(std::string("Runtime Error : Null Pointer : Main Control Not Found : ") + function + " : "
                            + kSourcePath + " : Line " + std::to_string(line));
}

ChildBindingSite Site(int32_t line)
{
    return {kInitializeName, kSourcePath, line};
}

// In binding order, which is also the order of the error lines; the step-page selector (line 43)
// and the rest steps (line 51) are bound after them.
constexpr SectionRow kArpRows[] = {
    {IArp::eTempo, SectionControl::Knob, 39},
    {IArp::eFwBwEnabled, SectionControl::Button, 40},
    {IArp::eEnabled, SectionControl::Button, 41},
    {IArp::eDirection, SectionControl::Selector, 42},
    {IArp::ePattern, SectionControl::ComboBox, 45},
    {IArp::eOctave, SectionControl::ComboBox, 46},
    {IArp::eTimeDivision, SectionControl::ComboBox, 47},
    {IArp::eRestStyle, SectionControl::ComboBox, 48},
    {IArp::eGateLength, SectionControl::Knob, 49},
    {IArp::eSwing, SectionControl::Knob, 50},
};

} // namespace

const SectionTable& LEditorArpPanel::ControlTable()
{
    static constexpr SectionTable kTable = MakeSectionTable(kArpRows, kInitializeName, kSourcePath);
    return kTable;
}

HRESULT LEditorArpPanel::Initialize()
{
    BeginInitialize();
    AttachRows(ControlTable());
    m_stepPage = RequireChild<LIncDecButtonsSelectionControl>(*this, u"stepPageSelectorPanel", Site(43));
    m_restSteps = RequireChild<LPanel>(*this, u"restSteps", Site(51));
    ListenToAttachments(&LEditorArpPanel::OnAttachedArpNotification);
    Listen(m_stepPage, NID_SELECTION_CHANGE, &LEditorArpPanel::OnStepPageSelectionChangedNotification);
    // One rest module per step, kRestCount in all; the buttons bound next may be fewer, so each
    // list is checked against its own count.
    for (uint32_t i = 0; i < kRestCount; ++i)
        m_rests.Add(LArpRests::Create());
    BindRestButtons();
    return S_OK;
}

void LEditorArpPanel::BindRestButtons()
{
    // Children that are not buttons are skipped, so a rest's index is its place among the buttons,
    // not among the children.
    for (uint32_t index = 0; index < m_restSteps->GetChildCount(); ++index) {
        const RCPtr<LButton> button(dynamic_cast<LButton*>(m_restSteps->GetChildAt(index).Get()));
        if (!button)
            continue;
        Listen(button, NID_VALUE_CHANGE, &LEditorArpPanel::OnRestButtonValueChangedNotification);
        m_restButtons.Add(button);
    }
}

RCPtr<IArpRests> LEditorArpPanel::GetArpRests(uint32_t index)
{
    return index < m_rests.GetCount() ? RCPtr<IArpRests>(m_rests.GetAt(index)->Get()) : RCPtr<IArpRests>();
}

RCPtr<LButton> LEditorArpPanel::GetRestButton(uint32_t index) const
{
    return index < m_restButtons.GetCount() ? *m_restButtons.GetAt(index) : RCPtr<LButton>();
}

int LEditorArpPanel::OnAttachedArpNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    const bool fromToggle = distributor.Get() == static_cast<LNotificationDistributor*>(GetFwBwButton().Get())
                         || distributor.Get() == static_cast<LNotificationDistributor*>(GetEnabledButton().Get());
    double value = 0.0;
    // The root is looked up only for the two toggles, and only when the notification holds a
    // value; other attached controls go straight to the shared dispatch.
    if (fromToggle && ReadNotifiedValue(notification, value) && !FindRootModule(*this))
        ThrowMainControlNotFound("KX::LEditorArpPanel::OnButtonValueChangedNotification", 161);
    return OnAttachedControlNotification(distributor, notification);
}

int LEditorArpPanel::OnRestButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (!ReadNotifiedValue(notification, value))
        return 1;
    if (!FindRootModule(*this))
        ThrowMainControlNotFound("KX::LEditorArpPanel::OnRestButtonValueChangedNotification", 191);
    // The sender is matched by address and its index becomes the offset: the third button, index
    // 2, requests offset 12, past the module's own ten parameters.
    for (uint32_t i = 0; i < m_restButtons.GetCount(); ++i)
        if (distributor.Get() == static_cast<LNotificationDistributor*>(m_restButtons.GetAt(i)->Get())) {
            RequestOwnParamValue(kFirstRestOffset + i, value);
            break;
        }
    return 1;
}

int LEditorArpPanel::OnStepPageSelectionChangedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>&)
{
    // A missing selector counts as no selection, and a negative index posts nothing.
    const int32_t page = m_stepPage ? m_stepPage->GetSelectedIndex() : -1;
    if (page < 0)
        return 1;
    const RCPtr<LHolder<unsigned int>> holder(new LHolder<unsigned int>());
    **holder = static_cast<unsigned int>(page);
    RCPtr<LNotification> notification;
    LNotification::Create(notification, NID_SEQ_PAGE_CHANGED, ConstRCPtr<LRefCountedObject>(holder));
    if (const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter(); center && notification)
        center->PostNotification(notification);
    return 1;
}

int32_t LEditorArpPanel::SetParamValue(const Key& key, const Value& value, bool)
{
    // The subtraction is unsigned, so an id below the first rest wraps to a huge number and fails
    // the same bound. With the first id at 82, id 95 gives rest 3, while id 91 gives 4294967295
    // and moves no button.
    const uint32_t rest = GetKeyParamID(key) - (GetFirstParamID() + kFirstRestOffset);
    if (rest < m_restButtons.GetCount())
        (*m_restButtons.GetAt(rest))->SetChecked(value.GetUInt16() != 0);
    return 0;
}

HRESULT LEditorArpPanel::SetSequencerMode(uint32_t mode)
{
    if (mode > 1)
        return E_INVALIDARG;
    // Both boxes are empty until Initialize has attached them, hence the check on each.
    for (const RCPtr<LComboBox>& box : {GetPatternComboBox(), GetOctaveComboBox()})
        if (box)
            box->SetVisible(mode == 0);
    return S_OK;
}

} // namespace KX
