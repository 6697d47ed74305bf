/*
 * Saves the engine's current parameter values to a preset file and loads such a file back into the
 * engine. A file is a header of three words followed by records, each holding its length, a zero
 * word, an id and a serialized value. Saving collects the values of m_writeRanges and encodes them
 * one by one; loading decodes and checks the whole file, drops the ids that m_excludedIds and
 * m_readRanges rule out, and only then sets values. LoadCurrentZirazoFile wraps a load in a
 * notification before and one after it, and a global notification can start the same path. Objects
 * are made through Create, which registers the handler and then opens the gate that
 * ReceiveNotification tests.
 */
#include "Panel/UI/DriverCommon/ZirazoManager.h"

#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/ObjectBase/Pair.h"
#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/System/LIniFileManager.h"
#include "KXFramework/Utilities/Storage/KXFile.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "KXFramework/Utilities/Storage/VariantBlob.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/ParamRange.h"
#include "Panel/Engine/Librarian/ZirazoParamEngine.h"

#include <cstdio>
#include <string>

namespace KX {

namespace {

using PathPayload = LWrapperStringable<WideString, StringToString>;

// Step by which EncodeZirazoRecord grows its buffer, so that records of slightly different sizes
// do not each cause an allocation.
constexpr uint32_t kBufferGranularity = 512;

// Closes on every path out; the result of an explicit Close is what writers report.
class FileHandle {
public:
    // A failed open leaves m_file null; the user of the handle has to test Get before writing.
    FileHandle(const std::string& path, const char* mode) : m_file(std::fopen(path.c_str(), mode)) {}
    ~FileHandle() { Close(); }
    // A copy would close the same stream twice.
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    std::FILE* Get() const { return m_file; }
    bool Close()
    {
        // An already closed handle reports success, which lets the destructor run after an
        // explicit Close.
        if (m_file == nullptr)
            return true;
        const bool closed = std::fclose(m_file) == 0;
        // Cleared even when fclose fails, because the stream may not be used again after that call
        // whatever it returned.
        m_file = nullptr;
        return closed;
    }

private:
    std::FILE* m_file;
};

// With an element size of 1, fwrite returns a count of bytes, so a short write shows up as a
// smaller number.
bool WriteAll(std::FILE* file, const void* data, size_t size) { return std::fwrite(data, 1, size, file) == size; }

int32_t CheckHeader(const uint32_t (&header)[3])
{
    // Tested before the version, so a file for another device is reported as that even when its
    // version differs too.
    if (header[1] != 0 || header[2] != 0)
        return kZirazoLoadWrongDevice;
    if (header[0] > kZirazoFileVersion)
        return kZirazoLoadNewer;
    if (header[0] < kZirazoFileVersion)
        return kZirazoLoadOlder;
    return kZirazoLoadOk;
}

HRESULT CollectCurrentValues(IZirazoParamEngine* engine, const Array<ParamRange>& ranges,
                             Array<LZirazoManager::ParamValue>& values)
{
    for (uint32_t r = 0; r < ranges.GetCount(); ++r) {
        // Tested for each range, so an empty range list gives an empty value list and S_OK even
        // without an engine.
        if (engine == nullptr)
            return E_FAIL;
        engine->GetParamValues(*ranges.GetAt(r), values, static_cast<int32_t>(values.GetCount()));
    }
    return S_OK;
}

} // namespace

void LZirazoManager::Create(RCPtr<LZirazoManager>& out, IZirazoParamEngine* engine)
{
    out = RCPtr<LZirazoManager>(new LZirazoManager(engine));
    RCPtr<LNotificationDistributor> center(GetNamedNotificationCenter(ApplicationCenterName));
    // A missing notification centre is turned into E_INVALIDARG, so it goes through the same check
    // as a failed registration.
    const HRESULT registered = center ? out->m_handler->RegisterNotification(
                                            &LZirazoManager::OnGlobalLoadControlPanelSettings, center,
                                            NID_GLOBAL_LOAD_CONTROL_PANEL_SETTINGS)
                                      : E_INVALIDARG;
    KX_CHECK_RESULT(registered, "KX::LZirazoManager::Create", "ZirazoEditor/Panel/UI/DriverCommon/ZirazoManager");
    // The default for saving is the whole device, counted from the engine's first id. It holds
    // until a save with its own ranges replaces it.
    out->m_writeRanges.Add(ParamRange{engine ? static_cast<int32_t>(engine->GetFirstParamID()) : 0, static_cast<int32_t>(kParamIDCount)});
    // Set last: until then ReceiveNotification ignores whatever is delivered to it.
    out->m_created = true;
}

LZirazoManager::LZirazoManager(IZirazoParamEngine* engine)
    : m_engine(engine), m_handler(new LNotificationHandler<LZirazoManager>(this))
{
}

HRESULT LZirazoManager::EncodeZirazoRecord(uint32_t id, const VariantFast& value, std::vector<uint8_t>& buffer)
{
    const uint32_t blobSize = value.GetSerializedSize();
    // The stored length covers the head as well as the value, which lets the reader step from
    // record to record by it alone.
    const uint32_t length = blobSize + kZirazoRecordHeadSize;
    // Rounds the capacity up to a multiple of 512: a record of 520 bytes reserves (520 + 511) /
    // 512 * 512 = 1024. The caller passes the same buffer for every record, so later ones usually
    // fit.
    if (buffer.capacity() < length)
        buffer.reserve((length + kBufferGranularity - 1) / kBufferGranularity * kBufferGranularity);
    // The size is set to the exact record length, not the rounded one, because WriteZirazoFile
    // writes buffer.size() bytes.
    buffer.resize(length);
    VariantBlob::WriteWord(buffer.data(), length);
    VariantBlob::WriteWord(buffer.data() + 4, 0);
    VariantBlob::WriteWord(buffer.data() + 8, id);
    return value.Serialize(buffer.data() + kZirazoRecordHeadSize, blobSize) < 0 ? E_FAIL : S_OK;
}

int32_t LZirazoManager::DecodeZirazoRecord(const uint8_t* record, uint32_t size, uint32_t& id, VariantFast& value)
{
    // The three head words may be read only after this test.
    if (size < kZirazoRecordHeadSize)
        return kZirazoLoadCorrupt;
    const uint32_t length = VariantBlob::ReadWord(record);
    // Refuses a record that claims more bytes than it was given, one whose second word is not the
    // zero the encoder writes, and one with fewer than four bytes of value.
    if (length > size || VariantBlob::ReadWord(record + 4) != 0 || length < kZirazoRecordHeadSize + 4)
        return kZirazoLoadCorrupt;
    id = VariantBlob::ReadWord(record + 8);
    // The value sees only the bytes of its own record. The id is already set when this fails, so
    // callers may use the outputs only on kZirazoLoadOk.
    if (Failed(value.Deserialize(record + kZirazoRecordHeadSize, length - kZirazoRecordHeadSize)))
        return kZirazoLoadCorrupt;
    return kZirazoLoadOk;
}

HRESULT LZirazoManager::WriteZirazoFile(const WideString& path, const ValueList& values)
{
    // Written beside the target and renamed over it, so a failed write never leaves a cut file.
    const std::string target = ToUtf8(path);
    const std::string temporary = target + ".writing";
    FileHandle file(temporary, "wb");
    if (file.Get() == nullptr)
        return E_FAIL;
    // The version sits in the first word and the other two are zero, as CheckHeader demands. It
    // has to fit in one byte; the braces make a larger constant a compile error.
    const uint8_t header[12] = {kZirazoFileVersion, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    bool written = WriteAll(file.Get(), header, sizeof header);
    std::vector<uint8_t> buffer;
    for (uint32_t i = 0; written && i < values.GetCount(); ++i) {
        const ParamValue& element = *values.GetAt(i);
        written = Succeeded(EncodeZirazoRecord(element.m_id, element.m_value, buffer))
                  && WriteAll(file.Get(), buffer.data(), buffer.size());
    }
    // Buffered data may fail to reach the disk only at the flush or the close, so both count
    // towards success. The earlier result is tested last, so a failed record does not by itself
    // skip the close.
    written = std::fflush(file.Get()) == 0 && file.Close() && written;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return E_FAIL;
    }
    return S_OK;
}

HRESULT LZirazoManager::WriteCurrentZirazoFile(const WideString& path)
{
    Array<ParamValue> values;
    // The values are collected before any file is opened, so a failure here leaves an existing
    // preset untouched.
    if (Failed(CollectCurrentValues(m_engine, m_writeRanges, values)))
        return E_FAIL;
    return WriteZirazoFile(path, values);
}

HRESULT LZirazoManager::WriteCurrentZirazoFile(const WideString& path, const Array<ParamRange>& ranges)
{
    // The ranges are kept: later saves that give only a path use them as well.
    m_writeRanges = ranges;
    return WriteCurrentZirazoFile(path);
}

int32_t LZirazoManager::ReadCurrentZirazoFile(const WideString& path)
{
    // The file is read whole before the engine gets any of it: a damaged file, cut short or with
    // a broken record anywhere, sends nothing to the instrument and leaves the preset's name.
    Array<ParamValue> values;
    const int32_t result = ReadZirazoFile(path, values);
    if (result != kZirazoLoadOk)
        return result;
    // Without an engine the file is still read and checked, and the result is the same, but no
    // value is set.
    for (uint32_t i = 0; m_engine != nullptr && i < values.GetCount(); ++i) {
        // A file made elsewhere may hold anything; the instrument gets nothing beyond a range.
        VariantFast value = values.GetAt(i)->m_value;
        ClampToParamRange(values.GetAt(i)->m_id, value);
        m_engine->SetParamValue(values.GetAt(i)->m_id, value);
    }
    return kZirazoLoadOk;
}

int32_t LZirazoManager::ReadZirazoFile(const WideString& path, ValueList& values)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes) || bytes.size() < 12)
        return kZirazoLoadCorrupt;
    const uint32_t header[3] = {VariantBlob::ReadWord(bytes.data()), VariantBlob::ReadWord(bytes.data() + 4),
                                VariantBlob::ReadWord(bytes.data() + 8)};
    // A refused header returns before the caller's list is cleared. A broken record further down
    // returns with the list partly filled, so the list counts only on kZirazoLoadOk.
    if (const int32_t checked = CheckHeader(header); checked != kZirazoLoadOk)
        return checked;
    values.RemoveAll();
    VariantFast value;
    for (size_t position = 12; position < bytes.size();) {
        const size_t left = bytes.size() - position;
        // The length comes from the file: never trust it past the bytes that are there.
        const uint32_t length = left < 4 ? 0 : VariantBlob::ReadWord(bytes.data() + position);
        // A rest of fewer than four bytes gives length 0 and is refused here. In a file of 32
        // bytes the first record has 20 left: a length of 20 ends the loop exactly, 21 is corrupt.
        // The lower bound also keeps the position moving forward.
        if (length < 4 || length > left)
            return kZirazoLoadCorrupt;
        uint32_t id = 0;
        if (DecodeZirazoRecord(bytes.data() + position, length, id, value) != kZirazoLoadOk)
            return kZirazoLoadCorrupt;
        position += length;
        // Filtered only after decoding, so a broken record makes the file corrupt even when its id
        // would have been left out.
        if (!IsParamIdExcluded(static_cast<int32_t>(id)))
            values.Add(ParamValue{id, VariantFast(), value});
    }
    return kZirazoLoadOk;
}

