/*
 * Splits a raw MIDI byte stream into short messages and runs of SysEx bytes for a sink. Its state
 * lasts between calls to Feed, so a message may be cut anywhere across them. Status bytes start or
 * end messages and data bytes fill them; SysEx bytes gather in a buffer that is emptied before
 * anything else is reported, which keeps the stream's order.
 */
#include "KXFramework/Platform/Midi/MidiStreamParser.h"

#include "KXFramework/Platform/Midi/MidiOutDevice.h"

namespace KX::Platform {
namespace {

// A device that never ends its SysEx message costs no more memory than this here.
constexpr size_t kSysExRun = 4096;

} // namespace

void MidiStreamParser::Feed(const uint8_t* bytes, size_t count, MidiInputSink& sink)
{
    for (size_t i = 0; i < count; ++i) {
        const uint8_t byte = bytes[i];
        // Real-time bytes may fall inside another message, so they are passed on without touching
        // its state; a SysEx or half-read short message goes on afterwards.
        if (byte >= 0xF8) {
            FlushSysEx(sink);
            sink.OnShortMessage(&byte, 1);
        } else if (byte >= 0x80) {
            OnStatus(byte, sink);
        } else {
            OnData(byte, sink);
        }
    }
    // The sink gets SysEx bytes by the end of each call, even though the message itself may still
    // be open.
    FlushSysEx(sink);
}

void MidiStreamParser::OnStatus(uint8_t status, MidiInputSink& sink)
{
    if (m_inSysEx) {
        if (status == 0xF7) {
            m_sysEx.push_back(status);
            FlushSysEx(sink);
            m_inSysEx = false;
            return;
        }
        // Any other status cuts the SysEx short: the sink first gets the bytes that did arrive,
        // then the abort, and the new status is handled below.
        FlushSysEx(sink);
        sink.OnSysExAborted();
        m_inSysEx = false;
    }
    // A short message still waiting for data is dropped when a new status arrives.
    m_have = 0;
    if (status == 0xF0) {
        m_inSysEx = true;
        m_runningStatus = 0;
        m_sysEx.push_back(status);
        return;
    }
    if (status == 0xF7)
        return; // an end without a start
    // System common messages cancel running status; channel messages set it.
    m_runningStatus = status < 0xF0 ? status : 0;
    m_message[0] = status;
    m_have = 1;
    m_need = MidiShortMessageLength(status);
    if (m_need == 1) {
        sink.OnShortMessage(m_message, 1);
        m_have = 0;
    }
}

void MidiStreamParser::OnData(uint8_t data, MidiInputSink& sink)
{
    if (m_inSysEx) {
        m_sysEx.push_back(data);
        // Long messages reach the sink in pieces: 5000 bytes fed in one call arrive as 4096 and
        // then 904.
        if (m_sysEx.size() >= kSysExRun)
            FlushSysEx(sink);
        return;
    }
    if (m_have == 0) {
        if (m_runningStatus == 0)
            return; // a stray data byte
        // Running status: after 90 3C 40, the bytes 3E 40 alone make a second message, 90 3E 40.
        m_message[0] = m_runningStatus;
        m_have = 1;
        m_need = MidiShortMessageLength(m_runningStatus);
    }
    m_message[m_have++] = data;
    if (m_have == m_need) {
        sink.OnShortMessage(m_message, m_need);
        m_have = 0;
    }
}

void MidiStreamParser::FlushSysEx(MidiInputSink& sink)
{
    if (m_sysEx.empty())
        return;
    sink.OnSysExBytes(m_sysEx.data(), m_sysEx.size());
    m_sysEx.clear();
}

} // namespace KX::Platform
