#include "Panel/UI/EditorEnvelopesPanel.h"

#include "KXFramework/ControlBase/ControlNotifications.h"
#include "Panel/Engine/ParamValueConversion.h"

namespace KX {

namespace {

constexpr const char* kInitializeName = "KX::LEditorEnvelopesPanel::Initialize";
constexpr const char* kSourcePath = "ZirazoEditor/Panel/UI/EditorEnvelopesPanel";

struct ButtonRow {
    const char16_t* name;
    int32_t errorLine;
};
// Binding order and parameter order at once.
constexpr ButtonRow kButtonRows[LEditorEnvelopesPanel::kOwnParamCount] = {{u"multiTrigButton", 40},
    {u"fEnvVelButton", 41}, {u"fEnvLoopButton", 42}, {u"aEnvVelButton", 43}, {u"aEnvLoopButton", 44}};

} // namespace

LEditorEnvelopesPanel::~LEditorEnvelopesPanel()
{
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it)
        *it = RCPtr<LButton>();
    m_ampEnvelope = RCPtr<LEditorEnvelopPanel>();
    m_filterEnvelope = RCPtr<LEditorEnvelopPanel>();
}

HRESULT LEditorEnvelopesPanel::Initialize()
{
    HRESULT result = S_OK;
    if (!BeginInitialize(result))
        return result;
    m_filterEnvelope = BindSectionChild<LEditorEnvelopPanel>(*this, u"filterEnvelope", {kInitializeName, kSourcePath, 38});
    m_ampEnvelope = BindSectionChild<LEditorEnvelopPanel>(*this, u"ampEnvelope", {kInitializeName, kSourcePath, 39});
    for (uint32_t offset = 0; offset < kOwnParamCount; ++offset)
        m_buttons[offset] = BindSectionChild<LButton>(*this, kButtonRows[offset].name,
            {kInitializeName, kSourcePath, kButtonRows[offset].errorLine});
    for (const RCPtr<LButton>& button : m_buttons)
        Listen(button, NID_VALUE_CHANGE, &LEditorEnvelopesPanel::OnButtonValueChangedNotification);
    return S_OK;
}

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

int LEditorEnvelopesPanel::OnButtonValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    double value = 0.0;
    if (ReadNotifiedValue(notification, value))
        RequestFromSource({{m_buttons[0].Get(), eMultiTrig}, {m_buttons[1].Get(), eFilterEnvVelocity},
                              {m_buttons[2].Get(), eFilterEnvLoop}, {m_buttons[3].Get(), eAmpEnvVelocity},
                              {m_buttons[4].Get(), eAmpEnvLoop}},
            distributor, value);
    return 1;
}

int32_t LEditorEnvelopesPanel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    const uint32_t offset = OffsetOf(key);
    if (offset >= kOwnParamCount)
        return E_INVALIDARG;
    if (m_buttons[offset])
        m_buttons[offset]->SetNormalizedValue(ParamValueToControlValue(key, value));
    return 0;
}

} // namespace KX
