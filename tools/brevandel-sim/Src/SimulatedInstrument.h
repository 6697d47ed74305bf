#pragma once

#include "SimInputAssembler.h"
#include "SimInstrumentState.h"
#include "SimWire.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace BrevandelSim {

class ISimLink;

// Faults the instrument can be told to commit in the next dump (or dumps) it sends.
enum class SimFault {
    BadChecksum,    // the first block's checksum is off by one
    WrongVersion,   // a format version the editor does not know (patch 8, global settings 5)
    ShortDump,      // cut to a third of its words; the header and F7 stay
    SplitSysex,     // written in small pieces, so that it spans several of the receiver's buffers
};

// The dumps an armed fault may spoil: any, or only those of one kind.
enum class SimDumpKind {
    Any,
    CurrentPatch,
    StoredPatch,
    GlobalSettings,
};

struct SimCounters
{
    uint32_t identityRequests = 0;
    uint32_t dataRequests = 0;          // of every kind; the two below are among them
    uint32_t currentPatchRequests = 0;
    uint32_t globalSettingsRequests = 0;
    uint32_t parameterChanges = 0;
    uint32_t editBufferDumps = 0;
    uint32_t stores = 0;
    uint32_t loads = 0;
    uint32_t keepAlives = 0;
    uint32_t channelMessages = 0;
    uint32_t rejected = 0;          // malformed, unknown, out of range or failing their checks
    uint32_t messagesSent = 0;
    uint32_t writesLost = 0;        // not written: silent, unplugged or no link
};

// The simulated Brevandel: takes the bytes the editor sends, answers as the instrument does, and acts as its
// player would (knobs, keys, hold button, pitch wheel). Safe to use from the link's thread and a test's
// thread at once; nothing is written to the link while the state lock is held.
class LSimulatedInstrument
{
public:
    static constexpr uint8_t kDeviceId = 0x00;
    static constexpr size_t kBurstSize = 1000;
    static constexpr size_t kDefaultSplitChunk = 100;

    explicit LSimulatedInstrument(uint32_t seed = 1);

    // Not owned; the link must outlive its use here. nullptr detaches.
    void SetLink(ISimLink* link);
    // Bytes from the other side, in fragments of any size.
    void Receive(std::span<const uint8_t> bytes);

    void SetFirmwareVersion(const Wire::FirmwareVersion& version);
    Wire::FirmwareVersion GetFirmwareVersion() const;
    // The format version of the global-settings block it sends: 2 to 4; false for others.
    bool SetGlobalsVersion(uint8_t version);

    // A copy of everything it holds; to change it, use Modify.
    LSimInstrumentState Snapshot() const;
    template <class Change>
    void Modify(Change&& change)
    {
        std::lock_guard guard(m_stateLock);
        change(m_state);
    }
    std::optional<int16_t> GetParamValue(int id) const;

    // The player's hands. Each returns false when nothing could be written (no such parameter, silent,
    // unplugged). A turned knob changes the edit buffer or the global settings and reports the new value.
    bool TurnKnob(int id, int16_t value);
    // The knob swept through `count` values sent back to back; gives the value it ends on.
    std::optional<int16_t> TurnKnobBurst(int id, size_t count = kBurstSize);
    bool PlayNote(uint8_t note, uint8_t velocity, bool on);
    bool PressHold(bool held);
    // 14-bit position, 0x2000 the centre.
    bool BendPitch(uint16_t position);

    // A fault armed for one kind of dump waits for a dump of that kind, whatever is sent before it.
    void InjectFault(SimFault fault, int times = 1, SimDumpKind kind = SimDumpKind::Any);
    // A silent instrument still takes everything in and answers nothing.
    void SetSilent(bool silent);
    bool IsSilent() const;
    void SetSplitChunk(size_t bytes, std::chrono::microseconds pause);
    // A slow instrument: the identity reply goes out this long after the request came in, and what
    // came in behind the request waits for it, as it does at the instrument's one MIDI input.
    void SetIdentityDelay(std::chrono::milliseconds delay);
    bool Unplug();
    bool Replug();

    SimCounters Counters() const;
    // The keys of the parameter changes received since the last call, in order of arrival, the
    // refused ones too: what the editor named, before the instrument made anything of it.
    std::vector<uint16_t> TakeReceivedParamKeys();

private:
    struct Outgoing
    {
        Wire::Bytes bytes;
        bool split = false;
    };
    using Replies = std::vector<Outgoing>;

    void HandleMessage(std::span<const uint8_t> message, Replies& replies);
    void HandleCommand(std::span<const uint8_t> message, Replies& replies);
    void HandleDataRequest(std::span<const uint8_t> message, Replies& replies);
    void HandleParameterChange(std::span<const uint8_t> message);
    void HandleIncomingDump(std::span<const uint8_t> message);
    void HandleLoad(std::span<const uint8_t> message, Replies& replies);

    Outgoing MakePatchDump(Wire::Command command, uint8_t bank, uint8_t preset, const SimPreset& patch);
    Outgoing MakeGlobalsDump();
    bool TakeFault(SimFault fault, SimDumpKind kind);
    uint8_t Channel() const;
    bool SendNow(Replies replies);
    bool WriteOne(const Outgoing& message);

    mutable std::mutex m_stateLock;
    LSimInstrumentState m_state;
    LSimInputAssembler m_assembler;
    Wire::FirmwareVersion m_firmware;
    uint8_t m_globalsVersion = 4;
    std::array<std::array<int, 4>, 4> m_armedFaults {};   // by fault, then by dump kind
    SimCounters m_counters;
    std::vector<uint16_t> m_receivedParamKeys;

    mutable std::recursive_mutex m_sendLock;   // a link may hand the other side's answer back on the same thread
    ISimLink* m_link = nullptr;
    bool m_silent = false;
    size_t m_splitChunk = kDefaultSplitChunk;
    std::chrono::microseconds m_splitPause { 1000 };
    std::chrono::milliseconds m_identityDelay { 0 };   // under the state lock
};

} // namespace BrevandelSim
