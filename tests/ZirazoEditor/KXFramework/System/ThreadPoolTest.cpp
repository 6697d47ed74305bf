#include "KXFramework/System/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/StringPrinter.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include "KXFramework/ObjectBase/Holder.h"
#include "KXFramework/System/EventGatedThreader.h"

using namespace KX;
using Pool = TThreadPool<RetriggerableThreader>;

namespace {

// Records the tag of every item it runs; an item can be held until released.
class RecordingWorker : public LThreadWorker {
public:
    int Run(const RCPtr<LRefCountedObject>& parameter) override
    {
        auto* tag = dynamic_cast<Tag*>(parameter.Get());
        int value = tag != nullptr ? tag->value : -1;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_order.push_back(value);
        }
        m_started.fetch_add(1);
        while (value == m_holdValue.load() && !m_release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_runs.fetch_add(1);
        return value;
    }
    void OnThreadStart() override { m_threadStarts.fetch_add(1); }
    void OnThreadEnd() override { m_threadEnds.fetch_add(1); }

    struct Tag : public LRefCountedObject {
        explicit Tag(int v) : value(v) {}
        int value;
    };
    static RCPtr<LRefCountedObject> MakeTag(int value) { return RCPtr<LRefCountedObject>(new Tag(value)); }

    std::vector<int> GetOrder()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_order;
    }
    bool WaitForRuns(int count)
    {
        for (int i = 0; i < 5000 && m_runs.load() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return m_runs.load() >= count;
    }
    bool WaitForStarts(int count)
    {
        for (int i = 0; i < 5000 && m_started.load() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return m_started.load() >= count;
    }

    std::atomic<int> m_holdValue{-100};
    std::atomic<bool> m_release{false};
    std::atomic<int> m_runs{0};
    std::atomic<int> m_started{0};
    std::atomic<int> m_threadStarts{0};
    std::atomic<int> m_threadEnds{0};

private:
    std::mutex m_lock;
    std::vector<int> m_order;
};

RCPtr<RecordingWorker> MakeWorker()
{
    return RCPtr<RecordingWorker>(new RecordingWorker());
}

} // namespace

TEST(RetriggerableThreader, BusyTriggerFails)
{
    RCPtr<RecordingWorker> worker = MakeWorker();
    worker->m_holdValue = 1;
    RetriggerableThreader threader(u"threader");
    RCPtr<LEvent> done(new LEvent());
    EXPECT_FALSE(threader.IsStarted());
    EXPECT_EQ(threader.Trigger(worker, RecordingWorker::MakeTag(1), done, THREAD_PRIORITY_NORMAL), S_OK);
    EXPECT_EQ(threader.Trigger(worker, RecordingWorker::MakeTag(2), THREAD_PRIORITY_NORMAL), E_FAIL);
    worker->m_release = true;
    EXPECT_EQ(done->Wait(5000), WAIT_OBJECT_0);
    EXPECT_FALSE(threader.IsBusy());
    EXPECT_EQ(threader.GetResult(), 1);
    EXPECT_EQ(threader.Trigger(worker, RecordingWorker::MakeTag(3), THREAD_PRIORITY_NORMAL), S_OK);
    EXPECT_TRUE(worker->WaitForRuns(2));
    EXPECT_EQ(threader.ToString(), u"threader");
}

TEST(RetriggerableThreader, NeverTriggeredEndsAtOnce)
{
    auto begin = std::chrono::steady_clock::now();
    {
        RetriggerableThreader threader;
        EXPECT_FALSE(threader.GetThread().HasFinished());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
}

namespace {

// Counts the hooks its loop runs on its thread.
class HookCountingThreader : public RetriggerableThreader {
public:
    std::atomic<int> m_starts{0};
    std::atomic<int> m_ends{0};

protected:
    void OnThreadStart() override { m_starts.fetch_add(1); }
    void OnThreadEnd() override { m_ends.fetch_add(1); }
};

} // namespace

TEST(RetriggerableThreader, StoppedBeforeItsFirstTriggerStillRunsItsHooks)
{
    HookCountingThreader threader;
    threader.Stop();
    // Stop has joined the thread, so the hooks it ran are counted by now.
    EXPECT_EQ(threader.m_starts.load(), 1);
    EXPECT_EQ(threader.m_ends.load(), 1);
    EXPECT_TRUE(threader.GetThread().HasFinished());
    EXPECT_EQ(threader.Trigger(MakeWorker(), RCPtr<LRefCountedObject>(), THREAD_PRIORITY_NORMAL), E_FAIL);
}

TEST(RetriggerableThreader, HooksBracketTheItemsOfATriggeredThreader)
{
    RCPtr<RecordingWorker> worker = MakeWorker();
    HookCountingThreader threader;
    RCPtr<LEvent> done(new LEvent());
    ASSERT_EQ(threader.Trigger(worker, RecordingWorker::MakeTag(4), done, THREAD_PRIORITY_NORMAL), S_OK);
    ASSERT_EQ(done->Wait(5000), WAIT_OBJECT_0);
    EXPECT_EQ(threader.m_starts.load(), 1);
    threader.Stop();
    EXPECT_EQ(threader.m_ends.load(), 1);
    EXPECT_EQ(worker->GetOrder(), std::vector<int>{4});
}

TEST(RetriggerableThreader, StoppedRefusesWork)
{
    RetriggerableThreader threader;
    threader.Stop();
    EXPECT_EQ(threader.Trigger(MakeWorker(), RCPtr<LRefCountedObject>(), THREAD_PRIORITY_NORMAL), E_FAIL);
}

TEST(ThreadPool, SingleWorkerRunsByPriorityThenAge)
{
    RCPtr<Pool> pool(new Pool(1, THREAD_PRIORITY_TIME_CRITICAL));
    RCPtr<RecordingWorker> worker = MakeWorker();
    worker->m_holdValue = 0;
    pool->QueueWork(worker, RecordingWorker::MakeTag(0), THREAD_PRIORITY_NORMAL);
    ASSERT_TRUE(worker->WaitForStarts(1));
    pool->QueueWork(worker, RecordingWorker::MakeTag(51), 5);
    pool->QueueWork(worker, RecordingWorker::MakeTag(15), 15);
    pool->QueueWork(worker, RecordingWorker::MakeTag(52), 5);
    EXPECT_EQ(pool->GetQueuedCount(), 3u);
    worker->m_release = true;
    ASSERT_TRUE(worker->WaitForRuns(4));
    EXPECT_EQ(worker->GetOrder(), (std::vector<int>{0, 15, 51, 52}));
}

TEST(ThreadPool, SingleWorkerNeverLetsNewWorkPass)
{
    RCPtr<Pool> pool(new Pool(1, THREAD_PRIORITY_NORMAL));
    RCPtr<RecordingWorker> worker = MakeWorker();
    std::vector<int> expected;
    for (int i = 0; i < 200; ++i) {
        pool->QueueWork(worker, RecordingWorker::MakeTag(i), 5);
        expected.push_back(i);
    }
    ASSERT_TRUE(worker->WaitForRuns(200));
    EXPECT_EQ(worker->GetOrder(), expected);
}

// Counts its runs and nothing else, so that a producer can queue the next items the moment the
// last one ends, while its worker is still on its way to idle.
class CountingWorker : public LThreadWorker {
public:
    int Run(const RCPtr<LRefCountedObject>&) override
    {
        m_runs.fetch_add(1, std::memory_order_release);
        return 0;
    }
    bool WaitForRuns(int count, std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (m_runs.load(std::memory_order_acquire) < count)
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            else
                std::this_thread::yield();
        return true;
    }
    std::atomic<int> m_runs{0};
};

// An item queued just as the worker ends its drain finds it neither free nor draining and waits
// for a pass. A pass that ended on the empty queue a moment before must not have taken the
// worker's free signal with it, or the new pass waits for a signal that never comes again. Threads
// that keep every core busy set the worker aside at random moments, so that moment comes more often.
TEST(ThreadPool, ItemQueuedAsTheWorkerGoesIdleNeverWaitsForAUsedSignal)
{
    std::atomic<bool> stop{false};
    std::vector<std::thread> rivals;
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
        rivals.emplace_back([&] {
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });
    RCPtr<Pool> pool(new Pool(1, THREAD_PRIORITY_NORMAL));
    RCPtr<CountingWorker> worker(new CountingWorker());
    const auto begin = std::chrono::steady_clock::now();
    int queued = 0;
    bool stranded = false;
    for (int burst = 1; !stranded && std::chrono::steady_clock::now() - begin < std::chrono::milliseconds(600); ++burst) {
        for (int k = 0; k < burst % 7 + 1; ++k)
            pool->QueueWork(worker, RCPtr<LRefCountedObject>(), 5);
        queued += burst % 7 + 1;
        // Every other burst the next one comes while the last item may still be running.
        stranded = !worker->WaitForRuns(burst % 2 == 0 ? queued : queued - 1, std::chrono::seconds(2));
    }
    stop = true;
    for (std::thread& rival : rivals)
        rival.join();
    EXPECT_FALSE(stranded) << pool->GetQueuedCount() << " item(s) left waiting after " << queued;
    EXPECT_TRUE(worker->WaitForRuns(queued, std::chrono::seconds(2)));
}

TEST(ThreadPool, SeveralWorkersRunEverything)
{
    RCPtr<Pool> pool(new Pool(3, THREAD_PRIORITY_NORMAL));
    RCPtr<RecordingWorker> worker = MakeWorker();
    std::vector<std::thread> producers;
    for (int t = 0; t < 3; ++t) {
        producers.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i)
                pool->QueueWork(worker, RecordingWorker::MakeTag(t * 100 + i), i % 2 == 0 ? 5 : 15);
        });
    }
    for (std::thread& producer : producers)
        producer.join();
    ASSERT_TRUE(worker->WaitForRuns(300));
    EXPECT_EQ(worker->GetOrder().size(), 300u);
}

