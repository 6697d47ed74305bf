#pragma once
// The one reader and writer of preset files (".varnbrevandel"): a header of three 32-bit words
// (version 2, then two device words that must be 0) and records {length, kind 0, parameter id,
// variant blob} up to the end of the file.

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Notification/NotificationDistributor.h"
#include "KXFramework/Notification/NotificationHandler.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/ParamValues.h"
#include "Panel/UI/DriverCommon/ParamRange.h"

#include <vector>

namespace KX {

class IApplicationServices;
class IZirazoParamEngine;

inline constexpr WideChar NID_ZIRAZOFILE_PRE_LOAD[] = u"NID_ZIRAZOFILE_PRE_LOAD";
inline constexpr WideChar NID_ZIRAZOFILE_POST_LOAD[] = u"NID_ZIRAZOFILE_POST_LOAD";
inline constexpr WideChar NID_GLOBAL_LOAD_CONTROL_PANEL_SETTINGS[] = u"NID_GLOBAL_LOAD_CONTROL_PANEL_SETTINGS";
inline constexpr WideChar kZirazoFileExtension[] = u".varnbrevandel";
inline constexpr WideChar kZirazoLastFolderPathKey[] = u"ZirazoLastFolderPath";

// Load results.
inline constexpr int32_t kZirazoLoadOk = 0;
inline constexpr int32_t kZirazoLoadOlder = -1;
inline constexpr int32_t kZirazoLoadNewer = -2;
inline constexpr int32_t kZirazoLoadCorrupt = -3;
inline constexpr int32_t kZirazoLoadWrongDevice = -4;
inline constexpr int32_t kZirazoLoadTranslationFailure = -5;

inline constexpr uint32_t kZirazoFileVersion = 2;
inline constexpr uint32_t kZirazoRecordHeadSize = 12;

class LZirazoFileLoadNotificationData : public virtual LRefCountedObject {
public:
    explicit LZirazoFileLoadNotificationData(int32_t result) : m_result(result) {}
    int32_t m_result;
};

class LZirazoManager : public LNotificationClient, public LNotificationDistributor {
public:
    using ParamValue = ParamValueT<VariantFast>;
    using ValueList = IArray<ParamValue>;

    // The engine is the live preset's values the current-file calls write out and load into, handed
    // by whoever makes the manager and outliving it (not counted); a manager without one reads and
    // writes files only. Throws a Failed Result exception when the application center refuses the
    // registration.
    static void Create(RCPtr<LZirazoManager>& out, IZirazoParamEngine* engine);

    // 0 or a negative load result; the list is emptied only once the header is accepted.
    int32_t ReadZirazoFile(const WideString& path, ValueList& values);
    // S_OK, or E_FAIL when any part of the file could not be written (the old file then stays).
    HRESULT WriteZirazoFile(const WideString& path, const ValueList& values);
    HRESULT WriteCurrentZirazoFile(const WideString& path);
    // Replaces the write ranges for this and later calls.
    HRESULT WriteCurrentZirazoFile(const WideString& path, const Array<ParamRange>& ranges);
    // Reads into the engine between NID_ZIRAZOFILE_PRE_LOAD and NID_ZIRAZOFILE_POST_LOAD; the engine
    // gets the values only once the whole file has read, so a damaged file changes nothing.
    int32_t LoadCurrentZirazoFile(const WideString& path, const Array<ParamRange>& ranges);
    void SetExcludedParamIds(const Array<int32_t>& ids, bool replace);
    // Stores the folder of the last preset file dialog in the user settings of the services (the
    // view's that runs the dialog).
    void SetZirazoLastFolderPath(IApplicationServices& services, const WideString& folder);
    // The folder stored by the last open or save of a preset file; empty before the first.
    WideString GetZirazoLastFolderPath(IApplicationServices& services) const;

    bool IsParamIdExcluded(int32_t id) const;

    static HRESULT EncodeZirazoRecord(uint32_t id, const VariantFast& value, std::vector<uint8_t>& buffer);
    // kZirazoLoadOk, or kZirazoLoadCorrupt for a record that breaks the format.
    static int32_t DecodeZirazoRecord(const uint8_t* record, uint32_t size, uint32_t& id, VariantFast& value);

    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override;
    HRESULT UnregisterNotification(const RCPtr<LNotificationDistributor>& distributor,
                                   const WideChar* name) override;
    HRESULT ReleaseInternalReferences() override;

private:
    class RecordReader;

    explicit LZirazoManager(IZirazoParamEngine* engine);
    ~LZirazoManager() override = default;

    int32_t ReadCurrentZirazoFile(const WideString& path);
    void Announce(const WideChar* name, const ConstRCPtr<LRefCountedObject>& payload);
    int OnGlobalLoadControlPanelSettings(const RCPtr<LNotificationDistributor>& distributor,
                                         const RCPtr<LNotification>& notification);

    IZirazoParamEngine* const m_engine;
    RCPtr<LNotificationHandler<LZirazoManager>> m_handler;
    bool m_created = false;
    Array<int32_t> m_excludedIds;
    Array<ParamRange> m_writeRanges;
    Array<ParamRange> m_readRanges;
};

inline constexpr WideChar kZirazoFileLoadCaptionId[] = u"SETTINGS_FILE_LOAD_CAPTION";

// The string-table identifier of a load result's message (-1 to -5), or null for any other.
const WideChar* GetZirazoFileLoadMessageId(int32_t result);
using ZirazoTextSource = WideString (*)(const WideString& identifier);

} // namespace KX
