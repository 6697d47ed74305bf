/*
 * Registers itself with the shared test application while it lives, so code that asks the
 * application for its parameter engine reaches this map. Range reads go through the single read
 * and give the same values.
 */
#pragma once
// An engine of every parameter id that keeps values in memory; offline refuses every set.

#include "Panel/Engine/Librarian/ZirazoParamEngine.h"
#include "tests/support/TestEngineApplication.h"

#include <map>

namespace KXTest {

class FakeParamEngine : public KX::IZirazoParamEngine {
public:
    FakeParamEngine() { TestEngineApplication::Instance().SetParamEngine(this); }
    // Clears the registration whichever engine holds it, so keep only one alive at a time.
    ~FakeParamEngine() { TestEngineApplication::Instance().SetParamEngine(nullptr); }

    uint32_t GetFirstParamID() override { return 0; }
    KX::HRESULT GetParamValue(uint32_t id, KX::VariantFast& value) override
    {
        auto found = m_values.find(id);
        // An id never set reads as an empty value with S_OK and is not added to the map.
        value = found != m_values.end() ? found->second : KX::VariantFast();
        return KX::S_OK;
    }
    KX::HRESULT GetParamValues(const KX::ParamRange& range, KX::IArray<ParamValue>& values, int32_t start) override
    {
        // A negative start replaces the array's content; otherwise elements before start stay.
        // With start 2 and a count of 3 the array gets 5 elements and slots 2 to 4 are filled.
        if (start < 0) {
            values.RemoveAll();
            start = 0;
        }
        values.SetCount(static_cast<uint32_t>(start + range.m_count));
        for (int32_t k = 0; k < range.m_count; ++k) {
            ParamValue& element = *values.GetAt(static_cast<uint32_t>(start + k));
            element.m_id = static_cast<uint32_t>(range.m_firstId + k);
            element.m_descriptor = KX::VariantFast();
            GetParamValue(element.m_id, element.m_value);
        }
        return KX::S_OK;
    }
    KX::HRESULT SetParamValue(uint32_t id, const KX::VariantFast& value) override
    {
        // Counted before the connection check, so refused sets count too.
        ++m_setCount;
        if (!m_connected)
            return KX::E_FAIL;
        m_values[id] = value;
        return KX::S_OK;
    }

    std::map<uint32_t, KX::VariantFast> m_values;
    bool m_connected = true;
    int m_setCount = 0;
};

} // namespace KXTest
