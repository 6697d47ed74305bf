/*
 * Plays the instrument's side of the MIDI conversation: it assembles incoming bytes into messages,
 * applies them to its state, and answers with dumps or an identity reply. It also acts for a
 * player at the front panel and can spoil its dumps on request. Two locks divide the data:
 * m_stateLock covers state, counters, assembler and armed faults, while m_sendLock covers the link
 * and how it is written to. Replies are built under the first and sent under the second, and no
 * method here holds both at once.
 */
#include "SimulatedInstrument.h"

#include "SimLink.h"
#include "SimParamKeys.h"
#include "SimPatchCodec.h"
#include "SimPatchLayout.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace BrevandelSim {

namespace {

using Wire::Command;

// One above the only patch version the codec accepts; the globals value below is likewise one
// above its newest.
constexpr uint8_t kUnknownPatchVersion = 8;
constexpr uint8_t kUnknownGlobalsVersion = 5;
// Kept in global byte 3, as global bytes start at id 786.
constexpr int kGlobalChannelId = 789;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kPitchBend = 0xE0;

// Swaps the low byte and keeps the block type: 0xEF07 with version 8 becomes 0xEF08. The checksum
// covers only the body, so it stays valid and the version is the sole defect.
void SetBlockVersion(std::vector<uint16_t>& words, size_t headerAt, uint8_t version)
{
    if (headerAt < words.size())
        words[headerAt] = static_cast<uint16_t>((words[headerAt] & 0xFF00) | version);
}

// The values a swept knob passes through, as its field can hold them.
int16_t SweepValue(Layout::Area area, size_t step, size_t count)
{
    switch (area) {
    case Layout::Area::MainFlag:
    case Layout::Area::SequenceFlag:
    case Layout::Area::GlobalFlag: return static_cast<int16_t>(step % 2);
    case Layout::Area::MainByte:
    case Layout::Area::SequenceByte:
    case Layout::Area::GlobalByte: return static_cast<int16_t>(step % 128);
    // Spreads the steps evenly so that the last one reaches 8191: a count of 3 gives 0, 4095,
    // 8191. A count below 2 would divide by zero, hence the direct jump to the top.
    default: return static_cast<int16_t>(count < 2 ? 8191 : step * 8191 / (count - 1));
    }
}

} // namespace

LSimulatedInstrument::LSimulatedInstrument(uint32_t seed)
{
    m_state.FillFactoryContents(seed);
}

void LSimulatedInstrument::SetLink(ISimLink* link)
{
    // Waits for a send in progress, so the old link is no longer in use by a send once this
    // returns. With a null link, messages count as lost.
    std::lock_guard guard(m_sendLock);
    m_link = link;
}

void LSimulatedInstrument::Receive(std::span<const uint8_t> bytes)
{
    // One call may complete several messages or none; their replies gather here, in order, until
    // the lock is released.
    Replies replies;
    std::chrono::milliseconds delay { 0 };
    {
        std::lock_guard guard(m_stateLock);
        const uint32_t identityAsked = m_counters.identityRequests;
        m_assembler.Feed(bytes, [&](std::span<const uint8_t> message) { HandleMessage(message, replies); });
        // The delay applies only if this call completed an identity request, and it then holds
        // back all replies of the call.
        if (m_counters.identityRequests != identityAsked)
            delay = m_identityDelay;
    }
    // Outside both locks: the player's hands and the cable stay free meanwhile.
    if (delay.count() > 0)
        std::this_thread::sleep_for(delay);
    SendNow(std::move(replies));
}

void LSimulatedInstrument::SetFirmwareVersion(const Wire::FirmwareVersion& version)
{
    std::lock_guard guard(m_stateLock);
    m_firmware = version;
}

Wire::FirmwareVersion LSimulatedInstrument::GetFirmwareVersion() const
{
    std::lock_guard guard(m_stateLock);
    return m_firmware;
}

