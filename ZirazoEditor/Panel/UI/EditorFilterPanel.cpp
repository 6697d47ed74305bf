#include "Panel/UI/EditorFilterPanel.h"

#include "KXFramework/ControlBase/ControlNotifications.h"
#include "KXFramework/Controls/ListBox.h"
#include "Panel/Engine/ParamValueConversion.h"

#include <cmath>

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LEditorFilterPanel::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorFilterPanel";

ChildBindingSite Site(int32_t line)
{
    return {kInitializeName, kSourcePath, line};
}

} // namespace

LEditorFilterPanel::~LEditorFilterPanel()
{
    m_resBass = RCPtr<LButton>();
    m_kbTracking = RCPtr<LButton>();
    m_filterType = RCPtr<LIncDecButtonsSelectionControl>();
    m_resonance = RCPtr<LEditorKnob>();
    m_egAmount = RCPtr<LEditorKnob>();
    m_osc2ToCutoff = RCPtr<LEditorKnob>();
    m_fbExtInt = RCPtr<LEditorKnob>();
    m_cutoff = RCPtr<LEditorKnob>();
}

HRESULT LEditorFilterPanel::Initialize()
{
    HRESULT result = S_OK;
    if (!BeginInitialize(result))
        return result;
    m_cutoff = BindSectionChild<LEditorKnob>(*this, u"cutoffKnob", Site(38));
    m_fbExtInt = BindSectionChild<LEditorKnob>(*this, u"fbExtInt", Site(39));
    m_osc2ToCutoff = BindSectionChild<LEditorKnob>(*this, u"osc2ToCutoff", Site(40));
    m_egAmount = BindSectionChild<LEditorKnob>(*this, u"egAmount", Site(41));
    m_resonance = BindSectionChild<LEditorKnob>(*this, u"resonance", Site(42));
    m_filterType = BindSectionChild<LIncDecButtonsSelectionControl>(*this, u"filterTypeSelectionControl", Site(43));
    m_kbTracking = BindSectionChild<LButton>(*this, u"kbTrackingButton", Site(44));
    m_resBass = BindSectionChild<LButton>(*this, u"resBassButton", Site(45));
    for (const RCPtr<LEditorKnob>* knob : {&m_cutoff, &m_fbExtInt, &m_osc2ToCutoff, &m_egAmount, &m_resonance})
        Listen(*knob, NID_VALUE_CHANGE, &LEditorFilterPanel::OnKnobValueChangedNotification);
    Listen(m_filterType, NID_SELECTION_CHANGE, &LEditorFilterPanel::OnSelectorSelectionChangedNotification);
    Listen(m_kbTracking, NID_VALUE_CHANGE, &LEditorFilterPanel::OnButtonValueChangedNotification);
    Listen(m_resBass, NID_VALUE_CHANGE, &LEditorFilterPanel::OnButtonValueChangedNotification);
    return S_OK;
}

int LEditorFilterPanel::OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (ReadNotifiedValue(notification, value))
        RequestFromSource({{m_cutoff.Get(), eCutoff}, {m_fbExtInt.Get(), eFbExtIn}, {m_osc2ToCutoff.Get(), eOsc2ToCutoff},
                              {m_egAmount.Get(), eEgAmount}, {m_resonance.Get(), eResonance}},
            distributor, value);
    return 1;
}

int LEditorFilterPanel::OnSelectorSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>&)
{
    const int32_t index = m_filterType ? m_filterType->GetSelectedIndex() : -1;
    if (index >= 0)
        RequestFromSource({{m_filterType.Get(), eFilterType}}, distributor, static_cast<double>(index));
    return 1;
}

int LEditorFilterPanel::OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (ReadNotifiedValue(notification, value))
        RequestFromSource({{m_kbTracking.Get(), eKbTracking}, {m_resBass.Get(), eResBass}}, distributor, value);
    return 1;
}

int32_t LEditorFilterPanel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    const double x = ParamValueToControlValue(key, value);
    LControl* moved = nullptr;
    switch (OffsetOf(key)) {
    case eCutoff: moved = m_cutoff.Get(); break;
    case eEgAmount: moved = m_egAmount.Get(); break;
    case eOsc2ToCutoff: moved = m_osc2ToCutoff.Get(); break;
    case eResonance: moved = m_resonance.Get(); break;
    case eFbExtIn: moved = m_fbExtInt.Get(); break;
    case eKbTracking: moved = m_kbTracking.Get(); break;
    case eResBass: moved = m_resBass.Get(); break;
    case eFilterType:
        if (m_filterType)
            m_filterType->SetSelectedIndex(static_cast<uint32_t>(static_cast<int64_t>(std::trunc(x))));
        break;
    default: break;
    }
    if (moved)
        moved->SetNormalizedValue(x);
    return 0;
}

HRESULT LEditorFilterPanel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != 5)
        return E_INVALIDARG;
    if (!m_cutoff)
        return S_OK;
    m_fbExtInt->SetResetValue(values[0]);
    m_cutoff->SetResetValue(values[1]);
    m_egAmount->SetResetValue((values[2] + 1.0) * 0.5);
    m_osc2ToCutoff->SetResetValue(values[3]);
    m_resonance->SetResetValue(values[4]);
    return S_OK;
}

} // namespace KX
