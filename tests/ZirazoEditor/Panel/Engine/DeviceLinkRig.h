/*
 * Gives the link tests both ends of a connection. ScriptedPeer answers on a thread of its own and
 * keeps what it receives under a lock, while RecordingEngine and RecordingReceiver stand on the
 * application side and may be called from the link's worker. CenterRecorder collects notifications
 * only while a test drains the center, on the thread that drains. Tests therefore poll for what
 * arrives at the peer or the engine, but have to drain for what is posted.
 */
#pragma once
// A scripted instrument on the MIDI loopback, an engine and a receiver that record what the MIDI
// link does, and a recorder of what the link posts to the application center.

#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Platform/Midi/MidiLoopback.h"
#include "Panel/Engine/DeviceCommunicationInterfaceMidi.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/Engine/MidiMessage.h"
#include "tests/support/WaitUntil.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace DeviceLinkTesting {

using Bytes = std::vector<uint8_t>;

// The bytes of a built message, for comparing with what a peer received.
inline Bytes ToBytes(const KX::MidiMessage& message)
{
    Bytes bytes;
    for (uint32_t i = 0; i < message.GetCount(); ++i)
        bytes.push_back(message.ByteAt(i));
    return bytes;
}
using Clock = std::chrono::steady_clock;

using KXTest::WaitUntil;

inline Bytes IdentityReply(std::array<int8_t, 4> version, uint8_t lengthLow = 0x19)
{
    Bytes reply(35, 0);
    reply[0] = 0xF0;
    reply[1] = 0x7E;
    reply[2] = 0x7F;
    reply[3] = 0x06;
    reply[4] = 0x02;
    reply[5] = 0x04;
    reply[6] = 0x31;
    reply[7] = 0x00;
    reply[8] = lengthLow;
    for (int i = 0; i < 4; ++i)
        reply[9 + i] = static_cast<uint8_t>(version[i]);
    reply[34] = 0xF7;
    return reply;
}

// Plays the instrument: answers the identity request and the data requests as told, and keeps
// every message it is sent with the time it arrived.
class ScriptedPeer {
public:
    struct Received {
        Bytes bytes;
        Clock::time_point at;
    };

    explicit ScriptedPeer(const std::string& name = "Varn Brevandel")
        : m_peer(KX::Platform::MidiLoopbackPeer::Attach(name)), m_thread([this] { Loop(); })
    {
    }
    // The loop looks at the flag between two receives, so the join ends soon after it is set. The
    // port is detached only after that, when the members are destroyed.
    ~ScriptedPeer()
    {
        m_stop = true;
        m_thread.join();
    }

    KX::Platform::MidiLoopbackPeer& Peer() { return *m_peer; }
    bool Send(const Bytes& bytes) { return m_peer->Send(bytes); }

    void SetVersion(std::array<int8_t, 4> version)
    {
        std::lock_guard guard(m_lock);
        m_version = version;
    }
    void SetAnswersIdentity(bool answers) { m_answersIdentity = answers; }
    // What to send for a data request of that kind byte (0 current, 1 stored, 4 globals).
    void SetAnswer(uint8_t kind, Bytes dump)
    {
        std::lock_guard guard(m_lock);
        m_answers[kind] = std::move(dump);
    }

    // Returns a copy, so the caller can go through it while messages keep arriving. Keep-alives
    // come at the worker's pace and would make counts and indexes unpredictable, so they are left
    // out unless asked for.
    std::vector<Received> Messages(bool withKeepAlive = false)
    {
        std::lock_guard guard(m_lock);
        std::vector<Received> out;
        for (const Received& r : m_received)
            if (withKeepAlive || !IsKeepAlive(r.bytes))
                out.push_back(r);
        return out;
    }
    void Clear()
    {
        std::lock_guard guard(m_lock);
        m_received.clear();
    }
    // Succeeds with at least this many messages, keep-alives not counted. A test that needs an
    // exact number has to check it separately.
    bool WaitForMessages(size_t count, int timeoutMs = 3000)
    {
        return WaitUntil([&] { return Messages().size() >= count; }, timeoutMs);
    }

    // The length is tested first, which also keeps the access to byte 3 within bounds.
    static bool IsKeepAlive(const Bytes& bytes) { return bytes.size() == 17 && bytes[3] == 0x10; }

private:
    void Loop()
    {
        Bytes message;
        while (!m_stop) {
            if (!m_peer->Receive(message, 10))
                continue;
            Bytes answer;
            {
                std::lock_guard guard(m_lock);
                // Recorded before any answer goes out, so whoever has seen the reply can rely on
                // finding the request in Messages().
                m_received.push_back({message, Clock::now()});
                if (message == Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7} && m_answersIdentity)
                    answer = IdentityReply(m_version);
                else if (message.size() == 17 && message[3] == 0x06 && m_answers.count(message[4]))
                    answer = m_answers[message[4]];
            }
            // Sent after the lock is released, so that sending never holds up a test reading the
            // messages. An empty answer means silence: an unknown message, a kind without a set
            // answer, or an identity request that is to be ignored.
            if (!answer.empty())
                m_peer->Send(answer);
        }
    }

    std::unique_ptr<KX::Platform::MidiLoopbackPeer> m_peer;
    std::mutex m_lock;
    std::vector<Received> m_received;
    std::array<int8_t, 4> m_version{1, 0, 0, 12};
    std::atomic<bool> m_answersIdentity{true};
    std::map<uint8_t, Bytes> m_answers;
    std::atomic<bool> m_stop{false};
    // Declared last, because the thread starts in the constructor and uses the members above at
    // once.
    std::thread m_thread;
};

