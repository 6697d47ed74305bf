#pragma once
// The top of the parameter-module tree. It owns the device module (and through it every generated
// module), stores every value in the parameter cache, announces each real change through the
// engine's callback and receives everything the device link delivers. One re-entrant value lock
// serialises edits, reads and received data.

#include "KXFramework/System/Mutex.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "Panel/Engine/IRootModule.h"
#include "Panel/Engine/ParamCache.h"

#include <memory>

class IDevice;

namespace KX {

class LRootModule : public IRootModule, public DeviceCommunicationReceiver, public ModuleTreeRoot {
public:
    using Key = LParameterizedModule::Key;
    using Value = LParameterizedModule::Value;
    using ChangeList = IArray<ParamValueT<VariantFast>>;
    // Runs on the caller's thread, inside the value lock when the caller holds it.
    using ChangeCallback = void (*)(void* context, ChangeList& changes, int32_t flag);

    static RCPtr<LRootModule> Create(bool offline);

    // The module operations the root answers itself.
    void SetFirstParamID(LParameterizedModule* parent, uint32_t firstParamId, uint32_t instanceIndex) override;
    RCPtr<LParameterizedModule> GetParamModule(uint32_t paramId) override;
    int32_t SetParamValue(const Key& key, const Value& value, bool fromDevice) override;
    Value GetParamValue(const Key& key) override;
    void RefreshParamValues() override;
    void ResetParamValues() override;
    // 0 stored, 1 unchanged, -1 out of range.
    HRESULT StoreParamValue(const Key& key, const Value& value) override;
    Value GetStoredParamValue(const Key& key) override;

    void NotifyParamChanged(const ParamKey& key, const VariantFast& value, int32_t flag) override;
    RCPtr<LDeviceCommunicationBase> GetDeviceCommunication() override;
    // A parameter id past the table (device properties, whose ids are negative, aside) names
    // nothing and is never followed: SetParam answers E_INVALIDARG (-1 offline, as its store does),
    // GetParam E_FAIL.
    HRESULT SetParam(const ParamKey& key, const VariantFast& value) override;
    HRESULT GetParam(const ParamKey& key, VariantFast& out) override;
    bool IsPastParamTable(uint32_t paramId) const;
    ConstRCPtr<IDevice> GetConstDevice() override;
    RCPtr<IDevice> GetDevice() override;

    virtual HRESULT Attach(ChangeCallback callback, void* context, const RCPtr<LParamCache>& cache,
                           const RCPtr<LDeviceCommunicationBase>& link, uint32_t firstParamId);
    virtual HRESULT ConnectDevice(const VariantBase& device);
    virtual HRESULT DetachDevice();
    virtual RCPtr<LParamCache> GetParamCache();
    virtual void InvokeChangeCallback(ChangeList& changes, int32_t flag);
    virtual bool IsDeviceReadParam(uint32_t paramId) override;
    virtual bool IsStateSuppressedParam(uint32_t paramId);
    virtual void CreateDevice();

    void OnDeviceData(const ParamValuesT<VariantFast>& values) override;
    HRESULT OnDeviceNotice(int32_t a, int32_t b, int32_t c) override;

    HRESULT SendPassThroughParamValue(const Key& key, const Value& value) override;

    // The value-typed forms of storing and reading, used by the root's own paths.
    int32_t StoreValue(const ParamKey& key, const VariantFast& value);
    VariantFast GetStoredValue(const ParamKey& key);

    bool IsOffline() const { return m_offline.load(); }
    // Called by the engine as it goes, since the root is counted and may be held longer.
    void ReleaseChangeCallback();

protected:
    explicit LRootModule(bool offline);
    ~LRootModule() override;

private:
    RCPtr<LParameterizedModule> FindOwningModule(int32_t id);
    void InitializeParamCache();
    void HandleDeviceElement(const VariantFast& element);

    std::atomic<bool> m_offline;
    RCPtr<IDevice> m_device;
    ChangeCallback m_callback = nullptr;
    void* m_callbackContext = nullptr; // an address: the engine that receives the changes
    RCPtr<LDeviceCommunicationBase> m_link;
    RCPtr<LParamCache> m_cache;
    Mutex m_valueLock;
    Array<ParamValueT<VariantFast>> m_changes; // one entry, overwritten for every announcement
};

} // namespace KX
