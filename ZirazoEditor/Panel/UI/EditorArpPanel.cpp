#include "Panel/UI/EditorArpPanel.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/ControlNotifications.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/ObjectBase/Holder.h"
#include "Panel/Engine/ParamValueConversion.h"

#include <cmath>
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

} // namespace

LEditorArpPanel::~LEditorArpPanel()
{
    m_restButtons.RemoveAll();
    m_rests.RemoveAll();
    m_restSteps = RCPtr<LPanel>();
    m_swing = RCPtr<LEditorKnob>();
    m_gate = RCPtr<LEditorKnob>();
    m_restStyle = RCPtr<LComboBox>();
    m_timeDivision = RCPtr<LComboBox>();
    m_octave = RCPtr<LComboBox>();
    m_pattern = RCPtr<LComboBox>();
    m_stepPage = RCPtr<LIncDecButtonsSelectionControl>();
    m_direction = RCPtr<LIncDecButtonsSelectionControl>();
    m_enabled = RCPtr<LButton>();
    m_fwBw = RCPtr<LButton>();
    m_tempo = RCPtr<LEditorKnob>();
}

HRESULT LEditorArpPanel::Initialize()
{
    HRESULT result = S_OK;
    if (!BeginInitialize(result))
        return result;
    m_tempo = RequireChild<LEditorKnob>(*this, u"tempoKnob", Site(39));
    m_fwBw = RequireChild<LButton>(*this, u"fwBwEnabledButton", Site(40));
    m_enabled = RequireChild<LButton>(*this, u"enabledButton", Site(41));
    m_direction = RequireChild<LIncDecButtonsSelectionControl>(*this, u"directionSelectionPanel", Site(42));
    m_stepPage = RequireChild<LIncDecButtonsSelectionControl>(*this, u"stepPageSelectorPanel", Site(43));
    m_pattern = RequireChild<LComboBox>(*this, u"arpPatternComboBox", Site(45));
    m_octave = RequireChild<LComboBox>(*this, u"arpOctaveComboBox", Site(46));
    m_timeDivision = RequireChild<LComboBox>(*this, u"timeDivisionComboBox", Site(47));
    m_restStyle = RequireChild<LComboBox>(*this, u"restStyleComboBox", Site(48));
    m_gate = RequireChild<LEditorKnob>(*this, u"gateLength", Site(49));
    m_swing = RequireChild<LEditorKnob>(*this, u"swingKnob", Site(50));
    m_restSteps = RequireChild<LPanel>(*this, u"restSteps", Site(51));

    Listen(m_tempo, NID_VALUE_CHANGE, &LEditorArpPanel::OnKnobValueChangedNotification);
    Listen(m_fwBw, NID_VALUE_CHANGE, &LEditorArpPanel::OnButtonValueChangedNotification);
    Listen(m_enabled, NID_VALUE_CHANGE, &LEditorArpPanel::OnButtonValueChangedNotification);
    Listen(m_direction, NID_SELECTION_CHANGE, &LEditorArpPanel::OnSelectorSelectionChangedNotification);
    Listen(m_stepPage, NID_SELECTION_CHANGE, &LEditorArpPanel::OnStepPageSelectionChangedNotification);
    for (const RCPtr<LComboBox>* box : {&m_pattern, &m_octave, &m_timeDivision, &m_restStyle})
        Listen(*box, NID_SELECTION_CHANGE, &LEditorArpPanel::OnComboBoxSelectionChangedNotification);
    Listen(m_gate, NID_VALUE_CHANGE, &LEditorArpPanel::OnKnobValueChangedNotification);
    Listen(m_swing, NID_VALUE_CHANGE, &LEditorArpPanel::OnKnobValueChangedNotification);

    for (uint32_t i = 0; i < kRestCount; ++i)
        m_rests.Add(LArpRests::Create());
    for (uint32_t index = 0; index < m_restSteps->GetChildCount(); ++index) {
        const RCPtr<LButton> button(dynamic_cast<LButton*>(m_restSteps->GetChildAt(index).Get()));
        if (!button)
            continue;
        Listen(button, NID_VALUE_CHANGE, &LEditorArpPanel::OnRestButtonValueChangedNotification);
        m_restButtons.Add(button);
    }
    return S_OK;
}

RCPtr<IArpRests> LEditorArpPanel::GetArpRests(uint32_t index)
{
    return index < m_rests.GetCount() ? RCPtr<IArpRests>(m_rests.GetAt(index)->Get()) : RCPtr<IArpRests>();
}

