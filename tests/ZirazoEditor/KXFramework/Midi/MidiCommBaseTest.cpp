/*
 * Checks how the MIDI service hands captured bytes to its clients, and what it keeps for them.
 * DistributeCapture delivers on the calling thread, so those tests look at the result right after
 * the call; QueueCapture leaves the delivery to the service's single worker, so those tests wait
 * for the client. Filters are kept by a number that for a client is its address, and are handed
 * out as copies. The remaining tests cover clients leaving during a delivery, the service going
 * away during one, the posting to a notification center and the reuse of capture blocks.
 */
#include "MidiServiceRig.h"

#include "KXFramework/Notification/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace KX;
using namespace KX::Testing;

namespace {

// A filter whose answer is fixed when it is made, except that an empty message never passes.
// CreateCopy gives a new object with the same answer, so a test can tell a copy from the original
// by address and still compare the two by Passes.
class FixedFilter : public LIMidiFilter {
public:
    static RCPtr<FixedFilter> Create(bool pass) { return RCPtr<FixedFilter>(new FixedFilter(pass)); }
    bool Filter(const int8_t*, uint32_t count) const override { return m_pass && count > 0; }
    ConstRCPtr<LRefCountedObject> CreateCopy() const override { return ConstRCPtr<LRefCountedObject>(new FixedFilter(m_pass)); }
    bool Passes() const { return m_pass; }

private:
    explicit FixedFilter(bool pass) : m_pass(pass) {}
    bool m_pass;
};

// Appends all the bytes in one call, so they form a single capture.
RCPtr<LMidiCaptureNotificationData> Capture(std::initializer_list<int> bytes)
{
    auto capture = LMidiCaptureNotificationData::Create(nullptr, nullptr);
    const auto data = MidiBytes(bytes);
    capture->Append(data.data(), data.size());
    return capture;
}

// The cast to the base comes before the cast to a number, because a base part may lie at another
// address than the whole object. A key taken from the wrong address would match no client, and the
// filter would have no effect.
uintptr_t KeyOf(const RecordingClient& client)
{
    return reinterpret_cast<uintptr_t>(static_cast<const LNotificationClient*>(&client));
}

// The fixture holds the service in a counted reference, which one test clears itself to make the
// service go away early.
class MidiCommBaseTest : public ::testing::Test {
protected:
    RCPtr<LWinmmMidiComm> m_service = LWinmmMidiComm::Create();
};

} // namespace

TEST_F(MidiCommBaseTest, TheCapturePoolIsOneTimeCriticalWorker)
{
    EXPECT_TRUE((m_service->GetCapturePool().ToString() == StringT<char16_t, char>(u"MidiCommBaseThreadPool")));
    EXPECT_EQ(m_service->GetCapturePool().GetWorkerCount(), 1);
    // Starts at 1.0 so the check can see that the failing call still sets it to zero.
    double seconds = 1.0;
    EXPECT_EQ(m_service->GetTimeStamp(seconds), E_NOTIMPL);
    EXPECT_EQ(seconds, 0.0);
}

TEST_F(MidiCommBaseTest, DeliveryGoesNewestFirstThroughFiltersWithOneNotification)
{
    std::vector<int> order;
    auto older = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    auto middle = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    auto newer = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    older->onReceive = [&] { order.push_back(1); };
    middle->onReceive = [&] { order.push_back(2); };
    newer->onReceive = [&] { order.push_back(3); };
    // The middle client is the one refused, so the order {3, 1} shows both things at once: the
    // newest comes first, and a refusal skips one client without ending the walk.
    m_service->SetMidiFilter(KeyOf(*middle), FixedFilter::Create(false));
    m_service->DistributeCapture(*Capture({0xF8}));
    EXPECT_EQ(order, (std::vector<int>{3, 1}));
    ASSERT_EQ(newer->Notifications().size(), 1u);
    EXPECT_EQ(newer->Notifications()[0], older->Notifications()[0]) << "one notification object per capture";
    EXPECT_TRUE(middle->Notifications().empty());
}

TEST_F(MidiCommBaseTest, AClientLeavingDuringDeliveryEndsTheWalkSafely)
{
    auto first = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    auto second = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    auto third = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    // The third client registered last and so is served first. It removes the two still to come,
    // and neither may be called afterwards.
    third->onReceive = [&] {
        first->RemoveRegistration(RCPtr<LNotificationDistributor>(m_service), NID_MIDI_DATA_CAPTURED);
        second->RemoveRegistration(RCPtr<LNotificationDistributor>(m_service), NID_MIDI_DATA_CAPTURED);
    };
    m_service->DistributeCapture(*Capture({0xF8}));
    EXPECT_EQ(third->Notifications().size(), 1u);
    EXPECT_TRUE(first->Notifications().empty());
    EXPECT_TRUE(second->Notifications().empty());
}

