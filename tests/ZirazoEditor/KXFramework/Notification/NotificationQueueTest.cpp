/*
 * Tests posted delivery, where a notification waits in a queue until some thread drains it and the
 * clients receive it on that thread. Most tests post through a center that has one recording
 * client, call ProcessQueue and compare what was received and in which order. ProcessQueue returns
 * true here only when something posted during the pass is still waiting. Further tests take the
 * layers apart: the bare queue with its distributor, the ring that stores the entries, the UI loop
 * that a post wakes, and the manager that finds centers by name and drains them together.
 */
#include "KXFramework/Notification/NotificationQueue.h"

#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "KXFramework/Notification/NotificationCenter.h"
#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/Platform/Windows/MessageLoop.h"
#include "NotificationTestSupport.h"

using namespace KX;
using KXTest::MakeClient;
using KXTest::MakeNotification;
using KXTest::Probe;
using KXTest::RecordingClient;
using Log = std::vector<std::string>;

namespace {

constexpr WideChar kQueuedName[] = u"NID_TEST_QUEUE";

// A center with one recording client for kQueuedName.
struct QueueCenterWithClient {
    // Declared before the center and the client, so the log outlives the client that writes to it.
    Log log;
    RCPtr<LNotificationCenter> center = LNotificationCenter::Create(u"test center");
    RCPtr<RecordingClient> client = MakeClient(&log, "A");

    explicit QueueCenterWithClient(uint32_t flags = 0) { client->RegisterNotification(center, kQueuedName, flags); }
    ~QueueCenterWithClient() { client->UnregisterAll(); }
    // On success the result is the number of notifications now queued, not S_OK, so the first post
    // into an empty queue gives 1.
    HRESULT Post(const RCPtr<LNotification>& notification) { return center->PostNotification(notification); }
};

} // namespace

TEST(NotificationQueue, RingGrowsByOneSlotWhenFull)
{
    QueueCenterWithClient c;
    // The ring counts as full with one slot still free, so 256 slots hold 255 entries. The next
    // post gives 256 entries and needs a 257th slot.
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(c.Post(MakeNotification(kQueuedName)), i + 1);
    EXPECT_EQ(c.center->GetSlotCount(), 256u);
    EXPECT_EQ(c.Post(MakeNotification(kQueuedName)), 256);
    EXPECT_EQ(c.center->GetSlotCount(), 257u);
    EXPECT_FALSE(c.center->ProcessQueue(false));
    EXPECT_EQ(c.log.size(), 256u);
}

TEST(NotificationQueue, DrainDeliversInOrderOnTheDrainingThread)
{
    QueueCenterWithClient c;
    std::vector<RCPtr<LNotification>> posted;
    // 300 entries are more than the first 256 slots can hold, so the order has to survive the
    // ring's growth as well.
    for (int i = 0; i < 300; ++i)
        posted.push_back(MakeNotification(kQueuedName));
    std::thread poster([&] {
        for (const RCPtr<LNotification>& notification : posted)
            c.Post(notification);
    });
    // Joined before the drain, so all the posts are in place and one pass has to deliver all 300.
    poster.join();
    std::thread::id drainer = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    c.client->SetAction([&](auto&, auto&) { threads.push_back(std::this_thread::get_id()); });
    EXPECT_FALSE(c.center->ProcessQueue(false));
    ASSERT_EQ(c.client->GetReceived().size(), 300u);
    for (size_t i = 0; i < posted.size(); ++i) {
        // Comparing addresses shows that the queue hands on the posted objects themselves. The
        // vector still holds references, so the addresses stay valid.
        EXPECT_EQ(c.client->GetReceived()[i], posted[i].Get());
        EXPECT_FALSE(posted[i]->IsPosted());
        EXPECT_EQ(threads[i], drainer);
    }
}

TEST(NotificationQueue, PostingResults)
{
    QueueCenterWithClient c;
    RCPtr<LNotification> notification = MakeNotification(kQueuedName);
    EXPECT_EQ(c.Post(RCPtr<LNotification>()), E_INVALIDARG);
    EXPECT_EQ(c.Post(notification), 1);
    EXPECT_TRUE(notification->IsPosted());
    // A notification that is still queued is refused with the same code as a null one, so one
    // object can't sit in the queue twice.
    EXPECT_EQ(c.Post(notification), E_INVALIDARG);
    c.center->ProcessQueue(false);
    EXPECT_FALSE(notification->IsPosted());
    // Delivery clears the posted mark, so the same object may be posted again, and the count
    // starts at 1 because the queue is empty.
    EXPECT_EQ(c.Post(notification), 1);
    c.center->ProcessQueue(false);
    EXPECT_EQ(c.log.size(), 2u);
}

