/*
 * Sends short and long messages to one output sink and reports finished long messages through the
 * callback. A long message goes from prepared to queued to done in its header's flags; when the
 * sink holds completion, it waits in m_held until Reset reports it. One lock guards the flags, the
 * sink and the held list, but the callback runs outside it, so it may call back into the device.
 * Close refuses while messages are held, so Reset has to come first.
 */
#include "KXFramework/Platform/Midi/MidiOutDevice.h"

#include "KXFramework/Platform/Midi/MidiHeaderState.h"

namespace KX::Platform {

size_t MidiShortMessageLength(uint8_t status)
{
    // Data bytes and both SysEx marks have no fixed length; the order of the later tests matters,
    // since each relies on the ranges already taken. For example 0x90 gives 3, 0xC5 gives 2 and
    // 0xF8 gives 1.
    if (status < 0x80 || status == 0xF0 || status == 0xF7)
        return 0;
    if (status < 0xC0 || (status >= 0xE0 && status < 0xF0) || status == 0xF2)
        return 3;
    if (status < 0xE0 || status == 0xF1 || status == 0xF3)
        return 2;
    return 1;
}

MidiOutDevice::MidiOutDevice(MidiOutCallback callback, uintptr_t instance, std::string name,
                             std::unique_ptr<MidiOutputSink> sink)
    : m_callback(callback), m_instance(instance), m_name(std::move(name)), m_sink(std::move(sink))
{
}

bool MidiOutDevice::IsAvailable() const
{
    std::lock_guard guard(m_lock);
    return !m_closed && m_sink && m_sink->IsAlive();
}

uint32_t MidiOutDevice::ShortMsg(uint32_t message)
{
    // The status is in the lowest byte: 0x00403C90 becomes 90 3C 40, and all three bytes are sent.
    const uint8_t bytes[3] = {static_cast<uint8_t>(message), static_cast<uint8_t>(message >> 8),
                              static_cast<uint8_t>(message >> 16)};
    const size_t length = MidiShortMessageLength(bytes[0]);
    if (length == 0)
        return MidiResult::InvalidParam;
    std::lock_guard guard(m_lock);
    // Must precede any use of m_sink, which is null once Close has run.
    if (m_closed)
        return MidiResult::InvalidHandle;
    if (!m_sink->IsAlive())
        return MidiResult::NoDriver;
    return m_sink->Write(bytes, length) ? MidiResult::NoError : MidiResult::Error;
}

uint32_t MidiOutDevice::PrepareHeader(MidiHeader* header)
{
    if (!IsUsableMidiHeader(header))
        return MidiResult::InvalidParam;
    std::lock_guard guard(m_lock);
    return MarkMidiHeaderPrepared(*header);
}

uint32_t MidiOutDevice::UnprepareHeader(MidiHeader* header)
{
    if (!header)
        return MidiResult::InvalidParam;
    std::lock_guard guard(m_lock);
    return MarkMidiHeaderUnprepared(*header);
}

uint32_t MidiOutDevice::LongMsg(MidiHeader* header)
{
    if (!IsUsableMidiHeader(header))
        return MidiResult::InvalidParam;
    {
        std::lock_guard guard(m_lock);
        if (m_closed)
            return MidiResult::InvalidHandle;
        if (!(header->flags & MidiHeaderFlag::Prepared))
            return MidiResult::Unprepared;
        if (header->flags & MidiHeaderFlag::InQueue)
            return MidiResult::StillPlaying;
        if (!m_sink->IsAlive())
            return MidiResult::NoDriver;
        std::vector<uint8_t> bytes(header->data, header->data + header->bufferLength);
        // Prepared survives both changes: flags 3 (Prepared and Done) become 6 here, and
        // ReportDone turns 6 back into 3.
        header->flags = (header->flags & ~MidiHeaderFlag::Done) | MidiHeaderFlag::InQueue;
        // A held message counts as accepted, yet its callback comes only with Reset.
        if (m_sink->HoldsCompletion()) {
            m_held.push_back({header, std::move(bytes)});
            return MidiResult::NoError;
        }
        if (!m_sink->Write(bytes.data(), bytes.size())) {
            // A failed write takes the header out of the queue again and runs no callback; the
            // result code alone tells the caller.
            header->flags &= ~MidiHeaderFlag::InQueue;
            return MidiResult::Error;
        }
    }
    // InQueue stays set until ReportDone takes the lock again, so sending the same header in
    // between gives StillPlaying.
    ReportDone(header);
    return MidiResult::NoError;
}

uint32_t MidiOutDevice::Reset()
{
    std::vector<HeldMessage> held;
    {
        std::lock_guard guard(m_lock);
        // Swapping under the lock means each held message is reported once, even if two threads
        // reset together; a message held during the callbacks waits for the next Reset.
        held.swap(m_held);
    }
    for (HeldMessage& message : held)
        ReportDone(message.header);
    return MidiResult::NoError;
}

uint32_t MidiOutDevice::Close()
{
    // Declared outside the locked block, so the sink is destroyed after the lock is released.
    std::unique_ptr<MidiOutputSink> sink;
    {
        std::lock_guard guard(m_lock);
        if (!m_held.empty())
            return MidiResult::StillPlaying;
        m_closed = true;
        sink = std::move(m_sink);
    }
    return MidiResult::NoError;
}

void MidiOutDevice::ReportDone(MidiHeader* header)
{
    {
        std::lock_guard guard(m_lock);
        header->flags = (header->flags & ~MidiHeaderFlag::InQueue) | MidiHeaderFlag::Done;
    }
    if (m_callback)
        m_callback(this, MidiMsg::OutDone, m_instance, reinterpret_cast<uintptr_t>(header), 0);
}

} // namespace KX::Platform