// A reference taken on the capture thread could be the service's last, and its release there would
// have the service's destructor join the very thread it runs on.
TEST_F(MidiCommBaseTest, DeliveryTakesNoReferenceToTheService)
{
    auto client = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    // Compared with the count seen inside the callback; any reference held for the delivery would
    // make that one higher.
    const int32_t before = m_service->GetReferenceCount();
    int32_t during = 0;
    client->onReceive = [&] { during = m_service->GetReferenceCount(); };
    m_service->DistributeCapture(*Capture({0xF8}));
    EXPECT_EQ(during, before);
}

TEST_F(MidiCommBaseTest, TheLastReferenceGoingDuringADeliveryWaitsForItOnTheReleasingThread)
{
    using namespace std::chrono_literals;
    auto client = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    std::promise<void> entered;
    std::atomic<bool> go{false}, finished{false};
    client->onReceive = [&] {
        // Tells the test that the worker is inside the callback. A promise can be set just once,
        // which fits the single capture queued here.
        entered.set_value();
        while (!go.load())
            std::this_thread::sleep_for(1ms);
        finished = true;
    };
    m_service->QueueCapture(Capture({0xF8}));
    ASSERT_EQ(entered.get_future().wait_for(3s), std::future_status::ready);
    // The gate has to be opened from another thread, as this one is held up in the release below
    // until the delivery ends.
    std::thread opener([&] {
        std::this_thread::sleep_for(50ms);
        go = true;
    });
    // Drops the last reference while the worker is still in the callback. The destructor must
    // wait, so finished has to be true as soon as this returns.
    m_service = nullptr;
    EXPECT_TRUE(finished.load()) << "the service went before the delivery in hand was over";
    opener.join();
}

TEST_F(MidiCommBaseTest, FiltersAreSetReplacedRemovedAndCopied)
{
    const uintptr_t key = 0x1234;
    // Removing a filter that was never set counts as success.
    EXPECT_EQ(m_service->SetMidiFilter(key, nullptr), S_OK);
    EXPECT_FALSE(m_service->GetMidiFilter(key));
    auto filter = FixedFilter::Create(true);
    EXPECT_EQ(m_service->SetMidiFilter(key, filter), S_OK);
    // Two reads give two objects, and neither is the filter that was set, so changing or releasing
    // one cannot touch the service's own.
    const auto one = m_service->GetMidiFilter(key);
    const auto two = m_service->GetMidiFilter(key);
    ASSERT_TRUE(one && two);
    EXPECT_NE(one.Get(), two.Get());
    EXPECT_NE(one.Get(), static_cast<const LIMidiFilter*>(filter.Get()));
    EXPECT_EQ(m_service->SetMidiFilter(key, FixedFilter::Create(false)), S_OK);
    EXPECT_FALSE(dynamic_cast<const FixedFilter*>(m_service->GetMidiFilter(key).Get())->Passes());
    EXPECT_EQ(m_service->SetMidiFilter(key, nullptr), S_OK);
    EXPECT_FALSE(m_service->GetMidiFilter(key));
}

TEST_F(MidiCommBaseTest, QueuedCapturesArePostedToTheCaptureCenterOnceSet)
{
    auto client = RecordingClient::Create(*m_service, NID_MIDI_DATA_CAPTURED);
    // Queued before a center is set: it reaches the client but leaves nothing in the center, which
    // is why the count below is 1 and not 2.
    m_service->QueueCapture(Capture({0xF8}));
    ASSERT_TRUE(client->WaitForCaptures(1));
    auto center = LNotificationCenter::Create(NotificationNameString(u"midi test"));
    // Setting a center returns the one before it, here none; the last line gets this center back
    // the same way.
    EXPECT_FALSE(m_service->SetCaptureNotificationCenter(center));
    m_service->QueueCapture(Capture({0xFA}));
    ASSERT_TRUE(client->WaitForCaptures(2));
    EXPECT_EQ(center->GetQueuedCount(), 1u);
    // Registered before the queue is processed, so that the waiting capture finds a client.
    auto drained = RecordingClient::Create(*center, NID_MIDI_DATA_CAPTURED);
    center->ProcessQueue(false);
    ASSERT_EQ(drained->Captures().size(), 1u);
    EXPECT_EQ(drained->Captures()[0], MidiBytes({0xFA}));
    EXPECT_EQ(m_service->GetCaptureNotificationCenter().Get(), center.Get());
    EXPECT_EQ(m_service->SetCaptureNotificationCenter(nullptr).Get(), center.Get());
}

TEST_F(MidiCommBaseTest, CapturesComeFromAPoolAndUnseenOnesAreJustReleased)
{
    // The first round fills the pool. The second must manage with the blocks already made, though
    // no client is there to take a capture.
    for (int i = 0; i < 100; ++i)
        m_service->DistributeCapture(*Capture({0x90, 0x3C, 0x40}));
    const size_t made = LMidiCaptureNotificationData::PooledBlockCount();
    for (int i = 0; i < 100; ++i)
        m_service->DistributeCapture(*Capture({0x90, 0x3C, 0x40}));
    EXPECT_EQ(LMidiCaptureNotificationData::PooledBlockCount(), made);
}