TEST(NotificationQueue, NoDistributorRefusesAndDoesNothing)
{
    RCPtr<LNotificationQueue> queue(new LNotificationQueue());
    RCPtr<LNotification> notification = MakeNotification(kQueuedName);
    EXPECT_EQ(queue->PostNotification(notification), E_FAIL);
    // The refused post must not leave the mark set, or the notification could no longer be posted
    // anywhere.
    EXPECT_FALSE(notification->IsPosted());
    EXPECT_FALSE(queue->ProcessQueue(true));
    // Detaching closes the queue even though nothing was ever attached, so the attach that follows
    // fails.
    queue->DetachDistributor();
    EXPECT_EQ(queue->AttachDistributor(KXTest::MakeDistributor()), E_FAIL);
}

TEST(NotificationQueue, AttachOnlyOnce)
{
    RCPtr<LNotificationQueue> queue(new LNotificationQueue());
    RCPtr<LNotificationDistributor> distributor = KXTest::MakeDistributor();
    EXPECT_EQ(queue->AttachDistributor(distributor), S_OK);
    // A second attach fails even with the distributor that is already attached.
    EXPECT_EQ(queue->AttachDistributor(distributor), E_FAIL);
    Log log;
    RCPtr<RecordingClient> client = MakeClient(&log, "A");
    client->RegisterNotification(distributor, kQueuedName);
    EXPECT_EQ(queue->PostNotification(MakeNotification(kQueuedName)), 1);
    EXPECT_FALSE(queue->ProcessQueue(false));
    EXPECT_EQ(log, (Log{"A"}));
    queue->DetachDistributor();
    // After the detach the queue refuses posts again, as it did before any attach.
    EXPECT_EQ(queue->PostNotification(MakeNotification(kQueuedName)), E_FAIL);
    client->UnregisterAll();
}

TEST(NotificationQueue, PostsDuringADrainWaitForTheNext)
{
    QueueCenterWithClient c;
    bool reposted = false;
    c.client->SetAction([&](auto&, auto&) {
        // Posts once only. Without the flag each pass would leave a new entry and the second drain
        // would return true as well.
        if (!reposted) {
            reposted = true;
            c.Post(MakeNotification(kQueuedName));
        }
    });
    c.Post(MakeNotification(kQueuedName));
    // A pass delivers what was queued when it began. The entry posted by the receiver stays
    // behind, which gives the true result and one log entry. The second pass delivers it and
    // returns false.
    EXPECT_TRUE(c.center->ProcessQueue(false));
    EXPECT_EQ(c.log.size(), 1u);
    EXPECT_FALSE(c.center->ProcessQueue(false));
    EXPECT_EQ(c.log.size(), 2u);
}

TEST(NotificationQueue, LatestPostedOnlyRegistrationGetsTheLast)
{
    QueueCenterWithClient all(0);
    RCPtr<RecordingClient> latest = MakeClient(&all.log, "L");
    // This client shares the name with the ordinary one, so the same two posts show both kinds of
    // registration side by side.
    latest->RegisterNotification(all.center, kQueuedName, LNotificationDistributor::kLatestPostedOnly);
    RCPtr<LNotification> a = MakeNotification(kQueuedName);
    RCPtr<LNotification> b = MakeNotification(kQueuedName);
    all.Post(a);
    all.Post(b);
    // A sent notification skips the queue and arrives at once, ahead of a and b, so it is entry 0
    // of the ordinary client and the posted ones are 1 and 2.
    all.center->SendNotification(MakeNotification(kQueuedName));
    all.center->ProcessQueue(false);
    // Of the two posts this registration gets the later one, b, and it gets nothing from the
    // direct send.
    EXPECT_EQ(latest->GetReceived(), (std::vector<const LNotification*>{b.Get()}));
    ASSERT_EQ(all.client->GetReceived().size(), 3u);
    EXPECT_EQ(all.client->GetReceived()[1], a.Get());
    EXPECT_EQ(all.client->GetReceived()[2], b.Get());
    latest->UnregisterAll();
}

