#include "Panel/Engine/DeviceCommunicationInterfaceMidi.h"

#include "KXFramework/Midi/MidiConnectionStatusChangedNotificationData.h"
#include "KXFramework/Midi/MidiPortNames.h"
#include "KXFramework/Midi/WinmmMidiComm.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/Notification/NotificationPayload.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/ObjectBase/Holder.h"
#include "KXFramework/ObjectBase/InternalReference.h"
#include "KXFramework/System/LIniFileManager.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "Panel/Engine/DeviceCommunicationInterfaceMidiMemberData.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/Engine/SysexMessageBuilders.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

using namespace KX;
using Self = LDeviceCommunicationInterfaceMidi;
using Data = LDeviceCommunicationInterfaceMidi::MemberData;

namespace {

std::u16string ToStd(const StringT<char16_t, char>& text)
{
    return std::u16string(text.GetConstBuffer(), text.GetLength());
}

uint64_t NowMs()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Never 0, which stands for "never asked".
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) + 1;
}

} // namespace

// ---- the interface ---------------------------------------------------------------------------

RCPtr<Self> Self::Create(LRootModuleEngine* engine, IEngineApplication* application)
{
    return RCPtr<Self>(new Self(engine, application));
}

Self::LDeviceCommunicationInterfaceMidi(LRootModuleEngine* engine, IEngineApplication* application)
    : m_data(new MemberData(this, engine, application))
{
}

Self::~LDeviceCommunicationInterfaceMidi()
{
    SetReceiving(false);
    m_data->StopWorker();
    m_data->Detach();
    m_data = nullptr;
}

bool Self::IsConnected()
{
    return m_data->BothPortsOpen();
}

int32_t Self::EnumerateDevices(DeviceList& devices, int32_t)
{
    devices.SetCount(1);
    devices.GetAt(0)->Set(static_cast<uint32_t>(0));
    return 0;
}

HRESULT Self::GetProperty(const ParamKey& key, VariantFast& out)
{
    return LDeviceCommunicationBase::GetProperty(key, out);
}

HRESULT Self::RequestDeviceData(const VariantBase&)
{
    m_data->TakeConnectionAsk();
    const MemberData::WString input = m_data->ReadInputPortName(), output = m_data->ReadOutputPortName();
    m_data->OpenDevicePorts();
    if (!m_data->BothPortsOpen()) {
        m_data->ReportFirmwareRefusal({});
        return E_FAIL;
    }
    if (Failed(m_data->CheckDeviceIdentity())) {
        m_data->RememberFailedIdentity();
        m_data->ClosePorts();
        return E_FAIL;
    }
    const Array<VariantFast> none;
    // Failures of the two requests are not reported: the answers are what counts, and a link that
    // broke on the way is seen by the next worker pass.
    (void)m_data->SendToDevice(BuildDataRequestMessage(VX21::kRequestCurrentPatch, none));
    (void)m_data->SendToDevice(BuildDataRequestMessage(VX21::kRequestGlobalSettings, none));
    // An ask for a connection made while this one went on (the port lists that show the port
    // again) is answered by it, unless the settings name other ports by now.
    if (m_data->ReadInputPortName() == input && m_data->ReadOutputPortName() == output)
        m_data->TakeConnectionAsk();
    return S_OK;
}

HRESULT Self::SendParameterChange(const ParamKey& key, const VariantFast& value)
{
    VariantFast copy(value);
    return m_data->SendParameterValue(&key.m_id, copy);
}

HRESULT Self::SendParameterChanges(const ParamValuesT<VariantFast>& values)
{
    const uint32_t n = values.IsArray() ? values.GetElementCount() : 0;
    if (n == 0)
        return E_FAIL;
    int32_t result = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const VariantFast entry = values.GetElement(i);
        int32_t id = -1;
        VariantFast value;
        if (entry.IsArray() && entry.GetElementCount() == 3) {
            id = entry.GetElement(1).GetInt32();
            value.Set(entry.GetElement(0).GetInt16());
        }
        if (id == 0) {
            result = 1;
        } else {
            const uint16_t key = GetSysexParamKeyForParameter(static_cast<uint32_t>(id));
            if (key == VX21::kNoSysexKey)
                return E_INVALIDARG;
            result = m_data->SendToDevice(BuildParameterChangeMessage(key, static_cast<uint16_t>(value.GetInt16())));
            if (result < 0)
                return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(MemberData::kParameterPacingMs));
    }
    return result;
}

