/*
 * Lets a test play the device on one side of an engine and the application on the other.
 * TestEngine gets its link from the test, which keeps the same FakeLink, sets its answers and
 * reads back what the engine called and sent; Feed pushes values the other way, into the engine's
 * receiver. What the engine posts waits in the center's queue and reaches the Listener only when
 * CenterFixture drains it, as Take does. Answers and counters are atomic and the logs share one
 * mutex, because the engine's worker uses the link while the test looks on.
 */
#pragma once
// A device link that the tests steer, a client that keeps what the application center delivers,
// and a fixture that gives each test a fresh "application" center.

#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Notification/NotificationDistributor.h"
#include "Panel/Engine/DeviceCommunicationBase.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "tests/support/TestEngineApplication.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <mutex>
#include <vector>

namespace EngineTest {

struct SentValue {
    int32_t id;
    KX::VariantFast value;
};

// Without any setting it acts as a link that opens, is connected and accepts requests, but offers
// no polling and reports no device as available.
class FakeLink : public LDeviceCommunicationBase {
public:
    int32_t GetCommunicationType() override { return 99; }
    KX::HRESULT OpenDevice() override { return m_openResult.load(); }
    bool IsConnected() override { return m_connected.load(); }
    // Connecting and disconnecting leave m_connected alone; only the test changes it. After a
    // Disconnect the link thus still reports connected unless the test says otherwise.
    bool Connect(bool, uint32_t) override { return m_connected.load(); }
    int32_t Disconnect() override
    {
        m_disconnects.fetch_add(1);
        return 0;
    }
    int32_t EnumerateDevices(KX::DeviceList& devices, int32_t) override
    {
        KX::VariantBase device;
        // Device 0 here and device 7 in ScanDevices, so a test can tell which of the two calls a
        // list came from.
        device.Set(static_cast<uint32_t>(0));
        devices.Add(device);
        return 1;
    }
    KX::HRESULT RequestDeviceData(const KX::VariantBase&) override
    {
        m_requests.fetch_add(1);
        return m_requestResult.load();
    }
    KX::HRESULT GetProperty(const KX::ParamKey& key, KX::VariantFast& out) override
    {
        if (static_cast<int32_t>(key.m_id) == KX::kParamIDLinkVersion && m_version.load() >= 0) {
            out.Set(static_cast<uint32_t>(m_version.load()));
            return 0;
        }
        return LDeviceCommunicationBase::GetProperty(key, out);
    }
    KX::HRESULT SendParameterChange(const KX::ParamKey& key, const KX::VariantFast& value) override
    {
        // Ids are unsigned in the key, so 0xFFFFFFFF reads as -1 here. Such ids go to the base and
        // do not show up in Sent().
        if (static_cast<int32_t>(key.m_id) < 0)
            return LDeviceCommunicationBase::SendParameterChange(key, value);
        std::lock_guard<std::mutex> guard(m_sentLock);
        m_sent.push_back({static_cast<int32_t>(key.m_id), value});
        return 0;
    }
    int32_t SetParamRanges(const KX::ParamRangesT<KX::VariantFast>& ranges) override
    {
        m_ranges = ranges;
        return 1;
    }
    int32_t RequestParamValues(const KX::ParamDescriptorsT<KX::VariantFast>& descriptors) override
    {
        // Only counted. No values follow by themselves; a test that wants an answer gives it with
        // Feed.
        m_paramRequests.fetch_add(1);
        m_lastRequestCount.store(descriptors.GetElementCount());
        return 1;
    }
    int32_t WriteParamValue(const KX::ParamValueT<KX::VariantFast>&) override { return 1; }
    int32_t GetDeviceInfo(const KX::VariantBase&, uint8_t (&info)[KX::kDeviceInfoSize]) override
    {
        // Sets this one byte; the rest of the block stays as the caller left it.
        info[KX::kDeviceInfoAvailableOffset] = m_available.load() ? 1 : 0;
        return 0;
    }
    // Without polling support every call fails, as the MIDI link's does. With it, a call without
    // time-out is the probe; a quick pass waits a little and reports no change.
    int32_t WaitForDeviceListChange(const KX::DeviceTypeList&, KX::DeviceList&, uint32_t timeoutMs, uint32_t,
                                    uint32_t, uint32_t, uint32_t, uint32_t) override
    {
        // Without polling, any call is counted and gives -1. With it, time-out 0 is counted and
        // gives 0, while time-out 50 logs a Q and gives 1 after about a millisecond, whatever the
        // time-out asked for.
        if (!m_pollingSupported.load() || timeoutMs == 0) {
            m_listProbes.fetch_add(1);
            return m_pollingSupported.load() ? 0 : -1;
        }
        Log('Q');
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 1;
    }
    int32_t ScanDevices(const KX::DeviceTypeList&, KX::DeviceList& devices, uint32_t, uint32_t) override
    {
        // Shares the log with the quick passes, so a string such as QQS shows the order in which
        // the engine ran them.
        Log('S');
        KX::VariantBase device;
        device.Set(static_cast<uint32_t>(7));
        devices.Add(device);
        return 0;
    }
    std::string PassLog()
    {
        std::lock_guard<std::mutex> guard(m_sentLock);
        return m_passes;
    }