int32_t LZirazoManager::LoadCurrentZirazoFile(const WideString& path, const Array<ParamRange>& ranges)
{
    // Has to be set before the read, because IsParamIdExcluded consults it for every record. It
    // stays in force afterwards.
    m_readRanges = ranges;
    Announce(NID_ZIRAZOFILE_PRE_LOAD, nullptr);
    const int32_t result = ReadCurrentZirazoFile(path);
    // Sent after a failed load too, with the result as payload, so each announcement of a load is
    // followed by its outcome.
    Announce(NID_ZIRAZOFILE_POST_LOAD, ConstRCPtr<LRefCountedObject>(new LZirazoFileLoadNotificationData(result)));
    return result;
}

void LZirazoManager::Announce(const WideChar* name, const ConstRCPtr<LRefCountedObject>& payload)
{
    RCPtr<LNotification> notification;
    LNotification::Create(notification, name, payload);
    SendNotification(notification);
}

void LZirazoManager::SetExcludedParamIds(const Array<int32_t>& ids, bool replace)
{
    // Without replace the ids are added to those already there. Duplicates do no harm, since the
    // list is only searched for a match.
    if (replace)
        m_excludedIds.RemoveAll();
    for (uint32_t i = 0; i < ids.GetCount(); ++i)
        m_excludedIds.Add(*ids.GetAt(i));
}

