#pragma once
// The one object through which the editor reaches the instrument's parameters: it owns the device
// link, the root module and the parameter cache, keeps the connection state, runs the connection
// worker and turns every value change of the model into a posted notification.
//
// Threads: the UI thread makes, initializes and ends the engine and makes every edit; the engine's
// worker (Run) watches the connection and the device list; the MIDI interface thread reconnects
// when its ports come back; the MIDI capture thread changes the model with the instrument's
// values. Each public method below names the threads that call it. The model is read and written
// under the root module's lock, the connection and device list under the engine's own (m_lock),
// and the connection state is also kept in an atomic word that any thread may read.

#include "KXFramework/Notification/NotificationCenter.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Notification/NotificationHandler.h"
#include "KXFramework/ObjectBase/Pair.h"
#include "KXFramework/ObjectBase/Wrapper.h"
#include "KXFramework/System/Event.h"
#include "KXFramework/System/Mutex.h"
#include "KXFramework/System/RetriggerableThreader.h"
#include "KXFramework/System/ThreadWorker.h"
#include "Panel/Engine/RootModule.h"
#include "Panel/Engine/RootModuleEngineState.h"

#include <atomic>
#include <memory>


namespace KX {
class LZirazoLibrary;
class LZirazoPackLibrary;
class LPackLibrarySyncer;
class RootModuleEngineParams;
class IZirazoParamEngine;
class IEngineApplication;
} // namespace KX

inline constexpr KX::WideChar NID_PARAM_MODULE_CHANGE_REQ[] = u"NID_PARAM_MODULE_CHANGE_REQ";
inline constexpr KX::WideChar NID_PARAM_MODULE_STATE_CHANGE[] = u"NID_PARAM_MODULE_STATE_CHANGE";
inline constexpr KX::WideChar NID_DEVICE_CONNECTION_STATE_CHANGE[] = u"NID_DEVICE_CONNECTION_STATE_CHANGE";
inline constexpr KX::WideChar NID_REMOTE_DEVICE_LIST_CHANGE[] = u"NID_REMOTE_DEVICE_LIST_CHANGE";

class LRootModuleEngine : public KX::LNotificationClient, public KX::LThreadWorker {
public:
    enum DeviceConnectionState : int32_t {
        Disconnected = KX::RootModuleEngineState::kDisconnected,
        ConnectPending = KX::RootModuleEngineState::kConnectPending,
        ConnectionLost = KX::RootModuleEngineState::kConnectionLost,
        Connected = KX::RootModuleEngineState::kConnected,
    };

    using ParamKey = KX::ParamKey;
    using ParamValue = KX::ParamValueT<KX::VariantFast>;
    using ParamValueList = KX::IArray<ParamValue>;
    using StateChangePair = KX::LPair<ParamKey, KX::VariantFast, &KX::ParamDescriptorToString, KX::LTaggableObject>;
    using StateChangeSet = KX::LWrapper<KX::ParamValuesEx, KX::LRefCountedObject>;

    static constexpr uint32_t kWorkerPeriodMs = 1500;
    static constexpr int32_t kDefaultRequestIntervalMs = 67;

    // The application whose settings, folders and strings the engine's link and libraries use; it
    // makes the engine and ends it before it goes itself, so it is not counted. Without one the link
    // opens the ports of the default name and Initialize throws where it makes the libraries.
    explicit LRootModuleEngine(KX::IEngineApplication* application = nullptr);

    // UI thread: the application center's drain, and the engine's end.
    void ReceiveNotification(const KX::RCPtr<KX::LNotificationDistributor>& distributor,
                             const KX::RCPtr<KX::LNotification>& notification) override;
    KX::HRESULT UnregisterNotification(const KX::RCPtr<KX::LNotificationDistributor>& distributor,
                                       const KX::WideChar* name) override;
    KX::HRESULT ReleaseInternalReferences() override;

