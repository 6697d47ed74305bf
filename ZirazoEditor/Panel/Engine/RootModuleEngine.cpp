/*
 * Ties the editor's parameter model to a MIDI instrument and tells the rest of the application
 * what changed. Initialize opens the link, builds the root module on it, publishes the starting
 * values and tries the first device; edits then go through SetParamValue to the root module, and
 * model changes come back through ParamChangeCallback as posted notifications. A worker thread
 * repeats RunWorkerPass to re-read the connection, retry a pending or lost device and watch the
 * device list. Those paths share the state word, the current, lost and remote devices under
 * m_lock, and m_connectLock, which must be taken before m_lock.
 */
#include "Panel/Engine/RootModuleEngine.h"

#include "KXFramework/Notification/Notification.h"
#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/ObjectBase/Holder.h"
#include "Panel/Engine/DeviceCommunicationInterfaceMidi.h"
#include "Panel/Engine/EngineApplication.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/PackLibrarySyncer.h"
#include "Panel/Engine/Librarian/RootModuleEngineParams.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"
#include "Panel/Engine/ParamValuesExOps.h"

#include <chrono>
#include <thread>

using KX::HRESULT;
using KX::RCPtr;
using KX::VariantBase;
using KX::VariantFast;

namespace {

// The failure of the registration step names a fixed place: callers and logs match on it.
const char kInitializeFailureTail[] = " : LRootModuleEngine::Initialize : ZirazoEditor/Panel/Engine/RootModuleEngine : Line 324";

// Counted in RunWorkerPass: eight passes wait for a list change, the ninth scans in full and
// resets the count. With a 1500 ms period and waits that run to their time-out, that is about 12
// seconds of waiting between scans.
constexpr uint32_t kFullScanAfterQuickPasses = 8;
// StopWorker sleeps at least 1 ms per poll, so it waits ten seconds or more before giving up on a
// run that does not end.
constexpr uint32_t kStopPolls = 10000;
constexpr uint32_t kConnectTimeoutMs = 500;

// The count is cut to 32 bits and wraps after about 49.7 days, so use it only for unsigned
// differences: from 4294967290 to 10 the subtraction still gives 16. The steady clock keeps
// changes of the system time out of it.
uint32_t Milliseconds()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Orders by id first and by descriptor among equal ids. Two keys of which neither is less count as
// the same request in QueueParamRequest, so this order also decides what a duplicate is.
bool KeyLess(const KX::ParamKey& a, const KX::ParamKey& b)
{
    return a.m_id != b.m_id ? a.m_id < b.m_id : a.m_descriptor < b.m_descriptor;
}

// Compares position by position, so the same devices in another order count as a change and are
// announced again.
bool SameDevices(const KX::IArray<VariantBase>& a, const KX::IArray<VariantBase>& b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    for (uint32_t i = 0; i < a.GetCount(); ++i)
        if (!(*a.GetAt(i) == *b.GetAt(i)))
            return false;
    return true;
}

// An empty list stands for no restriction by type. The one static instance is built on first use,
// which the language makes safe when the UI thread and the worker arrive together.
const KX::Array<KX::DeviceTypeGuid>& AllDeviceTypes()
{
    static const KX::Array<KX::DeviceTypeGuid> types;
    return types;
}

// The option words of the engine's device-list requests. What each selects is the link's to define
// (the MIDI link answers neither request); the engine always asks with these.
constexpr uint32_t kListWaitOptions[5] = {0, 1, 1, 0, 0};
constexpr uint32_t kScanOptions[2] = {0, 1};

// A time-out of 0 asks for the list as it stands (and tells whether the link can poll at all).
int32_t WaitForDeviceList(LDeviceCommunicationBase& link, KX::DeviceList& devices, uint32_t timeoutMs)
{
    const auto& o = kListWaitOptions;
    return link.WaitForDeviceListChange(AllDeviceTypes(), devices, timeoutMs, o[0], o[1], o[2], o[3], o[4]);
}

} // namespace

LRootModuleEngine::LRootModuleEngine(KX::IEngineApplication* application)
    : m_application(application), m_members(std::make_unique<Members>())
{
    m_worker.GetThread().SetPriorityBoost(false);
}

LRootModuleEngine::~LRootModuleEngine()
{
    // First: the link's worker connects through this engine (and may start this engine's worker),
    // and the link may live on after it.
    if (const RCPtr<LDeviceCommunicationBase> link = Link())
        link->StopCallingEngine();
    StopWorker();
    m_worker.Stop();
    // The root module is counted and may outlive the engine in the hands of a GetRootModule
    // caller, while its change callback holds a bare pointer to this engine. Both ties are cut
    // here, after the worker has been told to stop.
    if (const RCPtr<KX::LRootModule> root = Root()) {
        root->DetachDevice();
        root->ReleaseChangeCallback();
    }
    ReleaseLibraries();
    // From here on Link and Root return null, which is why both test m_members first.
    m_members.reset();
}