bool LZirazoManager::IsParamIdExcluded(int32_t id) const
{
    // An excluded id loses even inside a read range, and with no ranges every other id passes.
    // With the range {0, 100} and 5 excluded, 7 is kept, 5 is left out, and so is 100, because the
    // range ends at 99.
    for (uint32_t i = 0; i < m_excludedIds.GetCount(); ++i)
        if (*m_excludedIds.GetAt(i) == id)
            return true;
    if (m_readRanges.GetCount() == 0)
        return false;
    for (uint32_t i = 0; i < m_readRanges.GetCount(); ++i)
        if (m_readRanges.GetAt(i)->Contains(id))
            return false;
    return true;
}

void LZirazoManager::SetZirazoLastFolderPath(IApplicationServices& services, const WideString& folder)
{
    // Without a settings handle the folder is not stored, and GetZirazoLastFolderPath likewise
    // returns an empty path.
    if (IIniFileManager::Handle settings = services.GetSettingsFiles(IApplicationServices::kUserSettings))
        services.GetSettingsManager()->SetString(settings, kZirazoLastFolderPathKey, folder);
}

WideString LZirazoManager::GetZirazoLastFolderPath(IApplicationServices& services) const
{
    WideString folder;
    if (IIniFileManager::Handle settings = services.GetSettingsFiles(IApplicationServices::kUserSettings))
        services.GetSettingsManager()->GetString(settings, kZirazoLastFolderPathKey, WideString(), folder);
    return folder;
}

