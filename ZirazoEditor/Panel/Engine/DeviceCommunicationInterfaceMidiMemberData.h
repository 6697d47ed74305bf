#pragma once
// The private state of the MIDI link: its ports, its worker, the identity hand-over and the
// handlers of what the MIDI service and the user interface send it.

#include "DeviceControl/GeneratedCode/Engine/Src/Globals.h"
#include "KXFramework/Midi/MidiCommInterface.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Notification/NotificationHandler.h"
#include "KXFramework/System/EventGatedThreader.h"
#include "KXFramework/System/TrafficLight.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "Panel/Engine/DeviceCommunicationInterfaceMidi.h"
#include "Panel/Engine/DeviceIdentity.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/MidiMessage.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class LDeviceCommunicationInterfaceMidi::MemberData : public KX::LNotificationClient, public KX::LThreadWorker {
public:
    using WString = KX::StringT<char16_t, char>;
    using Handlers = KX::LNotificationHandler<MemberData>;

    static constexpr uint32_t kWorkerPeriodMs = 500;
    static constexpr uint32_t kIdentityWaitMs = 2000;
    // The worker asks an instrument that refused or did not answer at most this often on its own
    // (the engine's pace); a new port or a port the player chose is asked at once.
    static constexpr uint32_t kIdentityPaceMs = 1500;
    static constexpr uint32_t kParameterPacingMs = 5;
    // The channel the player's notes, bend and hold go out on: the instrument's MIDI input channel.
    static constexpr uint32_t kMidiChannelParameter = IGlobals::kFirstParamID + IGlobals::eInputChannel;
    static constexpr const char16_t* kDefaultPortName = u"Varn Brevandel";

    MemberData(LDeviceCommunicationInterfaceMidi* owner, LRootModuleEngine* engine, KX::IEngineApplication* application);

    bool OpenDevicePorts();
    void ClosePorts();
    bool BothPortsOpen() const;
    KX::HRESULT SendToDevice(const KX::MidiMessage& message);
    KX::HRESULT CheckDeviceIdentity();
    // Posts VX21_FIRMWARE_REFUSED_NOTIFICATION when the refused version (0.0.0.0: none) or the
    // silence of the port changed.
    void ReportFirmwareRefusal(const std::array<int8_t, 4>& version, bool silent = false);
    int32_t SendParameterValue(const uint32_t* paramId, const KX::VariantFast& value);
    WString ReadInputPortName() const;
    WString ReadOutputPortName() const;

    // Any thread: the next worker pass, run at once, (re)connects through the engine. Starts the
    // worker if need be.
    void RequestConnection();
    // A connection begins: it answers every ask made so far.
    void TakeConnectionAsk();
    // The instrument on the ports gave no identity or one refused: the next connection tries the
    // next of the devices that share the port's name, if there are several.
    void RememberFailedIdentity();
    // One worker pass: port re-check, an asked-for connection, keep-alive or a paced reconnect,
    // port-list publication.
    int RefreshPorts(const KX::RCPtr<KX::LRefCountedObject>& parameter);
    int Run(const KX::RCPtr<KX::LRefCountedObject>& parameter) override { return RefreshPorts(parameter); }

    // The owner is going: no capture or request reaches it any more.
    void Detach();
    // The engine is going: as Detach, after the worker has ended.
    void StopCallingEngine();

    bool StartWorker();
    // Returns once no pass runs any more and the worker thread has ended.
    void StopWorker();

    void ReceiveNotification(const KX::RCPtr<KX::LNotificationDistributor>& distributor,
                             const KX::RCPtr<KX::LNotification>& notification) override;

    using Notified = KX::RCPtr<KX::LNotification>;
    using Distributor = KX::RCPtr<KX::LNotificationDistributor>;
    int OnMidiDataCaptured(const Distributor& distributor, const Notified& notification);
    int OnInputConnectionStatusChanged(const Distributor& distributor, const Notified& notification);
    int OnLoadZirazoOnDeviceRequest(const Distributor& distributor, const Notified& notification);
    int OnRemotePatchRequest(const Distributor& distributor, const Notified& notification);
    // The current patch or the global settings asked for once more (after a refused dump).
    int OnDeviceDataRequest(const Distributor& distributor, const Notified& notification);
    int OnImportPatchMessage(const Distributor& distributor, const Notified& notification);
    int OnTriggerHoldButton(const Distributor& distributor, const Notified& notification);
    int OnTriggerNote(const Distributor& distributor, const Notified& notification);
    int OnTriggerPitchBend(const Distributor& distributor, const Notified& notification);

    // Posts to the application notification center.
    void Post(const char16_t* name, const KX::ConstRCPtr<KX::LRefCountedObject>& payload);

    LDeviceCommunicationInterfaceMidi* GetOwner() const { return m_owner.load(); }
    const KX::RCPtr<KX::LMidiCommInterface>& GetService() const { return m_service; }
    int32_t GetPassCount() const { return m_passCount.load(); }
    bool IsWorkerStarted() const { return m_workerStarted.load(); }
    const DeviceIdentity& GetIdentity() const { return m_identity; }
    WString GetCapturePortNameInUse() const;
    WString GetRenderPortNameInUse() const;


