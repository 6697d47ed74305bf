#pragma once
// The link between the device model and an instrument. The base keeps the receiver of device
// data, the lock held while the connection is reported to it, the reserved device properties and
// a fixed answer (-1, "not offered") for every operation a link does not implement.
//
// Threads: a link is called from the UI thread (opening, the device list, requests and every
// parameter change it sends), from the engine's worker (GetDeviceInfo, Connect, ScanDevices and
// WaitForDeviceListChange on each pass, under the engine lock) and from the root module under its
// lock (SetReceiver, SetReceiving, BeginReceiving, Disconnect, RequestDeviceData when a device
// is connected, which the worker may do too). It calls its receiver on the thread that delivers
// the device's data (the MIDI capture thread).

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

    // Each names the threads that call it. "Unused" ones are called by nothing in the editor (the
    // MIDI link answers some for its own callers); the base answers -1.

    // Any thread.
    virtual int32_t GetCommunicationType() = 0;
    // The root module under its lock, as it attaches to the link and lets it go (the UI thread,
    // at the engine's start and end); GetReceiver also on the capture thread as it delivers.
    virtual void SetReceiver(DeviceCommunicationReceiver* receiver);
    virtual DeviceCommunicationReceiver* GetReceiver();
    // UI thread, at the engine's start.
    virtual KX::HRESULT OpenDevice();
    // Any thread: the connection report and the connected property ask it.
    virtual bool IsConnected();
    // The root module under its lock, for the UI thread's report of the connection.
    virtual bool ReportConnectionStatus(int64_t value);
    // The root module under its lock, as for SetReceiver.
    virtual void Synchronize();
    virtual void SetReceiving(bool receiving);
    virtual void BeginReceiving();
    // The device list: the UI thread, and the engine's worker on each pass under the engine lock.
    virtual int32_t EnumerateDevices(KX::DeviceList& devices, int32_t flags);
    virtual int32_t WaitForDeviceListChange(const KX::DeviceTypeList& types, KX::DeviceList& devices,
                                            uint32_t timeoutMs, uint32_t optionWord1, uint32_t optionWord2,
                                            uint32_t optionWord3, uint32_t optionWord4, uint32_t optionWord5);
    // Unused.
    virtual int32_t QueryDevice(int32_t a, int32_t b, int32_t& outA, int32_t& outB);
    virtual int32_t ConfigureDevice(int32_t a, int32_t b, int32_t c);
    virtual int32_t ListDeviceEntries(const KX::DeviceList& input, KX::DeviceList& output);
    // As EnumerateDevices.
    virtual int32_t ScanDevices(const KX::DeviceTypeList& types, KX::DeviceList& devices, uint32_t optionWord1,
                                uint32_t optionWord2);
    // The root module under its lock, on the thread that connects it (the UI thread, the worker,
    // the MIDI interface thread when its ports open again).
    virtual KX::HRESULT RequestDeviceData(const KX::VariantBase& device);
    // The root module under its lock, at the engine's start (UI thread).
    virtual int32_t SetParamRanges(const KX::ParamRangesT<KX::VariantFast>& ranges);
    // UI thread: the engine's queued reads of parameters.
    virtual int32_t RequestParamValues(const KX::ParamDescriptorsT<KX::VariantFast>& descriptors);
    // The root module under its lock, as RequestDeviceData.
    virtual int32_t WriteParamValue(const KX::ParamValueT<KX::VariantFast>& value);
    // Unused.
    virtual int32_t ReadDeviceData(int32_t a, int32_t b);
    virtual int32_t WriteDeviceData(int32_t a, int32_t b);
    // The root module under its lock, for a read or an edit of the UI thread.
    virtual KX::HRESULT GetProperty(const KX::ParamKey& key, KX::VariantFast& out);
    virtual KX::HRESULT SendParameterChange(const KX::ParamKey& key, const KX::VariantFast& value);
    // Unused.
    virtual KX::HRESULT SendParameterChanges(const KX::ParamValuesT<KX::VariantFast>& values);
    // As EnumerateDevices; also the MIDI interface thread when its ports open again.
    virtual bool Connect(bool retry, uint32_t timeoutMs);
    // Unused.
    virtual int32_t ConnectCurrentDevice(KX::VariantBase& device);
    // The root module under its lock, as RequestDeviceData; the engine's Disconnect as its caller.
    virtual int32_t Disconnect();
    // As EnumerateDevices.
    virtual int32_t GetDeviceInfo(const KX::VariantBase& device, uint8_t (&info)[KX::kDeviceInfoSize]);
    // Unused.
    virtual int32_t GetDeviceState(KX::VariantFast& out);
    virtual int32_t SetDeviceState(const KX::VariantFast& value);
    virtual KX::HRESULT GetDeviceIndex(int32_t& index);
    // Any thread: asks the link to (re)connect on a thread of its own, which reports the outcome
    // through the engine's connection state, so that the caller never waits for the instrument.
    // False when the link has no such thread; the caller then connects itself.
    virtual bool RequestConnection();
    // The engine that the link's own threads call into is going: they are stopped and waited for,
    // and none starts again, so that none runs into the engine once it is freed. The link may
    // outlive the engine (the root module and others hold it). Nothing to stop here.
    virtual void StopCallingEngine();

    // Any thread (an atomic).
    bool IsReceiving() const { return m_receiving.load(); }

protected:
    ~LDeviceCommunicationBase() override;

private:
    // Written once when the root module attaches and read from the delivering threads.
    std::atomic<DeviceCommunicationReceiver*> m_receiver{nullptr};
    std::atomic<bool> m_receiving{false};
    KX::Mutex m_lock;
};
