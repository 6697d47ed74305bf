/*
 * Creates the two kinds of counted byte buffer behind LIBuffer, so that callers need not include
 * the LBufferT template themselves.
 */
#include "KXFramework/Utilities/Storage/LIBuffer.h"

#include "KXFramework/Utilities/Storage/LBufferT.h"

namespace KX {

ConstRCPtr<LIBuffer> LIBuffer::Create(uint32_t size, uint32_t reserve, bool zeroFill)
{
    return ConstRCPtr<LIBuffer>(new LStringBuffer(size, reserve, zeroFill));
}

ConstRCPtr<LIBuffer> CreateByteBuffer(uint32_t size, uint32_t reserve, bool zeroFill)
{
    return ConstRCPtr<LIBuffer>(new LByteBuffer(size, reserve, zeroFill));
}

} // namespace KX
