/*
 * Binds the single modulation wheel knob to its parameter and passes values both ways. Initialize
 * attaches the table's row before it listens, because the listeners are set on the attached
 * controls. Knob changes then go to the shared section code, and incoming values are shown on the
 * knob.
 */
#include "Panel/UI/EditorModWheelPanel.h"

namespace KX {

namespace {

constexpr SectionRow kModWheelRows[] = {
    {IModWheel::eModWheel, SectionControl::Knob, 39},
};

} // namespace

const SectionTable& LEditorModWheelPanel::ControlTable()
{
    static constexpr SectionTable kTable = MakeSectionTable(kModWheelRows,
        "KX::LEditorModWheelPanel::Initialize", "ZirazoEditor/Panel/UI/EditorModWheelPanel");
    return kTable;
}

HRESULT LEditorModWheelPanel::Initialize()
{
    BeginInitialize();
    AttachRows(ControlTable());
    ListenToAttachments(&LEditorModWheelPanel::OnKnobValueChangedNotification);
    return S_OK;
}

int LEditorModWheelPanel::OnKnobValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
    const RCPtr<LNotification>& notification)
{
    OnAttachedControlNotification(distributor, notification);
    return 0;
}

int32_t LEditorModWheelPanel::SetParamValueLocal(const Key& key, const Value& value, bool)
{
    // The key is checked before any control is touched, so a refused id leaves the wheel where it
    // was.
    if (OffsetOf(key) != eModWheel)
        return E_INVALIDARG;
    ShowAttached(key, value);
    return 0;
}

} // namespace KX
