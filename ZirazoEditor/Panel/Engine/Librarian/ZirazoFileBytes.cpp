#include "Panel/Engine/Librarian/ZirazoFileBytes.h"

#include "KXFramework/Utilities/Storage/VariantBlob.h"

namespace KX::ZirazoFileBytes {

namespace {

constexpr size_t kHeaderSize = 12;

int32_t CheckHeader(const uint8_t* header)
{
    if (VariantBlob::ReadWord(header + 4) != 0 || VariantBlob::ReadWord(header + 8) != 0)
        return kZirazoLoadWrongDevice;
    const uint32_t version = VariantBlob::ReadWord(header);
    if (version > kZirazoFileVersion)
        return kZirazoLoadNewer;
    if (version < kZirazoFileVersion)
        return kZirazoLoadOlder;
    return kZirazoLoadOk;
}

// The number of records whose lengths fit, walked up to the first that does not.
uint32_t RecordCount(const std::vector<uint8_t>& bytes)
{
    uint32_t count = 0;
    for (size_t position = kHeaderSize; bytes.size() - position >= 4; ++count) {
        const uint32_t length = VariantBlob::ReadWord(bytes.data() + position);
        if (length < 4 || length > bytes.size() - position)
            break;
        position += length;
    }
    return count;
}

} // namespace

int32_t ReadValues(const std::vector<uint8_t>& bytes, ValueArray& values)
{
    if (bytes.size() < kHeaderSize)
        return kZirazoLoadCorrupt;
    if (const int32_t checked = CheckHeader(bytes.data()); checked != kZirazoLoadOk)
        return checked;
    // Sized once by the record lengths, so that no value is copied while the array grows.
    values.RemoveAll();
    values.SetCount(RecordCount(bytes));
    // One value reused for every record, as the file reader does.
    VariantFast value;
    uint32_t count = 0;
    for (size_t position = kHeaderSize; position < bytes.size(); ++count) {
        const size_t left = bytes.size() - position;
        const uint32_t length = left < 4 ? 0 : VariantBlob::ReadWord(bytes.data() + position);
        uint32_t id = 0;
        if (length < 4 || length > left
            || LZirazoManager::DecodeZirazoRecord(bytes.data() + position, length, id, value) != kZirazoLoadOk) {
            values.SetCount(count);
            return kZirazoLoadCorrupt;
        }
        LZirazoManager::ParamValue& element = *values.GetAt(count);
        element.m_id = id;
        element.m_value = value;
        position += length;
    }
    return kZirazoLoadOk;
}

HRESULT WriteValues(const ValueArray& values, std::vector<uint8_t>& bytes)
{
    // The writer's header: version 2, then two device words of 0.
    bytes.assign(kHeaderSize, 0);
    bytes[0] = static_cast<uint8_t>(kZirazoFileVersion);
    std::vector<uint8_t> record;
    for (uint32_t i = 0; i < values.GetCount(); ++i) {
        const LZirazoManager::ParamValue& element = *values.GetAt(i);
        if (Failed(LZirazoManager::EncodeZirazoRecord(element.m_id, element.m_value, record)))
            return E_FAIL;
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return S_OK;
}

} // namespace KX::ZirazoFileBytes
