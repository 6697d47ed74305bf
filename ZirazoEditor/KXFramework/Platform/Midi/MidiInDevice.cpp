/*
 * Turns the bytes a backend delivers into callback messages: short messages packed into one
 * integer, SysEx data gathered in buffers the caller queued. AddBuffer puts prepared headers into
 * m_queue, StoreSysExByte fills the front one and ReturnFrontBuffer hands it back through Notify.
 * One recursive lock covers the queue, the state flags and the callback. Messages count only
 * between Start and Stop, and Close refuses while buffers are queued, so Reset has to come first
 * then.
 */
#include "KXFramework/Platform/Midi/MidiInDevice.h"

#include "KXFramework/Platform/Midi/MidiHeaderState.h"

#include "KXFramework/Platform/Midi/MidiLog.h"

namespace KX::Platform {

MidiInDevice::MidiInDevice(MidiInCallback callback, uintptr_t instance, std::string name)
    : m_callback(callback), m_instance(instance), m_name(std::move(name))
{
}

// The source is moved out under the lock but destroyed after its release: a loopback source takes
// its device's input lock to unregister, and a delivery holds that lock while it waits for ours.
MidiInDevice::~MidiInDevice()
{
    std::unique_ptr<MidiInputSource> source;
    {
        std::lock_guard guard(m_lock);
        m_closed = true;
        source = std::move(m_source);
    }
}

void MidiInDevice::Attach(std::unique_ptr<MidiInputSource> source)
{
    std::lock_guard guard(m_lock);
    m_source = std::move(source);
}

bool MidiInDevice::IsAvailable() const
{
    std::lock_guard guard(m_lock);
    return !m_closed && m_source && m_source->IsAlive();
}

uint32_t MidiInDevice::PrepareHeader(MidiHeader* header)
{
    if (!IsUsableMidiHeader(header))
        return MidiResult::InvalidParam;
    std::lock_guard guard(m_lock);
    return MarkMidiHeaderPrepared(*header);
}

uint32_t MidiInDevice::UnprepareHeader(MidiHeader* header)
{
    if (!header)
        return MidiResult::InvalidParam;
    std::lock_guard guard(m_lock);
    return MarkMidiHeaderUnprepared(*header);
}

uint32_t MidiInDevice::AddBuffer(MidiHeader* header)
{
    if (!IsUsableMidiHeader(header))
        return MidiResult::InvalidParam;
    std::lock_guard guard(m_lock);
    if (m_closed)
        return MidiResult::InvalidHandle;
    if (!(header->flags & MidiHeaderFlag::Prepared))
        return MidiResult::Unprepared;
    if (header->flags & MidiHeaderFlag::InQueue)
        return MidiResult::StillPlaying;
    header->flags = (header->flags & ~MidiHeaderFlag::Done) | MidiHeaderFlag::InQueue;
    header->bytesRecorded = 0;
    // The queue keeps the bare pointer, so the header and its data must stay alive until the
    // buffer is returned.
    m_queue.push_back(header);
    return MidiResult::NoError;
}

uint32_t MidiInDevice::Start()
{
    std::lock_guard guard(m_lock);
    if (m_closed)
        return MidiResult::InvalidHandle;
    // A second Start while running keeps the old time base, so time stamps do not jump back.
    if (!m_started) {
        m_started = true;
        m_startTime = std::chrono::steady_clock::now();
    }
    return MidiResult::NoError;
}

uint32_t MidiInDevice::Stop()
{
    std::lock_guard guard(m_lock);
    if (m_inSysEx)
        CutSysEx();
    m_started = false;
    return MidiResult::NoError;
}

uint32_t MidiInDevice::Reset()
{
    std::lock_guard guard(m_lock);
    // Stop hands back a partly filled buffer as an error; the loop then returns the others as
    // ordinary data.
    Stop();
    while (!m_queue.empty())
        ReturnFrontBuffer(MidiMsg::InLongData);
    return MidiResult::NoError;
}

uint32_t MidiInDevice::Close()
{
    std::unique_ptr<MidiInputSource> source;
    {
        std::lock_guard guard(m_lock);
        if (!m_queue.empty())
            return MidiResult::StillPlaying;
        m_closed = true;
        m_started = false;
        source = std::move(m_source);
    }
    // Outside the lock: a backend may be delivering to us and must be let finish.
    source.reset();
    return MidiResult::NoError;
}

void MidiInDevice::OnShortMessage(const uint8_t* bytes, size_t count)
{
    if (count == 0)
        return;
    // The first byte goes lowest: 90 3C 64 becomes 0x643C90. Bytes after the third are ignored.
    uintptr_t packed = 0;
    for (size_t i = 0; i < count && i < 3; ++i)
        packed |= static_cast<uintptr_t>(bytes[i]) << (8 * i);
    std::lock_guard guard(m_lock);
    if (IsReceiving())
        Notify(MidiMsg::InData, packed, ElapsedMs());
}

void MidiInDevice::OnSysExBytes(const uint8_t* bytes, size_t count)
{
    std::lock_guard guard(m_lock);
    // IsReceiving is asked again for each byte because a callback made inside this loop may stop
    // the device.
    for (size_t i = 0; i < count && IsReceiving(); ++i) {
        const uint8_t byte = bytes[i];
        if (byte == 0xF0) {
            if (m_inSysEx)
                CutSysEx();
            m_inSysEx = true;
            m_storedSysEx = false;
            m_droppingSysEx = false;
        }
        if (!m_inSysEx)
            continue;
        if (!m_droppingSysEx)
            StoreSysExByte(byte);
        if (byte == 0xF7)
            m_inSysEx = false;
    }
}

void MidiInDevice::OnSysExAborted()
{
    std::lock_guard guard(m_lock);
    if (m_inSysEx)
        CutSysEx();
}

void MidiInDevice::StoreSysExByte(uint8_t byte)
{
    // The drop lasts for the rest of the message, so a buffer queued midway is not filled from the
    // middle of it.
    if (m_queue.empty()) {
        m_droppingSysEx = true;
        MidiLog("SysEx input on \"" + m_name + "\" dropped: no input buffer queued");
        return;
    }
    MidiHeader* header = m_queue.front();
    header->data[header->bytesRecorded++] = byte;
    m_storedSysEx = true;
    // A long message spans buffers: with bufferLength 4, F0 01 02 03 04 F7 comes back as F0 01 02
    // 03, then 04 F7.
    if (header->bytesRecorded == header->bufferLength || byte == 0xF7)
        ReturnFrontBuffer(MidiMsg::InLongData);
}

// A message cut off before its F7: the buffer it was filling comes back as an error so that the
// receiver drops what it gathered.
void MidiInDevice::CutSysEx()
{
    // Cleared before the callback, so that a Stop called from there does not cut the same message
    // twice.
    m_inSysEx = false;
    if (m_storedSysEx && !m_droppingSysEx && !m_queue.empty())
        ReturnFrontBuffer(MidiMsg::InLongError);
    m_storedSysEx = false;
    m_droppingSysEx = false;
}

// Needs a non-empty queue. The header leaves it and loses InQueue before the callback, which may
// therefore unprepare or add it again at once.
void MidiInDevice::ReturnFrontBuffer(uint32_t message)
{
    MidiHeader* header = m_queue.front();
    m_queue.pop_front();
    header->flags = (header->flags & ~MidiHeaderFlag::InQueue) | MidiHeaderFlag::Done;
    Notify(message, reinterpret_cast<uintptr_t>(header), ElapsedMs());
}

uintptr_t MidiInDevice::ElapsedMs() const
{
    const auto elapsed = std::chrono::steady_clock::now() - m_startTime;
    // The cut to 32 bits makes the time stamp wrap to 0 after about 49.7 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void MidiInDevice::Notify(uint32_t message, uintptr_t param1, uintptr_t param2)
{
    if (m_callback)
        m_callback(this, message, m_instance, param1, param2);
}

} // namespace KX::Platform
