/*
 * Answers reads and writes of the reserved device properties for a link that overrides little or
 * nothing, and passes connection reports and accepted state changes on to the attached receiver.
 * GetProperty and SendParameterChange pick a case by the signed id and get their answers from
 * virtual methods such as IsConnected and GetDeviceState, so a derived link changes a property by
 * overriding those. The remaining operations are stubs whose fixed results let a caller tell that
 * nothing was done.
 */
#include "Panel/Engine/DeviceCommunicationBase.h"

#include <iterator>
#include <string>

using KX::HRESULT;
using KX::VariantFast;

namespace {

struct DeviceNames {
    const char16_t* maker;
    const char16_t* product;
};

// Indexed by what GetDeviceIndex reports; with this one row, index 0 is the only one that yields
// names.
const DeviceNames kDeviceNames[] = {{u"Varn Zuvav", u"Brevandel"}};

// Needs a non-null, zero-terminated text: the loop stops only at the terminator.
std::string Narrow(const char16_t* text)
{
    std::string result;
    for (; *text; ++text)
        result.push_back(static_cast<char>(*text)); // the table holds ASCII only
    return result;
}

// Negative reserved ids survive the unsigned key: -4 is stored as 0xFFFFFFFC, and a cast back to
// int32_t gives -4 again.
KX::ParamValuesT<VariantFast> SingleValueSet(int32_t id, const VariantFast& value)
{
    KX::ParamValuesT<VariantFast> set;
    set.SetValue(KX::ParamKey{static_cast<uint32_t>(id), VariantFast()}, value);
    return set;
}

} // namespace

LDeviceCommunicationBase::~LDeviceCommunicationBase()
{
    m_receiver.store(nullptr);
}

void LDeviceCommunicationBase::SetReceiver(DeviceCommunicationReceiver* receiver)
{
    m_receiver.store(receiver);
}

DeviceCommunicationReceiver* LDeviceCommunicationBase::GetReceiver()
{
    return m_receiver.load();
}

HRESULT LDeviceCommunicationBase::OpenDevice()
{
    return KX::E_FAIL;
}

// True by default although OpenDevice fails here, so a link that can lose its device has to
// override this.
bool LDeviceCommunicationBase::IsConnected()
{
    return true;
}

bool LDeviceCommunicationBase::ReportConnectionStatus(int64_t value)
{
    DeviceCommunicationReceiver* receiver = m_receiver.load();
    if (!receiver)
        return false;
    // Held through the callback, so reports from two threads reach the receiver one after the
    // other.
    KX::MutexGuard guard(&m_lock);
    // Asked once, so the state sent to the receiver and the one returned cannot differ.
    const bool connected = IsConnected();
    // The report's value is itself an array: a value of 7 on a connected link goes out as [7,
    // true] under id -4.
    VariantFast items[2];
    items[0].Set(value);
    items[1].Set(connected);
    receiver->OnDeviceData(SingleValueSet(KX::kParamIDConnectionReport, VariantFast(items, 2)));
    return connected;
}

// The empty body is the point: taking the lock waits until a report under way on another thread
// has left its locked section.
void LDeviceCommunicationBase::Synchronize()
{
    KX::MutexGuard guard(&m_lock);
}

void LDeviceCommunicationBase::SetReceiving(bool receiving)
{
    m_receiving.store(receiving);
}

void LDeviceCommunicationBase::BeginReceiving() {}

int32_t LDeviceCommunicationBase::EnumerateDevices(KX::DeviceList&, int32_t)
{
    return -1;
}

// Returns at once whatever the timeout, leaving the list as it was.
int32_t LDeviceCommunicationBase::WaitForDeviceListChange(const KX::DeviceTypeList&, KX::DeviceList&, uint32_t,
                                                          uint32_t, uint32_t, uint32_t, uint32_t, uint32_t)
{
    return -1;
}

// Both outputs are zeroed despite the failure, so the caller never reads stale values.
int32_t LDeviceCommunicationBase::QueryDevice(int32_t, int32_t, int32_t& outA, int32_t& outB)
{
    outA = 0;
    outB = 0;
    return -1;
}

int32_t LDeviceCommunicationBase::ConfigureDevice(int32_t, int32_t, int32_t)
{
    return -1;
}

int32_t LDeviceCommunicationBase::ListDeviceEntries(const KX::DeviceList&, KX::DeviceList& output)
{
    output.RemoveAll();
    return -1;
}

