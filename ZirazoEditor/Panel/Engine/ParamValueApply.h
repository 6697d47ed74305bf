#pragma once
// How decoded patch fields reach the device model, and how a preset's values are read in control
// form: the device view's two helpers the patch-record converters stand on.

#include "KXFramework/Utilities/Storage/ParamValues.h"

#include <cstdint>
#include <unordered_map>

namespace KX {
using ParamValueIndexMap = std::unordered_map<uint32_t, uint32_t>;
} // namespace KX

// Receives each loaded value as a one-entry set instead of the engine.
class ParamValueCollector {
public:
    virtual void CollectParamValues(const KX::ParamValuesT<KX::VariantFast>& values) = 0;
    // One value of the id: as a one-entry set [value, id, empty descriptor] to CollectParamValues,
    // unless the collector takes it without the set.
    virtual void CollectParamValue(uint32_t paramId, const KX::VariantFast& value);

protected:
    ~ParamValueCollector() = default;
};

namespace VX21 {
// Where values go without a collector: the application's root module engine installs its
// SetParamValue here; until one is installed they go to the application's engine, if any.
using EngineParamSetter = KX::HRESULT (*)(const KX::ParamDescriptorT<KX::VariantFast>& param,
                                          const KX::VariantFast& value);
void SetEngineParamSetter(EngineParamSetter setter);
// One value to the installed setter, else to the application's engine; E_FAIL without either.
KX::HRESULT SetEngineValue(uint32_t paramId, const KX::VariantFast& value);
} // namespace VX21

// With a collector: a one-entry set holding an unsigned 16-bit value; without: the engine, with
// a signed 16-bit value.
KX::HRESULT ApplyParamValue(uint32_t paramId, uint16_t value, ParamValueCollector* collector);
// True and the id's value in control form when the map holds the id; false, output untouched,
// otherwise.
bool LookupParamValueAsDouble(const KX::ParamValuesT<KX::VariantFast>& values, const KX::ParamValueIndexMap& map,
                              uint32_t paramId, double& output);
// The signed 16-bit device value of the id's entry; false when the map does not hold it.
bool LookupParamValueAsInt16(const KX::ParamValuesT<KX::VariantFast>& values, const KX::ParamValueIndexMap& map,
                             uint32_t paramId, int16_t& output);
