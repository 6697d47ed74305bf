#include "Panel/UI/SequencerStepEditPanel.h"

#include "KXFramework/ControlBase/ControlNotifications.h"
#include "Panel/Engine/ParamValueConversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <vector>

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LSequencerStepEditPanel::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/SequencerStepEditPanel";
constexpr double kVelocityMaximum = 127.0;

ChildBindingSite Site(int32_t line)
{
    return {kInitializeName, kSourcePath, line};
}

// Built on first use; the once-flag makes two threads arriving together build it once.
const std::array<WideString, 12>& PitchClassNames()
{
    static std::once_flag once;
    static std::array<WideString, 12> names;
    std::call_once(once, [] {
        const char16_t* texts[] = {u"C", u"C#", u"D", u"D#", u"E", u"F", u"F#", u"G", u"G#", u"A", u"A#", u"B"};
        for (size_t i = 0; i < names.size(); ++i)
            names[i] = WideString(texts[i]);
    });
    return names;
}

bool IsSource(const RCPtr<LNotificationDistributor>& source, const LControl* control)
{
    return control && source.Get() == static_cast<const LNotificationDistributor*>(control);
}

} // namespace

HRESULT GetNoteName(WideString& text, uint8_t note, int8_t octaveOffset)
{
    if (note > 127)
        return E_INVALIDARG;
    const auto octave = static_cast<int8_t>(note / 12 + octaveOffset);
    text = PitchClassNames()[note % 12] + WideString::FromInt(octave);
    return S_OK;
}

void FillNoteNames(LComboBox& list)
{
    std::vector<WideString> names;
    names.reserve(128);
    WideString name;
    for (uint32_t note = 0; note <= 127; ++note) {
        GetNoteName(name, static_cast<uint8_t>(note), -2);
        names.push_back(name);
    }
    const RCPtr<LListBox> box = list.GetListBox();
    if (!box || box->GetItemCount() != 0 || list.GetSelectedIndex() >= 0) {
        for (const WideString& text : names)
            list.AddString(text);
        return;
    }
    // An empty list takes the names in one fill, so that it lays out its rows and sizes its drop
    // list once rather than once per name. As with one name at a time, the first name equal to the
    // shown text becomes the selection.
    const WideString shown = list.GetText();
    list.SetItems(names);
    if (list.GetSelectedIndex() >= 0)
        return;
    const auto match = std::find(names.begin(), names.end(), shown);
    if (match != names.end())
        list.SetSelectedIndex(static_cast<int32_t>(match - names.begin()));
}

LSequencerStepEditPanel::~LSequencerStepEditPanel() = default;

HRESULT LSequencerStepEditPanel::Initialize()
{
    HRESULT result = S_OK;
    if (!BeginInitialize(result))
        return result;
    m_rest = RequireChild<LButton>(*this, u"stepRestButton", Site(39));
    m_tie = RequireChild<LButton>(*this, u"tieButton", Site(40));
    m_modMute = RequireChild<LButton>(*this, u"modMuteButton", Site(41));
    m_gateProb = RequireChild<LButton>(*this, u"gateProbButton", Site(42));
    m_noteProb = RequireChild<LButton>(*this, u"noteProbButton", Site(43));
    m_note = RequireChild<LComboBox>(*this, u"noteComboBox", Site(44));
    m_velocity = RequireChild<LNumericUpDown>(*this, u"velocityNumUpDown", Site(45));
    m_modDestination = RequireChild<LComboBox>(*this, u"modDestinationComboBox", Site(46));
    m_modAmount = RequireChild<LEditorKnob>(*this, u"modAmountKnob", Site(47));

    for (const RCPtr<LButton>* button : {&m_rest, &m_tie, &m_modMute, &m_gateProb, &m_noteProb})
        Listen(*button, NID_VALUE_CHANGE, &LSequencerStepEditPanel::OnButtonValueChangedNotification);
    Listen(m_note, NID_SELECTION_CHANGE, &LSequencerStepEditPanel::OnComboBoxSelectionChangedNotification);
    Listen(m_velocity, NID_VALUE_CHANGE, &LSequencerStepEditPanel::OnVelocityValueChangedNotification);
    Listen(m_modDestination, NID_SELECTION_CHANGE, &LSequencerStepEditPanel::OnComboBoxSelectionChangedNotification);
    Listen(m_modAmount, NID_VALUE_CHANGE, &LSequencerStepEditPanel::OnKnobValueChangedNotification);

    m_velocity->SetRange(0.0, kVelocityMaximum, 0);
    FillNoteNames(*m_note);
    m_note->SetSelectedIndex(kInitialNoteIndex);
    return S_OK;
}

