/*
 * Collects what a MIDI service delivers so that a test can wait for it and compare it byte for
 * byte. Deliveries append to the lists under one mutex and wake the waiting test, and the getters
 * copy the lists under that mutex, so reading during a delivery is allowed. The free functions
 * build expected messages and convert them between the signed bytes of a capture, the unsigned
 * bytes a loopback peer takes and the array a send takes.
 */
#pragma once
// A client of the MIDI service that records what it is given, and a center that records posts.

#include "KXFramework/Midi/MidiCaptureNotificationData.h"
#include "KXFramework/Midi/MidiConnectionStatusChangedNotificationData.h"
#include "KXFramework/Midi/WinmmMidiComm.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "KXFramework/Utilities/Storage/Array.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace KX::Testing {

// Registered for one notification as long as it lives (the tests hold it through RecordingClient::Ptr).
class RecordingClient : public LNotificationClient {
public:
    using Ptr = RCPtr<RecordingClient>;
    static Ptr Create(LNotificationDistributor& service, const WideChar* name)
    {
        Ptr client(new RecordingClient);
        client->RegisterNotification(RCPtr<LNotificationDistributor>(&service), name);
        return client;
    }

    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        // Runs before the lock is taken, so the callback may call the getters without deadlocking;
        // it sees the lists without this notification.
        if (onReceive)
            onReceive();
        std::lock_guard guard(m_lock);
        // No reference is held here, so the stored pointer serves to compare identity, not to be
        // followed later.
        m_notifications.push_back(notification.Get());
        // A payload of another type converts to null. Bytes and time are added together, so index
        // i means the same capture in both lists.
        if (auto capture = ConstRCPtr<LMidiCaptureNotificationData>(notification->GetPayload())) {
            const int8_t* data = capture->GetData();
            m_captures.emplace_back(data, data + capture->GetCount());
            m_times.push_back(capture->GetTimeStamp());
        }
        if (auto status = ConstRCPtr<LMidiConnectionStatusChangedNotificationData>(notification->GetPayload()))
            m_statuses.push_back(status->GetStatus());
        m_changed.notify_all();
    }

    // Captures that came before the call count too. False means the time ran out with fewer than
    // count.
    bool WaitForCaptures(size_t count, int timeoutMs = 3000)
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return m_captures.size() >= count; });
    }
    std::vector<std::vector<int8_t>> Captures()
    {
        std::lock_guard guard(m_lock);
        return m_captures;
    }
    std::vector<double> Times()
    {
        std::lock_guard guard(m_lock);
        return m_times;
    }
    std::vector<int> Statuses()
    {
        std::lock_guard guard(m_lock);
        return m_statuses;
    }
    std::vector<const LNotification*> Notifications()
    {
        std::lock_guard guard(m_lock);
        return m_notifications;
    }

    std::function<void()> onReceive;

protected:
    ~RecordingClient() override = default;

private:
    RecordingClient() = default;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<const LNotification*> m_notifications;
    std::vector<std::vector<int8_t>> m_captures;
    std::vector<double> m_times;
    std::vector<int> m_statuses;
};

inline std::vector<int8_t> MidiBytes(std::initializer_list<int> values)
{
    std::vector<int8_t> bytes;
    for (int value : values)
        bytes.push_back(static_cast<int8_t>(value));
    return bytes;
}

// Length must be at least 2. Length 17 gives F0, 01 to 0F, F7; the remainder keeps the inner bytes
// below 0x80, so none looks like a status byte.
inline std::vector<int8_t> SysExBytes(size_t length)
{
    std::vector<int8_t> message(length);
    for (size_t i = 1; i + 1 < length; ++i)
        message[i] = static_cast<int8_t>(i % 0x80);
    message.front() = static_cast<int8_t>(0xF0);
    message.back() = static_cast<int8_t>(0xF7);
    return message;
}

// The array form the service sends.
inline Array<signed char> Message(const std::vector<int8_t>& bytes)
{
    Array<signed char> message;
    for (int8_t byte : bytes)
        message.Add(byte);
    return message;
}

inline std::vector<uint8_t> Unsigned(const std::vector<int8_t>& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

} // namespace KX::Testing