protected:
    ~MemberData() override;

private:
    void ConnectThroughEngine();
    bool IdentityPaceElapsed() const;
    KX::MidiPortRef CapturePort() const;
    KX::MidiPortRef RenderPort() const;
    KX::HRESULT SendThrough(const KX::MidiPortRef& render, const KX::MidiMessage& message);
    void SendRequest(const KX::MidiMessage& request);
    std::optional<WString> ChooseCopyOfPortName(bool capture, const WString& configured) const;
    bool OpenPort(bool capture, const WString& configured);
    WString ReadPortName(const char16_t* key) const;
    // True when the list had changed and was posted.
    bool PublishPortList(bool capture);
    uint8_t ReadMidiChannel() const;
    void HandleSystemMessage(const int8_t* data, uint32_t count);
    void HandleParameterValue(const KX::MidiMessage& message);
    void HandleDump(int32_t type, const int8_t* data, uint32_t count);
    void PostDumpRefused(VX21DumpKind kind, int32_t reason, uint8_t bank, uint8_t preset);

    KX::VariantBase m_deviceId;
    KX::RCPtr<KX::LMidiCommInterface> m_service;
    std::atomic<LDeviceCommunicationInterfaceMidi*> m_owner; // not counted: the owner holds this object
    // Not counted, cleared when the engine stops the link's calls (it holds the link).
    std::atomic<LRootModuleEngine*> m_engine;
    KX::IEngineApplication* const m_application; // not counted: it outlives the engine and the link
    mutable std::mutex m_portLock; // the two references are read and replaced from several threads
    KX::MidiPortRef m_capturePort;
    KX::MidiPortRef m_renderPort;
    KX::RCPtr<KX::LEventGatedThreader> m_worker;
    KX::RCPtr<KX::LEvent> m_gate;
    uint64_t m_arrivalWatch = 0; // the worker's watch for devices plugged in; 0: none
    std::atomic<bool> m_workerStarted{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<int32_t> m_passCount{0};
    // Set by RequestConnection, cleared as a connection begins (one begun later covers the ask).
    std::atomic<bool> m_connectionAsked{false};
    // When the identity was last asked for, in the monotonic clock's milliseconds; 0: never.
    std::atomic<uint64_t> m_identityAskedAt{0};
    KX::TrafficLight m_identityLight;
    DeviceIdentity m_identity;
    std::mutex m_refusalLock; // the worker and the user interface's requests both connect
    std::array<int8_t, 4> m_reportedRefusal{};
    bool m_reportedSilent = false;
    KX::StringArrayT<char16_t, char> m_capturePortNames;
    KX::StringArrayT<char16_t, char> m_renderPortNames;
    WString m_capturePortNameInUse;
    WString m_renderPortNameInUse;
    // The names of the ports in use when the instrument last failed its identity check.
    WString m_failedCaptureName;
    WString m_failedRenderName;
    KX::RCPtr<Handlers> m_handlers;
    KX::RCPtr<KX::LNotificationCenter> m_applicationCenter;
};
