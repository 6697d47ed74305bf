#pragma once
// The character buffer under KX::StringT: a counted pointer to the shared byte buffer, which
// copies of a string share and which a string marks unshareable while it has it locked. StringT
// reaches its buffer only through this handle; a buffer the heap cannot supply is reported as a
// bad allocation here rather than as a short buffer.

#include "KXFramework/Utilities/Storage/LIBuffer.h"

#include <cstdint>

namespace KX::detail {

class StringStorage {
public:
    StringStorage() noexcept = default;
    explicit StringStorage(ConstRCPtr<LIBuffer> buffer) noexcept : m_buffer(static_cast<ConstRCPtr<LIBuffer>&&>(buffer)) {}

    // A new, shareable buffer of size bytes held by this handle alone, zero-filled unless the
    // caller writes every byte itself.
    static StringStorage Create(uint32_t size, bool zeroFill = true);

    bool IsNull() const noexcept { return !m_buffer; }
    bool IsSameBlock(const StringStorage& other) const noexcept { return m_buffer.Get() == other.m_buffer.Get(); }
    uint32_t GetSize() const noexcept { return m_buffer.Get()->GetSize(); }
    void* GetData() const noexcept { return m_buffer.Get()->GetData(); }
    // Resizes keeping the bytes; new bytes are undefined.
    void SetSize(uint32_t size);
    bool IsShareable() const noexcept { return !m_buffer || m_buffer.Get()->IsShareable(); }
    void SetUnshareable(bool unshareable) { m_buffer.GetPointee()->SetUnshareable(unshareable); }
    int32_t GetRefCount() const noexcept { return m_buffer ? m_buffer.Get()->GetReferenceCount() : 0; }
    // A new shareable buffer of size bytes holding as many of this buffer's bytes as fit.
    StringStorage SubBuffer(uint32_t size) const;

    const ConstRCPtr<LIBuffer>& GetBuffer() const noexcept { return m_buffer; }

private:
    ConstRCPtr<LIBuffer> m_buffer;
};

} // namespace KX::detail
