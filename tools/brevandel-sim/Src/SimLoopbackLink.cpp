/*
 * Carries bytes between the simulated instrument and a loopback MIDI peer. Write sends the
 * instrument's output to the peer, while a reader thread started by the constructor passes
 * incoming messages to the instrument until the link is destroyed or the peer disconnects. The
 * instrument must outlive the link, which keeps a reference to it.
 */
#include "SimLoopbackLink.h"

#include "SimulatedInstrument.h"

#include "KXFramework/Platform/Midi/MidiLoopback.h"

#include <vector>

namespace BrevandelSim {

namespace {

// How long the reader waits for a message before it looks at the stop flag again.
constexpr int kReadPollMs = 20;

} // namespace

std::unique_ptr<LSimLoopbackLink> LSimLoopbackLink::Attach(LSimulatedInstrument& instrument,
                                                           const std::string& deviceName)
{
    return std::unique_ptr<LSimLoopbackLink>(
        new LSimLoopbackLink(instrument, KX::Platform::MidiLoopbackPeer::Attach(deviceName)));
}

std::unique_ptr<LSimLoopbackLink> LSimLoopbackLink::Connect(LSimulatedInstrument& instrument,
                                                            const std::string& socketPath,
                                                            const std::string& deviceName, std::string* error)
{
    auto peer = KX::Platform::MidiLoopbackPeer::Connect(socketPath, deviceName, error);
    if (!peer)
        return nullptr;
    return std::unique_ptr<LSimLoopbackLink>(new LSimLoopbackLink(instrument, std::move(peer)));
}

LSimLoopbackLink::LSimLoopbackLink(LSimulatedInstrument& instrument,
                                   std::unique_ptr<KX::Platform::MidiLoopbackPeer> peer)
    : m_instrument(instrument), m_peer(std::move(peer))
{
    // Registered before the reader starts, so the instrument can already answer the first message.
    m_instrument.SetLink(this);
    m_reader = std::thread([this] { ReadLoop(); });
}

LSimLoopbackLink::~LSimLoopbackLink()
{
    // Detached first, so that the instrument no longer holds this link while it is taken down. The
    // join must finish before m_peer is destroyed, because the reader uses it.
    m_instrument.SetLink(nullptr);
    m_stop = true;
    m_reader.join();
}

bool LSimLoopbackLink::Write(std::span<const uint8_t> bytes)
{
    // A socket peer cannot tell that the far end drops what it sends while unplugged.
    return m_plugged && m_peer->Send(bytes.data(), bytes.size());
}

bool LSimLoopbackLink::Unplug()
{
    m_peer->Unplug();
    m_plugged = false;
    return true;
}

bool LSimLoopbackLink::Replug()
{
    // The flag follows the peer, so Write lets nothing through before the peer has been told to
    // replug.
    m_peer->Replug();
    m_plugged = true;
    return true;
}

bool LSimLoopbackLink::IsConnected() const
{
    return m_peer->IsConnected();
}

void LSimLoopbackLink::ReadLoop()
{
    std::vector<uint8_t> message;
    while (!m_stop) {
        // A failed receive may be a mere timeout; only a lost connection ends the loop early. The
        // thread stays joinable for the destructor.
        if (m_peer->Receive(message, kReadPollMs))
            m_instrument.Receive(message);
        else if (!m_peer->IsConnected())
            return;
    }
}

} // namespace BrevandelSim