TEST(NotificationQueue, IdleIsSentOnlyWhenAsked)
{
    QueueCenterWithClient c;
    RCPtr<RecordingClient> idle = MakeClient(&c.log, "idle");
    idle->RegisterNotification(c.center, NID_IDLE);
    EXPECT_FALSE(c.center->ProcessQueue(false));
    EXPECT_TRUE(c.log.empty());
    // Passing true has the center send NID_IDLE to those registered for it, even with nothing
    // queued. It is sent rather than posted, so nothing remains and the result is false.
    EXPECT_FALSE(c.center->ProcessQueue(true));
    EXPECT_EQ(c.log, (Log{"idle"}));
    ASSERT_EQ(idle->GetReceived().size(), 1u);
    EXPECT_EQ(idle->GetReceived()[0]->m_identifier, InternNotificationName(u"NID_IDLE"));
    idle->UnregisterAll();
}

TEST(NotificationQueue, NestedDrainDeliversNothing)
{
    QueueCenterWithClient c;
    c.client->SetAction([&](auto&, auto&) {
        EXPECT_TRUE(c.center->IsDraining());
        // A drain called from inside a drain returns without delivering. The outer pass goes on to
        // the second entry, so each of the two arrives once.
        c.center->ProcessQueue(false);
    });
    c.Post(MakeNotification(kQueuedName));
    c.Post(MakeNotification(kQueuedName));
    EXPECT_FALSE(c.center->ProcessQueue(false));
    EXPECT_EQ(c.log.size(), 2u);
}

TEST(NotificationQueue, ThrowingReceiverLeavesTheQueueUsable)
{
    QueueCenterWithClient c;
    RCPtr<LNotification> first = MakeNotification(kQueuedName);
    RCPtr<LNotification> second = MakeNotification(kQueuedName);
    c.client->SetAction([&](auto&, const RCPtr<LNotification>& n) {
        // Compares the object, so only the first notification fails and the second can be
        // delivered by a later drain.
        if (n.Get() == first.Get())
            throw std::runtime_error("receiver failed");
    });
    c.Post(first);
    c.Post(second);
    // The exception passes through the drain, which still has to end its draining state and clear
    // the mark of the entry it had taken out. The second entry was not reached, so it stays queued
    // and marked.
    EXPECT_THROW(c.center->ProcessQueue(false), std::runtime_error);
    EXPECT_FALSE(c.center->IsDraining());
    EXPECT_FALSE(first->IsPosted());
    EXPECT_TRUE(second->IsPosted());
    EXPECT_FALSE(c.center->ProcessQueue(false));
    // The failed notification appears once, so the next drain doesn't try it again. With both gone
    // the queue is empty and posting the first gives 1.
    EXPECT_EQ(c.client->GetReceived(), (std::vector<const LNotification*>{first.Get(), second.Get()}));
    EXPECT_EQ(c.Post(first), 1);
}

TEST(NotificationQueue, DiscardDeliversNothing)
{
    QueueCenterWithClient c;
    RCPtr<LNotification> notification = MakeNotification(kQueuedName);
    c.Post(notification);
    c.Post(MakeNotification(kQueuedName));
    EXPECT_FALSE(c.center->DiscardQueued());
    // Discarding clears the mark just as delivery does, so a discarded notification can be posted
    // again.
    EXPECT_FALSE(notification->IsPosted());
    EXPECT_FALSE(c.center->ProcessQueue(false));
    EXPECT_TRUE(c.log.empty());
}

namespace {

// The UI thread's loop, whose first idle pass has the center posted to from the given thread and
// asks for more; the counts of the passes until the one that drains the center.
std::vector<int32_t> IdlePassesAroundAPost(QueueCenterWithClient& c, bool fromAnotherThread)
{
    std::vector<int32_t> counts;
    Platform::MessageLoop::Handlers handlers;
    handlers.idle = [&](int32_t count) {
        counts.push_back(count);
        if (counts.size() == 1) {
            if (fromAnotherThread)
                std::thread([&] { c.Post(MakeNotification(kQueuedName)); }).join();
            else
                c.Post(MakeNotification(kQueuedName));
            return true;
        }
        // Any pass after the first drains the center and asks the loop to quit, so the recorded
        // counts end here.
        c.center->ProcessQueue(false);
        Platform::MessageLoop::PostQuitMessage(0);
        return true;
    };
    EXPECT_TRUE(Platform::MessageLoop::Initialize());
    Platform::MessageLoop::Run(handlers);
    Platform::MessageLoop::Shutdown();
    return counts;
}

} // namespace