void LSequencerStepEditPanel::SetFirstParamID(LParameterizedModule* parent, uint32_t firstParamId, uint32_t instanceIndex)
{
    if (m_rest)
        m_rest->SetText(WideString::Format(u"Step %d", static_cast<int32_t>(instanceIndex + 1)));
    IStep::SetFirstParamID(parent, firstParamId, instanceIndex);
    m_bound = true;
}

IRootModule* LSequencerStepEditPanel::FindBoundRoot() const
{
    return m_bound ? FindRootModule(*this) : nullptr;
}

int LSequencerStepEditPanel::OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (!FindBoundRoot() || !ReadNotifiedValue(notification, value))
        return 1;
    RequestFromSource({{m_rest.Get(), ePlay}, {m_tie.Get(), eTie}, {m_modMute.Get(), eModMute},
                       {m_gateProb.Get(), eGateProbability}, {m_noteProb.Get(), eNoteProbability}},
                      distributor, value);
    return 1;
}

int LSequencerStepEditPanel::OnComboBoxSelectionChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>&)
{
    if (!FindBoundRoot())
        return 1;
    for (const auto& [box, offset] : {std::pair{m_note.Get(), eNote}, std::pair{m_modDestination.Get(), eModDestination}})
        if (IsSource(distributor, box) && box->GetSelectedIndex() >= 0)
            RequestOwnParamValue(offset, static_cast<double>(box->GetSelectedIndex()));
    return 1;
}

int LSequencerStepEditPanel::OnVelocityValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    // The velocity goes out in the up-down's own units, unconverted.
    if (FindBoundRoot() && IsSource(distributor, m_velocity.Get()))
        RequestRangeParamValue(*this, GetFirstParamID() + eVelocity, notification);
    return 1;
}

int LSequencerStepEditPanel::OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (!FindBoundRoot() || !ReadNotifiedValue(notification, value))
        return 1;
    RequestFromSource({{m_modAmount.Get(), eModAmount}}, distributor, value);
    return 1;
}

int32_t LSequencerStepEditPanel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    const double x = ParamValueToControlValue(key, value);
    const auto index = static_cast<int32_t>(std::trunc(x));
    const uint32_t offset = GetKeyParamID(key) - GetFirstParamID();
    LButton* buttons[] = {m_rest.Get(), m_tie.Get(), m_gateProb.Get(), m_noteProb.Get(), m_modMute.Get()};
    switch (offset) {
    case ePlay: case eTie: case eGateProbability: case eNoteProbability: case eModMute:
        if (buttons[offset])
            buttons[offset]->SetNormalizedValue(x);
        break;
    case eNote: if (m_note) m_note->SetSelectedIndex(index); break;
    case eVelocity: if (m_velocity) m_velocity->SetNormalizedValue(m_velocity->ValueToNormalized(x)); break;
    case eModDestination: if (m_modDestination) m_modDestination->SetSelectedIndex(index); break;
    case eModAmount: if (m_modAmount) m_modAmount->SetNormalizedValue(x); break;
    default: break;
    }
    return 1;
}

HRESULT LSequencerStepEditPanel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != 1)
        return E_INVALIDARG;
    if (m_modAmount)
        m_modAmount->SetResetValue((values[0] + 1.0) * 0.5);
    return S_OK;
}

} // namespace KX