// --- wiring -------------------------------------------------------------------------------------

RCPtr<LDeviceCommunicationBase> LRootModuleEngine::Link()
{
    return m_members ? RCPtr<LDeviceCommunicationBase>(m_members->link) : RCPtr<LDeviceCommunicationBase>();
}

RCPtr<KX::LRootModule> LRootModuleEngine::Root()
{
    return m_members ? RCPtr<KX::LRootModule>(m_members->root) : RCPtr<KX::LRootModule>();
}

KX::IZirazoParamEngine* LRootModuleEngine::GetLibrarianParams()
{
    return m_librarianParams.get();
}

RCPtr<KX::LRootModule> LRootModuleEngine::GetRootModule()
{
    return Root();
}

RCPtr<KX::LNotificationCenter> LRootModuleEngine::Center()
{
    return RCPtr<KX::LNotificationCenter>(m_center);
}

HRESULT LRootModuleEngine::Initialize(int32_t firstParamId)
{
    m_handlers = new (std::nothrow) KX::LNotificationHandler<LRootModuleEngine>(this);
    if (!m_handlers)
        return KX::E_FAIL;

    const RCPtr<KX::LNotificationCenter> center = KX::FindApplicationNotificationCenter();
    // Starting from a failure code makes a missing notification center take the same throwing path
    // as a failed registration.
    HRESULT step = KX::E_INVALIDARG;
    if (center) {
        const RCPtr<KX::LNotificationDistributor> distributor(center);
        // A request name that is already mapped counts as success, so the handler is not
        // registered a second time.
        step = m_handlers->IsMapped(distributor.Get(), NID_PARAM_MODULE_CHANGE_REQ)
                   ? KX::S_OK
                   : m_handlers->RegisterNotification(&LRootModuleEngine::OnParamModuleChangeRequest, distributor,
                                                      NID_PARAM_MODULE_CHANGE_REQ, 0);
    }
    if (KX::Failed(step))
        KX::ThrowFailedResult("Failed Result : " + KX::FormatFailedResult(step) + kInitializeFailureTail);
    // Stored only once registration has succeeded. Until then PostNotification drops what it is
    // given, so this has to come before the first publish below.
    m_center = center;

    RCPtr<LDeviceCommunicationBase> link;
    CreateDeviceCommunication(link);
    {
        // The lock covers just the store; making the link and opening it below run without it.
        KX::MutexGuard guard(&m_lock);
        m_members->link = link;
    }

    KX::Array<VariantBase> devices;
    // A missing link and a failed open both mean offline. Initialize still goes on, because the
    // root module is made in either case and needs this flag to know which kind to be.
    const bool offline = !link || link->OpenDevice() < 0;
    m_state.SetOffline(offline);
    if (!offline)
        link->EnumerateDevices(devices, 0);

    RCPtr<KX::LRootModule> root;
    CreateRootModule(root, offline);
    RCPtr<LParamCache> cache;
    CreateParamCache(cache);
    {
        KX::MutexGuard guard(&m_lock);
        m_members->root = root;
        m_members->cache = cache;
    }
    // The engine passes itself as the callback's context without a reference of its own; the
    // destructor takes the callback back.
    if (root)
        root->Attach(&LRootModuleEngine::ParamChangeCallback, this, cache, link, static_cast<uint32_t>(firstParamId));

    // ReceiveNotification ignores everything until this mark is set, so change requests reach
    // SetParamValue only after the root module is in place.
    m_state.MarkInitialized();
    PublishAllParamStates();

    // A first device that does not answer is no failure of Initialize: the result is dropped and
    // the connection state tells the outcome. Without retry the device is not kept for the worker
    // either.
    if (!offline && devices.GetCount() > 0)
        (void)ConnectToDevice(*devices.GetAt(0), false);

    CreateLibraries();
    return KX::S_OK;
}

// The factory pack is built from the preset library, so that one must be registered first; the
// syncer comes last so that the factory installs are not taken for user edits.
void LRootModuleEngine::CreateLibraries()
{
    if (m_application == nullptr)
        KX::ThrowRuntimeError("The application is not running.");
    if (!m_librarianParams)
        m_librarianParams = std::make_unique<KX::RootModuleEngineParams>(*this);

    KX::LZirazoLibrary::Create(m_presetLibrary, *m_application);
    KX::LibrarianLibraries::SetZirazoLibrary(m_presetLibrary);
    KX::LZirazoPackLibrary::Create(m_packLibrary, *m_application);
    KX::LibrarianLibraries::SetPackLibrary(m_packLibrary);
    m_packSyncer = KX::LPackLibrarySyncer::GetInstance();
}

