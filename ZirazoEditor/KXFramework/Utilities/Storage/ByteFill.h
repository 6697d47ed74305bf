#pragma once
// The range rules of the buffer fills, shared by every storage that offers them.

#include "KXFramework/ObjectBase/KXTypes.h"

#include <cstring>

namespace KX::ByteFill {

// count < 0 fills to the end; a range past size gives E_INVALIDARG and writes nothing.
inline HRESULT Bytes(char* data, uint32_t size, uint8_t value, uint32_t offset, int32_t count)
{
    if (count < 0) {
        if (size < offset)
            return E_INVALIDARG;
        count = static_cast<int32_t>(size - offset);
    } else if (static_cast<uint64_t>(size) < static_cast<uint64_t>(offset) + static_cast<uint32_t>(count)) {
        return E_INVALIDARG;
    }
    if (count > 0)
        std::memset(data + offset, value, static_cast<uint32_t>(count));
    return S_OK;
}

// As Bytes, with count in 16-bit units; a negative count covers the whole units left.
inline HRESULT Words(char* data, uint32_t size, uint16_t value, uint32_t offset, int32_t count)
{
    if (count < 0) {
        if (size < offset)
            return E_INVALIDARG;
        count = static_cast<int32_t>((size - offset) / 2);
    } else if (static_cast<uint64_t>(size) < static_cast<uint64_t>(offset) + 2u * static_cast<uint64_t>(count)) {
        return E_INVALIDARG;
    }
    for (int32_t unit = 0; unit < count; ++unit)
        std::memcpy(data + offset + 2 * unit, &value, sizeof value);
    return S_OK;
}

} // namespace KX::ByteFill
