/*
 * Rebuilds whole MIDI messages from a byte stream cut at arbitrary points. Feed sorts each byte
 * into real-time, status or data; a status byte opens or closes a message, and data bytes fill it
 * until its length is reached or the SysEx ends. The unfinished message lives in the members
 * between calls, so a message may span several feeds.
 */
#include "SimInputAssembler.h"

namespace BrevandelSim {

namespace {

constexpr uint8_t kSysexStart = 0xF0;
constexpr uint8_t kSysexEnd = 0xF7;
constexpr uint8_t kFirstRealTime = 0xF8;

// Length including the status byte: 0x93, a note-on, gives 3, and 0xC0 gives 2. SysEx and
// real-time bytes are handled before this is asked.
size_t MessageLength(uint8_t status)
{
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0: return 2;
    case 0xF0: break;
    default: return 3;
    }
    switch (status) {
    case 0xF1:
    case 0xF3: return 2;
    case 0xF2: return 3;
    default: return 1;
    }
}

} // namespace

void LSimInputAssembler::Feed(std::span<const uint8_t> bytes, const MessageHandler& onMessage)
{
    for (uint8_t byte : bytes) {
        // Tested before the general status case, which would throw away the message in progress.
        if (byte >= kFirstRealTime) {
            const uint8_t single[] { byte };
            onMessage(single);
        } else if (byte & 0x80) {
            StartMessage(byte, onMessage);
        } else {
            TakeDataByte(byte, onMessage);
        }
    }
}

// Leaves the count of dropped SysEx messages alone, as it is a running total.
void LSimInputAssembler::Reset()
{
    m_pending.clear();
    m_expected = 0;
    m_runningStatus = 0;
    m_inSysex = false;
    m_sysexOverflow = false;
}

void LSimInputAssembler::StartMessage(uint8_t status, const MessageHandler& onMessage)
{
    // An end byte outside a SysEx delivers nothing, but still clears running status.
    if (status == kSysexEnd) {
        if (m_inSysex && !m_sysexOverflow) {
            m_pending.push_back(status);
            Deliver(onMessage);
        }
        Reset();
        return;
    }
    // Any other status byte ends an unfinished message, which is lost.
    if (m_inSysex && !m_sysexOverflow)
        ++m_droppedSysex;
    Reset();
    m_pending.push_back(status);
    if (status == kSysexStart) {
        m_inSysex = true;
        return;
    }
    m_expected = MessageLength(status);
    // Only channel messages set running status; after a system message the Reset above leaves it
    // cleared.
    if (status < kSysexStart)
        m_runningStatus = status;
    if (m_expected == 1)
        Deliver(onMessage);
}

void LSimInputAssembler::TakeDataByte(uint8_t byte, const MessageHandler& onMessage)
{
    if (m_inSysex) {
        if (m_sysexOverflow)
            return;
        if (m_pending.size() >= kSysexLimit) {
            // m_inSysex stays set, so the rest of the oversized message is swallowed until the
            // next status byte. It is counted here, once.
            m_sysexOverflow = true;
            ++m_droppedSysex;
            m_pending.clear();
            return;
        }
        m_pending.push_back(byte);
        return;
    }
    if (m_expected == 0) {
        if (m_runningStatus == 0)
            return;   // a stray data byte with no status to belong to
        // Running status: 90 3C 40 3E 40 yields two messages, the second rebuilt with 90 in front.
        m_pending.assign(1, m_runningStatus);
        m_expected = MessageLength(m_runningStatus);
    }
    m_pending.push_back(byte);
    if (m_pending.size() == m_expected)
        Deliver(onMessage);
}

void LSimInputAssembler::Deliver(const MessageHandler& onMessage)
{
    // The handler sees a view of m_pending, which is cleared right after, so it must copy whatever
    // it keeps.
    onMessage(m_pending);
    m_pending.clear();
    m_expected = 0;
}

} // namespace BrevandelSim
