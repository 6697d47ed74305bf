#pragma once
// How decoded patch fields reach the device model, and how a preset's values are read in control
// form: the device view's two helpers the patch-record converters stand on.

#include "KXFramework/Utilities/Storage/ParamValues.h"

#include <cstdint>
#include <unordered_map>

class LRootModuleEngine;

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
    // A record's device value as it stands (unsigned 16-bit): by default CollectParamValue of it.
    virtual void CollectDeviceValue(uint32_t paramId, uint16_t value);

protected:
    ~ParamValueCollector() = default;
};

// The engine as the collector: every value goes to its SetParamValue, a device value as the
// signed 16-bit value the instrument's own messages carry. The engine must outlive it.
class EngineValueTarget final : public ParamValueCollector {
public:
    explicit EngineValueTarget(LRootModuleEngine& engine) : m_engine(engine) {}
    void CollectParamValues(const KX::ParamValuesT<KX::VariantFast>& values) override;
    void CollectParamValue(uint32_t paramId, const KX::VariantFast& value) override;
    void CollectDeviceValue(uint32_t paramId, uint16_t value) override;

private:
    LRootModuleEngine& m_engine;
};

// Every value held to its parameter's range (ClampToParamRange) on its way to the target: a patch
// read from a file reaches the engine, and so the instrument, within the ranges a dump stored in
// the library is held to. The target must outlive it.
class RangeClampedTarget final : public ParamValueCollector {
public:
    explicit RangeClampedTarget(ParamValueCollector& target) : m_target(target) {}
    void CollectParamValues(const KX::ParamValuesT<KX::VariantFast>& values) override;
    void CollectParamValue(uint32_t paramId, const KX::VariantFast& value) override;
    void CollectDeviceValue(uint32_t paramId, uint16_t value) override;

private:
    ParamValueCollector& m_target;
};

// The device value to the collector (CollectDeviceValue); E_FAIL without one.
KX::HRESULT ApplyParamValue(uint32_t paramId, uint16_t value, ParamValueCollector* collector);
// True and the id's value in control form when the map holds the id; false, output untouched,
// otherwise.
bool LookupParamValueAsDouble(const KX::ParamValuesT<KX::VariantFast>& values, const KX::ParamValueIndexMap& map,
                              uint32_t paramId, double& output);
// The signed 16-bit device value of the id's entry; false when the map does not hold it.
bool LookupParamValueAsInt16(const KX::ParamValuesT<KX::VariantFast>& values, const KX::ParamValueIndexMap& map,
                             uint32_t paramId, int16_t& output);
