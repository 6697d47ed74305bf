#pragma once
// The counted character block under KX::StringT: one pointer wide, shared between copies of a
// string, with the shareable flag that marks a block a string has locked for writing. StringT
// reaches its buffer only through this handle.

#include <atomic>
#include <cstdint>

namespace KX::detail {

class StringStorage {
public:
    StringStorage() noexcept = default;
    StringStorage(const StringStorage& other) noexcept;
    StringStorage(StringStorage&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    StringStorage& operator=(const StringStorage& other) noexcept;
    StringStorage& operator=(StringStorage&& other) noexcept;
    ~StringStorage();

    // A new, shareable, zero-filled block of size bytes held by this handle alone.
    static StringStorage Create(uint32_t size);

    bool IsNull() const noexcept { return m_block == nullptr; }
    bool IsSameBlock(const StringStorage& other) const noexcept { return m_block == other.m_block; }
    uint32_t GetSize() const noexcept;
    void* GetData() const noexcept;
    // Resizes in place, keeping the bytes; new bytes are undefined.
    void SetSize(uint32_t size);
    bool IsShareable() const noexcept;
    void SetUnshareable(bool unshareable) noexcept;
    int32_t GetRefCount() const noexcept;
    // A new shareable block of size bytes holding as many of this block's bytes as fit.
    StringStorage SubBuffer(uint32_t size) const;

private:
    struct Block;
    explicit StringStorage(Block* block) noexcept : m_block(block) {}
    void Release() noexcept;

    Block* m_block { nullptr };
};

} // namespace KX::detail
