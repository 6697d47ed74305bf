#pragma once
// Until the device-link base, the device-data receiver and the root module engine exist, the MIDI
// link stands on these few declarations of what it needs of them. They live in a namespace of
// their own so that the real classes can arrive beside them; the link then switches over.

#include "KXFramework/ObjectBase/RefCountedObject.h"
#include "KXFramework/Utilities/Storage/ParamValues.h"

#include <atomic>
#include <cstdint>

namespace DeviceLinkStandIn {

// Where a link hands the values it receives: the device model.
class Receiver {
public:
    virtual int32_t OnDeviceData(const KX::ParamValuesT<KX::VariantFast>& values) = 0;

protected:
    ~Receiver() = default;
};

// The engine's calls the link makes: connect or drop the device, read a parameter.
class Engine {
public:
    virtual int32_t ConnectToDevice(const KX::VariantFast& deviceId, bool retry) = 0;
    virtual int32_t Disconnect() = 0;
    virtual int32_t GetParamValue(int32_t paramId, KX::VariantFast& value) = 0;

protected:
    ~Engine() = default;
};

// The part of the device-link base the MIDI link inherits unchanged.
class Base : public virtual KX::LRefCountedObject {
public:
    void SetReceiver(Receiver* receiver) { m_receiver.store(receiver); }
    Receiver* GetReceiver() const { return m_receiver.load(); }
    void SetReceiving(bool receiving) { m_receiving.store(receiving); }
    bool IsReceiving() const { return m_receiving.load(); }

protected:
    ~Base() override = default;

private:
    std::atomic<Receiver*> m_receiver{nullptr};
    std::atomic<bool> m_receiving{true};
};

} // namespace DeviceLinkStandIn
