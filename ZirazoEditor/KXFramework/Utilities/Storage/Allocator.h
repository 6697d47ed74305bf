#pragma once
// The allocator interface under every buffer and pool, and the one implementation over the C heap.

#include <cstdint>

namespace KX {

class IAllocator {
public:
    virtual void* Alloc(uint32_t size) = 0;
    virtual void* AllocZeroed(uint32_t count, uint32_t size) = 0;
    // Contents are kept up to the smaller size; the block may move.
    virtual void* Realloc(void* block, uint32_t size) = 0;
    virtual void Free(void* block) = 0;

protected:
    ~IAllocator() = default;
};

class SystemAllocator final : public IAllocator {
public:
    void* Alloc(uint32_t size) override;
    void* AllocZeroed(uint32_t count, uint32_t size) override;
    void* Realloc(void* block, uint32_t size) override;
    void Free(void* block) override;
};

// The process-wide SystemAllocator; it lives for the whole run.
IAllocator* GetSystemAllocator();

using AllocatorFunction = IAllocator* (*)();

} // namespace KX