void LZirazoManager::ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                                         const RCPtr<LNotification>& notification)
{
    if (m_created && m_handler)
        m_handler->Dispatch(distributor, notification);
}

HRESULT LZirazoManager::UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor,
                                               const WideChar* name)
{
    // The handler drops its own entry first; the result returned is that of the base class.
    if (m_handler)
        m_handler->UnregisterNotification(distributor.Get(), name);
    return LNotificationClient::UnregisterNotification(distributor, name);
}

HRESULT LZirazoManager::ReleaseInternalReferences()
{
    UnregisterAllClients();
    return LNotificationClient::ReleaseInternalReferences();
}

int LZirazoManager::OnGlobalLoadControlPanelSettings(const RCPtr<LNotificationDistributor>&,
                                                     const RCPtr<LNotification>& notification)
{
    ConstRCPtr<PathPayload> path(notification->GetPayload());
    // A payload that is not a path is left unhandled, which the 0 tells the caller.
    if (!path)
        return 0;
    Array<ParamRange> all;
    // Replaces the read ranges of an earlier load with ids 0 to kParamIDCount - 1; ids in
    // m_excludedIds are still skipped. The 1 below means handled, while the outcome of the load
    // travels in the post-load notification.
    all.Add(ParamRange{0, static_cast<int32_t>(kParamIDCount)});
    LoadCurrentZirazoFile(*path.Get(), all);
    return 1;
}

const WideChar* GetZirazoFileLoadMessageId(int32_t result)
{
    switch (result) {
    case kZirazoLoadOlder: return u"SETTINGS_FILE_LOAD_OLDER_MESSAGE";
    case kZirazoLoadNewer: return u"SETTINGS_FILE_LOAD_NEWER_MESSAGE";
    case kZirazoLoadCorrupt: return u"SETTINGS_FILE_LOAD_CORRUPT_MESSAGE";
    case kZirazoLoadWrongDevice: return u"SETTINGS_FILE_LOAD_WRONG_DEVICE_MESSAGE";
    case kZirazoLoadTranslationFailure: return u"SETTINGS_FILE_TRANSLATION_FAILURE_MESSAGE";
    // Success and unknown results have no text; ZirazoFileLoadMessageText turns this null into an
    // empty message, and no box is shown.
    default: return nullptr;
    }
}

} // namespace KX
