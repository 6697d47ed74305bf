#include "Panel/Engine/ParamValueApply.h"

#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/ParamValueConversion.h"
#include "Panel/Engine/RootModuleEngine.h"

#include <atomic>

namespace {

std::atomic<VX21::EngineParamSetter> g_engineSetter{nullptr};

bool FindEntryValue(const KX::ParamValuesT<KX::VariantFast>& values, const KX::ParamValueIndexMap& map,
                    uint32_t paramId, KX::VariantFast& value)
{
    const auto found = map.find(paramId);
    if (found == map.end())
        return false;
    const KX::VariantFast entry = values.GetElement(found->second);
    return entry.GetElement(0, value) == 0;
}

} // namespace

void ParamValueCollector::CollectParamValue(uint32_t paramId, const KX::VariantFast& value)
{
    KX::ParamValuesT<KX::VariantFast> one;
    one.SetValue(KX::ParamDescriptorT<KX::VariantFast>{paramId, KX::VariantFast()}, value);
    CollectParamValues(one);
}

void VX21::SetEngineParamSetter(EngineParamSetter setter) { g_engineSetter.store(setter); }

KX::HRESULT VX21::SetEngineValue(uint32_t paramId, const KX::VariantFast& value)
{
    const KX::ParamDescriptorT<KX::VariantFast> param{paramId, KX::VariantFast()};
    if (const VX21::EngineParamSetter setter = g_engineSetter.load())
        return setter(param, value);
    KX::IEngineApplication* application = KX::GetEngineApplication();
    LRootModuleEngine* engine = application ? application->GetEngine() : nullptr;
    return engine ? engine->SetParamValue(param, value) : KX::E_FAIL;
}

KX::HRESULT ApplyParamValue(uint32_t paramId, uint16_t value, ParamValueCollector* collector)
{
    if (collector) {
        KX::VariantFast unsignedValue;
        unsignedValue.Set(value);
        collector->CollectParamValue(paramId, unsignedValue);
        return KX::S_OK;
    }
    return VX21::SetEngineValue(paramId, KX::VariantFast(static_cast<int16_t>(value)));
}

bool LookupParamValueAsInt16(const KX::ParamValuesT<KX::VariantFast>& values, const KX::ParamValueIndexMap& map,
                             uint32_t paramId, int16_t& output)
{
    KX::VariantFast value;
    if (!FindEntryValue(values, map, paramId, value))
        return false;
    output = value.GetInt16();
    return true;
}

bool LookupParamValueAsDouble(const KX::ParamValuesT<KX::VariantFast>& values, const KX::ParamValueIndexMap& map,
                              uint32_t paramId, double& output)
{
    KX::VariantFast value;
    if (!FindEntryValue(values, map, paramId, value))
        return false;
    const auto key = LParameterizedModule::MakeKey(paramId);
    // An integer parameter's control form is its value itself; reading it as a double keeps a
    // value that arrived as a fraction from being rounded before the caller truncates it.
    if (!IsStepRestFlagParam(paramId) && !IsContinuousParam(key))
        output = value.GetDouble();
    else
        output = ParamValueToControlValue(key, LParameterizedModule::Value(value.GetInt16()));
    return true;
}
