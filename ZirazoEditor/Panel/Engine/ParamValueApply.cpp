/*
 * Passes parameter values to a collector and looks single values up in a set. The collector's
 * default methods funnel a device value into a parameter value and that into a one-entry set, so a
 * derived class has to supply just the set method. The engine target overrides all three to call
 * the engine directly, while the clamping target limits each value and forwards it to the same
 * method of the next target. The lookups go through a map from id to entry position.
 */
#include "Panel/Engine/ParamValueApply.h"

#include "Panel/Engine/ParamRange.h"
#include "Panel/Engine/ParamValueConversion.h"
#include "Panel/Engine/RootModuleEngine.h"

namespace {

// The map must have been built from this same set, since it holds positions and not values. The
// result is also false when the entry's value element cannot be read.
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

void ParamValueCollector::CollectDeviceValue(uint32_t paramId, uint16_t value)
{
    KX::VariantFast unsignedValue;
    // Keeps the unsigned type, so 0xFFFF arrives as 65535 unless a derived class reads it
    // differently.
    unsignedValue.Set(value);
    CollectParamValue(paramId, unsignedValue);
}

void EngineValueTarget::CollectParamValues(const KX::ParamValuesT<KX::VariantFast>& values)
{
    for (uint32_t i = 0; i < values.GetElementCount(); ++i) {
        const KX::VariantFast entry = values.GetElement(i); // [value, id, descriptor]
        // Entries of another shape are skipped, and the rest of the set is still applied.
        if (entry.IsArray() && entry.GetElementCount() == 3)
            m_engine.SetParamValue(KX::ParamDescriptorT<KX::VariantFast>{entry.GetElement(1).GetUInt32(), entry.GetElement(2)},
                                   entry.GetElement(0));
    }
}

void EngineValueTarget::CollectParamValue(uint32_t paramId, const KX::VariantFast& value)
{
    m_engine.SetParamValue(KX::ParamDescriptorT<KX::VariantFast>{paramId, KX::VariantFast()}, value);
}

void EngineValueTarget::CollectDeviceValue(uint32_t paramId, uint16_t value)
{
    // The cast keeps the 16 bits and changes their reading: 0xFFFF reaches the engine as -1.
    CollectParamValue(paramId, KX::VariantFast(static_cast<int16_t>(value)));
}

void RangeClampedTarget::CollectParamValues(const KX::ParamValuesT<KX::VariantFast>& values)
{
    for (uint32_t i = 0; i < values.GetElementCount(); ++i) {
        const KX::VariantFast entry = values.GetElement(i); // [value, id, descriptor]
        if (!entry.IsArray() || entry.GetElementCount() != 3)
            continue;
        const uint32_t id = entry.GetElement(1).GetUInt32();
        KX::VariantFast value = entry.GetElement(0);
        KX::ClampToParamRange(id, value);
        // The incoming set is const, so each limited value travels in a new one-entry set with its
        // id and descriptor kept. The target therefore gets one call per valid entry, not one for
        // the whole set.
        KX::ParamValuesT<KX::VariantFast> one;
        one.SetValue(KX::ParamDescriptorT<KX::VariantFast>{id, entry.GetElement(2)}, value);
        m_target.CollectParamValues(one);
    }
}

void RangeClampedTarget::CollectParamValue(uint32_t paramId, const KX::VariantFast& value)
{
    KX::VariantFast held = value;
    KX::ClampToParamRange(paramId, held);
    m_target.CollectParamValue(paramId, held);
}

void RangeClampedTarget::CollectDeviceValue(uint32_t paramId, uint16_t value)
{
    // Read as the signed word the instrument holds, as the range check reads every 16-bit value.
    KX::VariantFast held(static_cast<int16_t>(value));
    KX::ClampToParamRange(paramId, held);
    // Clamping keeps the 16-bit type, so the cast back is exact. With a range of 0 to 127, 0xFFFF
    // is read as -1, held to 0 and passed on as 0.
    m_target.CollectDeviceValue(paramId, static_cast<uint16_t>(held.GetInt16()));
}

KX::HRESULT ApplyParamValue(uint32_t paramId, uint16_t value, ParamValueCollector* collector)
{
    if (!collector)
        return KX::E_FAIL;
    collector->CollectDeviceValue(paramId, value);
    return KX::S_OK;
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

// Step rest flags and continuous parameters are converted, the others are returned as they are. A
// rest flag is inverted, so 0 gives 1.0. A continuous value is divided by 8191, and a bipolar one
// is then shifted into 0 to 1: -8191 gives 0.0, 0 gives 0.5 and 8191 gives 1.0.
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
