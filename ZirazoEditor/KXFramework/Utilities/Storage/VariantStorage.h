#pragma once
// The shared, counted byte block behind the data of an extended variant. Copies of a variant
// hold the same block; a new value always gets a new block, so a block never changes once
// filled. (Stands in until the framework's shared byte buffer is available here.)

#include <cstdint>
#include <memory>

#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

class VariantStorage final : public LRefCountedObject {
public:
    explicit VariantStorage(uint32_t size) : m_bytes(std::make_unique<uint8_t[]>(size ? size : 1)), m_size(size) {}

    uint8_t* GetData() const { return m_bytes.get(); }
    uint32_t GetSize() const { return m_size; }

private:
    ~VariantStorage() override = default;

    std::unique_ptr<uint8_t[]> m_bytes;
    uint32_t m_size;
};

} // namespace KX