// Registrations that another engine has taken over since are left to that engine.
void LRootModuleEngine::ReleaseLibraries()
{
    // Undone in the reverse order of CreateLibraries: the syncer first, then the pack library,
    // then the preset library, and last the parameter view they were made after.
    m_packSyncer = nullptr;
    if (m_packLibrary && KX::LibrarianLibraries::GetPackLibrary() == m_packLibrary)
        KX::LibrarianLibraries::SetPackLibrary(nullptr);
    m_packLibrary = nullptr;
    if (m_presetLibrary && KX::LibrarianLibraries::GetZirazoLibrary() == m_presetLibrary)
        KX::LibrarianLibraries::SetZirazoLibrary(nullptr);
    m_presetLibrary = nullptr;
    m_librarianParams.reset();
}

void LRootModuleEngine::Uninitialize() {}

bool LRootModuleEngine::IsReady()
{
    return true;
}

// The worker goes first because Run holds an internal reference until it returns. The result of
// StopWorker needs no test here: a run that is still going shows up as a nonzero internal count
// and gives E_FAIL. S_OK means that exactly one reference, the caller's, is left.
HRESULT LRootModuleEngine::ReleaseInternalReferences()
{
    StopWorker();
    Uninitialize();
    UnregisterAll();
    return GetInternalReferenceCount() == 0 && GetReferenceCount() == 1 ? KX::S_OK : KX::E_FAIL;
}

void LRootModuleEngine::ReceiveNotification(const RCPtr<KX::LNotificationDistributor>& distributor,
                                            const RCPtr<KX::LNotification>& notification)
{
    if (m_handlers && m_state.Load().IsInitialized())
        m_handlers->Dispatch(distributor, notification);
}

// The handler table and the base class each keep their own registration, so both are cleared.
// Before Initialize there is no table and only the base class is asked.
HRESULT LRootModuleEngine::UnregisterNotification(const RCPtr<KX::LNotificationDistributor>& distributor,
                                                  const KX::WideChar* name)
{
    if (m_handlers)
        m_handlers->UnregisterNotification(distributor.Get(), name);
    return LNotificationClient::UnregisterNotification(distributor, name);
}

// Requests arrive with the same pair type that state changes are posted with: key first, value
// second. A missing or different payload is ignored, and a refused set is not reported to the
// sender.
int LRootModuleEngine::OnParamModuleChangeRequest(const RCPtr<KX::LNotificationDistributor>&,
                                                  const RCPtr<KX::LNotification>& notification)
{
    if (notification)
        if (const auto* pair = dynamic_cast<const StateChangePair*>(notification->m_payload.Get()))
            (void)SetParamValue(pair->m_first, pair->m_second);
    return 1;
}

RCPtr<LParamCache>& LRootModuleEngine::CreateParamCache(RCPtr<LParamCache>& out)
{
    out = new LParamCache(KX::kParamIDCount);
    return out;
}

RCPtr<KX::LRootModule>& LRootModuleEngine::CreateRootModule(RCPtr<KX::LRootModule>& out, bool offline)
{
    out = KX::LRootModule::Create(offline);
    return out;
}

// The instrument is reached over MIDI; the link is bound to this engine.
RCPtr<LDeviceCommunicationBase>& LRootModuleEngine::CreateDeviceCommunication(RCPtr<LDeviceCommunicationBase>& out)
{
    out = LDeviceCommunicationInterfaceMidi::Create(this, m_application);
    return out;
}

RCPtr<LDeviceCommunicationBase>& LRootModuleEngine::GetDeviceCommunication(RCPtr<LDeviceCommunicationBase>& out)
{
    out = Link();
    return out;
}

int32_t LRootModuleEngine::GetFirstParamID()
{
    const RCPtr<KX::LRootModule> root = Root();
    return root ? static_cast<int32_t>(root->GetFirstParamID()) : 0;
}

// --- parameters ---------------------------------------------------------------------------------

HRESULT LRootModuleEngine::SetParamValue(const ParamKey& key, const KX::IVariant& value)
{
    const RCPtr<KX::LRootModule> root = Root();
    // Refused before the connection is looked at: a caller's wrong id says nothing about the link.
    if (root && root->IsPastParamTable(key.m_id))
        return KX::E_INVALIDARG;
    if (m_state.Load().GetConnection() != KX::RootModuleEngineState::kConnected)
        return KX::E_FAIL;
    if (!root)
        return KX::E_FAIL;
    VariantFast copy;
    copy.Set(value);
    const HRESULT result = root->SetParam(key, copy);
    // The check above saw only a snapshot of the state word, and the link can drop between it and
    // the set. Looking again here lets listeners learn of the loss at once, without waiting for a
    // worker pass.
    if (result < 0)
        UpdateConnectionState();
    return result;
}