TEST(ThreadPool, StoppedPoolDropsWork)
{
    RCPtr<Pool> pool(new Pool(2, THREAD_PRIORITY_NORMAL));
    RCPtr<RecordingWorker> worker = MakeWorker();
    pool->Stop();
    pool->QueueWork(worker, RecordingWorker::MakeTag(1), 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(worker->m_runs.load(), 0);
    EXPECT_EQ(pool->GetWorkerCount(), 0);
}

TEST(ThreadPool, Name)
{
    RCPtr<Pool> pool(new Pool(1, THREAD_PRIORITY_NORMAL));
    EXPECT_EQ(pool->ToString(), u"Unnamed ThreadPool");
    pool->SetName(u"MidiCommBaseThreadPool");
    EXPECT_EQ(pool->ToString(), u"MidiCommBaseThreadPool");
}

TEST(EventPool, WaitAnyTakesTheLowestSignalled)
{
    EventPool events(3);
    EXPECT_EQ(events.GetCount(), 3);
    EXPECT_EQ(events.WaitAny(10), -1);
    events.GetEvent(2)->Set();
    events.GetEvent(0)->Set();
    EXPECT_EQ(events.WaitAny(10), 0);
    EXPECT_EQ(events.WaitAny(10), 2);
    EXPECT_EQ(events.WaitAny(0), -1);
    EventPool none(0);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.WaitAny(0), -1);
}