bool Self::Connect(bool, uint32_t)
{
    m_data->StartWorker();
    return IsConnected();
}

bool Self::RequestConnection()
{
    m_data->RequestConnection();
    return true;
}

void Self::StopCallingEngine()
{
    m_data->StopCallingEngine();
}

int32_t Self::ConnectCurrentDevice(VariantBase& deviceId)
{
    deviceId.Set(static_cast<uint32_t>(0));
    return Connect(true, 500) ? 0 : -3;
}

int32_t Self::Disconnect()
{
    m_data->ClosePorts();
    return 0;
}

int32_t Self::GetDeviceInfo(const VariantBase&, uint8_t (&info)[kDeviceInfoSize])
{
    std::memset(info, 0, kDeviceInfoSize);
    return 0;
}

// ---- member data -----------------------------------------------------------------------------

Data::MemberData(LDeviceCommunicationInterfaceMidi* owner, LRootModuleEngine* engine, IEngineApplication* application)
    : m_owner(owner), m_engine(engine), m_application(application)
{
    m_deviceId.Set(static_cast<uint32_t>(0));
    m_service = LMidiCommInterface::Create();
    // The text ends in the line of this throw in this file, as at every throw site.
    if (!m_service)
        ThrowRuntimeError("Runtime Error : Null Pointer : Cannot get MIDI Communication Interface!"
            KX_ERROR_TAIL("LDeviceCommunicationInterfaceMidi::MemberData::MemberData",
                          "ZirazoEditor/Panel/Engine/DeviceCommunicationInterfaceMidi"));
    m_applicationCenter = LNotificationCenterManager::GetInstance()->GetCenter(ApplicationCenterName);
    m_handlers = RCPtr<Handlers>(new Handlers(this));
    const RCPtr<LNotificationDistributor> service(m_service);
    const RCPtr<LNotificationDistributor> center(m_applicationCenter);
    m_handlers->RegisterNotification(&MemberData::OnMidiDataCaptured, service, NID_MIDI_DATA_CAPTURED);
    m_handlers->RegisterNotification(&MemberData::OnInputConnectionStatusChanged, service,
                                     NID_MIDI_INPUT_CONNECTION_STATUS_CHANGED);
    m_handlers->RegisterNotification(&MemberData::OnImportPatchMessage, center, VX21_IMPORT_PATCH_MESSAGE_NOTIFICATION);
    m_handlers->RegisterNotification(&MemberData::OnRemotePatchRequest, center, VX21_REMOTE_PATCH_REQUEST);
    m_handlers->RegisterNotification(&MemberData::OnDeviceDataRequest, center, VX21_DEVICE_DATA_REQUEST);
    m_handlers->RegisterNotification(&MemberData::OnLoadZirazoOnDeviceRequest, center,
                                     VX21_LOAD_ZIRAZO_ON_DEVICE_REQUEST);
    m_handlers->RegisterNotification(&MemberData::OnTriggerNote, center, NID_TRIGGER_NOTE_ON_DEVICE_REQ);
    m_handlers->RegisterNotification(&MemberData::OnTriggerPitchBend, center, NID_TRIGGER_PITCH_BEND_ON_DEVICE_REQ);
    m_handlers->RegisterNotification(&MemberData::OnTriggerHoldButton, center, NID_TRIGGER_HOLD_BUTTON_ON_DEVICE_REQ);
}

Data::~MemberData()
{
    // A worker never stopped leaves no watch behind to wake a gate nobody waits on.
    if (m_arrivalWatch != 0)
        LWinmmMidiComm::StopWatchingArrivals(m_arrivalWatch);
}

void Data::ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                               const RCPtr<LNotification>& notification)
{
    if (m_handlers)
        m_handlers->Dispatch(distributor, notification);
}

MidiPortRef Data::CapturePort() const
{
    std::lock_guard guard(m_portLock);
    return m_capturePort;
}

MidiPortRef Data::RenderPort() const
{
    std::lock_guard guard(m_portLock);
    return m_renderPort;
}

