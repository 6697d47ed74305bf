#pragma once

#include "SimLink.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace KX::Platform {
class MidiLoopbackPeer;
}

namespace BrevandelSim {

class LSimulatedInstrument;

// Plugs the instrument into the platform's loopback MIDI: as a device of the given name in this process,
// or through the loopback socket of a running editor. A reader thread hands everything the editor sends to
// the instrument; the link detaches itself from the instrument when it goes.
class LSimLoopbackLink final : public ISimLink
{
public:
    static std::unique_ptr<LSimLoopbackLink> Attach(LSimulatedInstrument& instrument, const std::string& deviceName);
    // nullptr, with the reason in `error`, when the socket refuses.
    static std::unique_ptr<LSimLoopbackLink> Connect(LSimulatedInstrument& instrument, const std::string& socketPath,
                                                    const std::string& deviceName, std::string* error = nullptr);

    ~LSimLoopbackLink() override;
    LSimLoopbackLink(const LSimLoopbackLink&) = delete;
    LSimLoopbackLink& operator=(const LSimLoopbackLink&) = delete;

    bool Write(std::span<const uint8_t> bytes) override;
    bool Unplug() override;
    bool Replug() override;

    // False once the editor at the other end of the socket has gone.
    bool IsConnected() const;
    bool IsPlugged() const noexcept { return m_plugged; }

private:
    LSimLoopbackLink(LSimulatedInstrument& instrument, std::unique_ptr<KX::Platform::MidiLoopbackPeer> peer);
    void ReadLoop();

    LSimulatedInstrument& m_instrument;
    std::unique_ptr<KX::Platform::MidiLoopbackPeer> m_peer;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_plugged { true };
    std::thread m_reader;
};

} // namespace BrevandelSim
