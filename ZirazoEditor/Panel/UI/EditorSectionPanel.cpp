/*
 * Carries parameter values between a section panel's controls and the module root of its window,
 * and reaches the engine and services behind that root. Going up, a notification's payload is read
 * as a number, made into a parameter value and requested of the root; going down, a value is
 * matched by offset to the attachment that shows it. Nothing is kept here: the root is looked up
 * again on each call. Without a root a request returns false and FindEngine gives null, whereas
 * the services functions throw.
 */
#include "Panel/UI/EditorSectionPanel.h"

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "Panel/Engine/ApplicationServices.h"
#include "Panel/Engine/ParamValueConversion.h"
#include "Panel/UI/EditorKnob.h"

#include <string>

namespace KX {

IRootModule* FindRootModule(const LControl& control)
{
    return dynamic_cast<IRootModule*>(control.GetRootControl());
}

bool ReadNotifiedValue(const RCPtr<LNotification>& notification, double& value)
{
    // A null notification and a payload of another type both end as null here, and the caller's
    // value is then left untouched.
    const auto* param = notification ? dynamic_cast<const LValueParam*>(notification->GetPayload().Get()) : nullptr;
    if (!param)
        return false;
    value = param->m_normalizedValue;
    return true;
}

bool RequestSectionParamValue(const LControl& panel, uint32_t paramId, double controlValue)
{
    IRootModule* root = FindRootModule(panel);
    // Checked before the key is made, so that no id past the table reaches the conversion.
    if (!root || paramId >= kParamIDCount)
        return false;
    const LParameterizedModule::Key key = LParameterizedModule::MakeKey(paramId);
    root->RequestParamValueChange(key, ControlValueToParamValue(key, controlValue), 0);
    return true;
}

bool RequestRangeParamValue(const LControl& panel, uint32_t paramId, double rangeValue)
{
    IRootModule* root = FindRootModule(panel);
    if (!root || paramId >= kParamIDCount)
        return false;
    LParameterizedModule::Value value;
    // The number goes up as it stands: 64 from a number field is requested as 64.
    value.Set(rangeValue);
    root->RequestParamValueChange(LParameterizedModule::MakeKey(paramId), value, 0);
    return true;
}

bool ShowOnAttachment(std::span<const LSectionAttachment> attachments, uint32_t offset,
                      const LParameterizedModule::Key& key, const LParameterizedModule::Value& value)
{
    // The first row with the offset wins. An id below the module's first id wraps in the caller's
    // unsigned subtraction (5 - 10 gives 4294967291) and so matches no ordinary row.
    for (const LSectionAttachment& attachment : attachments)
        if (attachment.Row().offset == offset) {
            attachment.Show(key, value);
            return true;
        }
    return false;
}

namespace {

// The value field of the id in whichever of the records holds its area; null when none does.
const float* ValueFieldOf(const ParamInfo& info, const PatchMainRecord* main, const PatchSequenceRecord* sequence)
{
    // The field index is held against the record's own count, so the address returned lies inside
    // its array.
    if (info.patchArea == PatchArea::MainValue && main && info.patchField < PatchMainRecord::kValueCount)
        return &main->values[info.patchField];
    if (info.patchArea == PatchArea::SequenceValue && sequence && info.patchField < PatchSequenceRecord::kValueCount)
        return &sequence->values[info.patchField];
    return nullptr;
}

} // namespace

void GiveKnobResetValues(std::span<const LSectionAttachment> attachments, uint32_t firstId,
                         const PatchMainRecord* main, const PatchSequenceRecord* sequence)
{
    for (const LSectionAttachment& attachment : attachments) {
        auto* knob = dynamic_cast<LEditorKnob*>(attachment.Control().Get());
        const ParamInfo* info = FindParamInfo(firstId + attachment.Row().offset);
        const float* field = info && knob ? ValueFieldOf(*info, main, sequence) : nullptr;
        // A bipolar field of -1 gives 0, 0 gives 0.5 and 0.5 gives 0.75; other kinds pass
        // unchanged.
        if (field)
            knob->SetResetValue(info->kind == ParamKind::Bipolar ? (*field + 1.0) * 0.5 : *field);
    }
}

LRootModuleEngine* FindEngine(const LControl& control)
{
    IRootModule* root = FindRootModule(control);
    return root ? root->GetEngine() : nullptr;
}

IApplicationServices& TakeServices(const LControl& view, const char* function)
{
    IRootModule* root = FindRootModule(view);
    // A missing root is passed on as null services, so both cases end in the same error.
    return HandedServices(root ? root->GetServices() : nullptr, view, function);
}

IApplicationServices& HandedServices(IApplicationServices* services, const LControl& view, const char* function)
{
    if (services == nullptr)
        ThrowRuntimeErrorString("Runtime Error : Null Pointer : " + ToUtf8(WideString(view.GetName()))
                                + " was handed no application services : it is under no main control, or its maker"
                                  " handed none : " + function);
    return *services;
}

} // namespace KX