bool LSimulatedInstrument::SetGlobalsVersion(uint8_t version)
{
    // A refused version leaves the current one in place.
    if (version < Codec::kOldestGlobalVersion || version > Codec::kNewestGlobalVersion)
        return false;
    std::lock_guard guard(m_stateLock);
    m_globalsVersion = version;
    return true;
}

LSimInstrumentState LSimulatedInstrument::Snapshot() const
{
    std::lock_guard guard(m_stateLock);
    return m_state;
}

std::optional<int16_t> LSimulatedInstrument::GetParamValue(int id) const
{
    std::lock_guard guard(m_stateLock);
    return m_state.GetParam(id);
}

// An id without a key is refused before the state is touched. False can also mean that the message
// was lost, and then the new value has already been stored.
bool LSimulatedInstrument::TurnKnob(int id, int16_t value)
{
    Replies replies;
    {
        std::lock_guard guard(m_stateLock);
        const std::optional<uint16_t> key = ParamKeys::KeyForParam(id);
        if (!key || !m_state.SetParam(id, value))
            return false;
        // Reports the value read back from the state rather than the argument.
        replies.push_back({ Wire::BuildParameterValue(*key, *m_state.GetParam(id)) });
    }
    return SendNow(std::move(replies));
}

// Builds the whole sweep under one lock and sends it afterwards. The result is the last value held
// by the state, whether or not the messages got through.
std::optional<int16_t> LSimulatedInstrument::TurnKnobBurst(int id, size_t count)
{
    Replies replies;
    std::optional<int16_t> last;
    {
        std::lock_guard guard(m_stateLock);
        const std::optional<uint16_t> key = ParamKeys::KeyForParam(id);
        if (!key || count == 0)
            return std::nullopt;
        const Layout::Area area = Layout::FieldOf(id).area;
        replies.reserve(count);
        for (size_t step = 0; step < count; ++step) {
            m_state.SetParam(id, SweepValue(area, step, count));
            last = m_state.GetParam(id);
            replies.push_back({ Wire::BuildParameterValue(*key, *last) });
        }
    }
    SendNow(std::move(replies));
    return last;
}

bool LSimulatedInstrument::PlayNote(uint8_t note, uint8_t velocity, bool on)
{
    // The channel takes the low four bits: note on for channel value 2 is 0x92. Channel() locks
    // the state itself, so it is called before anything else is held.
    const uint8_t status = static_cast<uint8_t>((on ? kNoteOn : kNoteOff) | Channel());
    return SendNow({ { { status, static_cast<uint8_t>(note & 0x7F), static_cast<uint8_t>(velocity & 0x7F) } } });
}

bool LSimulatedInstrument::PressHold(bool held)
{
    const uint8_t status = static_cast<uint8_t>(kControlChange | Channel());
    return SendNow({ { { status, Wire::kHoldController, static_cast<uint8_t>(held ? 127 : 0) } } });
}

bool LSimulatedInstrument::BendPitch(uint16_t position)
{
    const uint8_t status = static_cast<uint8_t>(kPitchBend | Channel());
    // Low seven bits go first: the centre, 8192, is sent as 00 40. Bits above the fourteenth are
    // dropped.
    return SendNow({ { { status, static_cast<uint8_t>(position & 0x7F), static_cast<uint8_t>((position >> 7) & 0x7F) } } });
}

void LSimulatedInstrument::InjectFault(SimFault fault, int times, SimDumpKind kind)
{
    std::lock_guard guard(m_stateLock);
    // Calls add up, and a negative count adds nothing.
    m_armedFaults[static_cast<size_t>(fault)][static_cast<size_t>(kind)] += std::max(times, 0);
}

void LSimulatedInstrument::SetSilent(bool silent)
{
    std::lock_guard guard(m_sendLock);
    // Incoming messages are still handled while silent; only the replies fail and count as lost.
    m_silent = silent;
}

bool LSimulatedInstrument::IsSilent() const
{
    std::lock_guard guard(m_sendLock);
    return m_silent;
}

