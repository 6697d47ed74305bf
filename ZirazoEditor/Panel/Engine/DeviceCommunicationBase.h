#pragma once
// The link between the device model and an instrument. The base keeps the receiver of device
// data, the lock held while the connection is reported to it, the reserved device properties and
// a fixed answer (-1, "not offered") for every operation a link does not implement.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/System/Mutex.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/ParamValues.h"
#include "KXFramework/Utilities/Storage/VariantBase.h"

#include <atomic>
#include <cstdint>

namespace KX {

// A device-type identifier of the device-enumeration operations; an empty list means all types.
struct DeviceTypeGuid {
    uint32_t m_data1 = 0;
    uint16_t m_data2 = 0;
    uint16_t m_data3 = 0;
    uint8_t m_data4[8] = {};
};

using DeviceList = IArray<VariantBase>;
using DeviceTypeList = IArray<DeviceTypeGuid>;
using ParamKey = ParamDescriptorT<VariantFast>;

// Reserved ids: device properties, not parameters.
inline constexpr int32_t kParamIDConnected = -2;
inline constexpr int32_t kParamIDDeviceProperty3 = -3;
inline constexpr int32_t kParamIDConnectionReport = -4;
inline constexpr int32_t kParamIDDeviceState = -8;
inline constexpr int32_t kParamIDMakerName = -9;
inline constexpr int32_t kParamIDProductName = -10;
inline constexpr int32_t kParamIDLinkVersion = -11;
inline constexpr uint32_t kLinkInterfaceVersion = 2;

// The size of the record GetDeviceInfo fills and the offset of its availability flag.
inline constexpr uint32_t kDeviceInfoSize = 256;
inline constexpr uint32_t kDeviceInfoAvailableOffset = 252;

} // namespace KX

class DeviceCommunicationReceiver {
public:
    // Entries [value, id, key]; called on whichever thread delivers the data.
    virtual void OnDeviceData(const KX::ParamValuesT<KX::VariantFast>& values) = 0;
    virtual KX::HRESULT OnDeviceNotice(int32_t a, int32_t b, int32_t c) = 0;

protected:
    ~DeviceCommunicationReceiver() = default;
};

class LDeviceCommunicationBase : public virtual KX::LRefCountedObject {
public:
    LDeviceCommunicationBase() = default;

    virtual int32_t GetCommunicationType() = 0;
    virtual void SetReceiver(DeviceCommunicationReceiver* receiver);
    virtual DeviceCommunicationReceiver* GetReceiver();
    virtual KX::HRESULT OpenDevice();
    virtual bool IsConnected();
    virtual bool ReportConnectionStatus(int64_t value);
    virtual void Synchronize();
    virtual void SetReceiving(bool receiving);
    virtual void BeginReceiving();
    virtual int32_t EnumerateDevices(KX::DeviceList& devices, int32_t flags);
    virtual int32_t WaitForDeviceListChange(const KX::DeviceTypeList& types, KX::DeviceList& devices,
                                            uint32_t timeoutMs, uint32_t optionWord1, uint32_t optionWord2,
                                            uint32_t optionWord3, uint32_t optionWord4, uint32_t optionWord5);
    virtual int32_t QueryDevice(int32_t a, int32_t b, int32_t& outA, int32_t& outB);
    virtual int32_t ConfigureDevice(int32_t a, int32_t b, int32_t c);
    virtual int32_t ListDeviceEntries(const KX::DeviceList& input, KX::DeviceList& output);
    virtual int32_t ScanDevices(const KX::DeviceTypeList& types, KX::DeviceList& devices, uint32_t optionWord1,
                                uint32_t optionWord2);
    virtual KX::HRESULT RequestDeviceData(const KX::VariantBase& device);
    virtual int32_t SetParamRanges(const KX::ParamRangesT<KX::VariantFast>& ranges);
    virtual int32_t RequestParamValues(const KX::ParamDescriptorsT<KX::VariantFast>& descriptors);
    virtual int32_t WriteParamValue(const KX::ParamValueT<KX::VariantFast>& value);
    virtual int32_t ReadDeviceData(int32_t a, int32_t b);
    virtual int32_t WriteDeviceData(int32_t a, int32_t b);
    virtual KX::HRESULT GetProperty(const KX::ParamKey& key, KX::VariantFast& out);
    virtual KX::HRESULT SendParameterChange(const KX::ParamKey& key, const KX::VariantFast& value);
    virtual KX::HRESULT SendParameterChanges(const KX::ParamValuesT<KX::VariantFast>& values);
    virtual bool Connect(bool retry, uint32_t timeoutMs);
    virtual int32_t ConnectCurrentDevice(KX::VariantBase& device);
    virtual int32_t Disconnect();
    virtual int32_t GetDeviceInfo(const KX::VariantBase& device, uint8_t (&info)[KX::kDeviceInfoSize]);
    virtual int32_t GetDeviceState(KX::VariantFast& out);
    virtual int32_t SetDeviceState(const KX::VariantFast& value);
    virtual KX::HRESULT GetDeviceIndex(int32_t& index);

    bool IsReceiving() const { return m_receiving.load(); }

protected:
    ~LDeviceCommunicationBase() override;

private:
    // Written once when the root module attaches and read from the delivering threads.
    std::atomic<DeviceCommunicationReceiver*> m_receiver{nullptr};
    std::atomic<bool> m_receiving{false};
    KX::Mutex m_lock;
};