    // Opens the link, makes the root module (offline when the link would not open) and the cache,
    // publishes every parameter's state, connects to the first device and makes the libraries.
    // Throws when the change-request registration fails. UI thread, at start.
    virtual KX::HRESULT Initialize(int32_t firstParamId);
    // UI thread, at the end.
    virtual void Uninitialize();
    // Any thread.
    virtual bool IsReady();
    // Sets a value through the root module; E_FAIL unless connected. A failed set re-reads the
    // connection state. UI thread: the panels' edits, the librarian's store.
    virtual KX::HRESULT SetParamValue(const ParamKey& key, const KX::IVariant& value);
    // The model's value; out is cleared and E_FAIL returned without a root module. Any thread
    // (the UI thread's views and librarian, the MIDI link for the channel of a note it sends).
    virtual KX::HRESULT GetParamValue(const ParamKey& key, KX::VariantFast& out);
    // Posts the current values of the described parameters, leaving out the state-suppressed ones.
    // UI thread.
    virtual int32_t PublishParamStates(const KX::ParamDescriptorsT<KX::VariantFast>& descriptors);
    // Fills values[start, start + count) with ids firstId...; a negative start empties the list first.
    // Any thread, as GetParamValue.
    virtual int32_t GetParamValues(uint32_t firstId, uint32_t count, KX::IArray<ParamValue>& values, int32_t start);
    // Queues a read of the parameter from the instrument; the queue goes out at most once an
    // interval and only while connected (S_FALSE: kept for later). UI thread.
    virtual KX::HRESULT QueueParamRequest(const ParamKey& key);
    // Any thread (an atomic).
    virtual void SetParamRequestInterval(int32_t milliseconds);
    virtual int32_t GetParamRequestInterval();
    // The link's device list. UI thread.
    virtual KX::HRESULT EnumerateDevices(KX::IArray<KX::VariantBase>& devices);
    // The devices the polling worker last saw; without polling, the link's list of this moment.
    // Any thread, under the engine lock.
    virtual KX::HRESULT GetRemoteDevices(KX::IArray<KX::VariantBase>& devices);
    // UI thread, before polling starts.
    virtual int32_t SetDeviceTypeFilter(const KX::IArray<unsigned long>& types);
    // Connects the root module to the device. With retry, a device that is there but does not
    // answer yet stays pending and the worker keeps trying. UI thread, and the MIDI interface
    // thread when its ports open again; the engine lock orders the two.
    // Connections are made one at a time; the engine lock is not held while the link waits for the
    // instrument, so that the UI thread's reads of the state and the device list never wait on it.
    virtual KX::HRESULT ConnectToDevice(const KX::VariantBase& device, bool retry);
    // Any thread that must not wait for the instrument (the UI thread): the connection is made on
    // the link's own thread where it has one, and its outcome arrives as a connection-state
    // change (S_FALSE: under way); a link without one is connected here, as ConnectToDevice.
    virtual KX::HRESULT RequestConnection(const KX::VariantBase& device);
    // Forgets the current, pending and lost device and disconnects the link. As ConnectToDevice.
    virtual KX::HRESULT Disconnect();
    // Any thread, under the engine lock.
    virtual void GetCurrentDevice(KX::VariantBase& device);
    // Any thread: read from the atomic state word, so a connection under way never holds it up.
    virtual DeviceConnectionState GetConnectionState();
    // The UI thread and the worker, which asks it every pass.
    virtual KX::HRESULT GetDeviceInfo(const KX::VariantBase& device, uint8_t (&info)[KX::kDeviceInfoSize]);
    // Starts or stops the worker's watch of the device list. The link is probed once; a link that
    // cannot poll leaves polling off and its failure is returned. UI thread.
    virtual KX::HRESULT EnableDevicePolling(bool on);
    // With it on, a connected device that goes away is kept as lost and reconnected when it returns.
    // UI thread.
    virtual void SetAutoReconnect(bool on);
    // The root module's classification of a parameter; false without a root module. Any thread.
    virtual bool IsDeviceReadParam(uint32_t paramId);
    virtual bool IsStateSuppressedParam(uint32_t paramId);
    // Any thread: the reference is read through its shared slot.
    virtual KX::RCPtr<LDeviceCommunicationBase>& GetDeviceCommunication(KX::RCPtr<LDeviceCommunicationBase>& out);
    // PublishParamStates over every id from the first parameter on. UI thread.
    virtual int32_t PublishAllParamStates();
    // The factories Initialize calls; tests replace them. UI thread, within Initialize.
    virtual KX::RCPtr<LParamCache>& CreateParamCache(KX::RCPtr<LParamCache>& out);
    virtual KX::RCPtr<KX::LRootModule>& CreateRootModule(KX::RCPtr<KX::LRootModule>& out, bool offline);
    virtual KX::RCPtr<LDeviceCommunicationBase>& CreateDeviceCommunication(KX::RCPtr<LDeviceCommunicationBase>& out);
    // Posts the changes: one pair notification each for up to two, else one set. The thread that
    // changed the model: the capture thread for the instrument's values, the UI thread otherwise.
    virtual void PostParamStateChanges(ParamValueList& values);

