#pragma once
// Does the work of the settings manager: the table of open documents, in the order of opening.

#include <memory>
#include <string>
#include <vector>

#include "KXFramework/System/IIniFileManager.h"
#include "KXFramework/System/XNode.h"

namespace KX {

class CIniFileManagerProxy : public IIniFileManager {
public:
    CIniFileManagerProxy();
    virtual ~CIniFileManagerProxy();

    int32_t Initialize(const WString& unused) override;
    int32_t CloseAll() override;
    int32_t OpenSettingsFile(const WString& path, const WString& version, const WString& application,
                             Handle& handle) override;
    int32_t SaveSettingsFile(Handle handle) override;
    bool HasKey(Handle handle, const WString& key) override;
    int32_t CloseSettingsFile(Handle handle, bool save) override;
    int32_t GetInt(Handle handle, const WString& key, int32_t defaultValue, int32_t& value) override;
    int32_t SetInt(Handle handle, const WString& key, int32_t value) override;
    int32_t GetString(Handle handle, const WString& key, const WString& defaultValue, WString& value) override;
    int32_t SetString(Handle handle, const WString& key, const WString& value) override;
    int32_t GetChildCount(Handle handle, const WString& key, int32_t& count) override;
    int32_t GetKeyAt(Handle handle, const WString& key, int32_t index, WString& name) override;
    int32_t GetArrayCount(Handle handle, const WString& key, int32_t& count) override;
    int32_t SetArrayCount(Handle handle, const WString& key, int32_t count) override;
    int32_t GetArrayString(Handle handle, const WString& key, int32_t index, WString& value) override;
    int32_t SetArrayString(Handle handle, const WString& key, int32_t index, const WString& value) override;
    int32_t RemoveArrayElement(Handle handle, const WString& key, int32_t index) override;
    WString GetDamagedCopy(Handle handle) override;
    void ForgetDamagedCopy(Handle handle) override;

    struct MemberData {
        struct IniFileInfo {
            std::string path;      // UTF-8
            std::string keyPrefix; // the settings version with "." as "_", then "."
            XNodeRoot document;
            bool modified { false };
            std::string damagedCopy; // UTF-8; empty unless the file could not be read whole, now or untold before
        };
        CIniFileManagerProxy* owner { nullptr };
        std::vector<std::unique_ptr<IniFileInfo>> files;
    };

private:
    using IniFileInfo = MemberData::IniFileInfo;

    IniFileInfo* FindSettingsFile(Handle handle) const;
    XNode* Find(IniFileInfo& file, const WString& key, uint32_t flags) const;
    // The file's document; a damaged file is kept aside (its path in damagedCopy, also when the
    // player has not been told of a copy kept at an earlier start) and what it still holds is the
    // document, salvaged, for the caller to write back.
    static XNodeRoot OpenDocument(const std::string& path, const std::string& application, std::string& damagedCopy,
                                  bool& salvaged);
    static int32_t Write(IniFileInfo& file);

    MemberData m_data;
};

} // namespace KX