bool Data::BothPortsOpen() const
{
    std::lock_guard guard(m_portLock);
    return m_capturePort && m_renderPort;
}

Data::WString Data::GetCapturePortNameInUse() const
{
    std::lock_guard guard(m_portLock);
    return m_capturePortNameInUse;
}

Data::WString Data::GetRenderPortNameInUse() const
{
    std::lock_guard guard(m_portLock);
    return m_renderPortNameInUse;
}

Data::WString LDeviceCommunicationInterfaceMidi::GetPortNameInUse(bool input) const
{
    return input ? m_data->GetCapturePortNameInUse() : m_data->GetRenderPortNameInUse();
}

void Data::ClosePorts()
{
    MidiPortRef capture, render;
    {
        std::lock_guard guard(m_portLock);
        capture = std::move(m_capturePort);
        render = std::move(m_renderPort);
        m_capturePort = nullptr;
        m_renderPort = nullptr;
    }
    // Released outside the lock: a port closes its device as it goes.
    capture = nullptr;
    render = nullptr;
}

Data::WString Data::ReadPortName(const char16_t* key) const
{
    IIniFileManager::Handle userSettings =
        m_application != nullptr ? m_application->GetSettingsFiles(IEngineApplication::kUserSettings) : nullptr;
    if (userSettings == nullptr)
        return WString(kDefaultPortName);
    WString value;
    if (m_application->GetSettingsManager()->GetString(userSettings, WString(key), WString(kDefaultPortName), value) < 0 ||
        value.IsEmpty())
        return WString(kDefaultPortName);
    return value;
}

Data::WString Data::ReadInputPortName() const
{
    return ReadPortName(u"InputPortName");
}

Data::WString Data::ReadOutputPortName() const
{
    return ReadPortName(u"OutputPortName");
}

// Where several devices share the name a port of that direction is configured by (or, for a
// name not listed, the default), the numbered copy to open: the one that came last, or after a
// failed identity check the one after the device that failed, so that a new instrument beside one
// that hangs is asked too. None where at most one device goes by the name.
std::optional<Data::WString> Data::ChooseCopyOfPortName(bool capture, const WString& configured) const
{
    MidiPortNameList listed;
    (void)(capture ? LWinmmMidiComm::GetCaptureDeviceNames(listed) : LWinmmMidiComm::GetRenderDeviceNames(listed));
    MidiPortNameList copies = ListedCopiesOfPortName(listed, ToStd(configured));
    if (copies.empty())
        copies = ListedCopiesOfPortName(listed, kDefaultPortName);
    if (copies.size() < 2)
        return std::nullopt;
    std::u16string failed;
    {
        std::lock_guard guard(m_portLock);
        failed = ToStd(capture ? m_failedCaptureName : m_failedRenderName);
    }
    const auto at = std::find(copies.begin(), copies.end(), failed);
    const size_t next = at == copies.end() ? 0 : (static_cast<size_t>(at - copies.begin()) + 1) % copies.size();
    return WString(copies[next].c_str());
}

void Data::RememberFailedIdentity()
{
    std::lock_guard guard(m_portLock);
    m_failedCaptureName = m_capturePortNameInUse;
    m_failedRenderName = m_renderPortNameInUse;
}

bool Data::OpenPort(bool capture, const WString& configured)
{
    const auto open = [&](const WString& name) {
        MidiPortRef port;
        const HRESULT result = capture ? m_service->OpenCapturePort(name, port, false)
                                       : m_service->OpenRenderPort(name, port, false);
        if (Failed(result) || !port)
            return false;
        std::lock_guard guard(m_portLock);
        (capture ? m_capturePort : m_renderPort) = port;
        (capture ? m_capturePortNameInUse : m_renderPortNameInUse) = name;
        return true;
    };
    if (const std::optional<WString> copy = ChooseCopyOfPortName(capture, configured); copy && open(*copy))
        return true;
    if (open(configured))
        return true;
    return !(configured == kDefaultPortName) && open(WString(kDefaultPortName));
}

bool Data::OpenDevicePorts()
{
    if (!m_service)
        return false;
    ClosePorts();
    if (!OpenPort(true, ReadInputPortName()))
        return false;
    OpenPort(false, ReadOutputPortName());
    return BothPortsOpen();
}

