#include "KXFramework/Utilities/Storage/StringStorage.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace KX::detail {

// A resize that stays within this many spare bytes keeps its storage.
constexpr uint32_t kKeepSlack = 128;

struct StringStorage::Block {
    std::atomic<int32_t> refs { 1 };
    bool shareable { true };
    uint32_t size { 0 };
    uint32_t capacity { 0 };
    char* data { nullptr };
};

StringStorage::StringStorage(const StringStorage& other) noexcept : m_block(other.m_block)
{
    if (m_block)
        m_block->refs.fetch_add(1, std::memory_order_relaxed);
}

StringStorage& StringStorage::operator=(const StringStorage& other) noexcept
{
    if (m_block != other.m_block) {
        StringStorage copy(other);
        *this = std::move(copy);
    }
    return *this;
}

StringStorage& StringStorage::operator=(StringStorage&& other) noexcept
{
    if (this != &other) {
        Release();
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

StringStorage::~StringStorage() { Release(); }

void StringStorage::Release() noexcept
{
    if (m_block && m_block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::free(m_block->data);
        delete m_block;
    }
    m_block = nullptr;
}

StringStorage StringStorage::Create(uint32_t size)
{
    auto* block = new Block;
    block->data = static_cast<char*>(std::calloc(size ? size : 1, 1));
    if (!block->data) {
        delete block;
        throw std::bad_alloc();
    }
    block->size = size;
    block->capacity = size ? size : 1;
    return StringStorage(block);
}

uint32_t StringStorage::GetSize() const noexcept { return m_block ? m_block->size : 0; }
void* StringStorage::GetData() const noexcept { return m_block ? m_block->data : nullptr; }
bool StringStorage::IsShareable() const noexcept { return !m_block || m_block->shareable; }
void StringStorage::SetUnshareable(bool unshareable) noexcept { if (m_block) m_block->shareable = !unshareable; }
int32_t StringStorage::GetRefCount() const noexcept { return m_block ? m_block->refs.load(std::memory_order_acquire) : 0; }

void StringStorage::SetSize(uint32_t size)
{
    if (size <= m_block->capacity && m_block->capacity - size <= kKeepSlack) {
        m_block->size = size;
        return;
    }
    const uint32_t capacity = size ? size : 1;
    void* data = std::realloc(m_block->data, capacity);
    if (!data)
        throw std::bad_alloc();
    m_block->data = static_cast<char*>(data);
    m_block->capacity = capacity;
    m_block->size = size;
}

StringStorage StringStorage::SubBuffer(uint32_t size) const
{
    StringStorage copy = Create(size);
    const uint32_t kept = size < GetSize() ? size : GetSize();
    if (kept)
        std::memcpy(copy.m_block->data, m_block->data, kept);
    return copy;
}

} // namespace KX::detail