void LSimulatedInstrument::SetSplitChunk(size_t bytes, std::chrono::microseconds pause)
{
    std::lock_guard guard(m_sendLock);
    // A chunk of zero would keep the loop in WriteOne from ever advancing.
    m_splitChunk = std::max<size_t>(bytes, 1);
    m_splitPause = pause;
}

void LSimulatedInstrument::SetIdentityDelay(std::chrono::milliseconds delay)
{
    std::lock_guard guard(m_stateLock);
    m_identityDelay = std::max(delay, std::chrono::milliseconds(0));
}

bool LSimulatedInstrument::Unplug()
{
    bool unplugged = false;
    {
        // Released before m_stateLock is taken below, which keeps the two locks from nesting.
        std::lock_guard guard(m_sendLock);
        unplugged = m_link && m_link->Unplug();
    }
    // Whatever was halfway through the cable is gone.
    std::lock_guard guard(m_stateLock);
    // Happens even when there is no link or it refuses to unplug.
    m_assembler.Reset();
    return unplugged;
}

bool LSimulatedInstrument::Replug()
{
    std::lock_guard guard(m_sendLock);
    return m_link && m_link->Replug();
}

SimCounters LSimulatedInstrument::Counters() const
{
    std::lock_guard guard(m_stateLock);
    return m_counters;
}

std::vector<uint16_t> LSimulatedInstrument::TakeReceivedParamKeys()
{
    std::lock_guard guard(m_stateLock);
    // Hands over the list and leaves an empty one, so each key is reported once.
    return std::exchange(m_receivedParamKeys, {});
}

// Runs under the m_stateLock taken in Receive, as do the handlers it calls; none of them may send
// directly. The message must not be empty.
void LSimulatedInstrument::HandleMessage(std::span<const uint8_t> message, Replies& replies)
{
    if (message[0] < Wire::kSysexStart) {
        ++m_counters.channelMessages;   // the editor playing the instrument
        return;
    }
    if (message[0] != Wire::kSysexStart)
        return;   // real-time and system common bytes mean nothing to the instrument
    // Tested before the instrument's own frame, which an identity request does not have and would
    // be rejected for lacking.
    if (Wire::IsIdentityRequest(message, kDeviceId)) {
        ++m_counters.identityRequests;
        replies.push_back({ Wire::BuildIdentityReply(kDeviceId, m_firmware) });
        return;
    }
    if (!Wire::IsInstrumentSysex(message)) {
        ++m_counters.rejected;
        return;
    }
    HandleCommand(message, replies);
}

void LSimulatedInstrument::HandleCommand(std::span<const uint8_t> message, Replies& replies)
{
    const Command command = static_cast<Command>(message[3]);
    const bool isDump = command == Command::PatchDump || command == Command::StorePatch;
    // This check lets the fixed-length handlers read their bytes without testing the size again.
    // Dumps vary in length and are checked in HandleIncomingDump.
    if (!isDump && message.size() != Wire::kCommandLength) {
        ++m_counters.rejected;
        return;
    }
    switch (command) {
    case Command::KeepAlive: ++m_counters.keepAlives; return;
    case Command::ParameterChange: HandleParameterChange(message); return;
    case Command::DataRequest: HandleDataRequest(message, replies); return;
    case Command::PatchDump:
    case Command::StorePatch: HandleIncomingDump(message); return;
    case Command::LoadPreset: HandleLoad(message, replies); return;
    default: ++m_counters.rejected; return;   // what the instrument sends, never takes
    }
}

