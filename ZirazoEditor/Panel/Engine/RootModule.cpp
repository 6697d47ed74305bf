/*
 * Routes parameter edits, reads and received data between the engine, the module tree, the value
 * cache and the device link. Online, an edit is passed to the module that owns the id and then
 * sent over the link; offline, it goes straight into the cache. Data from the link takes the same
 * module route but is not sent on from here. StoreValue puts a value into the cache and announces
 * it if it differs. SetParam, GetParam and OnDeviceData share one value lock, and Attach must
 * supply cache, callback and link before ConnectDevice can bring the root online.
 */
#include "Panel/Engine/RootModule.h"

#include "DeviceControl/GeneratedCode/Engine/Src/Device.h"
#include "Panel/Engine/ParamValuesExOps.h"


namespace KX {

namespace {

// Both ends, -256 and -129, are inside the range; FindOwningModule gives no module for other
// negative ids.
bool IsPassThroughId(int32_t id)
{
    return id >= -256 && id <= -129;
}

} // namespace

RCPtr<LRootModule> LRootModule::Create(bool offline)
{
    RCPtr<LRootModule> root(new LRootModule(offline));
    root->CreateDevice();
    return root;
}

LRootModule::LRootModule(bool offline) : m_offline(offline)
{
    // NotifyParamChanged writes entry 0 without checking that it exists.
    m_changes.SetCount(1);
}

LRootModule::~LRootModule()
{
    if (m_link) {
        m_link->SetReceiving(false);
        m_link->Disconnect();
        // The link keeps no reference on its receiver and may outlive this root: it must not be
        // left pointing at it, and a report already under way is waited for.
        if (m_link->GetReceiver() == this)
            m_link->SetReceiver(nullptr);
        m_link->Synchronize();
    }
}

void LRootModule::ReleaseChangeCallback()
{
    // Waits for a batch or edit that holds the lock on another thread; from then on changes are
    // stored but no longer announced, as InvokeChangeCallback skips a null callback.
    MutexGuard guard(&m_valueLock);
    m_callback = nullptr;
    m_callbackContext = nullptr;
}

void LRootModule::CreateDevice()
{
    m_device = RCPtr<IDevice>(LDevice::Create());
}

void LRootModule::SetFirstParamID(LParameterizedModule* parent, uint32_t firstParamId, uint32_t instanceIndex)
{
    LParameterizedModule::SetFirstParamID(parent, firstParamId, instanceIndex);
    if (m_device)
        m_device->SetFirstParamID(this, firstParamId, 0);
}

RCPtr<LParameterizedModule> LRootModule::GetParamModule(uint32_t paramId)
{
    // An id below the first one wraps in the unsigned subtraction and fails the same test: with a
    // first id of 10, id 9 gives 4294967295.
    if (paramId - GetFirstParamID() < kParamIDCount && m_device)
        return m_device->GetParamModule(paramId);
    return {};
}

int32_t LRootModule::SetParamValue(const Key& key, const Value& value, bool)
{
    return StoreValue(key, value);
}

LRootModule::Value LRootModule::GetParamValue(const Key& key)
{
    return GetStoredValue(key);
}

void LRootModule::RefreshParamValues()
{
    if (m_device)
        m_device->RefreshParamValues();
}

void LRootModule::ResetParamValues()
{
    if (m_device)
        m_device->ResetParamValues();
}

HRESULT LRootModule::StoreParamValue(const Key& key, const Value& value)
{
    return StoreValue(key, value);
}

LRootModule::Value LRootModule::GetStoredParamValue(const Key& key)
{
    return GetStoredValue(key);
}

int32_t LRootModule::StoreValue(const ParamKey& key, const VariantFast& value)
{
    const uint32_t index = key.m_id - GetFirstParamID();
    if (index >= kParamIDCount || !m_cache)
        return -1;
    VariantFast current;
    m_cache->GetValueAt(index, key.m_descriptor, current);
    // An equal value ends here with 1, so repeats neither touch the cache nor reach the callback.
    // This also stops a callback that sets the same value again from starting another round.
    if (current == value)
        return 1;
    if (m_cache->SetValueAt(index, key.m_descriptor, value, true) < 0)
        return -1;
    NotifyParamChanged(key, value, 0);
    return 0;
}

VariantFast LRootModule::GetStoredValue(const ParamKey& key)
{
    VariantFast value;
    if (!m_cache || m_cache->GetValueAt(key.m_id - GetFirstParamID(), key.m_descriptor, value) < 0)
        value.Clear();
    return value;
}

void LRootModule::NotifyParamChanged(const ParamKey& key, const VariantFast& value, int32_t flag)
{
    // The entry is shared by all announcements: a callback that triggers another one finds the
    // entry overwritten, so it must take what it needs first.
    ParamValueT<VariantFast>& entry = *m_changes.GetAt(0);
    entry.m_id = key.m_id;
    entry.m_descriptor = key.m_descriptor;
    entry.m_value = value;
    InvokeChangeCallback(m_changes, flag);
}

void LRootModule::InvokeChangeCallback(ChangeList& changes, int32_t flag)
{
    if (m_callback)
        m_callback(m_callbackContext, changes, flag);
}

RCPtr<LDeviceCommunicationBase> LRootModule::GetDeviceCommunication()
{
    return m_link;
}

RCPtr<LParameterizedModule> LRootModule::FindOwningModule(int32_t id)
{
    if (id >= 0)
        return GetParamModule(static_cast<uint32_t>(id));
    if (IsPassThroughId(id))
        return GetPassThroughModule(static_cast<uint32_t>(id));
    return {};
}

bool LRootModule::IsPastParamTable(uint32_t paramId) const
{
    // Ids are unsigned, so a device property such as -200 would look huge; the signed test takes
    // the negative ones out first.
    return static_cast<int32_t>(paramId) >= 0 && paramId - GetFirstParamID() >= kParamIDCount;
}

HRESULT LRootModule::SetParam(const ParamKey& key, const VariantFast& value)
{
    // The connection report takes the link's lock and then, through OnDeviceData, this one: it
    // runs outside the value lock so that both report paths take the two locks in one order.
    if (static_cast<int32_t>(key.m_id) == kParamIDConnectionReport) {
        if (!m_link)
            return E_FAIL;
        return m_link->ReportConnectionStatus(value.GetInt64()) ? 0 : 1;
    }
    MutexGuard guard(&m_valueLock);
    // Offline edits bypass the modules and the link and go to the cache directly.
    if (m_offline.load())
        return StoreValue(key, value); // -1 for an id past the table
    if (IsPastParamTable(key.m_id))
        return E_INVALIDARG;
    HRESULT result = E_FAIL;
    if (const RCPtr<LParameterizedModule> module = FindOwningModule(static_cast<int32_t>(key.m_id)))
        result = module->SetParamValueLocal(key, value, false);
    // With a link, its result replaces the module's, so an id no module owns is still sent and can
    // succeed.
    if (m_link)
        result = m_link->SendParameterChange(key, value);
    return result;
}

HRESULT LRootModule::GetParam(const ParamKey& key, VariantFast& out)
{
    if (IsPastParamTable(key.m_id)) {
        out.Clear();
        return E_FAIL;
    }
    MutexGuard guard(&m_valueLock);
    const int32_t id = static_cast<int32_t>(key.m_id);
    // The link answers negative ids before the offline test, so device properties can be read
    // while the root is still offline.
    if (id < 0)
        return m_link ? m_link->GetProperty(key, out) : E_FAIL;
    // Succeeds even when the cache holds nothing for the key; out is then empty.
    if (m_offline.load()) {
        out = GetStoredValue(key);
        return S_OK;
    }
    const RCPtr<LParameterizedModule> module = GetParamModule(key.m_id);
    if (!module) {
        out.Clear();
        return E_FAIL;
    }
    // The read climbs the parent chain back to this root's cache.
    out = module->GetParamValueLocal(key);
    return S_OK;
}

ConstRCPtr<IDevice> LRootModule::GetConstDevice()
{
    return m_device;
}

RCPtr<IDevice> LRootModule::GetDevice()
{
    return m_device;
}

HRESULT LRootModule::Attach(ChangeCallback callback, void* context, const RCPtr<LParamCache>& cache,
                            const RCPtr<LDeviceCommunicationBase>& link, uint32_t firstParamId)
{
    m_callback = callback;
    m_callbackContext = context;
    m_cache = cache;
    m_link = link;
    // The order matters: the defaults need the module ids and the cache in place, and the receiver
    // is set before receiving starts so that the first report has somewhere to go.
    SetFirstParamID(nullptr, firstParamId, 0);
    InitializeParamCache();
    if (m_cache)
        m_cache->Configure(2);
    if (m_link) {
        m_link->SetReceiver(this);
        m_link->SetReceiving(true);
        m_link->BeginReceiving();
    }
    return S_OK;
}

void LRootModule::InitializeParamCache()
{
    if (!m_cache)
        return;
    for (uint32_t index = 0; index < kParamIDCount; ++index) {
        const uint32_t id = GetFirstParamID() + index;
        // Defaults are written to the cache directly and not through StoreValue, so filling it
        // announces nothing; ids without a module get no default.
        if (const RCPtr<LParameterizedModule> module = GetParamModule(id))
            m_cache->SetValueAt(index, VariantFast(), module->GetParamValueDefault(id), false);
    }
}

HRESULT LRootModule::ConnectDevice(const VariantBase& device)
{
    if (!m_link) {
        m_offline.store(true);
        return E_FAIL;
    }
    m_link->Disconnect();
    // Each failure from here on leaves the root offline, so later edits go to the cache alone.
    const HRESULT rc = m_link->RequestDeviceData(device);
    if (rc < 0) {
        m_offline.store(true);
        return rc;
    }
    VariantFast version;
    GetParam(ParamKey{static_cast<uint32_t>(kParamIDLinkVersion), VariantFast()}, version);
    // An empty version counts as 0.
    if ((version.IsEmpty() ? 0u : version.GetUInt32()) != kLinkInterfaceVersion) {
        m_offline.store(true);
        return E_INVALIDARG;
    }
    m_offline.store(false);
    const ParamRange range{static_cast<int32_t>(GetFirstParamID()), static_cast<int32_t>(kParamIDCount)};
    m_link->SetParamRanges(MakeParamRanges(&range, 1));
    VariantFast property3;
    GetParam(ParamKey{static_cast<uint32_t>(kParamIDDeviceProperty3), VariantFast()}, property3);
    m_link->WriteParamValue(ParamValueT<VariantFast>{static_cast<uint32_t>(kParamIDDeviceState), VariantFast(), property3});
    return rc;
}

HRESULT LRootModule::DetachDevice()
{
    // Stops delivery and no more: the link stays set and the offline state is unchanged.
    if (m_link)
        m_link->SetReceiving(false);
    return S_OK;
}

RCPtr<LParamCache> LRootModule::GetParamCache()
{
    return m_cache;
}

bool LRootModule::IsDeviceReadParam(uint32_t)
{
    return false;
}

bool LRootModule::IsStateSuppressedParam(uint32_t)
{
    return false;
}

void LRootModule::OnDeviceData(const ParamValuesT<VariantFast>& values)
{
    MutexGuard guard(&m_valueLock);
    for (uint32_t i = 0; i < values.GetElementCount(); ++i)
        HandleDeviceElement(values.GetElement(i));
}

void LRootModule::HandleDeviceElement(const VariantFast& element)
{
    // An element that is not a three-entry array keeps id -1 and an empty value; no module owns
    // that id, so it is announced as it stands.
    ParamKey key{static_cast<uint32_t>(-1), VariantFast()};
    VariantFast value;
    if (element.IsArray() && element.GetElementCount() == 3) {
        value = element.GetElement(0);
        key.m_id = static_cast<uint32_t>(element.GetElement(1).GetInt32());
        key.m_descriptor = element.GetElement(2);
    }
    const int32_t id = static_cast<int32_t>(key.m_id);
    // A value the instrument sent for an id past the table is dropped here, before the engine
    // could announce it to the views.
    if (IsPastParamTable(key.m_id))
        return;
    // A connected report of true refreshes the modules before the report itself is announced.
    RCPtr<LParameterizedModule> module;
    if (id >= 0 || IsPassThroughId(id))
        module = FindOwningModule(id);
    else if (id == kParamIDConnected && value.GetBool())
        RefreshParamValues();
    if (module) {
        module->SetParamValueLocal(key, value, true);
    } else {
        // Device properties (the connection report among them) reach the engine directly.
        NotifyParamChanged(key, value, 0);
    }
}

HRESULT LRootModule::OnDeviceNotice(int32_t, int32_t, int32_t)
{
    return E_FAIL;
}

HRESULT LRootModule::SendPassThroughParamValue(const Key& key, const Value& value)
{
    // Goes to the link without being stored in the cache here.
    return m_link ? m_link->SendParameterChange(key, value) : E_FAIL;
}

} // namespace KX
