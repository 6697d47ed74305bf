/*
 * Implements a loopback peer living in the same process. Its constructor plugs a device into the
 * hub, Send feeds that device directly, and what the program writes to it is pushed into an inbox
 * from which Receive pops. Destroying the peer removes the device.
 */
#include "KXFramework/Platform/Midi/MidiLoopback.h"

#include "KXFramework/Platform/Midi/MidiLoopbackDevice.h"
#include "KXFramework/Platform/Midi/MidiPeerInbox.h"

namespace KX::Platform {
namespace {

class InProcessPeer final : public MidiLoopbackPeer {
public:
    explicit InProcessPeer(const std::string& deviceName)
        : m_name(deviceName), m_inbox(std::make_shared<MidiPeerInbox>())
    {
        // The function owns a share of the inbox instead of pointing at the peer. Add announces
        // the device before it returns, so output may arrive while m_device is still unset; the
        // inbox already exists by then.
        std::shared_ptr<MidiPeerInbox> inbox = m_inbox;
        m_device = MidiLoopbackHub::Instance().Add(
            deviceName, [inbox](const uint8_t* bytes, size_t count) { inbox->Push(bytes, count); });
    }
    ~InProcessPeer() override { MidiLoopbackHub::Instance().Remove(m_device); }

    const std::string& DeviceName() const override { return m_name; }
    bool Send(const uint8_t* bytes, size_t count) override { return m_device->FeedFromPeer(bytes, count); }
    bool Receive(std::vector<uint8_t>& message, int timeoutMs) override { return m_inbox->Pop(message, timeoutMs); }
    void Unplug() override { m_device->Unplug(); }
    void Replug() override { m_device->Replug(); }
    void HoldCompletion(bool hold) override { m_device->HoldCompletion(hold); }
    bool IsConnected() const override { return true; }

private:
    std::string m_name;
    std::shared_ptr<MidiPeerInbox> m_inbox;
    std::shared_ptr<MidiLoopbackDevice> m_device;
};

} // namespace

std::unique_ptr<MidiLoopbackPeer> MidiLoopbackPeer::Attach(const std::string& deviceName)
{
    return std::make_unique<InProcessPeer>(deviceName);
}

} // namespace KX::Platform