TEST(EventPool, WaitAnyWakesOnALaterSignal)
{
    EventPool events(2);
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        events.GetEvent(1)->Set();
    });
    EXPECT_EQ(events.WaitAny(INFINITE), 1);
    setter.join();
}

TEST(EventPool, WaitAnyOnSeveralEventsSleepsUntilTheTimeOut)
{
    EventPool events(3);
    EXPECT_EQ(events.WaitAny(200), -1);
    // A wait that sliced its sleep would have woken about two hundred times.
    EXPECT_LE(events.GetIdleWakeCount(), 2u);
}

TEST(EventPool, EverySignalOfAWaitAnyIsTakenOnce)
{
    constexpr int kSignals = 2000;
    EventPool events(4);
    std::atomic<int> taken { 0 };
    std::thread waiter([&] {
        while (taken.load() < kSignals) {
            if (events.WaitAny(2000) < 0)
                return;
            taken.fetch_add(1);
        }
    });
    for (int i = 0; i < kSignals; ++i) {
        events.GetEvent(static_cast<unsigned>(i % 4))->Set();
        // An automatic-reset event set twice before the waiter looks holds one signal: pace the
        // setter so that each signal is its own.
        while (taken.load() <= i)
            std::this_thread::yield();
    }
    waiter.join();
    EXPECT_EQ(taken.load(), kSignals);
}