TEST(NotificationQueue, APostFromAnotherThreadWakesTheUIThreadsLoop)
{
    // The number passed to the idle handler tells the two cases apart: a message resets it to 0,
    // while a pass that directly follows another raises it by one.
    const struct {
        bool fromAnotherThread;
        std::vector<int32_t> passes;
    } cases[] = {
        // The wake is a message: the passes end, and the wake's own start again at 0.
        {true, {0, 0}},
        // The loop's own post wakes nothing: its next pass follows anyway.
        {false, {0, 1}},
    };
    for (const auto& test : cases) {
        QueueCenterWithClient c;
        EXPECT_EQ(IdlePassesAroundAPost(c, test.fromAnotherThread), test.passes) << test.fromAnotherThread;
        // However the loop got to its second pass, the post is delivered exactly once.
        EXPECT_EQ(c.log.size(), 1u);
    }
}

TEST(RCPtrQueue, DequeueOnEmptyThrows)
{
    Mutex lock;
    // The text given here is the class name that the error message starts with.
    RCPtrQueue<LNotification, 256, Mutex> ring(&lock, "KX::RCPtrQueue<class KX::LNotification,256,class KX::Mutex>");
    try {
        ring.Dequeue();
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        // The whole message is compared, including the path and line number in it, so changing any
        // part of that text breaks this test.
        EXPECT_STREQ(error.what(), "Runtime Error : KX::RCPtrQueue<class KX::LNotification,256,class KX::Mutex>::Dequeue : "
                                   "ZirazoEditor/KXFramework/Utilities/Storage/RCPtrQueue : Line 115");
    }
}

TEST(RCPtrQueue, GrowingKeepsOrderWhenWrapped)
{
    // With a null lock the ring must work without a mutex.
    RCPtrQueue<Probe, 4, Mutex> ring(nullptr, "ring");
    std::vector<RCPtr<Probe>> items;
    for (int i = 0; i < 8; ++i)
        items.push_back(RCPtr<Probe>(new Probe(nullptr, i)));
    // Putting two in and taking them out moves both ends of the ring on by two. The next entries
    // then run over its end, so it has to grow while wrapped.
    ring.Enqueue(items[0]);
    ring.Enqueue(items[1]);
    ring.Dequeue();
    ring.Dequeue();
    for (int i = 2; i < 8; ++i)
        ring.Enqueue(items[i]);
    // Four slots hold three entries, so items 2 to 4 fit and items 5 to 7 add one slot each: 4 + 3
    // = 7.
    EXPECT_EQ(ring.GetSlotCount(), 7u);
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(ring.Dequeue()->GetValue(), i);
    EXPECT_EQ(ring.GetCount(), 0u);
}

TEST(NotificationCenter, PostingReceiverQueuesACopy)
{
    QueueCenterWithClient c;
    ConstRCPtr<LRefCountedObject> payload(new Probe(nullptr));
    RCPtr<LNotification> original = MakeNotification(kQueuedName, payload);
    c.center->m_postingReceiver->ReceiveNotification(RCPtr<LNotificationDistributor>(), original);
    // The original stays unmarked because a different object went into the queue, which leaves the
    // original free to be posted by its holder.
    EXPECT_FALSE(original->IsPosted());
    EXPECT_EQ(c.center->GetQueuedCount(), 1u);
    c.center->ProcessQueue(false);
    ASSERT_EQ(c.client->GetReceived().size(), 1u);
    const LNotification* copy = c.client->GetReceived()[0];
    EXPECT_NE(copy, original.Get());
    EXPECT_EQ(c.log.size(), 1u);
}

