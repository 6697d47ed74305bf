#include "Panel/UI/EditorZirazoSettings.h"

#include "DeviceControl/GeneratedCode/Engine/Src/Zirazo.h"
#include "KXFramework/ControlBase/ControlNotifications.h"
#include "Panel/Engine/ParamValueConversion.h"

#include <cmath>

namespace KX {

namespace {

ChildBindingSite Site(int32_t line)
{
    return {"KX::LEditorZirazoSettings::Initialize", "ZirazoEditor/Panel/UI/EditorZirazoSettings", line};
}

uint32_t IndexOf(double controlValue)
{
    return static_cast<uint16_t>(static_cast<int64_t>(std::trunc(controlValue)));
}

void NamePositions(const LControl& selector, const char16_t* const (&texts)[3])
{
    static constexpr const char16_t* kButtons[] = {u"button0", u"button1", u"button2"};
    for (uint32_t i = 0; i < 3; ++i)
        if (const RCPtr<LControl> button = selector.GetChildControl(LControl::Text(kButtons[i])))
            button->SetText(LControl::Text(texts[i]));
}

} // namespace

LEditorZirazoSettings::~LEditorZirazoSettings()
{
    m_arpNoteSkip = RCPtr<LButton>();
    m_lfo1Range = RCPtr<LIncDecButtonsSelectionControl>();
    m_lfoFade = RCPtr<LEditorKnob>();
    m_seqPlayMode = RCPtr<LIncDecButtonsSelectionControl>();
    m_glideType = RCPtr<LIncDecButtonsSelectionControl>();
    for (RCPtr<LButton>* button : {&m_duophonic, &m_cumulativeEnvelopes, &m_ampEnvReset, &m_filterEnvReset,
                                   &m_glidedGate, &m_legatoGlide})
        *button = RCPtr<LButton>();
    m_pitchBendUp = RCPtr<LComboBox>();
    m_pitchBendDown = RCPtr<LComboBox>();
}

HRESULT LEditorZirazoSettings::Initialize()
{
    HRESULT result = S_OK;
    if (!BeginInitialize(result))
        return result;
    BindChildren();
    ListenToChildren();
    NameSelectorPositions();
    return S_OK;
}

void LEditorZirazoSettings::BindChildren()
{
    m_pitchBendDown = RequireChild<LComboBox>(*this, u"pitchBendDownRangeComboBox", Site(38));
    m_pitchBendUp = RequireChild<LComboBox>(*this, u"pitchBendUpRangeComboBox", Site(39));
    m_legatoGlide = RequireChild<LButton>(*this, u"legatoGlideButton", Site(40));
    m_glidedGate = RequireChild<LButton>(*this, u"glidedGateButton", Site(41));
    m_filterEnvReset = RequireChild<LButton>(*this, u"filterEnvResetButton", Site(42));
    m_ampEnvReset = RequireChild<LButton>(*this, u"ampEnvReset", Site(43));
    m_cumulativeEnvelopes = RequireChild<LButton>(*this, u"cumulativeEnvelopesButton", Site(44));
    m_duophonic = RequireChild<LButton>(*this, u"duophonicButton", Site(45));
    m_glideType = RequireChild<LIncDecButtonsSelectionControl>(*this, u"glideTypeSelector", Site(46));
    m_seqPlayMode = RequireChild<LIncDecButtonsSelectionControl>(*this, u"seqPlayModeSelector", Site(47));
    m_lfoFade = RequireChild<LEditorKnob>(*this, u"lfoFadeKnob", Site(48));
    m_lfo1Range = RequireChild<LIncDecButtonsSelectionControl>(*this, u"lfo1RangeSelector", Site(49));
    m_arpNoteSkip = RequireChild<LButton>(*this, u"arpNoteSkipButton", Site(51));
}

void LEditorZirazoSettings::ListenToChildren()
{
    using Self = LEditorZirazoSettings;
    Listen(m_pitchBendDown, NID_SELECTION_CHANGE, &Self::OnComboBoxSelectionChangedNotification);
    Listen(m_pitchBendUp, NID_SELECTION_CHANGE, &Self::OnComboBoxSelectionChangedNotification);
    for (const RCPtr<LButton>* button : {&m_legatoGlide, &m_glidedGate, &m_filterEnvReset, &m_ampEnvReset,
                                         &m_cumulativeEnvelopes, &m_duophonic, &m_arpNoteSkip})
        Listen(*button, NID_VALUE_CHANGE, &Self::OnButtonValueChangedNotification);
    Listen(m_glideType, NID_SELECTION_CHANGE, &Self::OnSelectionChangedNotification);
    Listen(m_seqPlayMode, NID_SELECTION_CHANGE, &Self::OnSelectionChangedNotification);
    Listen(m_lfoFade, NID_VALUE_CHANGE, &Self::OnKnobValueChangedNotification);
    Listen(m_lfo1Range, NID_SELECTION_CHANGE, &Self::OnSelectionChangedNotification);
}

void LEditorZirazoSettings::NameSelectorPositions()
{
    NamePositions(*m_glideType, {u"Exp Glide", u"LCR Glide", u"LCT Glide"});
    NamePositions(*m_seqPlayMode, {u"Transpose Play", u"Note On Play", u"Normal"});
    NamePositions(*m_lfo1Range, {u"Low", u"Medium", u"High"});
}

RCPtr<LButton> LEditorZirazoSettings::GetToggleButton(uint32_t offset) const
{
    switch (offset) {
    case eLegatoGlide: return m_legatoGlide;
    case eGatedGlide: return m_glidedGate;
    case eFilterEnvReset: return m_filterEnvReset;
    case eAmpEnvReset: return m_ampEnvReset;
    case eCumulativeEnvelopes: return m_cumulativeEnvelopes;
    case eDuophonic: return m_duophonic;
    default: return {};
    }
}

RCPtr<LIncDecButtonsSelectionControl> LEditorZirazoSettings::GetSelector(uint32_t offset) const
{
    switch (offset) {
    case eGlideType: return m_glideType;
    case eLfo1Range: return m_lfo1Range;
    case eSeqPlayMode: return m_seqPlayMode;
    default: return {};
    }
}

bool LEditorZirazoSettings::FindArpNoteSkipParam(uint32_t& paramId) const
{
    for (LControl* up = LControl::GetParent(); up; up = up->GetParent())
        if (auto* page = dynamic_cast<IZirazo*>(up)) {
            const RCPtr<IArp> arp = page->GetArp();
            if (!arp)
                return false;
            paramId = arp->GetFirstParamID() + kArpNoteSkipOffset;
            return true;
        }
    return false;
}

int LEditorZirazoSettings::OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (ReadNotifiedValue(notification, value))
        RequestFromSource({{m_lfoFade.Get(), eLfoFade}}, distributor, value);
    return 1;
}