HRESULT LRootModuleEngine::GetParamValue(const ParamKey& key, VariantFast& out)
{
    const RCPtr<KX::LRootModule> root = Root();
    if (!root) {
        out.Clear();
        return KX::E_FAIL;
    }
    return root->GetParam(key, out);
}

// Reads each descriptor as an array of two, id then parameter descriptor, looks up its value and
// gathers the results. They are posted in one call, so their number decides in
// PostParamStateChanges whether they go out singly or as a set.
int32_t LRootModuleEngine::PublishParamStates(const KX::ParamDescriptorsT<VariantFast>& descriptors)
{
    const uint32_t count = descriptors.GetElementCount();
    KX::Array<ParamValue> values;
    for (uint32_t i = 0; i < count; ++i) {
        ParamValue entry{static_cast<uint32_t>(-1), VariantFast(), VariantFast()};
        const VariantFast element = descriptors.GetElement(i);
        if (element.IsArray() && element.GetElementCount() == 2) {
            entry.m_id = static_cast<uint32_t>(element.GetElement(0).GetInt32());
            entry.m_descriptor = element.GetElement(1);
        }
        // Skipped before the value is read, so suppressed parameters cost no lookup and do not
        // count towards the size of the posting.
        if (IsStateSuppressedParam(entry.m_id))
            continue;
        GetParamValue(ParamKey{entry.m_id, entry.m_descriptor}, entry.m_value);
        values.Add(entry);
    }
    PostParamStateChanges(values);
    return 0;
}

int32_t LRootModuleEngine::PublishAllParamStates()
{
    return PublishParamStates(KX::MakeParamDescriptors({GetFirstParamID(), static_cast<int32_t>(KX::kParamIDCount)}));
}

// With firstId 10, count 3 and start 2, end is 5 and values[2] to values[4] receive ids 10, 11 and
// 12. Entries outside that range are left alone, so several ranges can be gathered into one list.
// The return is 0 even when single reads fail.
int32_t LRootModuleEngine::GetParamValues(uint32_t firstId, uint32_t count, KX::IArray<ParamValue>& values,
                                          int32_t start)
{
    if (start < 0) {
        values.RemoveAll();
        start = 0;
    }
    const uint32_t end = static_cast<uint32_t>(start) + count;
    // Only ever grows the list: a longer one keeps its tail. The size must be right before the
    // loop, which writes through GetAt.
    if (values.GetCount() < end)
        values.SetCount(end);
    for (uint32_t k = 0; k < count; ++k) {
        ParamValue& entry = *values.GetAt(static_cast<uint32_t>(start) + k);
        entry.m_id = firstId + k;
        entry.m_descriptor.Clear();
        GetParamValue(ParamKey{entry.m_id, VariantFast()}, entry.m_value);
    }
    return 0;
}

// Plain function for the root module to call; the context is the engine pointer given to Attach.
// It runs on whichever thread changed the model.
void LRootModuleEngine::ParamChangeCallback(void* context, KX::LRootModule::ChangeList& changes, int32_t)
{
    if (context)
        static_cast<LRootModuleEngine*>(context)->PostParamStateChanges(changes);
}

void LRootModuleEngine::PostParamStateChanges(ParamValueList& values)
{
    const uint32_t count = values.GetCount();
    if (count == 0)
        return;
    // Listeners must handle both payload types under the one name: two changes give two pair
    // notifications, three give a single set. The set keeps a large change, such as the full
    // publish at start, from flooding the center.
    if (count <= 2) {
        for (uint32_t i = 0; i < count; ++i) {
            const ParamValue& entry = *values.GetAt(i);
            const KX::ConstRCPtr<KX::LRefCountedObject> payload(
                new StateChangePair(ParamKey{entry.m_id, entry.m_descriptor}, entry.m_value));
            PostNotification(NID_PARAM_MODULE_STATE_CHANGE, payload);
        }
        return;
    }
    KX::ParamValuesEx set;
    KX::SetFromParamValues(set, values.GetData(), count);
    PostNotification(NID_PARAM_MODULE_STATE_CHANGE, KX::ConstRCPtr<KX::LRefCountedObject>(new StateChangeSet(set)));
}

