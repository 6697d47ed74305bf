/*
 * Binds the two envelope panels and the five switches, and routes values to them. Initialize
 * requires the child panels first, then attaches the switches from the table and starts listening
 * last, when the controls exist. Values for the section's own parameters end at a switch, while
 * the envelopes are reached as child modules through GetEnvelope and GetConstEnvelope.
 */
#include "Panel/UI/EditorEnvelopesPanel.h"

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LEditorEnvelopesPanel::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorEnvelopesPanel";

// Binding order and parameter order at once.
constexpr SectionRow kEnvelopesRows[] = {
    {IEnvelopes::eMultiTrig, SectionControl::Button, 40},
    {IEnvelopes::eFilterEnvVelocity, SectionControl::Button, 41},
    {IEnvelopes::eFilterEnvLoop, SectionControl::Button, 42},
    {IEnvelopes::eAmpEnvVelocity, SectionControl::Button, 43},
    {IEnvelopes::eAmpEnvLoop, SectionControl::Button, 44},
};

} // namespace

const SectionTable& LEditorEnvelopesPanel::ControlTable()
{
    static constexpr SectionTable kTable = MakeSectionTable(kEnvelopesRows, kInitializeName, kSourcePath);
    return kTable;
}

HRESULT LEditorEnvelopesPanel::Initialize()
{
    BeginInitialize();
    m_filterEnvelope = RequireChild<LEditorEnvelopPanel>(*this, u"filterEnvelope", {kInitializeName, kSourcePath, 38});
    m_ampEnvelope = RequireChild<LEditorEnvelopPanel>(*this, u"ampEnvelope", {kInitializeName, kSourcePath, 39});
    AttachRows(ControlTable());
    ListenToAttachments();
    return S_OK;
}

// Before Initialize both members are still empty, so indexes 0 and 1 give an empty pointer too.
// GetConstEnvelope repeats this mapping and must change with it.
RCPtr<IEnvelope> LEditorEnvelopesPanel::GetEnvelope(uint32_t index)
{
    if (index == 0)
        return RCPtr<IEnvelope>(m_filterEnvelope.Get());
    if (index == 1)
        return RCPtr<IEnvelope>(m_ampEnvelope.Get());
    return {};
}

ConstRCPtr<IEnvelope> LEditorEnvelopesPanel::GetConstEnvelope(uint32_t index) const
{
    if (index == 0)
        return ConstRCPtr<IEnvelope>(m_filterEnvelope.Get());
    if (index == 1)
        return ConstRCPtr<IEnvelope>(m_ampEnvelope.Get());
    return {};
}

int32_t LEditorEnvelopesPanel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    // With the first id at 24, id 27 is offset 3, the amp envelope velocity switch; id 29 is
    // offset 5, already the filter envelope's, and is refused.
    const uint32_t offset = OffsetOf(key);
    if (offset >= kOwnParamCount)
        return E_INVALIDARG;
    ShowAttached(key, value);
    return 0;
}

} // namespace KX
