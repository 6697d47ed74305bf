#include "Panel/UI/SectionAttachment.h"

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "KXFramework/ControlBase/ControlNotifications.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/ComboBox.h"
#include "KXFramework/Controls/NumericUpDown.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/UI/EditorKnob.h"
#include "Panel/UI/IncDecButtonsSelectionControl.h"

#include <cmath>

namespace KX {

const char* SectionRowChildName(const SectionTable& table, const SectionRow& row)
{
    const ParamInfo* info = FindParamInfo(table.moduleFirstId + row.offset);
    return info && info->control[0] ? info->control : nullptr;
}

const WideChar* SectionRowNotification(SectionControl control)
{
    return control == SectionControl::Selector || control == SectionControl::ComboBox ? NID_SELECTION_CHANGE
                                                                                      : NID_VALUE_CHANGE;
}

namespace {

RCPtr<LControl> BindAttachedChild(const LControl& panel, const SectionTable& table, const SectionRow& row)
{
    const ChildBindingSite site{table.initializeName, table.sourcePath, row.errorLine};
    const char* name = SectionRowChildName(table, row);
    if (!name)
        ThrowChildControlNotFound(site);
    const RCPtr<LControl> child = panel.GetChildControl(FromUtf8(name));
    LControl* typed = nullptr;
    switch (row.control) {
    case SectionControl::Knob: typed = dynamic_cast<LEditorKnob*>(child.Get()); break;
    case SectionControl::Button: typed = dynamic_cast<LButton*>(child.Get()); break;
    case SectionControl::Selector: typed = dynamic_cast<LIncDecButtonsSelectionControl*>(child.Get()); break;
    case SectionControl::ComboBox: typed = dynamic_cast<LComboBox*>(child.Get()); break;
    case SectionControl::UpDown: typed = dynamic_cast<LNumericUpDown*>(child.Get()); break;
    }
    if (!typed)
        ThrowChildControlNotFound(site);
    return child;
}

} // namespace

LSectionAttachment::LSectionAttachment(const LControl& panel, const SectionTable& table, const SectionRow& row)
    : m_row(row), m_control(BindAttachedChild(panel, table, row))
{
}

bool LSectionAttachment::ReadSentValue(const RCPtr<LNotification>& notification, double& controlValue) const
{
    int32_t index = -1;
    switch (m_row.control) {
    case SectionControl::Knob:
    case SectionControl::Button:
    case SectionControl::UpDown: {
        const auto* param = notification ? dynamic_cast<const LValueParam*>(notification->GetPayload().Get()) : nullptr;
        if (!param)
            return false;
        controlValue = SendsOwnUnits() ? param->m_rangeValue : param->m_normalizedValue;
        return true;
    }
    case SectionControl::Selector: index = static_cast<LIncDecButtonsSelectionControl*>(m_control.Get())->GetSelectedIndex(); break;
    case SectionControl::ComboBox: index = static_cast<LComboBox*>(m_control.Get())->GetSelectedIndex(); break;
    }
    if (index < 0)
        return false;
    controlValue = static_cast<double>(index);
    return true;
}

void LSectionAttachment::Show(double controlValue) const
{
    switch (m_row.control) {
    case SectionControl::Knob:
    case SectionControl::Button: m_control->SetNormalizedValue(controlValue); break;
    case SectionControl::Selector:
        static_cast<LIncDecButtonsSelectionControl*>(m_control.Get())
            ->SetSelectedIndex(static_cast<uint32_t>(static_cast<int64_t>(std::trunc(controlValue))));
        break;
    case SectionControl::ComboBox:
        static_cast<LComboBox*>(m_control.Get())->SetSelectedIndex(static_cast<int32_t>(std::trunc(controlValue)));
        break;
    case SectionControl::UpDown: m_control->SetNormalizedValue(m_control->ValueToNormalized(controlValue)); break;
    }
}

} // namespace KX