    // Hands values to the attached receiver, as the capture thread does.
    void Feed(int32_t id, const KX::VariantFast& value)
    {
        KX::ParamValuesT<KX::VariantFast> set;
        set.SetValue(KX::ParamKey{static_cast<uint32_t>(id), KX::VariantFast()}, value);
        // Runs the receiver on the calling thread, so an engine must have attached itself before.
        GetReceiver()->OnDeviceData(set);
    }
    void Log(char pass)
    {
        std::lock_guard<std::mutex> guard(m_sentLock);
        m_passes.push_back(pass);
    }
    // Returns a copy, so a test can walk through it while the worker goes on adding.
    std::vector<SentValue> Sent()
    {
        std::lock_guard<std::mutex> guard(m_sentLock);
        return m_sent;
    }
    size_t SentCount()
    {
        std::lock_guard<std::mutex> guard(m_sentLock);
        return m_sent.size();
    }

    std::atomic<KX::HRESULT> m_openResult{0};
    std::atomic<KX::HRESULT> m_requestResult{0};
    std::atomic<bool> m_connected{true};
    std::atomic<bool> m_available{false};
    std::atomic<int32_t> m_version{-1}; // -1: the base's answer
    std::atomic<bool> m_pollingSupported{false};
    std::atomic<int> m_disconnects{0};
    std::atomic<int> m_requests{0};
    std::atomic<int> m_listProbes{0};
    std::atomic<int> m_paramRequests{0};
    std::atomic<uint32_t> m_lastRequestCount{0};
    KX::VariantFast m_ranges;

private:
    std::mutex m_sentLock;
    std::vector<SentValue> m_sent;
    std::string m_passes;
};

// Keeps every notification the center delivers to it.
class Listener : public KX::LNotificationClient {
public:
    void ReceiveNotification(const KX::RCPtr<KX::LNotificationDistributor>&,
                             const KX::RCPtr<KX::LNotification>& notification) override
    {
        // Needs no lock as long as the queue is drained by the test's own thread, which is the one
        // that reads the list.
        m_received.push_back(notification);
    }
    std::vector<KX::RCPtr<KX::LNotification>> m_received;
};

// An engine on the fake link, with the worker period short enough for tests.
class TestEngine : public LRootModuleEngine {
public:
    explicit TestEngine(const KX::RCPtr<FakeLink>& link, uint32_t workerPeriodMs = 20)
        : LRootModuleEngine(&KXTest::TestEngineApplication::Instance()), m_link(link)
    {
        // Set during construction, so it is in place before Initialize can start the worker.
        m_workerPeriodMs = workerPeriodMs;
    }
    KX::RCPtr<LDeviceCommunicationBase>& CreateDeviceCommunication(KX::RCPtr<LDeviceCommunicationBase>& out) override
    {
        // Each call hands out the same link, so counters and logs carry on if the engine creates
        // its link again.
        out = m_link;
        return out;
    }
    using LRootModuleEngine::UpdateConnectionState;

private:
    KX::RCPtr<FakeLink> m_link;
};

class CenterFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_center = KX::LNotificationCenterManager::GetInstance()->GetCenter(KX::ApplicationCenterName);
        m_listener = new Listener;
        m_listener->RegisterNotification(m_center, NID_PARAM_MODULE_STATE_CHANGE);
        m_listener->RegisterNotification(m_center, NID_DEVICE_CONNECTION_STATE_CHANGE);
        m_listener->RegisterNotification(m_center, NID_REMOTE_DEVICE_LIST_CHANGE);
    }
    void TearDown() override
    {
        // Pending notifications are delivered while the listener is still registered, and the
        // listener leaves the center before either is released.
        Drain();
        m_listener->UnregisterAll();
        m_listener = nullptr;
        m_center = nullptr;
        // GetInstance returns a reference to the holder itself. Clearing it drops the manager with
        // its centers, so nothing registered or queued carries over into the next test.
        KX::LNotificationCenterManager::GetInstance() = nullptr;
    }
    void Drain()
    {
        // Goes on until a pass reports nothing more to do, so notifications posted during delivery
        // are handled too.
        while (m_center && m_center->ProcessQueue(false)) {
        }
    }
    // Drains and returns what arrived under that name since the last call.
    std::vector<KX::RCPtr<KX::LNotification>> Take(const KX::WideChar* name)
    {
        Drain();
        std::vector<KX::RCPtr<KX::LNotification>> taken;
        const KX::NotificationId id = KX::InternNotificationName(name);
        std::vector<KX::RCPtr<KX::LNotification>> kept;
        // Other names stay in their order for a later Take. Only the three names registered in
        // SetUp can ever be found.
        for (const auto& n : m_listener->m_received)
            (n->m_identifier == id ? taken : kept).push_back(n);
        m_listener->m_received = kept;
        return taken;
    }

    KX::RCPtr<KX::LNotificationCenter> m_center;
    KX::RCPtr<Listener> m_listener;
};

inline KX::ParamKey Key(int32_t id)
{
    // A negative id survives the cast: FakeLink casts it back and sees the same number.
    return KX::ParamKey{static_cast<uint32_t>(id), KX::VariantFast()};
}

} // namespace EngineTest