void LSimulatedInstrument::HandleDataRequest(std::span<const uint8_t> message, Replies& replies)
{
    // Counts refused requests too.
    ++m_counters.dataRequests;
    switch (static_cast<Wire::RequestKind>(message[4])) {
    case Wire::RequestKind::CurrentPatch:
        ++m_counters.currentPatchRequests;
        replies.push_back(MakePatchDump(Command::CurrentPatch, 0, 0, m_state.Current()));
        return;
    case Wire::RequestKind::StoredPatch:
        // An invalid slot leaves the switch and meets unknown request kinds at the shared
        // rejection below.
        if (!LSimInstrumentState::IsSlot(message[5], message[6]))
            break;
        replies.push_back(MakePatchDump(Command::PatchDump, message[5], message[6],
                                        m_state.Stored(message[5], message[6])));
        return;
    case Wire::RequestKind::GlobalSettings:
        ++m_counters.globalSettingsRequests;
        replies.push_back(MakeGlobalsDump());
        return;
    }
    ++m_counters.rejected;
}

void LSimulatedInstrument::HandleParameterChange(std::span<const uint8_t> message)
{
    // Bytes 58 and 19 give 58 * 128 + 19 = 7443.
    const auto key = static_cast<uint16_t>((message[4] << 7) | message[5]);
    const auto value = static_cast<int16_t>(Wire::JoinWord(message[6], message[7], message[8]));
    // Recorded before any validation, so keys that are then rejected appear in the list as well.
    m_receivedParamKeys.push_back(key);
    const std::optional<int> id = ParamKeys::ParamForKey(key);
    if (!id || !m_state.SetParam(*id, value)) {
        ++m_counters.rejected;
        return;
    }
    ++m_counters.parameterChanges;
}

void LSimulatedInstrument::HandleIncomingDump(std::span<const uint8_t> message)
{
    const bool store = static_cast<Command>(message[3]) == Command::StorePatch;
    // Starts from zeros rather than the present patch, so fields that a shorter dump omits end up
    // zero.
    SimPreset decoded;
    // The length test must come first, as the later tests read bytes 4 to 6. The slot matters only
    // for a store; an edit-buffer dump ignores it.
    const bool valid = message.size() > Wire::kDumpHeaderLength && message[4] == Wire::kPatchFormatVersion
        && (!store || LSimInstrumentState::IsSlot(message[5], message[6]))
        && Codec::DecodePatch(Wire::DumpWords(message), decoded) == Codec::Status::Ok;
    if (!valid) {
        ++m_counters.rejected;
        return;
    }
    if (store) {
        // Storing leaves the edit buffer alone. The state changes only after the whole dump has
        // decoded.
        m_state.Stored(message[5], message[6]) = decoded;
        ++m_counters.stores;
    } else {
        m_state.Current() = decoded;
        ++m_counters.editBufferDumps;
    }
}

// A loaded preset becomes the edit buffer, which the instrument then sends as its current patch,
// as it does when its own preset buttons load one.
void LSimulatedInstrument::HandleLoad(std::span<const uint8_t> message, Replies& replies)
{
    // The slot number is bank * 16 + preset, sent as two 7-bit halves: bytes 1 and 72 give slot
    // 200, which is bank 12, preset 8.
    const int slot = (message[4] << 7) | message[5];
    const int bank = slot >> 4;
    const int preset = slot & 0x0F;
    if (!LSimInstrumentState::IsSlot(bank, preset)) {
        ++m_counters.rejected;
        return;
    }
    m_state.Current() = m_state.Stored(bank, preset);
    ++m_counters.loads;
    replies.push_back(MakePatchDump(Command::CurrentPatch, 0, 0, m_state.Current()));
}

// Encodes the patch and then applies the armed faults, which are independent, so one dump can
// carry several. Needs m_stateLock, since taking a fault changes its count.
LSimulatedInstrument::Outgoing LSimulatedInstrument::MakePatchDump(Command command, uint8_t bank, uint8_t preset,
                                                                   const SimPreset& patch)
{
    std::vector<uint16_t> words = Codec::EncodePatch(patch);
    uint8_t version = Wire::kPatchFormatVersion;
    const SimDumpKind kind = command == Command::CurrentPatch ? SimDumpKind::CurrentPatch : SimDumpKind::StoredPatch;
    if (TakeFault(SimFault::BadChecksum, kind))
        ++words[6];
    if (TakeFault(SimFault::WrongVersion, kind)) {
        version = kUnknownPatchVersion;
        SetBlockVersion(words, 0, version);
        // Word 1 is the length of the main block, 82, and so the index of the sequence block's
        // header.
        SetBlockVersion(words, words[1], version);
    }
    if (TakeFault(SimFault::ShortDump, kind))
        words.resize(words.size() / 3);
    const bool split = TakeFault(SimFault::SplitSysex, kind);
    return { Wire::BuildDump(command, version, bank, preset, words), split };
}

