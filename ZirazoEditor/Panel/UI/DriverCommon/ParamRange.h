#pragma once

#include <cstdint>

namespace KX {

// The parameter ids first .. first + count - 1.
struct ParamRange {
    int32_t m_firstId = 0;
    int32_t m_count = 0;

    bool Contains(int32_t id) const { return m_firstId <= id && id - m_firstId < m_count; }
};

} // namespace KX
