#include "Panel/UI/EditorOSCPanels.h"

#include "KXFramework/ControlBase/ControlNotifications.h"
#include "KXFramework/Controls/ListBox.h"
#include "Panel/Engine/ParamValueConversion.h"

#include <cmath>
#include <cstdlib>

namespace KX {

namespace {

constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorOSCPanels";

constexpr const char* kOSC1InitializeName = "KX::LEditorOSC1Panel::Initialize";
constexpr const char* kOSC2InitializeName = "KX::LEditorOSC2Panel::Initialize";

// In binding order, which is also the order of the error lines; the octave binds last.
constexpr SectionRow kOSC1Rows[] = {
    {IOSC1::eTune, SectionControl::Knob, 39},
    {IOSC1::eSubWave, SectionControl::Knob, 40},
    {IOSC1::eWaveshape, SectionControl::Knob, 41},
};
constexpr int32_t kOSC1OctaveLine = 42;
constexpr SectionRow kOSC2Rows[] = {
    {IOSC2::eFrequency, SectionControl::Knob, 39},
    {IOSC2::eModAmount, SectionControl::Knob, 40},
    {IOSC2::eWaveshape, SectionControl::Knob, 41},
    {IOSC2::eSync12, SectionControl::Button, 42},
    {IOSC2::eModDestination, SectionControl::Selector, 43},
};
constexpr int32_t kOSC2OctaveLine = 44;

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

const SectionTable& LEditorOSC1Panel::ControlTable()
{
    static constexpr SectionTable kTable{LOSC1::kFirstParamID, kOSC1Rows, kOSC1InitializeName, kSourcePath};
    return kTable;
}

HRESULT LEditorOSC1Panel::Initialize()
{
    BeginInitialize();
    AttachRows(ControlTable());
    m_octave = RequireChild<LIncDecButtonsSelectionControl>(*this, u"octave",
        {kOSC1InitializeName, kSourcePath, kOSC1OctaveLine});
    ListenToAttachments();
    Listen(m_octave, NID_SELECTION_CHANGE, &LEditorOSC1Panel::OnSelectorSelectionChangedNotification);
    return S_OK;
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
    if (OffsetOf(key) != eOctave)
        ShowAttached(key, value);
    else if (m_octave)
        m_octave->SetSelectedIndex(OctavePositionOfValue(key, value));
    return 0;
}

HRESULT LEditorOSC1Panel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != 3)
        return E_INVALIDARG;
    if (!GetTuneKnob())
        return S_OK;
    GetTuneKnob()->SetResetValue((values[0] + 1.0) * 0.5);
    GetSubWaveKnob()->SetResetValue(values[1]);
    GetWaveshapeKnob()->SetResetValue(values[2]);
    return S_OK;
}

// ------------------------------------------------------------ OSC 2

const SectionTable& LEditorOSC2Panel::ControlTable()
{
    static constexpr SectionTable kTable{LOSC2::kFirstParamID, kOSC2Rows, kOSC2InitializeName, kSourcePath};
    return kTable;
}

HRESULT LEditorOSC2Panel::Initialize()
{
    BeginInitialize();
    AttachRows(ControlTable());
    m_octave = RequireChild<LIncDecButtonsSelectionControl>(*this, u"octave",
        {kOSC2InitializeName, kSourcePath, kOSC2OctaveLine});
    ListenToAttachments();
    Listen(m_octave, NID_SELECTION_CHANGE, &LEditorOSC2Panel::OnSelectorSelectionChangedNotification);
    return S_OK;
}

int LEditorOSC2Panel::OnSelectorSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    if (static_cast<LNotificationDistributor*>(m_octave.Get()) != distributor.Get())
        return OnAttachedControlNotification(distributor, notification);
    const int32_t index = SelectedIndexOf(distributor);
    if (index >= 0)
        RequestOwnParamValue(eOctave, OctaveValueOfPosition(index));
    return 1;
}

int32_t LEditorOSC2Panel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    if (OffsetOf(key) != eOctave)
        ShowAttached(key, value);
    else if (m_octave)
        m_octave->SetSelectedIndex(OctavePositionOfValue(key, value));
    return 0;
}

HRESULT LEditorOSC2Panel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != 3)
        return E_INVALIDARG;
    if (!GetFreqKnob())
        return S_OK;
    GetFreqKnob()->SetResetValue((values[0] + 1.0) * 0.5);
    GetModAmountKnob()->SetResetValue((values[1] + 1.0) * 0.5);
    GetWaveshapeKnob()->SetResetValue(values[2]);
    return S_OK;
}

} // namespace KX