// Merges the key into a sorted queue under the lock, then sends the queue if the connection and
// the interval allow it. S_FALSE means that nothing was sent by this call.
HRESULT LRootModuleEngine::QueueParamRequest(const ParamKey& key)
{
    KX::ParamDescriptorsT<VariantFast> request;
    {
        KX::MutexGuard guard(&m_lock);
        // Finds the first key not less than the new one. With ids 3 and 7 queued, 5 stops at
        // position 1 and is inserted between them; a second 5 stops at the same place and
        // overwrites its equal, so the queue stays sorted and free of duplicates.
        uint32_t position = 0;
        while (position < m_pendingRequests.GetCount() && KeyLess(*m_pendingRequests.GetAt(position), key))
            ++position;
        if (position < m_pendingRequests.GetCount() && !KeyLess(key, *m_pendingRequests.GetAt(position)))
            *m_pendingRequests.GetAt(position) = key;
        else
            m_pendingRequests.InsertAt(position, key);
        if (m_state.Load().GetConnection() != KX::RootModuleEngineState::kConnected)
            return KX::S_FALSE; // kept for the next request
        const uint32_t now = Milliseconds();
        // The difference must exceed the interval: at 67 ms, a request 67 ms after the last is
        // held back and one after 68 ms goes out.
        if (now - m_lastRequestTime.load() <= static_cast<uint32_t>(m_requestInterval.load()))
            return KX::S_FALSE;
        // Stored before the send and under the lock, so a send that fails uses up the interval
        // too.
        m_lastRequestTime.store(now);
        std::vector<VariantFast> entries;
        for (uint32_t i = 0; i < m_pendingRequests.GetCount(); ++i) {
            const ParamKey& pending = *m_pendingRequests.GetAt(i);
            const VariantFast pair[] = {VariantFast(static_cast<int32_t>(pending.m_id)), pending.m_descriptor};
            entries.emplace_back(pair, 2);
        }
        request.SetArray(entries.data(), static_cast<uint32_t>(entries.size()));
    }
    // The request is a finished local copy by now, so the link is called without the engine lock
    // and other threads are not held up by it.
    const RCPtr<LDeviceCommunicationBase> link = Link();
    const int32_t rc = link ? link->RequestParamValues(request) : KX::E_FAIL;
    return rc < 0 ? rc : KX::S_OK;
}

// Compared as unsigned in QueueParamRequest: a negative value becomes huge, and -1 holds back
// every request. With 0, two requests within the same millisecond still give only one send.
void LRootModuleEngine::SetParamRequestInterval(int32_t milliseconds)
{
    m_requestInterval.store(milliseconds);
}

int32_t LRootModuleEngine::GetParamRequestInterval()
{
    return m_requestInterval.load();
}

bool LRootModuleEngine::IsDeviceReadParam(uint32_t paramId)
{
    const RCPtr<KX::LRootModule> root = Root();
    return root && root->IsDeviceReadParam(paramId);
}

bool LRootModuleEngine::IsStateSuppressedParam(uint32_t paramId)
{
    const RCPtr<KX::LRootModule> root = Root();
    return root && root->IsStateSuppressedParam(paramId);
}

// --- devices and connection ---------------------------------------------------------------------

HRESULT LRootModuleEngine::EnumerateDevices(KX::IArray<VariantBase>& devices)
{
    const RCPtr<LDeviceCommunicationBase> link = Link();
    return link ? link->EnumerateDevices(devices, 0) : KX::E_FAIL;
}

HRESULT LRootModuleEngine::GetRemoteDevices(KX::IArray<VariantBase>& devices)
{
    KX::MutexGuard guard(&m_lock);
    // While polling is on, the list kept by the worker is copied and the link is not asked.
    if (m_state.Load().IsPolling()) {
        devices.Assign(m_remoteDevices);
        return KX::S_OK;
    }
    m_remoteDevices.RemoveAll();
    const RCPtr<LDeviceCommunicationBase> link = Link();
    const int32_t rc = link ? WaitForDeviceList(*link, m_remoteDevices, 0) : KX::E_FAIL;
    return rc < 0 ? rc : KX::S_OK;
}

int32_t LRootModuleEngine::SetDeviceTypeFilter(const KX::IArray<unsigned long>& types)
{
    KX::MutexGuard guard(&m_lock);
    m_deviceTypes.Assign(types);
    return 0;
}

