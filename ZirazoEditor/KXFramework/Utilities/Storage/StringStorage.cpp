/*
 * Allocates, resizes and copies the byte buffer that a string holds; Create and SetSize throw when
 * the heap gives less than asked, while SubBuffer returns a null handle instead, which its caller
 * has to test.
 */
#include "KXFramework/Utilities/Storage/StringStorage.h"

#include "KXFramework/ObjectBase/Exception.h"

namespace KX::detail {

StringStorage StringStorage::Create(uint32_t size, bool zeroFill)
{
    StringStorage storage(LIBuffer::Create(size, 0, zeroFill));
    if (storage.GetSize() != size || !storage.GetData())
        ThrowBadAlloc("bad allocation");
    return storage;
}

void StringStorage::SetSize(uint32_t size)
{
    if (m_buffer.GetPointee()->SetSize(size) != size)
        ThrowBadAlloc("bad allocation");
}

StringStorage StringStorage::SubBuffer(uint32_t size) const
{
    StringStorage copy(m_buffer.Get()->SubBuffer(size, 0));
    if (copy.IsNull() || copy.GetSize() != size)
        return StringStorage();
    return copy;
}

} // namespace KX::detail
