#include "KXFramework/Utilities/Storage/LVariantContents.h"

#include "KXFramework/Utilities/Storage/ReuseAllocator.h"

namespace KX {

namespace {

// Both pools are built on first use and never destroyed: contents and values held by
// process-wide objects may be released during exit, after this unit's statics are gone.
ReuseAllocator<LVariantContents, 2048>& ContentsPool()
{
    static auto* pool = new ReuseAllocator<LVariantContents, 2048>(true);
    return *pool;
}

ReuseAllocator<LVariantEx, 2048>& ValuePool()
{
    static auto* pool = new ReuseAllocator<LVariantEx, 2048>(true);
    return *pool;
}

} // namespace

void* LVariantContents::operator new(std::size_t size) { return ContentsPool().Alloc(size); }
void LVariantContents::operator delete(void* block) { ContentsPool().Free(block); }
void* LVariantEx::operator new(std::size_t size) { return ValuePool().Alloc(size); }
void LVariantEx::operator delete(void* block) { ValuePool().Free(block); }

RCPtr<LVariantContents> LVariantContents::DeepCopy() const
{
    if (m_value)
        return RCPtr<LVariantContents>(
            new LVariantContents(ConstRCPtr<LVariantEx>(new LVariantEx(static_cast<const VariantBase&>(*m_value)))));
    RCPtr<LVariantContents> copy(new LVariantContents(static_cast<uint32_t>(m_elements.size())));
    for (size_t i = 0; i < m_elements.size(); ++i)
        if (m_elements[i])
            copy->m_elements[i] = m_elements[i]->DeepCopy();
    return copy;
}

} // namespace KX
