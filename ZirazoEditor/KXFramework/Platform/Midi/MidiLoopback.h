#pragma once
// Loopback MIDI devices: named virtual devices (such as "Varn Brevandel") that appear in the MIDI
// device lists, input and output under one name, while a peer is attached to them. The peer plays
// the instrument: what it sends arrives at the open input devices of that name; what the program
// sends to the output device of that name reaches the peer, one message per Receive.
//
// A peer attaches in the same process (Attach) or from another process (Connect) through the
// Unix-domain socket of a MidiLoopbackServer, which lives in a folder only the user can read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KX::Platform {

class MidiLoopbackPeer {
public:
    // Plugs a new loopback device of that name for as long as the peer lives.
    static std::unique_ptr<MidiLoopbackPeer> Attach(const std::string& deviceName);
    // Attaches through a server's socket; null, with the reason in error, when refused.
    static std::unique_ptr<MidiLoopbackPeer> Connect(const std::string& socketPath, const std::string& deviceName,
                                                     std::string* error = nullptr);

    virtual ~MidiLoopbackPeer() = default;

    virtual const std::string& DeviceName() const = 0;
    // Any MIDI byte stream (running status allowed); false while unplugged or disconnected.
    virtual bool Send(const uint8_t* bytes, size_t count) = 0;
    bool Send(const std::vector<uint8_t>& bytes) { return Send(bytes.data(), bytes.size()); }
    // One message sent to the device (a short message, or a whole SysEx message); false on time-out.
    virtual bool Receive(std::vector<uint8_t>& message, int timeoutMs) = 0;
    // The device leaves the lists and its open handles go stale; Replug brings it back.
    virtual void Unplug() = 0;
    virtual void Replug() = 0;
    // A stalled device: SysEx sent to it is taken but never reported done until the sender resets.
    virtual void HoldCompletion(bool hold) = 0;
    virtual bool IsConnected() const = 0;
};

class MidiLoopbackServer {
public:
    // "$XDG_RUNTIME_DIR/velmora/midi-loopback", or "/tmp/velmora-<uid>/midi-loopback" without it.
    static std::string DefaultSocketPath();

    explicit MidiLoopbackServer(std::string socketPath);
    ~MidiLoopbackServer();
    MidiLoopbackServer(const MidiLoopbackServer&) = delete;
    MidiLoopbackServer& operator=(const MidiLoopbackServer&) = delete;

    // Creates the folder (mode 0700) when missing; refuses a folder that others can reach or that
    // belongs to someone else.
    bool Start(std::string* error = nullptr);
    void Stop();
    const std::string& SocketPath() const { return m_socketPath; }
    size_t PeerCount() const;

private:
    class Impl;
    std::string m_socketPath;
    std::unique_ptr<Impl> m_impl;
};

} // namespace KX::Platform