LSimulatedInstrument::Outgoing LSimulatedInstrument::MakeGlobalsDump()
{
    uint8_t version = m_globalsVersion;
    std::vector<uint16_t> words = Codec::EncodeGlobals(m_state.Globals(), version);
    constexpr SimDumpKind kind = SimDumpKind::GlobalSettings;
    if (TakeFault(SimFault::BadChecksum, kind))
        ++words[6];
    if (TakeFault(SimFault::WrongVersion, kind)) {
        version = kUnknownGlobalsVersion;
        SetBlockVersion(words, 0, version);
    }
    if (TakeFault(SimFault::ShortDump, kind))
        words.resize(words.size() / 3);
    const bool split = TakeFault(SimFault::SplitSysex, kind);
    return { Wire::BuildDump(Command::GlobalSettings, version, 0, 0, words), split };
}

// A fault armed for this kind of dump goes first, then one armed for any.
bool LSimulatedInstrument::TakeFault(SimFault fault, SimDumpKind kind)
{
    std::array<int, 4>& armed = m_armedFaults[static_cast<size_t>(fault)];
    for (const SimDumpKind from : { kind, SimDumpKind::Any }) {
        // Each hit uses up one count: with one armed for this kind and one for any, two dumps in a
        // row are affected.
        int& count = armed[static_cast<size_t>(from)];
        if (count > 0) {
            --count;
            return true;
        }
    }
    return false;
}

uint8_t LSimulatedInstrument::Channel() const
{
    std::lock_guard guard(m_stateLock);
    // Yields 0 to 15, the form a status byte needs, and 0 if the parameter has no value.
    return static_cast<uint8_t>(m_state.GetParam(kGlobalChannelId).value_or(0) & 0x0F);
}

// Sends the messages in order and keeps going after a loss; true means that none was lost, which
// includes having nothing to send. Must be called without either lock.
bool LSimulatedInstrument::SendNow(Replies replies)
{
    if (replies.empty())
        return true;
    uint32_t sent = 0;
    uint32_t lost = 0;
    {
        // Held over the whole batch, so messages from another thread cannot slip in between.
        std::lock_guard guard(m_sendLock);
        for (const Outgoing& message : replies)
            ++(WriteOne(message) ? sent : lost);
    }
    // The tallies were kept in locals so that the counters can be updated after m_sendLock is
    // free.
    std::lock_guard guard(m_stateLock);
    m_counters.messagesSent += sent;
    m_counters.writesLost += lost;
    return lost == 0;
}

// Relies on the caller holding m_sendLock. A split message still counts as one, and a failed piece
// abandons the rest of it.
bool LSimulatedInstrument::WriteOne(const Outgoing& message)
{
    if (m_silent || !m_link)
        return false;
    if (!message.split)
        return m_link->Write(message.bytes);
    std::span<const uint8_t> rest(message.bytes);
    while (!rest.empty()) {
        // With a chunk of 32, a 75-byte globals dump goes out as 32, 32 and 11 bytes.
        const size_t size = std::min(rest.size(), m_splitChunk);
        if (!m_link->Write(rest.first(size)))
            return false;
        rest = rest.subspan(size);
        // Pauses only between pieces. The send lock stays held meanwhile, so other senders wait.
        if (!rest.empty() && m_splitPause.count() > 0)
            std::this_thread::sleep_for(m_splitPause);
    }
    return true;
}

} // namespace BrevandelSim