int LEditorZirazoSettings::OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (!ReadNotifiedValue(notification, value))
        return 1;
    uint32_t arpParam = 0;
    if (static_cast<LNotificationDistributor*>(m_arpNoteSkip.Get()) == distributor.Get()) {
        if (FindArpNoteSkipParam(arpParam))
            RequestSectionParamValue(*this, arpParam, value);
        return 1;
    }
    RequestFromSource({{m_legatoGlide.Get(), eLegatoGlide}, {m_glidedGate.Get(), eGatedGlide},
                       {m_filterEnvReset.Get(), eFilterEnvReset}, {m_ampEnvReset.Get(), eAmpEnvReset},
                       {m_cumulativeEnvelopes.Get(), eCumulativeEnvelopes}, {m_duophonic.Get(), eDuophonic}},
        distributor, value);
    return 1;
}

int LEditorZirazoSettings::OnSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>&)
{
    const auto* selector = dynamic_cast<LIncDecButtonsSelectionControl*>(distributor.Get());
    const int32_t index = selector ? selector->GetSelectedIndex() : -1;
    if (index >= 0)
        RequestFromSource({{m_glideType.Get(), eGlideType}, {m_lfo1Range.Get(), eLfo1Range},
                           {m_seqPlayMode.Get(), eSeqPlayMode}},
            distributor, index);
    return 1;
}

int LEditorZirazoSettings::OnComboBoxSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>&)
{
    const auto* combo = dynamic_cast<LComboBox*>(distributor.Get());
    const int32_t index = combo ? combo->GetSelectedIndex() : -1;
    if (index >= 0)
        RequestFromSource({{m_pitchBendUp.Get(), ePitchBendUpRange}, {m_pitchBendDown.Get(), ePitchBendDownRange}},
            distributor, index);
    return 1;
}

int32_t LEditorZirazoSettings::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    const uint32_t offset = OffsetOf(key);
    if (offset >= kOwnParamCount)
        return 0;
    const double x = ParamValueToControlValue(key, value);
    if (const RCPtr<LButton> button = GetToggleButton(offset))
        button->SetNormalizedValue(x);
    else if (const RCPtr<LIncDecButtonsSelectionControl> selector = GetSelector(offset))
        selector->SetSelectedIndex(IndexOf(x));
    else if (offset == ePitchBendUpRange && m_pitchBendUp)
        m_pitchBendUp->SetSelectedIndex(static_cast<int32_t>(IndexOf(x)));
    else if (offset == ePitchBendDownRange && m_pitchBendDown)
        m_pitchBendDown->SetSelectedIndex(static_cast<int32_t>(IndexOf(x)));
    else if (offset == eLfoFade && m_lfoFade)
        m_lfoFade->SetNormalizedValue(x);
    return 0;
}

HRESULT LEditorZirazoSettings::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != 1)
        return E_INVALIDARG;
    if (m_lfoFade)
        m_lfoFade->SetResetValue((values[0] + 1.0) * 0.5);
    return S_OK;
}

} // namespace KX
