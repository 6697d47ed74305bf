/*
 * Gives the tests the top of a module tree with no device behind it. Modules read and write
 * through the root's GetParamValue and SetParamValue, which work on a plain map, while
 * pass-through ids sent by a module go into a list of their own. AttachDevice has to run before
 * GetParamModule can find anything.
 */
#pragma once
// A root for module tests: stores values by id, counts reads and records what would be sent.

#include "DeviceControl/GeneratedCode/Engine/Src/Device.h"
#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "Panel/Engine/RootModuleInterface.h"

#include <map>
#include <vector>

class TestRootModule : public LParameterizedModule, public ModuleTreeRoot {
public:
    using LParameterizedModule::Key;
    using LParameterizedModule::Value;

    static KX::RCPtr<TestRootModule> Create() { return KX::RCPtr<TestRootModule>(new TestRootModule()); }

    // Builds the whole device tree below this root and numbers it from first id.
    KX::RCPtr<KX::LDevice> AttachDevice(uint32_t firstParamId = 0)
    {
        m_device = KX::LDevice::Create();
        // The root has to be numbered first, because modules are checked by their offset from the
        // top's first id.
        SetFirstParamID(nullptr, firstParamId, 0);
        m_device->SetFirstParamID(this, firstParamId, 0);
        return m_device;
    }

    KX::RCPtr<LParameterizedModule> GetParamModule(uint32_t paramId) override
    {
        // Unsigned, so an id below the root's first id wraps and is refused too; without a device
        // the answer is null.
        return m_device && paramId - GetFirstParamID() < KX::kParamIDCount ? m_device->GetParamModule(paramId)
                                                              : KX::RCPtr<LParameterizedModule>();
    }
    int32_t SetParamValue(const Key& key, const Value& value, bool fromDevice) override
    {
        m_sets.push_back({key.m_id, value, fromDevice});
        m_values[key.m_id] = value;
        return 0;
    }
    Value GetParamValue(const Key& key) override
    {
        ++m_reads;
        auto it = m_values.find(key.m_id);
        // Looked up with find, not operator[], so reading an unset id gives an empty value and
        // adds no entry.
        return it == m_values.end() ? Value() : it->second;
    }
    KX::HRESULT SendPassThroughParamValue(const Key& key, const Value& value) override
    {
        m_sent.push_back({key.m_id, value, false});
        return 0;
    }
    bool IsDeviceReadParam(uint32_t) override { return false; }

    struct Record {
        uint32_t id;
        Value value;
        bool fromDevice;
    };
    std::vector<Record> m_sets;
    std::vector<Record> m_sent;
    std::map<uint32_t, Value> m_values;
    int m_reads = 0;

protected:
    TestRootModule() : LParameterizedModule(0) {}

private:
    KX::RCPtr<KX::LDevice> m_device;
};
