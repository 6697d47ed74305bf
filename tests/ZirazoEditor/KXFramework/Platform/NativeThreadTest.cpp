#include "KXFramework/Platform/System/NativeThread.h"

#include "tests/support/WaitUntil.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

using KX::Platform::NativeThread;

namespace {

uint32_t CountAndReturn(void* parameter)
{
    auto* counter = static_cast<std::atomic<int>*>(parameter);
    counter->fetch_add(1);
    return 42;
}

// A thread that runs until it is let go, and says when it has ended.
struct Gate {
    std::atomic<bool> open{false};
    std::atomic<bool> ended{false};
};

uint32_t WaitAtGate(void* parameter)
{
    auto* gate = static_cast<Gate*>(parameter);
    while (!gate->open.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    gate->ended = true;
    return 7;
}

} // namespace

TEST(NativeThread, RunsOnlyAfterRelease)
{
    std::atomic<int> counter{0};
    NativeThread thread(&CountAndReturn, &counter);
    ASSERT_TRUE(thread.IsValid());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(counter.load(), 0);
    thread.Release();
    thread.Release();
    thread.Join();
    EXPECT_EQ(counter.load(), 1);
    EXPECT_EQ(thread.GetExitCode(), 42u);
}

TEST(NativeThread, NeverReleasedNeverRuns)
{
    std::atomic<int> counter{0};
    {
        NativeThread thread(&CountAndReturn, &counter);
    }
    EXPECT_EQ(counter.load(), 0);
}

TEST(NativeThread, PriorityValues)
{
    std::atomic<int> counter{0};
    NativeThread thread(&CountAndReturn, &counter);
    EXPECT_TRUE(thread.SetPriority(KX::Platform::kThreadPriorityTimeCritical));
    EXPECT_TRUE(thread.SetPriority(KX::Platform::kThreadPriorityNormal));
    EXPECT_FALSE(thread.IsRealTime());
    EXPECT_FALSE(thread.SetPriority(7));
    thread.Release();
    thread.Join();
}

TEST(NativeThread, DetachedThreadOutlivesItsOwner)
{
    static Gate gate; // outlives the test, as the detached thread may
    gate.open = false;
    gate.ended = false;
    // The owner lives on a thread of its own, so that an owner that waits for its detached thread
    // fails the test instead of hanging it.
    auto ownerGone = std::async(std::launch::async, [] {
        NativeThread thread(&WaitAtGate, &gate);
        thread.Release();
        thread.Detach();
    });
    const bool ownerReturned = ownerGone.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    const bool endedWithItsOwner = gate.ended.load();
    gate.open = true;
    EXPECT_TRUE(ownerReturned) << "the owner waited for the thread it had detached";
    EXPECT_FALSE(endedWithItsOwner);
    EXPECT_TRUE(KXTest::WaitUntil([] { return gate.ended.load(); })) << "the detached thread did not run on";
}