HRESULT LRootModuleEngine::ConnectToDevice(const VariantBase& device, bool retry)
{
    KX::MutexGuard connecting(&m_connectLock);
    // Marked before Disconnect, which then leaves the state and the worker alone. Listeners so get
    // one change with the final outcome and no passing Disconnected when moving from one device to
    // another.
    m_state.BeginConnect();
    Disconnect();
    bool startWorker = false;
    // The link may wait seconds for the instrument here: outside the engine lock.
    const RCPtr<KX::LRootModule> root = Root();
    const HRESULT rc = root ? root->ConnectDevice(device) : KX::E_FAIL;
    {
        KX::MutexGuard guard(&m_lock);
        // A connected device is remembered, but the worker starts only if the device also reports
        // itself available. A failed one is kept only with retry and while available; it is then
        // awaited, and UpdateConnectionState turns that into ConnectPending. In the other cases
        // the current device stays empty.
        if (rc >= 0) {
            m_currentDevice = device;
            startWorker = IsDeviceAvailable(m_currentDevice);
        } else if (retry) {
            if (IsDeviceAvailable(device)) {
                m_state.AwaitDevice();
                m_currentDevice = device;
                startWorker = true;
            }
        } else {
            m_currentDevice.Clear();
        }
    }
    // Started outside the lock: a start may first wait for a stopping run, which needs the lock.
    if (startWorker)
        StartWorker();
    // Must precede the two calls below: StopWorkerIfIdle returns without doing anything while a
    // connection is marked as under way.
    m_state.EndConnect();
    UpdateConnectionState();
    StopWorkerIfIdle();
    return rc;
}

HRESULT LRootModuleEngine::RequestConnection(const VariantBase& device)
{
    const RCPtr<LDeviceCommunicationBase> link = Link();
    // The link is told only that a connection is wanted, not to which device; the argument counts
    // just when the link declines and the connection is made here.
    if (link && link->RequestConnection())
        return KX::S_FALSE;
    return ConnectToDevice(device, false);
}

HRESULT LRootModuleEngine::Disconnect()
{
    HRESULT rc = KX::E_FAIL;
    {
        KX::MutexGuard guard(&m_lock);
        // The awaited mark and both devices go together. If any stayed, the next state update or
        // worker pass could take up a device the caller has given up.
        m_state.StopAwaitingDevice();
        m_lostDevice.Clear();
        m_currentDevice.Clear();
        const RCPtr<LDeviceCommunicationBase> link = Link();
        if (link)
            rc = link->Disconnect();
    }
    // Inside ConnectToDevice these two steps are left to its end.
    if (!m_state.Load().IsConnecting()) {
        UpdateConnectionState();
        StopWorkerIfIdle();
    }
    return rc;
}

void LRootModuleEngine::GetCurrentDevice(VariantBase& device)
{
    KX::MutexGuard guard(&m_lock);
    device = m_currentDevice;
}

LRootModuleEngine::DeviceConnectionState LRootModuleEngine::GetConnectionState()
{
    return static_cast<DeviceConnectionState>(m_state.Load().GetConnection());
}

HRESULT LRootModuleEngine::GetDeviceInfo(const VariantBase& device, uint8_t (&info)[KX::kDeviceInfoSize])
{
    const RCPtr<LDeviceCommunicationBase> link = Link();
    return link ? link->GetDeviceInfo(device, info) : KX::E_FAIL;
}

// An empty device, a missing link and a failed query all count as not available, so callers need
// no checks of their own. Takes no lock: whoever passes m_currentDevice must hold m_lock.
bool LRootModuleEngine::IsDeviceAvailable(const VariantBase& device)
{
    if (device.IsEmpty())
        return false;
    const RCPtr<LDeviceCommunicationBase> link = Link();
    uint8_t info[KX::kDeviceInfoSize] = {};
    if (!link || link->GetDeviceInfo(device, info) < 0)
        return false;
    return info[KX::kDeviceInfoAvailableOffset] != 0;
}

bool LRootModuleEngine::IsCurrentDeviceAvailable()
{
    KX::MutexGuard guard(&m_lock);
    return IsDeviceAvailable(m_currentDevice);
}

// Picks the state by rank: a live link is Connected, else an awaited device is ConnectPending,
// else auto-reconnect with a device still available may give ConnectionLost, and all else is
// Disconnected. Holding the lock throughout keeps two threads from posting the same change twice.
void LRootModuleEngine::UpdateConnectionState()
{
    KX::MutexGuard guard(&m_lock);
    const RCPtr<LDeviceCommunicationBase> link = Link();
    const int32_t old = m_state.Load().GetConnection();
    DeviceConnectionState next = Disconnected;
    if (link && link->Connect(true, kConnectTimeoutMs)) {
        next = Connected;
    } else if (m_state.Load().IsDeviceAwaited()) {
        next = ConnectPending;
    } else if (m_state.Load().IsAutoReconnect() && IsDeviceAvailable(m_currentDevice)) {
        // Recorded only on the step down from Connected. The next pass finds the old state
        // ConnectionLost and the lost device still set, arrives at the same state and posts
        // nothing.
        if (old == Connected)
            m_lostDevice = m_currentDevice;
        next = m_lostDevice.IsEmpty() ? Disconnected : ConnectionLost;
    }
    if (next == old)
        return;
    m_state.EnterConnection(static_cast<KX::RootModuleEngineState::Connection>(next));
    PostConnectionState(next);
}

