#include "Panel/UI/EditorSectionPanel.h"

#include "KXFramework/ControlBase/EventParams.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/ParamValueConversion.h"

#include <string>

namespace KX {

IRootModule* FindRootModule(const LControl& control)
{
    return dynamic_cast<IRootModule*>(control.GetRootControl());
}

bool ReadNotifiedValue(const RCPtr<LNotification>& notification, double& value)
{
    const auto* param = notification ? dynamic_cast<const LValueParam*>(notification->GetPayload().Get()) : nullptr;
    if (!param)
        return false;
    value = param->m_normalizedValue;
    return true;
}

bool RequestSectionParamValue(const LControl& panel, uint32_t paramId, double controlValue)
{
    IRootModule* root = FindRootModule(panel);
    if (!root)
        return false;
    const LParameterizedModule::Key key = LParameterizedModule::MakeKey(paramId);
    root->RequestParamValueChange(key, ControlValueToParamValue(key, controlValue), 0);
    return true;
}

bool RequestRangeParamValue(const LControl& panel, uint32_t paramId, double rangeValue)
{
    IRootModule* root = FindRootModule(panel);
    if (!root)
        return false;
    LParameterizedModule::Value value;
    value.Set(rangeValue);
    root->RequestParamValueChange(LParameterizedModule::MakeKey(paramId), value, 0);
    return true;
}

bool ShowOnAttachment(std::span<const LSectionAttachment> attachments, uint32_t offset,
                      const LParameterizedModule::Key& key, const LParameterizedModule::Value& value)
{
    for (const LSectionAttachment& attachment : attachments)
        if (attachment.Row().offset == offset) {
            attachment.Show(ParamValueToControlValue(key, value));
            return true;
        }
    return false;
}

LRootModuleEngine* FindApplicationEngine()
{
    IEngineApplication* application = GetEngineApplication();
    return application ? application->GetEngine() : nullptr;
}

} // namespace KX
