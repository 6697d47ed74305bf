#include "Panel/UI/SequencerStepEditPanel.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LSequencerStepEditPanel::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/SequencerStepEditPanel";
constexpr double kVelocityMaximum = 127.0;

// In binding order, which is also the order of the error lines. The velocity goes out in the
// up-down's own units.
constexpr SectionRow kStepRows[] = {
    {IStep::ePlay, SectionControl::Button, 39},
    {IStep::eTie, SectionControl::Button, 40},
    {IStep::eModMute, SectionControl::Button, 41},
    {IStep::eGateProbability, SectionControl::Button, 42},
    {IStep::eNoteProbability, SectionControl::Button, 43},
    {IStep::eNote, SectionControl::ComboBox, 44},
    {IStep::eVelocity, SectionControl::UpDown, 45},
    {IStep::eModDestination, SectionControl::ComboBox, 46},
    {IStep::eModAmount, SectionControl::Knob, 47},
};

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

const SectionTable& LSequencerStepEditPanel::ControlTable()
{
    static constexpr SectionTable kTable = MakeSectionTable(kStepRows, kInitializeName, kSourcePath);
    return kTable;
}

HRESULT LSequencerStepEditPanel::Initialize()
{
    BeginInitialize();
    AttachRows(ControlTable());
    ListenToAttachments(&LSequencerStepEditPanel::OnAttachedStepNotification);

    GetVelocityNumUpDown()->SetRange(0.0, kVelocityMaximum, 0);
    const RCPtr<LComboBox> note = GetNoteComboBox();
    FillNoteNames(*note);
    note->SetSelectedIndex(kInitialNoteIndex);
    return S_OK;
}

void LSequencerStepEditPanel::SetFirstParamID(LParameterizedModule* parent, uint32_t firstParamId, uint32_t instanceIndex)
{
    if (const RCPtr<LButton> rest = GetRestButton())
        rest->SetText(WideString::Format(u"Step %d", static_cast<int32_t>(instanceIndex + 1)));
    IStep::SetFirstParamID(parent, firstParamId, instanceIndex);
    m_bound = true;
}

IRootModule* LSequencerStepEditPanel::FindBoundRoot() const
{
    return m_bound ? FindRootModule(*this) : nullptr;
}

int LSequencerStepEditPanel::OnAttachedStepNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    return FindBoundRoot() ? OnAttachedControlNotification(distributor, notification) : 1;
}

int32_t LSequencerStepEditPanel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    ShowAttached(key, value);
    return 1;
}

} // namespace KX