HRESULT LRootModuleEngine::EnableDevicePolling(bool on)
{
    if (on == m_state.Load().IsPolling())
        return KX::S_OK;
    m_state.SetPolling(on);
    if (!on) {
        StopWorkerIfIdle();
        return KX::S_OK;
    }
    if (!m_state.Load().IsPollingProbed()) {
        KX::Array<VariantBase> probe;
        const RCPtr<LDeviceCommunicationBase> link = Link();
        m_state.RecordPollingProbe(link ? WaitForDeviceList(*link, probe, 0) : KX::E_FAIL);
    }
    // The recorded result answers later calls as well, so a link that cannot poll is not asked
    // again; polling is switched back off and the same failure returned.
    const int32_t result = m_state.Load().GetPollingProbeResult();
    if (result < 0)
        m_state.SetPolling(false);
    else
        StartWorker();
    return result;
}

void LRootModuleEngine::SetAutoReconnect(bool on)
{
    if (on) {
        m_state.SetAutoReconnect(true);
        return;
    }
    if (!m_state.SetAutoReconnect(false))
        return;
    if (IsWorkerRunning()) {
        KX::MutexGuard guard(&m_lock);
        // With no lost device left, ReconnectStep finds nothing to connect to, even if the state
        // still reads ConnectionLost.
        m_lostDevice.Clear();
    }
}

// --- notifications ------------------------------------------------------------------------------

void LRootModuleEngine::PostNotification(const KX::WideChar* name, const KX::ConstRCPtr<KX::LRefCountedObject>& payload)
{
    // Before Initialize has stored the center, notifications are dropped without an error.
    const RCPtr<KX::LNotificationCenter> center = Center();
    if (!center)
        return;
    RCPtr<KX::LNotification> notification;
    KX::LNotification::Create(notification, name, payload);
    if (notification)
        (void)center->PostNotification(notification);
}

void LRootModuleEngine::PostConnectionState(DeviceConnectionState state)
{
    RCPtr<KX::LHolder<DeviceConnectionState>> holder(new KX::LHolder<DeviceConnectionState>);
    **holder = state;
    PostNotification(NID_DEVICE_CONNECTION_STATE_CHANGE, KX::ConstRCPtr<KX::LRefCountedObject>(holder));
}

void LRootModuleEngine::PostDeviceCount(uint32_t count)
{
    RCPtr<KX::LHolder<unsigned int>> holder(new KX::LHolder<unsigned int>);
    **holder = count;
    PostNotification(NID_REMOTE_DEVICE_LIST_CHANGE, KX::ConstRCPtr<KX::LRefCountedObject>(holder));
}

// --- worker -------------------------------------------------------------------------------------

bool LRootModuleEngine::IsWorkerRunning()
{
    return m_worker.RefreshBusy();
}

// A run in progress is left as it is. One that has been asked to stop must end first, which can
// block the caller for as long as StopWorker waits; E_FAIL means that it did not end in time.
HRESULT LRootModuleEngine::StartWorker()
{
    if (IsWorkerRunning()) {
        if (!m_state.Load().IsWorkerStopped())
            return KX::S_FALSE; // already running
        if (!StopWorker())
            return KX::E_FAIL;
    }
    // Clears the stop mark before the trigger, since Run tests it before its first pass and would
    // otherwise return at once.
    m_state.StartWorkerRun();
    (void)m_worker.Trigger(RCPtr<KX::LThreadWorker>(this), RCPtr<KX::LRefCountedObject>(), 0);
    return KX::S_OK;
}

// Only asks the worker to stop and does not wait. Polling, a connection under way, and a pending
// or lost device each keep it running, as does a connected device that is still available.
void LRootModuleEngine::StopWorkerIfIdle()
{
    if (!IsWorkerRunning())
        return;
    const KX::RootModuleEngineState::Value now = m_state.Load();
    if (now.IsWorkerStopped() || now.IsPolling() || now.IsConnecting())
        return;
    const int32_t state = now.GetConnection();
    if (state == Disconnected || (state == Connected && !IsCurrentDeviceAvailable())) {
        m_state.StopWorkerRun();
        m_workerWake.Set();
    }
}

