/*
 * Orders parameter descriptors by id, then by key, and binary-searches an array sorted that way.
 */
#include "Panel/Engine/ParamDescriptorSearch.h"

namespace KX {

bool ParamDescriptorLess(const ParamDescriptor& a, const ParamDescriptor& b)
{
    if (a.m_id != b.m_id)
        return a.m_id < b.m_id;
    return a.m_descriptor < b.m_descriptor;
}

bool ParamDescriptorEqual(const ParamDescriptor& a, const ParamDescriptor& b)
{
    return a.m_id == b.m_id && a.m_descriptor == b.m_descriptor;
}

int32_t FindParamDescriptor(const ParamDescriptor& key, const IArray<ParamDescriptor>& sorted)
{
    const uint32_t count = sorted.GetCount();
    uint32_t low = 0;
    uint32_t high = count;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (ParamDescriptorLess(*sorted.GetAt(middle), key))
            low = middle + 1;
        else
            high = middle;
    }
    // Here low is the first element not less than key. With ids 2, 5, 9 and equal keys, id 5
    // returns 1, while id 6 returns ~2, which is -3.
    if (low == count || ParamDescriptorLess(key, *sorted.GetAt(low)))
        return ~static_cast<int32_t>(low);
    return static_cast<int32_t>(low);
}

} // namespace KX
