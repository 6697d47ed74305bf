/*
 * Drives the octave with two click buttons and binds the glide knob through the section table. A
 * click reads the current octave from the engine and requests the next one from the root module;
 * it does not touch the button states itself. Those change when a value arrives through
 * SetParamValueLocal, which passes the octave to ShowOctave and other parameters to the attached
 * controls.
 */
#include "Panel/UI/EditorKBOctavePanel.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "Panel/Engine/ParamValueConversion.h"
#include "Panel/Engine/RootModuleEngine.h"

#include <cmath>

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LEditorKBOctavePanel::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorKBOctavePanel";

constexpr SectionRow kKBOctaveRows[] = {
    {IKeyboardOctave::eGlide, SectionControl::Knob, 41},
};

} // namespace

const SectionTable& LEditorKBOctavePanel::ControlTable()
{
    static constexpr SectionTable kTable = MakeSectionTable(kKBOctaveRows, kInitializeName, kSourcePath);
    return kTable;
}

// Indexed by octave, each pair holds the down button's state, then the up button's. Octave 2 is
// the centre with both at 0; octave 0 gives the down button state 2, octave 4 the up button.
const std::array<std::pair<uint32_t, uint32_t>, LEditorKBOctavePanel::kHighestOctave + 1>&
LEditorKBOctavePanel::OctaveDisplayTable()
{
    static const std::array<std::pair<uint32_t, uint32_t>, kHighestOctave + 1> table{
        {{2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}}};
    return table;
}

HRESULT LEditorKBOctavePanel::Initialize()
{
    BeginInitialize();
    m_octaveDown = RequireChild<LMultiStateButton>(*this, u"octaveDown", {kInitializeName, kSourcePath, 39});
    m_octaveUp = RequireChild<LMultiStateButton>(*this, u"octaveUp", {kInitializeName, kSourcePath, 40});
    AttachRows(ControlTable());
    m_hold = RequireChild<LEditorButton>(*this, u"holdButton", {kInitializeName, kSourcePath, 42});
    Listen(m_octaveDown, NID_LEFT_CLICK, &LEditorKBOctavePanel::OnOctaveDownClickNotification);
    Listen(m_octaveUp, NID_LEFT_CLICK, &LEditorKBOctavePanel::OnOctaveUpClickNotification);
    ListenToAttachments();
    return S_OK;
}

// No engine, a negative result and an empty value all read as octave 0, at which the down button
// requests nothing.
uint16_t LEditorKBOctavePanel::CurrentOctave() const
{
    LRootModuleEngine* engine = FindEngine(*this);
    if (!engine)
        return 0;
    VariantFast value;
    if (engine->GetParamValue(MakeKey(GetFirstParamID() + eOctave), value) < 0 || value.IsEmpty())
        return 0;
    return value.GetUInt16();
}

void LEditorKBOctavePanel::RequestOctave(uint32_t octave)
{
    IRootModule* root = FindRootModule(*this);
    if (!root)
        return;
    // The octave goes as it is, an unsigned 32-bit value, without the control conversion.
    VariantFast value;
    value.Set(octave);
    root->RequestParamValueChange(MakeKey(GetFirstParamID() + eOctave), value, 0);
}

int LEditorKBOctavePanel::OnOctaveDownClickNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>&)
{
    const uint16_t octave = CurrentOctave();
    // The guard keeps the unsigned subtraction from wrapping to 4294967295 at octave 0.
    if (octave != 0)
        RequestOctave(octave - 1u);
    return 0;
}

int LEditorKBOctavePanel::OnOctaveUpClickNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>&)
{
    const uint16_t octave = CurrentOctave();
    if (octave < kHighestOctave)
        RequestOctave(octave + 1u);
    return 0;
}

int32_t LEditorKBOctavePanel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    // The octave has no row in the control table, so it is shown by the two buttons here instead
    // of by an attached control.
    if (OffsetOf(key) == eOctave)
        ShowOctave(ParamValueToControlValue(key, value));
    else
        ShowAttached(key, value);
    return 0;
}

void LEditorKBOctavePanel::ShowOctave(double controlValue)
{
    // The fraction is cut off, so 3.7 shows octave 3; -1 becomes 65535 in 16 bits and is refused
    // by the bound below, which also keeps the table index in range.
    const auto octave = static_cast<uint16_t>(static_cast<int64_t>(std::trunc(controlValue)));
    if (octave > kHighestOctave)
        return;
    const auto& [downState, upState] = OctaveDisplayTable()[octave];
    if (m_octaveDown)
        m_octaveDown->SetNormalizedValue(m_octaveDown->ValueToNormalized(downState));
    if (m_octaveUp)
        m_octaveUp->SetNormalizedValue(m_octaveUp->ValueToNormalized(upState));
}

} // namespace KX
