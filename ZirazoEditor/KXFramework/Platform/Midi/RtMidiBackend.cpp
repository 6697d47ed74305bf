/*
 * Lists the ALSA sequencer's MIDI ports under names a user knows and opens them as input sources
 * and output sinks. Listing goes through one long-lived RtMidi client per direction, while each
 * opened port gets a client of its own. A caller picks a device by list index and name; both are
 * checked against a fresh listing before RtMidi's own index is used to open it. Incoming messages
 * arrive on RtMidi's input thread and go from there straight to the caller's sink. An opened port
 * later counts as alive only while a new listing still holds its raw name.
 */
#include "KXFramework/Platform/Midi/MidiBackend.h"

#include "KXFramework/Platform/Midi/MidiLog.h"
#include "KXFramework/Platform/Midi/RtMidiOutputSink.h"

#include <RtMidi.h>

#include <map>
#include <mutex>

namespace KX::Platform {
namespace {

// Our own ALSA client; its ports are never offered as devices.
constexpr const char* kClientName = "Velmora";

// One ALSA sequencer port as RtMidi reports it: "client:port c:p".
struct AlsaPort {
    // The index RtMidi gave the port, which can differ from its place in our list because our own
    // ports are left out: with one of ours at 0, the device at 1 is listed at 0.
    unsigned rtIndex = 0;
    std::string raw;
    std::string client;
    std::string port;
    std::string clientNumber;
    std::string userName;
};

// Splits from the right for the number and from the left for the names. "Synth:Synth MIDI 1 20:0"
// gives client "Synth", port "Synth MIDI 1" and client number "20". Without a space the number
// stays empty, and without a colon in the label both names are the whole label.
AlsaPort ParsePort(unsigned rtIndex, const std::string& raw)
{
    AlsaPort port{rtIndex, raw, raw, raw, "", ""};
    const size_t space = raw.find_last_of(' ');
    const std::string label = space == std::string::npos ? raw : raw.substr(0, space);
    if (space != std::string::npos)
        port.clientNumber = raw.substr(space + 1, raw.find(':', space) - space - 1);
    const size_t colon = label.find(':');
    port.client = colon == std::string::npos ? label : label.substr(0, colon);
    port.port = colon == std::string::npos ? label : label.substr(colon + 1);
    return port;
}

// The name a user knows: the client's name, or the port's where one client offers several.
std::vector<AlsaPort> UserPorts(RtMidi& probe)
{
    std::vector<AlsaPort> ports;
    const unsigned count = probe.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        AlsaPort port = ParsePort(i, probe.getPortName(i));
        if (port.client != kClientName)
            ports.push_back(std::move(port));
    }
    // Ports are counted by client number, not client name, so two devices of the same model stay
    // two clients with one port each. Both then show the same name, and only the index tells them
    // apart.
    std::map<std::string, int> portsOfClient;
    for (const AlsaPort& port : ports)
        ++portsOfClient[port.clientNumber];
    for (AlsaPort& port : ports)
        port.userName = portsOfClient[port.clientNumber] > 1 ? port.port : port.client;
    return ports;
}

void LogRtMidiError(RtMidiError::Type, const std::string& text, void*)
{
    MidiLog("RtMidi: " + text);
}

// Returns null when the client cannot be made. The constructor runs before a callback is set, so
// its errors come as exceptions; later ones go to LogRtMidiError instead.
template <class Port>
std::unique_ptr<Port> MakeRtMidi()
{
    try {
        auto midi = std::make_unique<Port>(RtMidi::LINUX_ALSA, kClientName);
        midi->setErrorCallback(&LogRtMidiError, nullptr);
        return midi;
    } catch (const RtMidiError& error) {
        MidiLog(std::string("RtMidi: ") + error.what());
        return nullptr;
    }
}

// Enumeration goes through one long-lived client per direction. Where the ALSA sequencer cannot
// be opened no devices are listed; that is said once.
template <class Port>
class Probe {
public:
    std::vector<AlsaPort> Ports()
    {
        // The lock covers the enumeration as well as the first opening, since all callers share
        // one RtMidi object.
        std::lock_guard guard(m_lock);
        if (!m_tried) {
            // Set before the attempt, so a failed opening is not repeated, or logged again, on
            // every listing.
            m_tried = true;
            m_midi = MakeRtMidi<Port>();
            if (!m_midi)
                MidiLog("the ALSA sequencer cannot be opened: no system MIDI devices are listed");
        }
        if (!m_midi)
            return {};
        try {
            return UserPorts(*m_midi);
        } catch (const RtMidiError& error) {
            MidiLog(std::string("RtMidi: ") + error.what());
            return {};
        }
    }

private:
    std::mutex m_lock;
    bool m_tried{false};
    std::unique_ptr<Port> m_midi;
};

// The list may have changed since the caller read it, so the index must still lead to the same
// name. On false, found is left untouched.
template <class Port>
bool FindPort(Probe<Port>& probe, size_t index, const std::string& name, AlsaPort& found)
{
    std::vector<AlsaPort> ports = probe.Ports();
    if (index >= ports.size() || ports[index].userName != name)
        return false;
    found = ports[index];
    return true;
}

// Compares the whole raw name including the client and port numbers, so a device that came back
// under another number counts as gone. Each call enumerates the ports anew.
template <class Port>
bool StillThere(Probe<Port>& probe, const std::string& raw)
{
    for (const AlsaPort& port : probe.Ports()) {
        if (port.raw == raw)
            return true;
    }
    return false;
}

Probe<RtMidiIn>& InputProbe()
{
    static Probe<RtMidiIn> probe;
    return probe;
}

Probe<RtMidiOut>& OutputProbe()
{
    static Probe<RtMidiOut> probe;
    return probe;
}

class RtMidiInputSource final : public MidiInputSource {
public:
    // The sink is held by reference and must outlive this source.
    RtMidiInputSource(std::unique_ptr<RtMidiIn> midi, std::string raw, MidiInputSink& sink)
        : m_midi(std::move(midi)), m_raw(std::move(raw)), m_sink(sink)
    {
    }
    ~RtMidiInputSource() override
    {
        // Closing joins RtMidi's input thread, so no message reaches the sink afterwards.
        m_midi->closePort();
    }

