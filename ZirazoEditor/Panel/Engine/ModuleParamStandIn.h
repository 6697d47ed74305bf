#pragma once
// Temporary: the least of a variant and of a parameter descriptor record that the module tree
// needs, until the framework's KX::VariantFast and KX::ParamDescriptorT land. Only
// LParameterizedModule names these types (as Value and Key); nothing else may.

#include <cstdint>
#include <string>

namespace KX::ModuleStandIn {

class ParamValue {
public:
    ParamValue() = default;
    ParamValue(int16_t value) : m_type(4), m_value(value) {}

    uint32_t GetType() const { return m_type; }
    bool IsEmpty() const { return m_type == 0; }
    int16_t GetInt16() const { return static_cast<int16_t>(m_value); }
    uint16_t GetUInt16() const { return static_cast<uint16_t>(m_value); }
    bool operator==(const ParamValue& other) const = default;
    bool operator<(const ParamValue& other) const
    {
        return m_type != other.m_type ? m_type < other.m_type : m_value < other.m_value;
    }

private:
    uint32_t m_type = 0;
    int64_t m_value = 0;
};

struct ParamKey {
    uint32_t id = 0;
    ParamValue descriptor;
};

} // namespace KX::ModuleStandIn
