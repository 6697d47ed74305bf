#pragma once
// A growable block of bytes. Implementations derive from it virtually.

#include "KXFramework/ObjectBase/KXTypes.h"

namespace KX {

class IBuffer {
public:
    virtual uint32_t GetSize() const = 0;
    // Fresh storage of size bytes; the old contents are not kept.
    virtual uint32_t Allocate(uint32_t size) = 0;
    // Resizes, keeping the contents up to the smaller size.
    virtual uint32_t SetSize(uint32_t size) = 0;
    // A negative count runs to the end; a range past the end gives E_INVALIDARG.
    virtual HRESULT FillBytes(uint8_t value, uint32_t offset, int32_t count) = 0;
    // The offset is in bytes, the count in 16-bit units.
    virtual HRESULT FillWords(uint16_t value, uint32_t offset, int32_t count) = 0;
    virtual uint32_t GetCapacity() const = 0;
    // The first byte, or null when there is no block.
    virtual char* GetData() const = 0;

protected:
    ~IBuffer() = default;
};

} // namespace KX