int32_t LDeviceCommunicationBase::ScanDevices(const KX::DeviceTypeList&, KX::DeviceList&, uint32_t, uint32_t)
{
    return -1;
}

HRESULT LDeviceCommunicationBase::RequestDeviceData(const KX::VariantBase&)
{
    return -1;
}

int32_t LDeviceCommunicationBase::SetParamRanges(const KX::ParamRangesT<VariantFast>&)
{
    return -1;
}

int32_t LDeviceCommunicationBase::RequestParamValues(const KX::ParamDescriptorsT<VariantFast>&)
{
    return -1;
}

int32_t LDeviceCommunicationBase::WriteParamValue(const KX::ParamValueT<VariantFast>&)
{
    return -1;
}

int32_t LDeviceCommunicationBase::ReadDeviceData(int32_t, int32_t)
{
    return -1;
}

int32_t LDeviceCommunicationBase::WriteDeviceData(int32_t, int32_t)
{
    return -1;
}

HRESULT LDeviceCommunicationBase::GetProperty(const KX::ParamKey& key, VariantFast& out)
{
    int32_t index = 0;
    switch (static_cast<int32_t>(key.m_id)) {
    case KX::kParamIDConnected:
        out.Set(IsConnected());
        return KX::S_OK;
    case KX::kParamIDDeviceState:
        // The base's -1 passes through unchanged, so this property fails until a link overrides
        // GetDeviceState.
        return GetDeviceState(out);
    case KX::kParamIDMakerName:
    case KX::kParamIDProductName: {
        GetDeviceIndex(index);
        // The sign is tested before the cast, which would turn -1 into a huge index.
        if (index < 0 || static_cast<size_t>(index) >= std::size(kDeviceNames))
            return KX::E_FAIL;
        const DeviceNames& row = kDeviceNames[index];
        const bool maker = static_cast<int32_t>(key.m_id) == KX::kParamIDMakerName;
        out.Set(Narrow(maker ? row.maker : row.product).c_str());
        return KX::S_OK;
    }
    case KX::kParamIDLinkVersion:
        out.Set(KX::kLinkInterfaceVersion);
        return KX::S_OK;
    default:
        return KX::E_FAIL;
    }
}

HRESULT LDeviceCommunicationBase::SendParameterChange(const KX::ParamKey& key, const VariantFast& value)
{
    switch (static_cast<int32_t>(key.m_id)) {
    case KX::kParamIDConnectionReport:
        // Tested here to tell the outcomes apart: E_FAIL means nobody is attached, S_FALSE that
        // the report found no connection.
        if (!m_receiver.load())
            return KX::E_FAIL;
        return ReportConnectionStatus(value.GetInt64()) ? KX::S_OK : KX::S_FALSE;
    case KX::kParamIDDeviceState: {
        const int32_t rc = SetDeviceState(value);
        DeviceCommunicationReceiver* receiver = m_receiver.load();
        // The receiver hears of the new state only when the link took it with exactly 0; other
        // codes go back to the caller alone.
        if (rc == 0 && receiver)
            receiver->OnDeviceData(SingleValueSet(KX::kParamIDDeviceState, value));
        return rc;
    }
    default:
        return KX::E_FAIL;
    }
}

HRESULT LDeviceCommunicationBase::SendParameterChanges(const KX::ParamValuesT<VariantFast>&)
{
    return -1;
}

bool LDeviceCommunicationBase::Connect(bool, uint32_t)
{
    return false;
}

int32_t LDeviceCommunicationBase::ConnectCurrentDevice(KX::VariantBase&)
{
    return -1;
}

int32_t LDeviceCommunicationBase::Disconnect()
{
    return -1;
}

// The record is left untouched, so its contents mean nothing after -1.
int32_t LDeviceCommunicationBase::GetDeviceInfo(const KX::VariantBase&, uint8_t (&)[KX::kDeviceInfoSize])
{
    return -1;
}

int32_t LDeviceCommunicationBase::GetDeviceState(VariantFast&)
{
    return -1;
}

int32_t LDeviceCommunicationBase::SetDeviceState(const VariantFast&)
{
    return -1;
}

HRESULT LDeviceCommunicationBase::GetDeviceIndex(int32_t& index)
{
    index = 0;
    return KX::S_OK;
}

bool LDeviceCommunicationBase::RequestConnection()
{
    return false;
}

void LDeviceCommunicationBase::StopCallingEngine() {}
