/*
 * Finds devices by name and records input for the tests. InputRig opens a device, queues three
 * buffers of 256 bytes and starts input; each callback then goes through Record, which copies the
 * data, gives the buffer back and wakes whoever waits for events. The event list is shared between
 * callbacks and test code and is guarded by a lock. Closing runs the other way round, and the
 * destructor does it if the test has not.
 */
#pragma once
// Opens the loopback device of a name through the multimedia calls, as the MIDI ports do, and
// records what the callbacks report.

#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "tests/support/WaitUntil.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace KX::Platform::Testing {

// A device that fails to give its caps is skipped, and of several with the same name the lowest id
// wins.
inline std::optional<uint32_t> FindInput(const std::string& name)
{
    for (uint32_t id = 0; id < MidiInGetNumDevs(); ++id) {
        MidiDeviceCaps caps;
        if (MidiInGetDevCaps(id, caps) == MidiResult::NoError && caps.name == name)
            return id;
    }
    return std::nullopt;
}

inline std::optional<uint32_t> FindOutput(const std::string& name)
{
    for (uint32_t id = 0; id < MidiOutGetNumDevs(); ++id) {
        MidiDeviceCaps caps;
        if (MidiOutGetDevCaps(id, caps) == MidiResult::NoError && caps.name == name)
            return id;
    }
    return std::nullopt;
}

using KXTest::WaitUntil;

struct InputEvent {
    uint32_t message;
    std::vector<uint8_t> bytes;
    uint32_t time;
};

class InputRig {
public:
    explicit InputRig(bool requeue = true) : m_requeue(requeue) {}
    ~InputRig() { Close(); }

    uint32_t Open(uint32_t deviceId)
    {
        uint32_t result = MidiInOpen(&m_handle, deviceId, &InputRig::Callback, reinterpret_cast<uintptr_t>(this),
                                     MidiOpenFlag::CallbackFunction | MidiOpenFlag::IoStatus);
        if (result != MidiResult::NoError)
            return result;
        // Each header must be prepared before it is added, and all are queued before the start so
        // that a SysEx arriving at once finds room.
        for (auto& buffer : m_buffers) {
            buffer.header = {};
            buffer.header.data = buffer.data.data();
            buffer.header.bufferLength = static_cast<uint32_t>(buffer.data.size());
            MidiInPrepareHeader(m_handle, &buffer.header);
            if ((result = MidiInAddBuffer(m_handle, &buffer.header)) != MidiResult::NoError)
                return result;
        }
        return MidiInStart(m_handle);
    }

    void Close()
    {
        if (!m_handle)
            return;
        // Set before the reset, whose callbacks would otherwise queue the buffers again and keep
        // the handle from closing. Unprepare and close follow only once the buffers are back; the
        // null handle makes a second call do nothing.
        m_closing = true;
        MidiInReset(m_handle);
        for (auto& buffer : m_buffers)
            MidiInUnprepareHeader(m_handle, &buffer.header);
        MidiInClose(m_handle);
        m_handle = nullptr;
    }

    MidiInHandle Handle() const { return m_handle; }
    void SetClosing(bool closing) { m_closing = closing; }

    std::vector<InputEvent> Events()
    {
        std::lock_guard guard(m_lock);
        return m_events;
    }
    bool WaitForEvents(size_t count, int timeoutMs = 3000)
    {
        std::unique_lock guard(m_lock);
        // Events recorded before the call count too, so a fast callback is not missed. The result
        // is false if the time runs out first.
        return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return m_events.size() >= count; });
    }

private:
    struct Buffer {
        MidiHeader header;
        std::array<uint8_t, 256> data{};
    };

    static void Callback(MidiInHandle handle, uint32_t message, uintptr_t instance, uintptr_t param1, uintptr_t param2)
    {
        reinterpret_cast<InputRig*>(instance)->Record(handle, message, param1, param2);
    }

    void Record(MidiInHandle handle, uint32_t message, uintptr_t param1, uintptr_t param2)
    {
        InputEvent event{message, {}, static_cast<uint32_t>(param2)};
        if (message == MidiMsg::InData) {
            // Unpacks from the lowest byte up: 0x403C90 becomes 90, 3C, 40. Shorter messages keep
            // their zero bytes.
            for (int i = 0; i < 3; ++i)
                event.bytes.push_back(static_cast<uint8_t>(param1 >> (8 * i)));
        } else if (message == MidiMsg::InLongData || message == MidiMsg::InLongError) {
            auto* header = reinterpret_cast<MidiHeader*>(param1);
            // Copied before the buffer is queued again, since the layer may then refill it.
            event.bytes.assign(header->data, header->data + header->bytesRecorded);
            if (m_requeue && !m_closing)
                MidiInAddBuffer(handle, header);
        }
        {
            std::lock_guard guard(m_lock);
            m_events.push_back(std::move(event));
        }
        m_changed.notify_all();
    }

    bool m_requeue;
    bool m_closing{false};
    MidiInHandle m_handle{nullptr};
    std::array<Buffer, 3> m_buffers;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<InputEvent> m_events;
};

} // namespace KX::Platform::Testing
