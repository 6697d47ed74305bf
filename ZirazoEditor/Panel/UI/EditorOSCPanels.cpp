#include "Panel/UI/EditorOSCPanels.h"

#include "KXFramework/ControlBase/ControlNotifications.h"
#include "KXFramework/Controls/ListBox.h"
#include "Panel/Engine/ParamValueConversion.h"

#include <cmath>
#include <cstdlib>

namespace KX {

namespace {

constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorOSCPanels";

ChildBindingSite OSC1Site(int32_t line)
{
    return {"KX::LEditorOSC1Panel::Initialize", kSourcePath, line};
}
ChildBindingSite OSC2Site(int32_t line)
{
    return {"KX::LEditorOSC2Panel::Initialize", kSourcePath, line};
}

// The selected index of the selector that sent the notification; -1 for none.
int32_t SelectedIndexOf(const RCPtr<LNotificationDistributor>& distributor)
{
    const auto* selector = dynamic_cast<LIncDecButtonsSelectionControl*>(distributor.Get());
    return selector ? selector->GetSelectedIndex() : -1;
}

} // namespace

int32_t OctaveValueOfPosition(int32_t index)
{
    return 3 - index;
}

uint32_t OctavePositionOfValue(const LParameterizedModule::Key& key, const LParameterizedModule::Value& value)
{
    const int32_t shown = std::abs(value.GetInt32() - 3);
    const double x = ParamValueToControlValue(key, LParameterizedModule::Value(static_cast<int16_t>(shown)));
    return static_cast<uint16_t>(static_cast<int64_t>(std::trunc(x)));
}

// ------------------------------------------------------------ OSC 1

LEditorOSC1Panel::~LEditorOSC1Panel()
{
    m_octave = RCPtr<LIncDecButtonsSelectionControl>();
    m_waveshape = RCPtr<LEditorKnob>();
    m_subWave = RCPtr<LEditorKnob>();
    m_tune = RCPtr<LEditorKnob>();
}

HRESULT LEditorOSC1Panel::Initialize()
{
    HRESULT result = S_OK;
    if (!BeginInitialize(result))
        return result;
    m_tune = BindSectionChild<LEditorKnob>(*this, u"tuneKnob", OSC1Site(39));
    m_subWave = BindSectionChild<LEditorKnob>(*this, u"subWaveKnob", OSC1Site(40));
    m_waveshape = BindSectionChild<LEditorKnob>(*this, u"waveshapeKnob", OSC1Site(41));
    m_octave = BindSectionChild<LIncDecButtonsSelectionControl>(*this, u"octave", OSC1Site(42));
    for (const RCPtr<LEditorKnob>* knob : {&m_tune, &m_subWave, &m_waveshape})
        Listen(*knob, NID_VALUE_CHANGE, &LEditorOSC1Panel::OnKnobValueChangedNotification);
    Listen(m_octave, NID_SELECTION_CHANGE, &LEditorOSC1Panel::OnSelectorSelectionChangedNotification);
    return S_OK;
}

int LEditorOSC1Panel::OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (ReadNotifiedValue(notification, value))
        RequestFromSource({{m_tune.Get(), eTune}, {m_waveshape.Get(), eWaveshape}, {m_subWave.Get(), eSubWave}},
            distributor, value);
    return 1;
}

int LEditorOSC1Panel::OnSelectorSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>&)
{
    const int32_t index = SelectedIndexOf(distributor);
    if (index >= 0)
        RequestFromSource({{m_octave.Get(), eOctave}}, distributor, OctaveValueOfPosition(index));
    return 1;
}

int32_t LEditorOSC1Panel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    const double x = ParamValueToControlValue(key, value);
    LControl* moved = nullptr;
    switch (OffsetOf(key)) {
    case eOctave:
        if (m_octave)
            m_octave->SetSelectedIndex(OctavePositionOfValue(key, value));
        break;
    case eTune: moved = m_tune.Get(); break;
    case eWaveshape: moved = m_waveshape.Get(); break;
    case eSubWave: moved = m_subWave.Get(); break;
    default: break;
    }
    if (moved)
        moved->SetNormalizedValue(x);
    return 0;
}

HRESULT LEditorOSC1Panel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != 3)
        return E_INVALIDARG;
    if (!m_tune)
        return S_OK;
    m_tune->SetResetValue((values[0] + 1.0) * 0.5);
    m_subWave->SetResetValue(values[1]);
    m_waveshape->SetResetValue(values[2]);
    return S_OK;
}

