#pragma once
// The settings-document manager's interface: documents opened by file path, values read and
// written by dotted key path inside the dict named after the settings version.
// Results: 0 done, 1 already open, -1 failure, -3 a handle that is not open.

#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

class IIniFileManager {
public:
    using WString = StringT<char16_t, char>;
    // The address of an open document's record; valid while the document is open.
    using Handle = void*;

    static constexpr int32_t NotOpen = -3;

    virtual int32_t Initialize(const WString& unused) = 0;
    virtual int32_t CloseAll() = 0;
    virtual int32_t OpenSettingsFile(const WString& path, const WString& version, const WString& application,
                                     Handle& handle) = 0;
    virtual int32_t SaveSettingsFile(Handle handle) = 0;
    virtual bool HasKey(Handle handle, const WString& key) = 0;
    virtual int32_t CloseSettingsFile(Handle handle, bool save) = 0;
    virtual int32_t GetInt(Handle handle, const WString& key, int32_t defaultValue, int32_t& value) = 0;
    virtual int32_t SetInt(Handle handle, const WString& key, int32_t value) = 0;
    virtual int32_t GetString(Handle handle, const WString& key, const WString& defaultValue, WString& value) = 0;
    virtual int32_t SetString(Handle handle, const WString& key, const WString& value) = 0;
    virtual int32_t GetChildCount(Handle handle, const WString& key, int32_t& count) = 0;
    virtual int32_t GetKeyAt(Handle handle, const WString& key, int32_t index, WString& name) = 0;
    virtual int32_t GetArrayCount(Handle handle, const WString& key, int32_t& count) = 0;
    virtual int32_t SetArrayCount(Handle handle, const WString& key, int32_t count) = 0;
    virtual int32_t GetArrayString(Handle handle, const WString& key, int32_t index, WString& value) = 0;
    virtual int32_t SetArrayString(Handle handle, const WString& key, int32_t index, const WString& value) = 0;
    virtual int32_t RemoveArrayElement(Handle handle, const WString& key, int32_t index) = 0;
    // Where the document's file was kept aside when it could not be read whole, at this opening
    // or at an earlier one whose copy the player was not told of; its readable values are the
    // document then. Empty for a document read whole, missing, or whose copy was told.
    virtual WString GetDamagedCopy(Handle handle) = 0;
    // The player was told of the damaged copy: later openings no longer name it.
    virtual void ForgetDamagedCopy(Handle handle) = 0;

protected:
    ~IIniFileManager() = default;
};

} // namespace KX