HRESULT Data::SendThrough(const MidiPortRef& render, const MidiMessage& message)
{
    return m_service->SendBuffer(render, message);
}

HRESULT Data::SendToDevice(const MidiMessage& message)
{
    if (!CapturePort())
        return E_FAIL;
    MidiPortRef render = RenderPort();
    if (!render)
        return E_FAIL;
    const HRESULT first = SendThrough(render, message);
    if (first >= 0)
        return first;
    if (!OpenDevicePorts())
        return first;
    // The ports opened again may lead to another instrument than the one identified (the device
    // went and another of the name is there): the worker asks who it is and for its data.
    RequestConnection();
    const HRESULT second = SendThrough(RenderPort(), message);
    if (second < 0)
        ClosePorts();
    return second;
}

HRESULT Data::CheckDeviceIdentity()
{
    const MidiMessage request = BuildIdentityRequest();
    m_identityLight.SetRed();
    // A link that is stopping asks nothing more, and the stop ends a wait under way (StopWorker).
    if (m_stopRequested.load())
        return E_FAIL;
    m_identityAskedAt.store(NowMs());
    const HRESULT sent = SendToDevice(request);
    if (sent < 0)
        return sent;
    const bool answered = m_identityLight.Wait(kIdentityWaitMs) == 0;
    if (m_stopRequested.load())
        return E_FAIL;
    if (!answered) {
        ReportFirmwareRefusal({}, true);
        return E_FAIL;
    }
    const bool accepted = IsAcceptedDeviceVersion(m_identity.version);
    ReportFirmwareRefusal(accepted ? std::array<int8_t, 4>{} : m_identity.version);
    return accepted ? S_OK : E_FAIL;
}

void Data::ReportFirmwareRefusal(const std::array<int8_t, 4>& version, bool silent)
{
    {
        const std::lock_guard<std::mutex> hold(m_refusalLock);
        if (version == m_reportedRefusal && silent == m_reportedSilent)
            return;
        m_reportedRefusal = version;
        m_reportedSilent = silent;
    }
    RCPtr<VX21Payload<VX21FirmwareRefusedNotificationData>> payload(new VX21Payload<VX21FirmwareRefusedNotificationData>());
    payload->version = version;
    payload->silent = silent;
    Post(VX21_FIRMWARE_REFUSED_NOTIFICATION, ConstRCPtr<LRefCountedObject>(payload));
}

int32_t Data::SendParameterValue(const uint32_t* paramId, const VariantFast& value)
{
    if (paramId == nullptr)
        return E_INVALIDARG;
    if (*paramId == 0)
        return 1;
    const uint16_t key = GetSysexParamKeyForParameter(*paramId);
    if (key == VX21::kNoSysexKey)
        return E_INVALIDARG;
    return SendToDevice(BuildParameterChangeMessage(key, static_cast<uint16_t>(value.GetInt16())));
}

// ---- the worker ------------------------------------------------------------------------------

// Each link starts its own worker on its first Connect. A flag shared by the whole process would
// leave every later link (a second one made after the first went) without the pass that keeps it
// alive and reconnects it; the program makes one link, so it sees no difference.
bool Data::StartWorker()
{
    if (m_owner.load() == nullptr)
        return false; // going: no new worker
    bool expected = false;
    if (!m_workerStarted.compare_exchange_strong(expected, true))
        return false;
    m_gate = RCPtr<LEvent>(new LEvent());
    // The worker's reference back to this object is internal: it must not keep the registrations
    // (and so this object) alive once the owner lets go.
    const RCPtr<LThreadWorker> self = TakeInternalReference<LThreadWorker>(this);
    m_worker = RCPtr<LEventGatedThreader>(new LEventGatedThreader(m_gate, self, nullptr, kWorkerPeriodMs, 0));
    // An instrument plugged in is connected to at once, not at the next pass.
    m_arrivalWatch = LWinmmMidiComm::WatchArrivals([gate = m_gate] { gate->Set(); });
    m_gate->Set();
    return true;
}

