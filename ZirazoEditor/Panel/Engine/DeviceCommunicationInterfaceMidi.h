#pragma once
// The editor's link to the instrument over MIDI: opens the instrument's two ports by name, checks
// its identity and firmware, asks for its current patch and global settings, sends edits, and
// turns what it sends into notifications. A worker keeps the link alive every 500 ms.
// The engine that makes it hands itself, which the link asks to (re)connect and reads the MIDI
// channel from, and the application whose user settings name the ports. The identity check, which
// waits up to two seconds for the instrument, runs on that worker whenever the user interface asks
// for a connection.

#include "Panel/Engine/DeviceCommunicationBase.h"

#include <cstdint>
#include <memory>

class LRootModuleEngine;

namespace KX {
class IEngineApplication;
}

class LDeviceCommunicationInterfaceMidi : public LDeviceCommunicationBase {
public:
    class MemberData;

    static constexpr int32_t kCommunicationType = 3;

    // Neither is counted: the engine holds the link and stops it calling before it goes
    // (StopCallingEngine), and the application outlives its engine. Without an engine the link
    // connects nothing; without an application it opens the ports of the default name.
    // Throws "Runtime Error" when there is no MIDI service.
    static KX::RCPtr<LDeviceCommunicationInterfaceMidi> Create(LRootModuleEngine* engine,
                                                               KX::IEngineApplication* application);

    int32_t GetCommunicationType() override { return kCommunicationType; }
    KX::HRESULT OpenDevice() override { return 0; }
    bool IsConnected() override;
    // The list becomes one entry: the device identifier (unsigned 32-bit 0).
    int32_t EnumerateDevices(KX::DeviceList& devices, int32_t flags) override;
    // Opens the ports, checks identity and version, asks for the current patch and the globals.
    KX::HRESULT RequestDeviceData(const KX::VariantBase& device) override;
    int32_t SetParamRanges(const KX::ParamRangesT<KX::VariantFast>&) override { return 1; }
    int32_t RequestParamValues(const KX::ParamDescriptorsT<KX::VariantFast>&) override { return 1; }
    int32_t WriteParamValue(const KX::ParamValueT<KX::VariantFast>&) override { return 1; }
    int32_t ReadDeviceData(int32_t, int32_t) override { return KX::E_FAIL; }
    int32_t WriteDeviceData(int32_t, int32_t) override { return KX::E_FAIL; }
    KX::HRESULT GetProperty(const KX::ParamKey& key, KX::VariantFast& out) override;
    KX::HRESULT SendParameterChange(const KX::ParamKey& key, const KX::VariantFast& value) override;
    // Entries [value, id, unused], one message each and 5 ms apart; stops at the first id without a
    // key (E_INVALIDARG) or failed send.
    KX::HRESULT SendParameterChanges(const KX::ParamValuesT<KX::VariantFast>& values) override;
    // Starts the worker on the first call; the link state.
    bool Connect(bool retry, uint32_t timeoutMs) override;
    // The worker's next pass, at once, connects through the engine; true.
    bool RequestConnection() override;
    // Returns once the worker has ended and the MIDI service's notifications no longer reach the
    // link; no capture or connection request reaches the engine from then on.
    void StopCallingEngine() override;
    int32_t ConnectCurrentDevice(KX::VariantBase& device) override;
    int32_t Disconnect() override;
    int32_t GetDeviceInfo(const KX::VariantBase& device, uint8_t (&info)[KX::kDeviceInfoSize]) override;
    int32_t GetDeviceState(KX::VariantFast&) override { return KX::E_FAIL; }
    int32_t SetDeviceState(const KX::VariantFast&) override { return KX::E_FAIL; }

    // The name of the port of that direction that the link opened last; empty before it opened one.
    KX::StringT<char16_t, char> GetPortNameInUse(bool input) const;

    MemberData& GetMemberData() const { return *m_data; }

protected:
    LDeviceCommunicationInterfaceMidi(LRootModuleEngine* engine, KX::IEngineApplication* application);
    ~LDeviceCommunicationInterfaceMidi() override;

private:
    KX::RCPtr<MemberData> m_data;
};