    // Any thread.
    int32_t GetFirstParamID();
    KX::RCPtr<KX::LRootModule> GetRootModule();
    // The preset files' view of this engine while its libraries live; null otherwise. UI thread.
    KX::IZirazoParamEngine* GetLibrarianParams();

    // The librarian the views read directly; set and cleared on the UI thread.
    KX::RCPtr<KX::LZirazoLibrary> m_presetLibrary;
    KX::RCPtr<KX::LZirazoPackLibrary> m_packLibrary;
    KX::RCPtr<KX::LPackLibrarySyncer> m_packSyncer;

protected:
    ~LRootModuleEngine() override;

    virtual bool IsDeviceAvailable(const KX::VariantBase& device);
    virtual bool IsCurrentDeviceAvailable();
    virtual void UpdateConnectionState();
    virtual KX::HRESULT StartWorker();
    virtual void StopWorkerIfIdle();
    virtual bool StopWorker();

    int Run(const KX::RCPtr<KX::LRefCountedObject>& parameter) override;
    int OnParamModuleChangeRequest(const KX::RCPtr<KX::LNotificationDistributor>& distributor,
                                   const KX::RCPtr<KX::LNotification>& notification);

    // The pass period of the worker; fixed in the product, shorter in tests.
    uint32_t m_workerPeriodMs = kWorkerPeriodMs;

private:
    // Every reference is stored under the engine lock and read through the shared slot, so a
    // reader never copies a pointer that another thread is replacing.
    struct Members {
        KX::RCPtr<LDeviceCommunicationBase, std::atomic<LDeviceCommunicationBase*>> link;
        KX::RCPtr<LParamCache, std::atomic<LParamCache*>> cache;
        KX::RCPtr<KX::LRootModule, std::atomic<KX::LRootModule*>> root;
    };

    static void ParamChangeCallback(void* context, KX::LRootModule::ChangeList& changes, int32_t flag);
    KX::RCPtr<LDeviceCommunicationBase> Link();
    KX::RCPtr<KX::LRootModule> Root();
    KX::RCPtr<KX::LNotificationCenter> Center();
    void PostNotification(const KX::WideChar* name, const KX::ConstRCPtr<KX::LRefCountedObject>& payload);
    void PostConnectionState(DeviceConnectionState state);
    void PostDeviceCount(uint32_t count);
    bool IsWorkerRunning();
    void RunWorkerPass(KX::Array<KX::VariantBase>& devices, uint32_t& quickPasses, bool& fullScanPending);
    void ReconnectStep();
    void WorkerSleep(uint32_t milliseconds);
    void CreateLibraries();
    void ReleaseLibraries();

    KX::IEngineApplication* const m_application;
    KX::RCPtr<KX::LNotificationHandler<LRootModuleEngine>> m_handlers;
    KX::RootModuleEngineState m_state;
    KX::Array<KX::VariantBase> m_remoteDevices;
    KX::VariantBase m_currentDevice;
    KX::RetriggerableThreader m_worker;
    KX::Event m_workerWake{true};
    KX::VariantBase m_lostDevice;
    KX::Mutex m_lock;
    // Held for a whole ConnectToDevice, taken before the engine lock: one connection at a time.
    KX::Mutex m_connectLock;
    KX::Array<ParamKey> m_pendingRequests;
    std::atomic<int32_t> m_requestInterval{kDefaultRequestIntervalMs};
    std::atomic<uint32_t> m_lastRequestTime{0};
    KX::Array<unsigned long> m_deviceTypes;
    KX::RCPtr<KX::LNotificationCenter, std::atomic<KX::LNotificationCenter*>> m_center;
    std::unique_ptr<Members> m_members;
    // The preset files' view of this engine, handed to the librarian while the libraries live.
    std::unique_ptr<KX::RootModuleEngineParams> m_librarianParams;
};