// The engine's part in a connection: drop the link, then ask it for the device's data. Never
// initialised: only the three calls the link makes are answered.
class RecordingEngine : public LRootModuleEngine {
public:
    KX::HRESULT ConnectToDevice(const KX::VariantBase&, bool) override
    {
        ++connects;
        if (onConnect)
            onConnect();
        // Without a link the call counts as a success and leaves lastResult as it was, which lets
        // a test watch the worker's passes without any connection being made.
        if (link == nullptr)
            return 0;
        link->Disconnect();
        lastResult = link->RequestDeviceData(KX::VariantBase());
        return lastResult;
    }
    KX::HRESULT Disconnect() override
    {
        ++disconnects;
        if (link != nullptr)
            link->Disconnect();
        return 0;
    }
    KX::HRESULT GetParamValue(const KX::ParamKey& key, KX::VariantFast& value) override
    {
        // Only id 789 is answered, with the MIDI channel. For other keys the value stays untouched
        // and the call still succeeds.
        if (key.m_id == 789)
            value.Set(static_cast<uint8_t>(channel.load()));
        return 0;
    }

    LDeviceCommunicationInterfaceMidi* link{nullptr};
    // Runs on the thread that called ConnectToDevice, after the attempt is counted and before the
    // link is used. It is not guarded, so it has to be set before the worker starts.
    std::function<void()> onConnect;
    std::atomic<int> connects{0};
    std::atomic<int> disconnects{0};
    std::atomic<int32_t> lastResult{0};
    std::atomic<int> channel{0};
};

class RecordingReceiver : public DeviceCommunicationReceiver {
public:
    void OnDeviceData(const KX::ParamValuesT<KX::VariantFast>& values) override
    {
        std::lock_guard guard(m_lock);
        for (uint32_t i = 0; i < values.GetElementCount(); ++i) {
            // Each entry holds the value at position 0 and the id at position 1, and is stored the
            // other way round, id first.
            const KX::VariantFast entry = values.GetElement(i);
            m_values.emplace_back(entry.GetElement(1).GetInt32(), entry.GetElement(0).GetInt16());
        }
    }
    KX::HRESULT OnDeviceNotice(int32_t, int32_t, int32_t) override { return KX::S_OK; }
    std::vector<std::pair<int32_t, int16_t>> Values()
    {
        std::lock_guard guard(m_lock);
        return m_values;
    }

private:
    std::mutex m_lock;
    std::vector<std::pair<int32_t, int16_t>> m_values;
};

// Registered on the application center for the names it is given; drains the center on demand.
class CenterRecorder : public KX::LNotificationClient {
public:
    struct Posted {
        KX::NotificationId name;
        KX::ConstRCPtr<KX::LRefCountedObject> payload;
    };

    static KX::RCPtr<CenterRecorder> Create(std::initializer_list<const KX::WideChar*> names)
    {
        // Registration happens here, so the recorder must exist before the drain that is to be
        // observed.
        KX::RCPtr<CenterRecorder> recorder(new CenterRecorder);
        for (const KX::WideChar* name : names)
            recorder->RegisterNotification(KX::RCPtr<KX::LNotificationDistributor>(Center()), name);
        return recorder;
    }
    static KX::RCPtr<KX::LNotificationCenter> Center()
    {
        return KX::LNotificationCenterManager::GetInstance()->GetCenter(KX::ApplicationCenterName);
    }

    void ReceiveNotification(const KX::RCPtr<KX::LNotificationDistributor>&,
                             const KX::RCPtr<KX::LNotification>& notification) override
    {
        m_posted.push_back({notification->GetIdentifier(), notification->GetPayload()});
    }

    // Everything delivered by draining the center now.
    std::vector<Posted> Drain()
    {
        // Each call returns only what it delivered itself. What handlers post while the queue is
        // processed is left for the next call, so reading the result of a request takes two
        // drains.
        m_posted.clear();
        Center()->ProcessQueue(false);
        return m_posted;
    }
    std::vector<Posted> DrainNamed(const KX::WideChar* name)
    {
        std::vector<Posted> named;
        // Drains everything and keeps one name. Notifications with other names are dropped, and a
        // later call does not bring them back.
        for (Posted& p : Drain())
            if (p.name == KX::InternNotificationName(name))
                named.push_back(p);
        return named;
    }

protected:
    // Protected, so that a recorder can only live on the heap and ends when its last reference is
    // released.
    ~CenterRecorder() override = default;

private:
    CenterRecorder() = default;
    std::vector<Posted> m_posted;
};

} // namespace DeviceLinkTesting
