// The blob writer and reader of VariantBase (and so of VariantEx, which inherits them).
#include "KXFramework/Utilities/Storage/VariantBlob.h"

#include <cstring>

#include "KXFramework/Utilities/Storage/VariantBase.h"

namespace KX {

namespace {

// Zero marks the tags without a fixed width; Deserialize then takes the text or the buffer path.
uint32_t FixedPayloadSize(VariantType tag)
{
    switch (tag) {
    case VariantBool: case VariantInt8: case VariantUInt8: return 1;
    case VariantInt16: case VariantUInt16: return 2;
    case VariantInt32: case VariantUInt32: case VariantFloat: return 4;
    case VariantDouble: case VariantInt64: case VariantUInt64: return 8;
    default: return 0;
    }
}

// The tag the header names after renumbering, or -1 when the header is refused.
VariantType HeaderTag(const uint8_t* bytes)
{
    const uint32_t version = VariantBlob::ReadWord(bytes + 4);
    const uint32_t tag = VariantBlob::ReadWord(bytes + 8);
    // Current tags are taken as they stand, up to VariantArray. Version 0 numbered them
    // differently: its tag 2 becomes VariantInt32 and its tag 10 VariantArray.
    if (version == VariantBlob::CurrentVersion)
        return tag <= VariantArray ? static_cast<VariantType>(tag) : -1;
    if (version == 0)
        return VariantBlob::TagFromVersion0(tag);
    return -1;
}

} // namespace

uint32_t VariantBase::GetSerializedSize() const
{
    uint32_t size = 0;
    GetData(size);
    return VariantBlob::HeaderSize + size;
}

int32_t VariantBase::Serialize(void* output, uint32_t capacity) const
{
    uint32_t size = 0;
    const void* data = GetData(size);
    if (size == 0 && (m_type == VariantReference12 || m_type == VariantReference13))
        return E_FAIL;
    // The subtraction wraps for a capacity below 12: with 5 it gives 4294967289 and the size test
    // lets it through, so the last test is the one that refuses it.
    if (!output || size > capacity - VariantBlob::HeaderSize || capacity < VariantBlob::HeaderSize)
        return E_FAIL;
    auto* out = static_cast<uint8_t*>(output);
    VariantBlob::WriteWord(out, size + VariantBlob::HeaderSize);
    VariantBlob::WriteWord(out + 4, VariantBlob::CurrentVersion);
    VariantBlob::WriteWord(out + 8, static_cast<uint32_t>(m_type));
    if (size)
        std::memcpy(out + VariantBlob::HeaderSize, data, size);
    return static_cast<int32_t>(size + VariantBlob::HeaderSize);
}

HRESULT VariantBase::Deserialize(const void* input, uint32_t available)
{
    if (!input || available < VariantBlob::HeaderSize)
        return E_FAIL;
    const auto* bytes = static_cast<const uint8_t*>(input);
    const uint32_t total = VariantBlob::ReadWord(bytes);
    // The input may be longer than the blob: array elements lie one behind the other, and an
    // element is read with all that follows it still counted as available.
    if (total > available || total < VariantBlob::HeaderSize)
        return E_FAIL;
    const VariantType tag = HeaderTag(bytes);
    if (tag < 0)
        return E_FAIL;
    const uint32_t length = total - VariantBlob::HeaderSize;
    const uint8_t* payload = bytes + VariantBlob::HeaderSize;
    if (length == 0) {
        // An empty buffer is written as a bare header; it reads back as the empty buffer.
        if (tag != VariantEmpty && tag != VariantArray && tag != VariantBuffer)
            return E_FAIL;
        Clear();
        if (tag == VariantBuffer)
            SetBuffer(nullptr, 0);
        m_type = tag;
        return S_OK;
    }
    if (tag == VariantEmpty)
        return E_FAIL;
    // The refusals above leave the old value untouched; from here on it is gone, even when the
    // reading fails.
    Clear();
    if (const uint32_t width = FixedPayloadSize(tag)) {
        // A payload of the wrong width is not stored, so the type stays empty and the last line
        // reports the failure.
        if (length == width)
            SetScalar(tag, payload, width);
    } else if (tag == VariantString) {
        // A text without its NUL is cut at the payload's end; nothing past it is read.
        const void* nul = std::memchr(payload, 0, length);
        SetText(reinterpret_cast<const char*>(payload),
                nul ? static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - payload) : length);
    } else {
        // An array's block is its elements' blobs as they stand, so a copied buffer with its tag
        // changed is the array; the elements are not checked here. The two reference tags also
        // land here, keep the buffer type and so end in E_FAIL.
        SetBuffer(payload, length);
        if (tag == VariantArray)
            m_type = VariantArray;
    }
    return m_type == tag ? S_OK : E_FAIL;
}

} // namespace KX