TEST(ThreadPool, ABacklogWhileEveryWorkerDrainsIsLeftToTheWorkers)
{
    RCPtr<RecordingWorker> worker = MakeWorker();
    worker->m_holdValue = 0;
    RCPtr<Pool> pool(new Pool(2, THREAD_PRIORITY_NORMAL));
    pool->QueueWork(worker, RecordingWorker::MakeTag(0), 5);
    pool->QueueWork(worker, RecordingWorker::MakeTag(0), 5);
    ASSERT_TRUE(worker->WaitForStarts(2));
    for (int i = 1; i <= 3; ++i)
        pool->QueueWork(worker, RecordingWorker::MakeTag(i), 5);
    EXPECT_EQ(pool->GetQueuedCount(), 3u);
    worker->m_release = true;
    ASSERT_TRUE(worker->WaitForRuns(5));
    EXPECT_EQ(pool->GetPassWaitCount(), 0u) << "the draining workers took the backlog themselves";
}

// Every worker held in the moment after it has drained the queue, while its thread is not yet
// idle: what is queued then is the queue threader's to hand out.
class PoolWithHeldWorkers : public Pool {
public:
    explicit PoolWithHeldWorkers(int workers) : Pool(workers, THREAD_PRIORITY_NORMAL) {}
    std::atomic<bool> held{true};

protected:
    bool IsWorkerBusy(int index) override { return held.load() || Pool::IsWorkerBusy(index); }
};

TEST(ThreadPool, ABacklogWithEveryWorkerBusyDoesNotWakeTheQueueThreader)
{
    RCPtr<RecordingWorker> worker = MakeWorker();
    RCPtr<PoolWithHeldWorkers> pool(new PoolWithHeldWorkers(2));
    for (int i = 1; i <= 3; ++i)
        pool->QueueWork(worker, RecordingWorker::MakeTag(i), 5);
    EXPECT_EQ(pool->GetQueuedCount(), 3u);
    // The pass finds no free worker and waits for one.
    ASSERT_TRUE(KXTest::WaitUntil([&] { return pool->GetPassWaitCount() >= 1; }, 10000));
    // Nothing is to happen now: the window only gives a pass that polls the time to show itself,
    // and a slow machine can only hide it, never fail a good pool.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(pool->GetPassWaitCount(), 1u) << "the pass looked again while no worker came free";
    EXPECT_LE(pool->GetIdleWakeCount(), 3u);
    EXPECT_EQ(pool->GetQueuedCount(), 3u);
    EXPECT_EQ(worker->m_runs.load(), 0);
    // A worker that comes free takes a new item and then the backlog.
    pool->held = false;
    pool->QueueWork(worker, RecordingWorker::MakeTag(4), 5);
    ASSERT_TRUE(worker->WaitForRuns(4));
    EXPECT_EQ(pool->GetQueuedCount(), 0u);
}

TEST(EventGatedThreader, RunsAfterEveryWait)
{
    RCPtr<RecordingWorker> worker = MakeWorker();
    RCPtr<LEvent> gate(new LEvent());
    RCPtr<LEventGatedThreader> threader(
        new LEventGatedThreader(gate, worker, RecordingWorker::MakeTag(7), 20, THREAD_PRIORITY_NORMAL));
    ASSERT_TRUE(worker->WaitForRuns(3));
    gate->Set();
    ASSERT_TRUE(worker->WaitForRuns(4));
    threader = nullptr;
    EXPECT_EQ(worker->m_threadStarts.load(), 1);
    EXPECT_EQ(worker->m_threadEnds.load(), 1);
    EXPECT_EQ(worker->GetOrder().front(), 7);
}

TEST(ThreadPool, LastReleaseDuringAPassEndsThePoolCleanly)
{
    RCPtr<RecordingWorker> worker = MakeWorker();
    worker->m_holdValue = 0;
    {
        RCPtr<Pool> pool(new Pool(1, THREAD_PRIORITY_NORMAL));
        pool->QueueWork(worker, RecordingWorker::MakeTag(0), 5);
        ASSERT_TRUE(worker->WaitForStarts(1));
        pool->QueueWork(worker, RecordingWorker::MakeTag(1), 5);
    }
    // The queue threader's pass now holds the last references to the pool, so the pool ends on
    // that thread; what is still queued then may be dropped, but nothing may hang or leak.
    auto begin = std::chrono::steady_clock::now();
    worker->m_release = true;
    for (int i = 0; i < 5000 && worker->GetReferenceCount() > 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(worker->GetReferenceCount(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
    EXPECT_GE(worker->m_runs.load(), 1);
}