void Data::StopWorker()
{
    if (!m_worker)
        return;
    m_stopRequested.store(true);
    // A pass waiting for a silent instrument's identity would hold the close for up to its whole
    // wait: the stop ends that wait, and the pass gives up the connection.
    m_identityLight.SetGreen();
    LWinmmMidiComm::StopWatchingArrivals(m_arrivalWatch);
    m_arrivalWatch = 0;
    DecrementInternalReferences();
    // Its destruction opens the gate and joins the thread, so a pass under way ends first.
    m_worker = nullptr;
    m_workerStarted.store(false);
    m_stopRequested.store(false);
}

void Data::Detach()
{
    m_owner.store(nullptr);
    UnregisterAll();
}

// The owner goes first, so that a request made while the worker is stopped starts no new one.
void Data::StopCallingEngine()
{
    m_owner.store(nullptr);
    m_engine.store(nullptr);
    StopWorker();
    UnregisterAll();
}

int Data::RefreshPorts(const RCPtr<LRefCountedObject>&)
{
    // The count goes up when a pass has ended, so who waits for a count sees all that pass published.
    if (m_stopRequested.load()) {
        m_passCount.fetch_add(1);
        return 0;
    }
    // A port that came back is connected to within the refresh (OnInputConnectionStatusChanged).
    m_service->RefreshPortStatus();
    if (m_connectionAsked.load())
        ConnectThroughEngine();
    else if (BothPortsOpen())
        (void)SendToDevice(SysexTemplateMessage);
    else if (IdentityPaceElapsed())
        ConnectThroughEngine();
    if (PublishPortList(true) && BothPortsOpen())
        if (const std::optional<WString> copy = ChooseCopyOfPortName(true, ReadInputPortName());
            copy && !(*copy == GetCapturePortNameInUse()))
            RequestConnection(); // a device of the port's name came beside the one in use: see who it is
    PublishPortList(false);
    m_passCount.fetch_add(1);
    return 0;
}

void Data::RequestConnection()
{
    if (m_owner.load() == nullptr)
        return; // going: no new worker
    m_connectionAsked.store(true);
    if (!StartWorker() && m_gate)
        m_gate->Set();
}

void Data::TakeConnectionAsk()
{
    m_connectionAsked.store(false);
}

void Data::ConnectThroughEngine()
{
    if (LRootModuleEngine* engine = m_engine.load())
        engine->ConnectToDevice(m_deviceId, false);
    else
        TakeConnectionAsk();
}

// An instrument that refused its firmware, or gave no answer, is not asked again on every pass:
// the ports themselves are looked for every pass, which costs the instrument nothing.
bool Data::IdentityPaceElapsed() const
{
    const uint64_t asked = m_identityAskedAt.load();
    return asked == 0 || NowMs() - asked >= kIdentityPaceMs;
}

bool Data::PublishPortList(bool capture)
{
    MidiPortNameList names;
    if (Failed(capture ? LWinmmMidiComm::GetCaptureDeviceNames(names) : LWinmmMidiComm::GetRenderDeviceNames(names)))
        return false;
    StringArrayT<char16_t, char>& stored = capture ? m_capturePortNames : m_renderPortNames;
    bool same = stored.GetCount() == names.size();
    for (uint32_t i = 0; same && i < names.size(); ++i)
        same = ToStd(*stored.GetAt(i)) == names[i];
    if (same)
        return false;
    stored.SetCount(0);
    for (const std::u16string& name : names)
        stored.Add(WString(name.c_str()));
    RCPtr<VX21Payload<MidiPortsListChangedNotificationData>> payload(
        new VX21Payload<MidiPortsListChangedNotificationData>());
    payload->portNames = stored;
    payload->nameInUse = capture ? GetCapturePortNameInUse() : GetRenderPortNameInUse();
    Post(capture ? VX21_MIDI_INPUT_PORTS_CHANGED_NOTIFICATION : VX21_MIDI_OUTPUT_PORTS_CHANGED_NOTIFICATION,
         ConstRCPtr<LRefCountedObject>(payload));
    return true;
}

void Data::Post(const char16_t* name, const ConstRCPtr<LRefCountedObject>& payload)
{
    if (!m_applicationCenter)
        return;
    RCPtr<LNotification> notification;
    LNotification::Create(notification, name, payload);
    if (notification)
        m_applicationCenter->PostNotification(notification);
}

// ---- handlers of status changes and of the user interface's requests ------------------------

