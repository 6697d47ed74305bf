#include "Panel/UI/EditorKBOctavePanel.h"

#include "KXFramework/ControlBase/ControlNotifications.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/ParamValueConversion.h"
#include "Panel/Engine/RootModuleEngine.h"

#include <cmath>

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LEditorKBOctavePanel::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorKBOctavePanel";

} // namespace

const std::array<std::pair<uint32_t, uint32_t>, LEditorKBOctavePanel::kHighestOctave + 1>&
LEditorKBOctavePanel::OctaveDisplayTable()
{
    static const std::array<std::pair<uint32_t, uint32_t>, kHighestOctave + 1> table{
        {{2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}}};
    return table;
}

LEditorKBOctavePanel::~LEditorKBOctavePanel() = default;

HRESULT LEditorKBOctavePanel::Initialize()
{
    HRESULT result = S_OK;
    if (!BeginInitialize(result))
        return result;
    m_octaveDown = RequireChild<LMultiStateButton>(*this, u"octaveDown", {kInitializeName, kSourcePath, 39});
    m_octaveUp = RequireChild<LMultiStateButton>(*this, u"octaveUp", {kInitializeName, kSourcePath, 40});
    m_glide = RequireChild<LEditorKnob>(*this, u"glideKnob", {kInitializeName, kSourcePath, 41});
    m_hold = RequireChild<LEditorButton>(*this, u"holdButton", {kInitializeName, kSourcePath, 42});
    Listen(m_octaveDown, NID_LEFT_CLICK, &LEditorKBOctavePanel::OnOctaveDownClickNotification);
    Listen(m_octaveUp, NID_LEFT_CLICK, &LEditorKBOctavePanel::OnOctaveUpClickNotification);
    Listen(m_glide, NID_VALUE_CHANGE, &LEditorKBOctavePanel::OnKnobValueChangedNotification);
    return S_OK;
}

uint16_t LEditorKBOctavePanel::CurrentOctave() const
{
    IEngineApplication* application = GetEngineApplication();
    LRootModuleEngine* engine = application ? application->GetEngine() : nullptr;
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

int LEditorKBOctavePanel::OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>&,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (ReadNotifiedValue(notification, value))
        RequestOwnParamValue(eGlide, value);
    return 1;
}

int32_t LEditorKBOctavePanel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    const double x = ParamValueToControlValue(key, value);
    switch (OffsetOf(key)) {
    case eOctave: {
        const auto octave = static_cast<uint16_t>(static_cast<int64_t>(std::trunc(x)));
        if (octave > kHighestOctave)
            break;
        const auto& [downState, upState] = OctaveDisplayTable()[octave];
        if (m_octaveDown)
            m_octaveDown->SetNormalizedValue(m_octaveDown->ValueToNormalized(downState));
        if (m_octaveUp)
            m_octaveUp->SetNormalizedValue(m_octaveUp->ValueToNormalized(upState));
        break;
    }
    case eGlide:
        if (m_glide)
            m_glide->SetNormalizedValue(x);
        break;
    default:
        break;
    }
    return 0;
}

HRESULT LEditorKBOctavePanel::SetKnobResetValues(std::span<const float> values)
{
    if (values.size() != 1)
        return E_INVALIDARG;
    if (m_glide)
        m_glide->SetResetValue(values[0]);
    return S_OK;
}

} // namespace KX