// ------------------------------------------------------------ OSC 2

LEditorOSC2Panel::~LEditorOSC2Panel()
{
    m_octave = RCPtr<LIncDecButtonsSelectionControl>();
    m_modDestination = RCPtr<LIncDecButtonsSelectionControl>();
    m_sync = RCPtr<LButton>();
    m_waveshape = RCPtr<LEditorKnob>();
    m_modAmount = RCPtr<LEditorKnob>();
    m_freq = RCPtr<LEditorKnob>();
}

HRESULT LEditorOSC2Panel::Initialize()
{
    HRESULT result = S_OK;
    if (!BeginInitialize(result))
        return result;
    m_freq = BindSectionChild<LEditorKnob>(*this, u"freqKnob", OSC2Site(39));
    m_modAmount = BindSectionChild<LEditorKnob>(*this, u"modAmountKnob", OSC2Site(40));
    m_waveshape = BindSectionChild<LEditorKnob>(*this, u"waveshapeKnob", OSC2Site(41));
    m_sync = BindSectionChild<LButton>(*this, u"sync12Button", OSC2Site(42));
    m_modDestination = BindSectionChild<LIncDecButtonsSelectionControl>(*this, u"modDestinationControl", OSC2Site(43));
    m_octave = BindSectionChild<LIncDecButtonsSelectionControl>(*this, u"octave", OSC2Site(44));
    for (const RCPtr<LEditorKnob>* knob : {&m_freq, &m_modAmount, &m_waveshape})
        Listen(*knob, NID_VALUE_CHANGE, &LEditorOSC2Panel::OnKnobValueChangedNotification);
    Listen(m_sync, NID_VALUE_CHANGE, &LEditorOSC2Panel::OnButtonValueChangedNotification);
    Listen(m_modDestination, NID_SELECTION_CHANGE, &LEditorOSC2Panel::OnSelectorSelectionChangedNotification);
    Listen(m_octave, NID_SELECTION_CHANGE, &LEditorOSC2Panel::OnSelectorSelectionChangedNotification);
    return S_OK;
}

int LEditorOSC2Panel::OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (ReadNotifiedValue(notification, value))
        RequestFromSource({{m_freq.Get(), eFrequency}, {m_waveshape.Get(), eWaveshape}, {m_modAmount.Get(), eModAmount}},
            distributor, value);
    return 1;
}

int LEditorOSC2Panel::OnSelectorSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>&)
{
    const int32_t index = SelectedIndexOf(distributor);
    if (index < 0)
        return 1;
    if (!RequestFromSource({{m_modDestination.Get(), eModDestination}}, distributor, index))
        RequestFromSource({{m_octave.Get(), eOctave}}, distributor, OctaveValueOfPosition(index));
    return 1;
}

int LEditorOSC2Panel::OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (ReadNotifiedValue(notification, value))
        RequestFromSource({{m_sync.Get(), eSync12}}, distributor, value);
    return 1;
}

int32_t LEditorOSC2Panel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    const double x = ParamValueToControlValue(key, value);
    LControl* moved = nullptr;
    switch (OffsetOf(key)) {
    case eSync12: moved = m_sync.Get(); break;
    case eOctave:
        if (m_octave)
            m_octave->SetSelectedIndex(OctavePositionOfValue(key, value));
        break;
    case eFrequency: moved = m_freq.Get(); break;
    case eWaveshape: moved = m_waveshape.Get(); break;
    case eModAmount: moved = m_modAmount.Get(); break;
    case eModDestination:
        if (m_modDestination)
            m_modDestination->SetSelectedIndex(static_cast<uint32_t>(static_cast<int64_t>(std::trunc(x))));
        break;
    default: break;
    }
    if (moved)
        moved->SetNormalizedValue(x);
    return 0;
}

HRESULT LEditorOSC2Panel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != 3)
        return E_INVALIDARG;
    if (!m_freq)
        return S_OK;
    m_freq->SetResetValue((values[0] + 1.0) * 0.5);
    m_modAmount->SetResetValue((values[1] + 1.0) * 0.5);
    m_waveshape->SetResetValue(values[2]);
    return S_OK;
}

} // namespace KX
