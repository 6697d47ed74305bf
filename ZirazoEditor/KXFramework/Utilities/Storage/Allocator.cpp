/*
 * Forwards allocation calls to the C heap unchanged, so a request that the heap cannot meet comes
 * back as null and callers have to test for it.
 */
#include "KXFramework/Utilities/Storage/Allocator.h"

#include <cstdlib>

namespace KX {

void* SystemAllocator::Alloc(uint32_t size) { return std::malloc(size); }
void* SystemAllocator::AllocZeroed(uint32_t count, uint32_t size) { return std::calloc(count, size); }
void* SystemAllocator::Realloc(void* block, uint32_t size) { return std::realloc(block, size); }
void SystemAllocator::Free(void* block) { std::free(block); }

IAllocator* GetSystemAllocator()
{
    static SystemAllocator allocator;
    return &allocator;
}

} // namespace KX
