/*
 * Checks the framework's waiting and locking primitives, first on one thread with zero time-outs,
 * which poll the state without blocking, then across threads. Events and the traffic light differ
 * in what a successful wait leaves behind, and the two mutexes are tested for exclusion. Threads
 * are joined before their results are read, so a lost signal or a lock never freed shows up as a
 * hang.
 */
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/ObjectBase/Wrapper.h"
#include "KXFramework/System/Event.h"
#include "KXFramework/System/FastMutex.h"
#include "KXFramework/System/LEvent.h"
#include "KXFramework/System/Mutex.h"
#include "KXFramework/System/TrafficLight.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

TEST(Event, AutomaticResetIsConsumedByOneWait)
{
    KX::Event event(true);
    EXPECT_EQ(event.Wait(0), KX::WAIT_TIMEOUT);
    EXPECT_TRUE(event.Set());
    EXPECT_EQ(event.Wait(0), KX::WAIT_OBJECT_0);
    EXPECT_EQ(event.Wait(0), KX::WAIT_TIMEOUT);
    event.Set();
    // Takes back a signal nobody has waited for, so the following TryWait finds nothing.
    EXPECT_TRUE(event.Reset());
    EXPECT_FALSE(event.TryWait());
}

TEST(Event, ManualResetStaysSignalled)
{
    KX::Event event(false);
    event.Set();
    EXPECT_EQ(event.Wait(0), KX::WAIT_OBJECT_0);
    EXPECT_TRUE(event.TryWait());
    event.Reset();
    EXPECT_EQ(event.Wait(1), KX::WAIT_TIMEOUT);
}

TEST(Event, WakesAWaitingThread)
{
    KX::Event event(true);
    uint32_t result = 1;
    std::thread waiter([&] { result = event.Wait(KX::INFINITE); });
    // May run before the waiter reaches its wait. The signal then stays pending until it is
    // consumed, so either order ends the thread.
    event.Set();
    waiter.join();
    EXPECT_EQ(result, KX::WAIT_OBJECT_0);
}

TEST(TrafficLight, GreenReleasesEveryWaiterUntilRed)
{
    KX::TrafficLight light;
    EXPECT_FALSE(light.TryWait());
    EXPECT_EQ(light.SetGreen(), 1);
    EXPECT_EQ(light.Wait(0), KX::WAIT_OBJECT_0);
    EXPECT_EQ(light.Wait(0), KX::WAIT_OBJECT_0);
    EXPECT_TRUE(light.TryWait());
    EXPECT_TRUE(light.TryWait());
    // Waiting does not use up green, so all three return; with an automatic-reset event one signal
    // would release one waiter and the joins would hang.
    std::vector<std::thread> waiters;
    for (int index = 0; index < 3; ++index)
        waiters.emplace_back([&] { light.Wait(KX::INFINITE); });
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(light.SetRed(), 1);
    EXPECT_FALSE(light.TryWait());
}

TEST(LEvent, CountedEventResetsAutomatically)
{
    KX::RCPtr<KX::LEvent> event(new KX::LEvent);
    // A second reference to the same event, so a signal set through one is seen, and consumed,
    // through the other.
    KX::RCPtr<KX::LEvent> shared(event);
    EXPECT_NE(event->GetHandle(), nullptr);
    shared->Set();
    EXPECT_TRUE(event->TryWait());
    EXPECT_FALSE(event->TryWait());
}

TEST(Mutex, IsReentrantAndExcludesOtherThreads)
{
    KX::Mutex mutex;
    int shared = 0;
    std::thread other;
    {
        KX::MutexGuard outer(&mutex);
        KX::MutexGuard inner(&mutex); // the holder may lock again
        other = std::thread([&] {
            KX::MutexGuard guard(&mutex);
            shared = 2;
        });
        // Gives the other thread time to reach the lock; if it got in, shared would already be 2.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(shared, 0);
        // Ending with 2 shows that the other thread wrote after this line, once both guards had
        // released their hold.
        shared = 1;
    }
    other.join();
    EXPECT_EQ(shared, 2);
}

TEST(FastMutex, UncontendedLockTakesAndFreesTheWord)
{
    KX::FastMutex mutex;
    mutex.Lock();
    EXPECT_EQ(mutex.GetLockWord(), 1);
    mutex.Unlock();
    EXPECT_EQ(mutex.GetLockWord(), 0);
}

TEST(FastMutex, ContendedCountingLosesNothingAndEndsFree)
{
    KX::RCPtr<KX::LWrapper<KX::FastMutex>> mutex(new KX::LWrapper<KX::FastMutex>);
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    // A plain integer, so the lock alone keeps increments from being lost: 4 * 20000 must give
    // exactly 80000.
    int64_t counter = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                KX::FastMutexGuard guard(mutex.Get());
                ++counter;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, int64_t{kThreads} * kRounds);
    // The word must return to 0 after contention too, with no trace of past waiters.
    EXPECT_EQ(mutex->GetLockWord(), 0);
}