RCPtr<LButton> LEditorArpPanel::GetRestButton(uint32_t index) const
{
    return index < m_restButtons.GetCount() ? *m_restButtons.GetAt(index) : RCPtr<LButton>();
}

int LEditorArpPanel::OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (!ReadNotifiedValue(notification, value))
        return 1;
    if (!FindRootModule(*this))
        ThrowMainControlNotFound("KX::LEditorArpPanel::OnButtonValueChangedNotification", 161);
    if (distributor.Get() == static_cast<LNotificationDistributor*>(m_fwBw.Get()))
        RequestOwnParamValue(eFwBwEnabled, value);
    else if (distributor.Get() == static_cast<LNotificationDistributor*>(m_enabled.Get()))
        RequestOwnParamValue(eEnabled, value);
    return 1;
}

int LEditorArpPanel::OnComboBoxSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>&)
{
    const RCPtr<LComboBox>* boxes[] = {&m_pattern, &m_octave, &m_timeDivision, &m_restStyle};
    for (uint32_t i = 0; i < 4; ++i)
        if (distributor.Get() == static_cast<LNotificationDistributor*>(boxes[i]->Get())) {
            const int32_t index = (*boxes[i])->GetSelectedIndex();
            if (index >= 0)
                RequestOwnParamValue(2 + i, static_cast<double>(index));
        }
    return 1;
}

int LEditorArpPanel::OnSelectorSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>&)
{
    if (m_direction && distributor.Get() == static_cast<LNotificationDistributor*>(m_direction.Get())) {
        const int32_t index = m_direction->GetSelectedIndex();
        if (index >= 0)
            RequestOwnParamValue(6, static_cast<double>(index));
    }
    return 1;
}

int LEditorArpPanel::OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (!ReadNotifiedValue(notification, value))
        return 1;
    const LNotificationDistributor* source = distributor.Get();
    if (source == static_cast<LNotificationDistributor*>(m_tempo.Get()))
        RequestOwnParamValue(8, value);
    else if (source == static_cast<LNotificationDistributor*>(m_gate.Get()))
        RequestOwnParamValue(7, value);
    else if (source == static_cast<LNotificationDistributor*>(m_swing.Get()))
        RequestOwnParamValue(9, value);
    return 1;
}

int LEditorArpPanel::OnRestButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (!ReadNotifiedValue(notification, value))
        return 1;
    if (!FindRootModule(*this))
        ThrowMainControlNotFound("KX::LEditorArpPanel::OnRestButtonValueChangedNotification", 191);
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

int32_t LEditorArpPanel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    const double x = ParamValueToControlValue(key, value);
    const uint32_t offset = OffsetOf(key);
    const auto index = static_cast<int32_t>(std::trunc(x));
    const RCPtr<LComboBox>* boxes[] = {&m_pattern, &m_octave, &m_timeDivision, &m_restStyle};
    switch (offset) {
    case 0: if (m_fwBw) m_fwBw->SetNormalizedValue(x); break;
    case 1: if (m_enabled) m_enabled->SetNormalizedValue(x); break;
    case 2: case 3: case 4: case 5:
        if (*boxes[offset - 2])
            (*boxes[offset - 2])->SetSelectedIndex(index);
        break;
    case 6: if (m_direction) m_direction->SetSelectedIndex(static_cast<uint32_t>(index)); break;
    case 7: if (m_gate) m_gate->SetNormalizedValue(x); break;
    case 8: if (m_tempo) m_tempo->SetNormalizedValue(x); break;
    case 9: if (m_swing) m_swing->SetNormalizedValue(x); break;
    default: break;
    }
    return 0;
}

int32_t LEditorArpPanel::SetParamValue(const Key& key, const Value& value, bool)
{
    const uint32_t rest = GetKeyParamID(key) - (GetFirstParamID() + kFirstRestOffset);
    if (rest < m_restButtons.GetCount())
        (*m_restButtons.GetAt(rest))->SetChecked(value.GetUInt16() != 0);
    return 0;
}

HRESULT LEditorArpPanel::SetSequencerMode(uint32_t mode)
{
    if (mode > 1)
        return E_INVALIDARG;
    for (const RCPtr<LComboBox>* box : {&m_pattern, &m_octave})
        if (*box)
            (*box)->SetVisible(mode == 0);
    return S_OK;
}

HRESULT LEditorArpPanel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != 3)
        return E_INVALIDARG;
    if (m_tempo)
        m_tempo->SetResetValue(values[0]);
    if (m_swing)
        m_swing->SetResetValue((values[1] + 1.0) * 0.5);
    if (m_gate)
        m_gate->SetResetValue(values[2]);
    return S_OK;
}

} // namespace KX