TEST(NotificationCenter, LastOutsideReleaseEndsTheCenter)
{
    std::atomic<int> destroyed{0};
    Log log;
    RCPtr<RecordingClient> client(new RecordingClient(&log, "A", &destroyed));
    std::atomic<int> payloads{0};
    RCPtr<LNotificationCenter> center = LNotificationCenter::Create(u"ending");
    // Two of the three references are internal, so the one held here is the only outside reference
    // and dropping it ends the center.
    EXPECT_EQ(center->GetReferenceCount(), 3);
    EXPECT_EQ(center->GetInternalReferenceCount(), 2);
    client->RegisterNotification(center, kQueuedName);
    // This stays in the queue undrained. Its payload counts its own destruction, which shows
    // whether the ending center releases what it holds.
    center->PostNotification(MakeNotification(kQueuedName, ConstRCPtr<LRefCountedObject>(new Probe(&payloads))));
    RCPtr<LNotificationQueue::LPostingReceiver> receiver = center->m_postingReceiver;
    // Holding the posting receiver doesn't keep the center going. The queued entry is dropped
    // without delivery and the client's registration is removed.
    center = nullptr;
    EXPECT_EQ(payloads.load(), 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(client->GetRegistrationCount(), 0);
    // The posting receiver someone kept drops what it is handed.
    receiver->ReceiveNotification(RCPtr<LNotificationDistributor>(), MakeNotification(kQueuedName));
    client = nullptr;
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(NotificationCenterManager, CentersByName)
{
    RCPtr<LNotificationCenterManager> manager = LNotificationCenterManager::GetInstance();
    RCPtr<LNotificationCenter> first = manager->GetCenter(u"application");
    RCPtr<LNotificationCenter> again = manager->GetCenter(u"application");
    // Names are told apart by case, so this is a different center.
    RCPtr<LNotificationCenter> other = manager->GetCenter(u"Application");
    EXPECT_TRUE(first);
    EXPECT_EQ(first.Get(), again.Get());
    EXPECT_NE(first.Get(), other.Get());
    EXPECT_FALSE(manager->GetCenter(u""));
    // FindCenter gives nothing for an unknown name, whereas GetCenter makes a center on first use.
    EXPECT_FALSE(manager->FindCenter(u"no such center"));
    EXPECT_EQ(manager->FindCenter(u"Application").Get(), other.Get());
}

TEST(NotificationCenterManager, ProcessAllQueuesDrainsEveryCenter)
{
    RCPtr<LNotificationCenterManager> manager = LNotificationCenterManager::GetInstance();
    RCPtr<LNotificationCenter> one = manager->GetCenter(u"drain one");
    RCPtr<LNotificationCenter> two = manager->GetCenter(u"drain two");
    Log log;
    RCPtr<RecordingClient> a = MakeClient(&log, "one");
    RCPtr<RecordingClient> b = MakeClient(&log, "two");
    a->RegisterNotification(one, kQueuedName);
    b->RegisterNotification(two, kQueuedName);
    one->PostNotification(MakeNotification(kQueuedName));
    two->PostNotification(MakeNotification(kQueuedName));
    EXPECT_FALSE(manager->ProcessAllQueues(false));
    // Both clients write to one log, which shows the order across centers: the one created later
    // is drained first.
    EXPECT_EQ(log, (Log{"two", "one"}));
    a->UnregisterAll();
    b->UnregisterAll();
}

TEST(NotificationCenter, PostsFromFourThreadsAreAllDelivered)
{
    // Pooling stays on while four threads create notifications and another drains them. The inner
    // block makes sure the center and its clients are gone before pooling is switched off.
    LNotification::EnablePooling(true);
    {
        QueueCenterWithClient c;
        // Has no log, so the count checked at the end comes from the ordinary client alone.
        RCPtr<RecordingClient> latest = MakeClient(nullptr, "L");
        latest->RegisterNotification(c.center, kQueuedName, LNotificationDistributor::kLatestPostedOnly);
        constexpr int kPerThread = 2000;
        std::atomic<bool> done{false};
        std::vector<std::thread> posters;
        for (int t = 0; t < 4; ++t) {
            posters.emplace_back([&] {
                for (int i = 0; i < kPerThread; ++i) {
                    ConstRCPtr<LRefCountedObject> payload(new Probe(nullptr, i));
                    c.Post(MakeNotification(kQueuedName, payload));
                }
            });
        }
        // Waiting for the posters on a separate thread leaves this one free to drain while they
        // post.
        std::thread joiner([&] {
            for (std::thread& poster : posters)
                poster.join();
            done = true;
        });
        while (!done.load())
            c.center->ProcessQueue(false);
        joiner.join();
        // Picks up posts that arrived after the last pass had begun. No poster runs any more, so
        // this pass completes the 4 x 2000 = 8000 deliveries.
        c.center->ProcessQueue(false);
        EXPECT_EQ(c.log.size(), 4u * kPerThread);
        // How many this client gets depends on how the posts fall into the passes, so only a
        // minimum can be checked.
        EXPECT_GE(latest->GetReceived().size(), 1u);
        latest->UnregisterAll();
    }
    LNotification::EnablePooling(false);
}