bool LRootModuleEngine::StopWorker()
{
    if (!IsWorkerRunning())
        return true;
    // The mark goes before the wake-up, so the worker finds it set when its sleep ends.
    m_state.StopWorkerRun();
    m_workerWake.Set();
    for (uint32_t poll = 0; poll < kStopPolls; ++poll) {
        if (!IsWorkerRunning())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !IsWorkerRunning();
}

// The pause ends early when a stop is requested, so releasing the engine never waits a period.
void LRootModuleEngine::WorkerSleep(uint32_t milliseconds)
{
    if (!m_state.Load().IsWorkerStopped())
        m_workerWake.Wait(milliseconds);
}

int LRootModuleEngine::Run(const RCPtr<KX::LRefCountedObject>&)
{
    // The threader's reference on the engine counts as internal while the loop runs, so the last
    // outside release stops the loop before the engine goes.
    IncrementInternalReferences();
    // Gives the reference back on every way out, including the early return without a center.
    struct InternalReference {
        LRootModuleEngine* engine;
        ~InternalReference() { engine->DecrementInternalReferences(); }
    } internal{this};
    if (!Center())
        return 0;
    // These three carry over from pass to pass but belong to one run, so a restarted worker begins
    // with an empty list and a fresh count.
    KX::Array<VariantBase> devices;
    uint32_t quickPasses = 0;
    bool fullScanPending = false;
    while (!m_state.Load().IsWorkerStopped())
        RunWorkerPass(devices, quickPasses, fullScanPending);
    return 0;
}

void LRootModuleEngine::ReconnectStep()
{
    // Same order as in ConnectToDevice, connection lock then engine lock; the other way round the
    // two threads could block each other for good.
    KX::MutexGuard connecting(&m_connectLock);
    KX::MutexGuard guard(&m_lock);
    const int32_t state = m_state.Load().GetConnection();
    if (state != ConnectPending && state != ConnectionLost)
        return;
    // A pending connection aims at the current device, a lost one at the device noted when the
    // link dropped. If connecting fails, nothing is changed and the next pass tries again.
    const VariantBase device = state == ConnectPending ? m_currentDevice : m_lostDevice;
    const RCPtr<KX::LRootModule> root = Root();
    if (device.IsEmpty() || !root || root->ConnectDevice(device) < 0)
        return;
    if (state == ConnectionLost)
        m_lostDevice.Clear();
    m_state.EnterReconnected(state == ConnectPending);
    PostConnectionState(Connected);
}

// Looks after the connection first, then the device list. The list part either scans in full or
// waits for a change, and each branch takes about one worker period, which sets the pace of the
// loop.
void LRootModuleEngine::RunWorkerPass(KX::Array<VariantBase>& devices, uint32_t& quickPasses, bool& fullScanPending)
{
    if (IsCurrentDeviceAvailable()) {
        UpdateConnectionState();
        ReconnectStep();
    }
    const RCPtr<LDeviceCommunicationBase> link = Link();
    if (!m_state.Load().IsPolling() || !link) {
        WorkerSleep(m_workerPeriodMs);
        return;
    }
    if (fullScanPending || quickPasses >= kFullScanAfterQuickPasses) {
        quickPasses = 0;
        devices.RemoveAll();
        const int32_t rc = link->ScanDevices(AllDeviceTypes(), devices, kScanOptions[0], kScanOptions[1]);
        // A stop requested during the scan discards its result, so nothing is posted by an ending
        // run.
        if (m_state.Load().IsWorkerStopped())
            return;
        if (rc >= 0) {
            // A result of 1 makes the next pass scan in full again without waiting for the count.
            // A failed scan leaves this flag and the known list as they were.
            fullScanPending = rc == 1;
            KX::MutexGuard guard(&m_lock);
            // A scan delivers a list whether or not anything changed, so only a real difference is
            // stored and announced.
            if (!SameDevices(devices, m_remoteDevices)) {
                m_remoteDevices.Assign(devices);
                PostDeviceCount(m_remoteDevices.GetCount());
            }
        }
        WorkerSleep(m_workerPeriodMs);
        return;
    }
    ++quickPasses;
    {
        KX::MutexGuard guard(&m_lock);
        // The wait starts from the list last seen. It works on a copy, so the lock is free during
        // the wait and GetRemoteDevices can answer meanwhile.
        devices.Assign(m_remoteDevices);
    }
    const int32_t rc = WaitForDeviceList(*link, devices, m_workerPeriodMs);
    // Only 0 is taken as a changed list, stored and announced without a comparison. Other results
    // keep the known list, and there is no extra sleep because the wait has already used the
    // period.
    if (!m_state.Load().IsWorkerStopped() && rc == 0) {
        KX::MutexGuard guard(&m_lock);
        m_remoteDevices.Assign(devices);
        PostDeviceCount(m_remoteDevices.GetCount());
    }
}
