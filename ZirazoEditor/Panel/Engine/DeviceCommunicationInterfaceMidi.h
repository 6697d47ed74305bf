#pragma once
// The editor's link to the instrument over MIDI: opens the instrument's two ports by name, checks
// its identity and firmware, asks for its current patch and global settings, sends edits, and
// turns what it sends into notifications. A worker keeps the link alive every 500 ms.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/VariantFast.h"
#include "Panel/Engine/DeviceCommunicationLinkStandIn.h"

#include <cstdint>
#include <string>

namespace KX {
class LIniFileManager;
}

class LDeviceCommunicationInterfaceMidi : public DeviceLinkStandIn::Base {
public:
    class MemberData;

    static constexpr int32_t kCommunicationType = 3;
    static constexpr uint32_t kDeviceInfoBytes = 256;

    // Throws "Runtime Error" when there is no MIDI service.
    static KX::RCPtr<LDeviceCommunicationInterfaceMidi> Create();

    int32_t GetCommunicationType() const { return kCommunicationType; }
    int32_t OpenDevice() { return 0; }
    bool IsConnected() const;
    // The list becomes one entry: the device identifier (unsigned 32-bit 0).
    int32_t EnumerateDevices(const KX::VariantFast& ignored, KX::VariantFast& devices);
    // Opens the ports, checks identity and version, asks for the current patch and the globals.
    KX::HRESULT RequestDeviceData(const KX::VariantFast& ignored);
    int32_t SetParamRanges(const KX::VariantFast&) { return 1; }
    int32_t RequestParamValues(const KX::VariantFast&) { return 1; }
    int32_t WriteParamValue(const KX::VariantFast&) { return 1; }
    KX::HRESULT ReadDeviceData(const KX::VariantFast&) { return KX::E_FAIL; }
    KX::HRESULT WriteDeviceData(const KX::VariantFast&) { return KX::E_FAIL; }
    int32_t SendParameterChange(uint32_t paramId, const KX::VariantFast& value);
    // Entries [value, id, unused], one message each and 5 ms apart; stops at the first id without a
    // key (E_INVALIDARG) or failed send.
    int32_t SendParameterChanges(const KX::VariantFast& values);
    // Starts the worker on the first call; the link state.
    bool Connect(bool ignored = true, uint32_t ignoredTimeout = 500);
    int32_t ConnectCurrentDevice(KX::VariantFast& deviceId);
    int32_t Disconnect();
    int32_t GetDeviceInfo(const KX::VariantFast& deviceId, uint8_t* block);
    KX::HRESULT GetDeviceState(KX::VariantFast&) { return KX::E_FAIL; }
    KX::HRESULT SetDeviceState(const KX::VariantFast&) { return KX::E_FAIL; }

    // What the application object provides in the running editor: the engine the link asks to
    // (re)connect and reads the MIDI channel from, and the user settings with the port names.
    void SetEngine(DeviceLinkStandIn::Engine* engine);
    void SetUserSettings(KX::LIniFileManager* settings, void* userSettingsHandle);

    MemberData& GetMemberData() const { return *m_data; }

protected:
    LDeviceCommunicationInterfaceMidi();
    ~LDeviceCommunicationInterfaceMidi() override;

private:
    KX::RCPtr<MemberData> m_data;
};
