#include "Panel/UI/EditorLFOPanels.h"

#include "KXFramework/ControlBase/ControlNotifications.h"
#include "KXFramework/Controls/ListBox.h"
#include "Panel/Engine/ParamValueConversion.h"

namespace KX {

namespace {

constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorLFOPanels";

ChildBindingSite LFO1Site(int32_t line)
{
    return {"KX::LEditorLFO1Panel::Initialize", kSourcePath, line};
}
ChildBindingSite LFO2Site(int32_t line)
{
    return {"KX::LEditorLFO2Panel::Initialize", kSourcePath, line};
}

} // namespace

// ------------------------------------------------------------ LFO 1

LEditorLFO1Panel::~LEditorLFO1Panel()
{
    m_destination = RCPtr<LIncDecButtonsSelectionControl>();
    m_waveshape = RCPtr<LIncDecButtonsSelectionControl>();
    m_kbReset = RCPtr<LButton>();
    m_sync = RCPtr<LButton>();
    m_depth = RCPtr<LEditorKnob>();
    m_rate = RCPtr<LEditorKnob>();
}

HRESULT LEditorLFO1Panel::Initialize()
{
    HRESULT result = S_OK;
    if (!BeginInitialize(result))
        return result;
    m_rate = BindSectionChild<LEditorKnob>(*this, u"rate", LFO1Site(38));
    m_depth = BindSectionChild<LEditorKnob>(*this, u"depth", LFO1Site(39));
    m_sync = BindSectionChild<LButton>(*this, u"syncButton", LFO1Site(40));
    m_kbReset = BindSectionChild<LButton>(*this, u"kbResetButton", LFO1Site(41));
    m_waveshape = BindSectionChild<LIncDecButtonsSelectionControl>(*this, u"waveshapeControl", LFO1Site(42));
    m_destination = BindSectionChild<LIncDecButtonsSelectionControl>(*this, u"destinationControl", LFO1Site(43));
    Listen(m_rate, NID_VALUE_CHANGE, &LEditorLFO1Panel::OnKnobValueChangedNotification);
    Listen(m_depth, NID_VALUE_CHANGE, &LEditorLFO1Panel::OnKnobValueChangedNotification);
    Listen(m_sync, NID_VALUE_CHANGE, &LEditorLFO1Panel::OnButtonValueChangedNotification);
    Listen(m_kbReset, NID_VALUE_CHANGE, &LEditorLFO1Panel::OnButtonValueChangedNotification);
    Listen(m_waveshape, NID_SELECTION_CHANGE, &LEditorLFO1Panel::OnSelectorSelectionChangedNotification);
    Listen(m_destination, NID_SELECTION_CHANGE, &LEditorLFO1Panel::OnSelectorSelectionChangedNotification);
    return S_OK;
}

int LEditorLFO1Panel::OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (ReadNotifiedValue(notification, value))
        RequestFromSource({{m_sync.Get(), eSync}, {m_kbReset.Get(), eKbReset}}, distributor, value);
    return 1;
}

int LEditorLFO1Panel::OnSelectorSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>&)
{
    const auto* selector = dynamic_cast<LIncDecButtonsSelectionControl*>(distributor.Get());
    const int32_t index = selector ? selector->GetSelectedIndex() : -1;
    if (index >= 0)
        RequestFromSource({{m_waveshape.Get(), eWaveshape}, {m_destination.Get(), eDestination}}, distributor,
            static_cast<double>(index));
    return 1;
}

int LEditorLFO1Panel::OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (ReadNotifiedValue(notification, value))
        RequestFromSource({{m_rate.Get(), eRate}, {m_depth.Get(), eDepth}}, distributor, value);
    return 1;
}

int32_t LEditorLFO1Panel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    const double x = ParamValueToControlValue(key, value);
    LControl* moved = nullptr;
    switch (OffsetOf(key)) {
    case eSync: moved = m_sync.Get(); break;
    case eKbReset: moved = m_kbReset.Get(); break;
    case eRate: moved = m_rate.Get(); break;
    case eDepth: moved = m_depth.Get(); break;
    case eWaveshape:
        if (m_waveshape)
            m_waveshape->SetSelectedIndex(value.GetUInt32());
        break;
    case eDestination:
        if (m_destination)
            m_destination->SetSelectedIndex(value.GetUInt32());
        break;
    default: break;
    }
    if (moved)
        moved->SetNormalizedValue(x);
    return 0;
}

HRESULT LEditorLFO1Panel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != 2)
        return E_INVALIDARG;
    if (m_rate)
        m_rate->SetResetValue(values[0]);
    if (m_depth)
        m_depth->SetResetValue((values[1] + 1.0) * 0.5);
    return S_OK;
}

// ------------------------------------------------------------ LFO 2

LEditorLFO2Panel::~LEditorLFO2Panel()
{
    m_amp = RCPtr<LButton>();
    m_cutoff = RCPtr<LButton>();
    m_pitch = RCPtr<LButton>();
    m_rate = RCPtr<LEditorKnob>();
}

HRESULT LEditorLFO2Panel::Initialize()
{
    HRESULT result = S_OK;
    if (!BeginInitialize(result))
        return result;
    m_rate = BindSectionChild<LEditorKnob>(*this, u"rateKnob", LFO2Site(38));
    m_pitch = BindSectionChild<LButton>(*this, u"pitchEnabledButton", LFO2Site(39));
    m_cutoff = BindSectionChild<LButton>(*this, u"cuttoffButton", LFO2Site(40));
    m_amp = BindSectionChild<LButton>(*this, u"ampButton", LFO2Site(41));
    Listen(m_rate, NID_VALUE_CHANGE, &LEditorLFO2Panel::OnKnobValueChangedNotification);
    for (const RCPtr<LButton>* button : {&m_pitch, &m_cutoff, &m_amp})
        Listen(*button, NID_VALUE_CHANGE, &LEditorLFO2Panel::OnButtonValueChangedNotification);
    return S_OK;
}

int LEditorLFO2Panel::OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (ReadNotifiedValue(notification, value))
        RequestFromSource({{m_pitch.Get(), ePitchEnabled}, {m_cutoff.Get(), eCutoff}, {m_amp.Get(), eAmp}}, distributor,
            value);
    return 1;
}

int LEditorLFO2Panel::OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (ReadNotifiedValue(notification, value))
        RequestOwnParamValue(eRate, value);
    return 1;
}

int32_t LEditorLFO2Panel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    const double x = ParamValueToControlValue(key, value);
    LControl* moved = nullptr;
    switch (OffsetOf(key)) {
    case ePitchEnabled: moved = m_pitch.Get(); break;
    case eCutoff: moved = m_cutoff.Get(); break;
    case eAmp: moved = m_amp.Get(); break;
    case eRate: moved = m_rate.Get(); break;
    default: break;
    }
    if (moved)
        moved->SetNormalizedValue(x);
    return 0;
}

HRESULT LEditorLFO2Panel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != 1)
        return E_INVALIDARG;
    if (m_rate)
        m_rate->SetResetValue(values[0]);
    return S_OK;
}

} // namespace KX