    bool Open(unsigned rtIndex)
    {
        try {
            // RtMidi drops SysEx, timing and active sensing by default; three times false lets
            // them through.
            m_midi->ignoreTypes(false, false, false);
            // Set before the port opens, so that no message lands in RtMidi's queue instead.
            // RtMidi keeps this pointer, so the object must stay at its address until the port is
            // closed.
            m_midi->setCallback(&RtMidiInputSource::OnMessage, this);
            m_midi->openPort(rtIndex, "Velmora Input");
            // With an error callback set, a failed opening need not throw, so the port's state
            // decides.
            return m_midi->isPortOpen();
        } catch (const RtMidiError& error) {
            MidiLog(std::string("RtMidi: ") + error.what());
            return false;
        }
    }

    bool IsAlive() const override { return m_midi->isPortOpen() && StillThere(InputProbe(), m_raw); }

private:
    // Runs on RtMidi's input thread, so the sink is called there too. The time stamp is not passed
    // on.
    static void OnMessage(double, std::vector<unsigned char>* message, void* user)
    {
        auto* self = static_cast<RtMidiInputSource*>(user);
        if (message)
            DeliverCutMessage(message->data(), message->size(), self->m_sink);
    }

    std::unique_ptr<RtMidiIn> m_midi;
    std::string m_raw;
    MidiInputSink& m_sink;
};

template <class Port>
std::vector<std::string> NamesOf(Probe<Port>& probe)
{
    std::vector<std::string> names;
    for (const AlsaPort& port : probe.Ports())
        names.push_back(port.userName);
    return names;
}

class RtMidiBackend final : public MidiBackend {
public:
    std::vector<std::string> InputNames() override { return NamesOf(InputProbe()); }
    std::vector<std::string> OutputNames() override { return NamesOf(OutputProbe()); }

    std::unique_ptr<MidiInputSource> OpenInput(size_t index, const std::string& name,
                                               MidiInputSink& sink) override
    {
        AlsaPort port;
        std::unique_ptr<RtMidiIn> midi;
        // The short circuit creates an ALSA client only once the port has been found.
        if (!FindPort(InputProbe(), index, name, port) || !(midi = MakeRtMidi<RtMidiIn>()))
            return nullptr;
        auto source = std::make_unique<RtMidiInputSource>(std::move(midi), port.raw, sink);
        // When opening fails, the source is destroyed here and the caller gets null.
        return source->Open(port.rtIndex) ? std::move(source) : nullptr;
    }

    std::unique_ptr<MidiOutputSink> OpenOutput(size_t index, const std::string& name) override
    {
        AlsaPort port;
        std::unique_ptr<RtMidiOut> midi;
        if (!FindPort(OutputProbe(), index, name, port) || !(midi = MakeRtMidi<RtMidiOut>()))
            return nullptr;
        const std::string raw = port.raw;
        // The sink's constructor replaces the logging callback with its own, which it needs to
        // notice refused sends. The raw name is captured by value because the check outlives this
        // call.
        auto sink = std::make_unique<RtMidiOutputSinkT<RtMidiOut>>(std::move(midi),
                                                                   [raw] { return StillThere(OutputProbe(), raw); });
        return sink->Open(port.rtIndex) ? std::move(sink) : nullptr;
    }
};

} // namespace

// Chooses by the first byte. F0 starts a SysEx message and a byte below 80 cannot start any
// message, so it continues a SysEx run: F0 7E 7F and 01 02 both go on as SysEx bytes, 90 3C 64 as
// a short message.
void DeliverCutMessage(const uint8_t* bytes, size_t count, MidiInputSink& sink)
{
    if (count == 0)
        return;
    if (bytes[0] == 0xF0 || bytes[0] < 0x80)
        sink.OnSysExBytes(bytes, count);
    else
        sink.OnShortMessage(bytes, count);
}

// Creating the backend opens nothing; the ALSA clients come with the first listing.
MidiBackend& SystemMidiBackend()
{
    static RtMidiBackend backend;
    return backend;
}

} // namespace KX::Platform
