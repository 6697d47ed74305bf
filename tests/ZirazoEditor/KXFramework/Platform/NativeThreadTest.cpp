#include "KXFramework/Platform/NativeThread.h"

#include <atomic>
#include <chrono>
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

uint32_t WaitForFlag(void* parameter)
{
    auto* flag = static_cast<std::atomic<bool>*>(parameter);
    while (!flag->load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
    static std::atomic<bool> flag{false};
    flag = false;
    {
        NativeThread thread(&WaitForFlag, &flag);
        thread.Release();
        thread.Detach();
    }
    flag = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
