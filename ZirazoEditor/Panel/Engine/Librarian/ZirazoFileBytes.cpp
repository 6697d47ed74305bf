#include "Panel/Engine/Librarian/ZirazoFileBytes.h"

#include "KXFramework/Utilities/Storage/VariantBase.h"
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

// Decodes the records after an accepted header one after another into one reused value, as the
// file reader does, handing each to take (id, value); kZirazoLoadCorrupt at the first record that
// does not decode, with count the records taken before it.
template <class Take>
int32_t DecodeRecords(const std::vector<uint8_t>& bytes, uint32_t& count, Take&& take)
{
    VariantFast value;
    count = 0;
    for (size_t position = kHeaderSize; position < bytes.size(); ++count) {
        const size_t left = bytes.size() - position;
        const uint32_t length = left < 4 ? 0 : VariantBlob::ReadWord(bytes.data() + position);
        uint32_t id = 0;
        if (length < 4 || length > left
            || LZirazoManager::DecodeZirazoRecord(bytes.data() + position, length, id, value) != kZirazoLoadOk)
            return kZirazoLoadCorrupt;
        take(id, value);
        position += length;
    }
    return kZirazoLoadOk;
}

int32_t CheckedHeader(const std::vector<uint8_t>& bytes)
{
    return bytes.size() < kHeaderSize ? kZirazoLoadCorrupt : CheckHeader(bytes.data());
}

// A record whose value reads as one plain value (not an array, an empty value or a reference):
// the writer stores such a value as the plain value serializes itself, so it needs no shared
// value made and released. False when the record is not one of those, or does not read, which
// the full decoding then judges; out, when given, gets the record the writer stores.
bool AppendPlainRecord(const uint8_t* record, uint32_t length, uint32_t id, VariantBase& plain, std::vector<uint8_t>* out)
{
    if (length < kZirazoRecordHeadSize + 4 || VariantBlob::ReadWord(record + 4) != 0)
        return false;
    if (Failed(plain.Deserialize(record + kZirazoRecordHeadSize, length - kZirazoRecordHeadSize)))
        return false;
    const VariantType type = plain.GetType();
    if (type == VariantEmpty || type == VariantArray || type == VariantReference12 || type == VariantReference13)
        return false;
    if (out == nullptr)
        return true;
    const uint32_t blobSize = plain.GetSerializedSize();
    const size_t start = out->size();
    out->resize(start + kZirazoRecordHeadSize + blobSize);
    uint8_t* written = out->data() + start;
    VariantBlob::WriteWord(written, kZirazoRecordHeadSize + blobSize);
    VariantBlob::WriteWord(written + 4, 0);
    VariantBlob::WriteWord(written + 8, id);
    plain.Serialize(written + kZirazoRecordHeadSize, blobSize);
    return true;
}

void StartFile(std::vector<uint8_t>& bytes)
{
    // The writer's header: version 2, then two device words of 0.
    bytes.assign(kHeaderSize, 0);
    bytes[0] = static_cast<uint8_t>(kZirazoFileVersion);
}

} // namespace

int32_t ReadValues(const std::vector<uint8_t>& bytes, ValueArray& values)
{
    if (const int32_t checked = CheckedHeader(bytes); checked != kZirazoLoadOk)
        return checked;
    // Sized once by the record lengths, so that no value is copied while the array grows.
    values.RemoveAll();
    values.SetCount(RecordCount(bytes));
    uint32_t count = 0;
    const int32_t result = DecodeRecords(bytes, count, [&](uint32_t id, const VariantFast& value) {
        LZirazoManager::ParamValue& element = *values.GetAt(count);
        element.m_id = id;
        element.m_value = value;
    });
    if (result != kZirazoLoadOk)
        values.SetCount(count);
    return result;
}

int32_t RewriteValues(const std::vector<uint8_t>& bytes, uint32_t visitIdsBelow,
                      const std::function<void(uint32_t id, VariantFast& value)>& visit, std::vector<uint8_t>& rewritten,
                      bool& encoded)
{
    if (const int32_t checked = CheckedHeader(bytes); checked != kZirazoLoadOk)
        return checked;
    StartFile(rewritten);
    rewritten.reserve(bytes.size());
    encoded = true;
    std::vector<uint8_t> record;
    VariantFast value;
    VariantBase plain;
    // A value that cannot be encoded does not end the walk: a later damaged record still decides
    // the result, as it does for ReadValues.
    for (size_t position = kHeaderSize; position < bytes.size();) {
        const size_t left = bytes.size() - position;
        const uint32_t length = left < 4 ? 0 : VariantBlob::ReadWord(bytes.data() + position);
        if (length < 4 || length > left)
            return kZirazoLoadCorrupt;
        const uint8_t* at = bytes.data() + position;
        position += length;
        const uint32_t id = length < kZirazoRecordHeadSize ? 0 : VariantBlob::ReadWord(at + 8);
        if (id >= visitIdsBelow && AppendPlainRecord(at, length, id, plain, encoded ? &rewritten : nullptr))
            continue;
        uint32_t decodedId = 0;
        if (LZirazoManager::DecodeZirazoRecord(at, length, decodedId, value) != kZirazoLoadOk)
            return kZirazoLoadCorrupt;
        if (decodedId < visitIdsBelow)
            visit(decodedId, value);
        if (encoded && Failed(LZirazoManager::EncodeZirazoRecord(decodedId, value, record)))
            encoded = false;
        if (encoded)
            rewritten.insert(rewritten.end(), record.begin(), record.end());
    }
    return kZirazoLoadOk;
}

HRESULT WriteValues(const ValueArray& values, std::vector<uint8_t>& bytes)
{
    StartFile(bytes);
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
