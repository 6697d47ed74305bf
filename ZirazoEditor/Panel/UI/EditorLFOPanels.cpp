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

} // namespace

// ------------------------------------------------------------ LFO 1

LEditorLFO1Panel::~LEditorLFO1Panel() = default;

HRESULT LEditorLFO1Panel::Initialize()
{
    HRESULT result = S_OK;
    if (!BeginInitialize(result))
        return result;
    m_rate = RequireChild<LEditorKnob>(*this, u"rate", LFO1Site(38));
    m_depth = RequireChild<LEditorKnob>(*this, u"depth", LFO1Site(39));
    m_sync = RequireChild<LButton>(*this, u"syncButton", LFO1Site(40));
    m_kbReset = RequireChild<LButton>(*this, u"kbResetButton", LFO1Site(41));
    m_waveshape = RequireChild<LIncDecButtonsSelectionControl>(*this, u"waveshapeControl", LFO1Site(42));
    m_destination = RequireChild<LIncDecButtonsSelectionControl>(*this, u"destinationControl", LFO1Site(43));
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

namespace {

// In binding order, which is also the order of the error lines.
constexpr SectionRow kLFO2Rows[] = {
    {ILFO2::eRate, SectionControl::Knob, 38},
    {ILFO2::ePitchEnabled, SectionControl::Button, 39},
    {ILFO2::eCutoff, SectionControl::Button, 40},
    {ILFO2::eAmp, SectionControl::Button, 41},
};

} // namespace

const SectionTable& LEditorLFO2Panel::ControlTable()
{
    static constexpr SectionTable kTable{LLFO2::kFirstParamID, kLFO2Rows, "KX::LEditorLFO2Panel::Initialize", kSourcePath};
    return kTable;
}

HRESULT LEditorLFO2Panel::Initialize()
{
    return InitializeAttached(ControlTable());
}

int32_t LEditorLFO2Panel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    ShowAttached(key, value);
    return 0;
}

HRESULT LEditorLFO2Panel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != 1)
        return E_INVALIDARG;
    if (const RCPtr<LEditorKnob> rate = GetRateKnob())
        rate->SetResetValue(values[0]);
    return S_OK;
}

} // namespace KX
