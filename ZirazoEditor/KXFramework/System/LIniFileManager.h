/*
 * Puts a reference-counted object in front of the settings implementation, so that clients can
 * share it through counted pointers. Each call goes straight to the proxy created with the
 * manager, and result codes and output arguments come back unchanged. The manager keeps no
 * document state and checks no handle or key itself.
 */
#pragma once
// The counted settings manager every client holds; it forwards each call to its proxy.

#include <memory>

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/System/CIniFileManagerProxy.h"

namespace KX {

// Overrides every function of the interface, all of them pure virtual. A function added there
// needs a forwarder here too, or this class becomes abstract and can no longer be created.
class LIniFileManager : public IIniFileManager, public virtual LRefCountedObject {
public:
    // The proxy is made here and never replaced, which is why the forwarders use it without a null
    // check.
    LIniFileManager() : m_proxy(std::make_unique<CIniFileManagerProxy>()) {}

    int32_t Initialize(const WString& unused) override { return m_proxy->Initialize(unused); }
    int32_t CloseAll() override { return m_proxy->CloseAll(); }
    // The proxy fills in the handle, and the caller hands it back in later calls on that document.
    // It stays valid only while the document is open, so it must not be kept past
    // CloseSettingsFile or CloseAll.
    int32_t OpenSettingsFile(const WString& path, const WString& version, const WString& application,
                             Handle& handle) override
    {
        return m_proxy->OpenSettingsFile(path, version, application, handle);
    }
    int32_t SaveSettingsFile(Handle handle) override { return m_proxy->SaveSettingsFile(handle); }
    bool HasKey(Handle handle, const WString& key) override { return m_proxy->HasKey(handle, key); }
    int32_t CloseSettingsFile(Handle handle, bool save) override { return m_proxy->CloseSettingsFile(handle, save); }
    int32_t GetInt(Handle handle, const WString& key, int32_t defaultValue, int32_t& value) override
    {
        return m_proxy->GetInt(handle, key, defaultValue, value);
    }
    int32_t SetInt(Handle handle, const WString& key, int32_t value) override { return m_proxy->SetInt(handle, key, value); }
    int32_t GetString(Handle handle, const WString& key, const WString& defaultValue, WString& value) override
    {
        return m_proxy->GetString(handle, key, defaultValue, value);
    }
    int32_t SetString(Handle handle, const WString& key, const WString& value) override
    {
        return m_proxy->SetString(handle, key, value);
    }
    int32_t GetChildCount(Handle handle, const WString& key, int32_t& count) override
    {
        return m_proxy->GetChildCount(handle, key, count);
    }
    int32_t GetKeyAt(Handle handle, const WString& key, int32_t index, WString& name) override
    {
        return m_proxy->GetKeyAt(handle, key, index, name);
    }
    int32_t GetArrayCount(Handle handle, const WString& key, int32_t& count) override
    {
        return m_proxy->GetArrayCount(handle, key, count);
    }
    int32_t SetArrayCount(Handle handle, const WString& key, int32_t count) override
    {
        return m_proxy->SetArrayCount(handle, key, count);
    }
    WString GetDamagedCopy(Handle handle) override { return m_proxy->GetDamagedCopy(handle); }
    void ForgetDamagedCopy(Handle handle) override { m_proxy->ForgetDamagedCopy(handle); }
    int32_t GetArrayString(Handle handle, const WString& key, int32_t index, WString& value) override
    {
        return m_proxy->GetArrayString(handle, key, index, value);
    }
    int32_t SetArrayString(Handle handle, const WString& key, int32_t index, const WString& value) override
    {
        return m_proxy->SetArrayString(handle, key, index, value);
    }
    int32_t RemoveArrayElement(Handle handle, const WString& key, int32_t index) override
    {
        return m_proxy->RemoveArrayElement(handle, key, index);
    }

protected:
    // Protected, so a client cannot delete the manager directly or place it on the stack; its life
    // ends through the reference count.
    ~LIniFileManager() override = default;

private:
    // Owned by this manager alone and destroyed with it.
    std::unique_ptr<CIniFileManagerProxy> m_proxy;
};

} // namespace KX
