#pragma once
// The reference-counted byte buffer that copies of strings and variants share. A writer marks it
// unshareable while it writes, so a second holder stored meanwhile gets its own copy.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/IBuffer.h"

namespace KX {

class LIBuffer : public virtual IBuffer, public virtual LRefCountedObject {
public:
    // A new buffer of count bytes: this buffer's bytes from offset on, zeros past its end.
    virtual ConstRCPtr<LIBuffer> SubBuffer(uint32_t count, uint32_t offset) const = 0;

    // A string buffer (1-byte rounding, 128 bytes of slack).
    static ConstRCPtr<LIBuffer> Create(uint32_t size, uint32_t reserve = 0, bool zeroFill = false);

protected:
    ~LIBuffer() override = default;
};

// An exact-size byte block (no rounding, no slack), for decoded bytes and file contents.
ConstRCPtr<LIBuffer> CreateByteBuffer(uint32_t size, uint32_t reserve = 0, bool zeroFill = false);

} // namespace KX
