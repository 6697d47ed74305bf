/*
 * Checks when a KX thread runs its function, and that it does so once, whether Start, Join or the
 * destructor sets it off. Each test shares a Gate with the worker, which counts its entry and then
 * polls until the gate opens, so the test decides how long the worker stays busy. The gate is
 * declared before the thread so that it outlives it.
 */
#include "KXFramework/System/Thread.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace KX;

namespace {

// Both fields are atomic because the test and the worker touch them from different threads.
struct Gate {
    std::atomic<bool> open{false};
    std::atomic<int> runs{0};
};

uint32_t WaitForGate(void* parameter)
{
    auto* gate = static_cast<Gate*>(parameter);
    gate->runs.fetch_add(1);
    while (!gate->open.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0x1234;
}

} // namespace

TEST(Thread, NothingRunsBeforeStart)
{
    Gate gate;
    // Opened beforehand, so only the missing Start can hold runs at 0 during the sleep.
    gate.open = true;
    Thread thread(&WaitForGate, &gate);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(gate.runs.load(), 0);
    EXPECT_FALSE(thread.HasFinished());
    EXPECT_EQ(thread.GetRunState(), Thread::kCreated);
    EXPECT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start());
    EXPECT_TRUE(thread.Join(5000));
    EXPECT_TRUE(thread.HasFinished());
    EXPECT_EQ(gate.runs.load(), 1);
    EXPECT_EQ(thread.GetExitCode(), 0x1234u);
}

TEST(Thread, JoinWithZeroTimeoutWhileRunning)
{
    Gate gate;
    Thread thread(&WaitForGate, &gate);
    thread.Start();
    EXPECT_FALSE(thread.Join(0));
    EXPECT_EQ(gate.runs.load(), 1);
    EXPECT_FALSE(thread.HasFinished());
    gate.open = true;
    EXPECT_TRUE(thread.Join(5000));
}

TEST(Thread, JoinStartsANeverStartedThread)
{
    Gate gate;
    gate.open = true;
    Thread thread(&WaitForGate, &gate);
    EXPECT_TRUE(thread.Join(5000));
    EXPECT_EQ(thread.GetRunState(), Thread::kStartedByJoin);
    // Join has used up the one start, so Start answers false and runs stays at 1.
    EXPECT_FALSE(thread.Start());
    EXPECT_EQ(gate.runs.load(), 1);
}

TEST(Thread, DestructorRunsANeverStartedThread)
{
    Gate gate;
    gate.open = true;
    {
        Thread thread(&WaitForGate, &gate);
    }
    EXPECT_EQ(gate.runs.load(), 1);
}

TEST(Thread, PriorityCalls)
{
    Gate gate;
    gate.open = true;
    Thread thread(&WaitForGate, &gate);
    EXPECT_TRUE(thread.SetPriority(THREAD_PRIORITY_TIME_CRITICAL));
    EXPECT_TRUE(thread.SetPriority(THREAD_PRIORITY_NORMAL));
    EXPECT_FALSE(thread.SetPriority(3));
    EXPECT_TRUE(thread.SetPriorityBoost(false));
    thread.Start();
}