int Data::OnInputConnectionStatusChanged(const Distributor&, const Notified& notification)
{
    const auto* status = notification ? dynamic_cast<const LMidiConnectionStatusChangedNotificationData*>(
                                            notification->GetPayload().Get())
                                      : nullptr;
    LRootModuleEngine* engine = m_engine.load();
    if (status == nullptr || engine == nullptr)
        return 1;
    if (status->GetStatus() == 1)
        engine->ConnectToDevice(m_deviceId, false);
    else
        engine->Disconnect();
    return 1;
}

int Data::OnLoadZirazoOnDeviceRequest(const Distributor&, const Notified& notification)
{
    const auto* request = NotificationPayload<VX21Payload<VX21LoadPatchOnDeviceRequestNotificationData>>(notification);
    if (request != nullptr && request->bank < VX21::kSlotsPerBank && request->preset < VX21::kSlotsPerBank)
        (void)SendToDevice(BuildLoadZirazoMessage(request->bank, request->preset));
    return 1;
}

int Data::OnRemotePatchRequest(const Distributor&, const Notified& notification)
{
    const auto* request = NotificationPayload<VX21Payload<VX21RemotePatchRequestNotificationData>>(notification);
    if (request == nullptr)
        return 1;
    Array<VariantFast> place;
    VariantFast bank, preset;
    bank.Set(request->bank);
    preset.Set(request->preset);
    place.Add(bank);
    place.Add(preset);
    const MidiMessage message = BuildDataRequestMessage(VX21::kRequestStoredPatch, place);
    if (message.GetCount() > 0)
        (void)SendToDevice(message);
    return 1;
}

int Data::OnDeviceDataRequest(const Distributor&, const Notified& notification)
{
    const auto* request = NotificationPayload<VX21Payload<VX21DeviceDataRequestNotificationData>>(notification);
    if (request == nullptr || request->kind == VX21DumpKind::StoredPatch)
        return 1;
    const Array<VariantFast> none;
    (void)SendToDevice(BuildDataRequestMessage(
        request->kind == VX21DumpKind::GlobalSettings ? VX21::kRequestGlobalSettings : VX21::kRequestCurrentPatch, none));
    return 1;
}

int Data::OnImportPatchMessage(const Distributor&, const Notified& notification)
{
    const auto* request = NotificationPayload<VX21Payload<VX21ImportPatchRequestNotificationData>>(notification);
    if (request == nullptr)
        return 1;
    const MidiMessage message = request->bank >= 0x80
                                    ? BuildPatchDumpMessage(request->main, request->sequence)
                                    : BuildStorePatchMessage(request->main, request->sequence, request->bank,
                                                             request->preset);
    if (message.GetCount() == 0)
        return 1;
    RCPtr<LHolder<int>> result(new LHolder<int>());
    **result = SendToDevice(message);
    Post(VX21_IMPORT_PATCH_RESULT_NOTIFICATION, ConstRCPtr<LRefCountedObject>(result));
    return 1;
}

uint8_t Data::ReadMidiChannel() const
{
    LRootModuleEngine* engine = m_engine.load();
    if (engine == nullptr)
        return 0;
    VariantFast channel;
    engine->GetParamValue(ParamKey{kMidiChannelParameter, VariantFast()}, channel);
    return channel.GetUInt8();
}

int Data::OnTriggerNote(const Distributor&, const Notified& notification)
{
    if (const auto* request = NotificationPayload<VX21Payload<TriggerNoteOnDeviceNotificationData>>(notification))
        (void)SendToDevice(BuildNoteMessage(ReadMidiChannel(), request->note, request->velocity, request->on));
    return 1;
}

int Data::OnTriggerHoldButton(const Distributor&, const Notified& notification)
{
    if (const auto* request = NotificationPayload<VX21Payload<TriggerHoldOnDeviceNotificationData>>(notification))
        (void)SendToDevice(BuildHoldButtonMessage(ReadMidiChannel(), request->hold));
    return 1;
}

int Data::OnTriggerPitchBend(const Distributor&, const Notified& notification)
{
    if (const auto* request = NotificationPayload<VX21Payload<TriggerPitchBendOnDeviceNotificationData>>(notification))
        (void)SendToDevice(BuildPitchBendMessage(ReadMidiChannel(), request->position));
    return 1;
}
