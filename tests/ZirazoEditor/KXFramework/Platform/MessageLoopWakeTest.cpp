// Another thread's wake of the loop (a notification posted from the MIDI thread) and the order of
// the idle passes and the paint that follow a wake.
#include "KXFramework/Platform/Windows/MessageLoop.h"

#include <gtest/gtest.h>

#include <SDL_events.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using KX::Platform::MessageLoop;

namespace {

using Clock = std::chrono::steady_clock;

class MessageLoopWakeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(MessageLoop::Initialize()); }
    void TearDown() override
    {
        MessageLoop::SetPaintHandler({});
        MessageLoop::Shutdown();
    }
};

// Rounds of a post from another thread, each waiting for the idle pass that saw the one before;
// the milliseconds from each post to its idle pass.
class WakeRounds {
public:
    static constexpr int kRounds = 9;

    void Post()
    {
        for (int round = 1; round <= kRounds; ++round) {
            {
                std::lock_guard<std::mutex> hold(m_lock);
                m_postedAt = Clock::now();
                m_posted = round;
            }
            MessageLoop::WakeForIdle();
            std::unique_lock<std::mutex> hold(m_lock);
            m_seen.wait(hold, [&] { return m_handled == round; });
        }
    }
    // The idle pass: takes a waiting post; the quit after the last.
    bool Idle(int32_t count)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (count != 0 || m_posted == m_handled)
            return false;
        m_latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - m_postedAt).count());
        m_handled = m_posted;
        m_seen.notify_all();
        if (m_handled == kRounds)
            MessageLoop::PostQuitMessage(0);
        return false;
    }
    double MedianLatencyMs()
    {
        std::sort(m_latenciesMs.begin(), m_latenciesMs.end());
        return m_latenciesMs[m_latenciesMs.size() / 2];
    }

private:
    std::mutex m_lock;
    std::condition_variable m_seen;
    int m_posted = 0;
    int m_handled = 0;
    Clock::time_point m_postedAt;
    std::vector<double> m_latenciesMs;
};

TEST_F(MessageLoopWakeTest, AWakeFromAnotherThreadRunsTheIdlePassesWithinATick)
{
    WakeRounds rounds;
    MessageLoop::Handlers handlers;
    handlers.idle = [&](int32_t count) { return rounds.Idle(count); };
    std::thread poster([&] { rounds.Post(); });
    EXPECT_EQ(MessageLoop::Run(handlers), 0);
    poster.join();
    // Each post comes just as the loop goes to sleep: left to the tick, each would wait it whole.
    // The median keeps a stall of a loaded machine out.
    EXPECT_LT(rounds.MedianLatencyMs(), MessageLoop::kTickMs / 3.0);
}

// A burst of wakes while the loop is busy in its idle pass; what the loop takes afterwards.
TEST_F(MessageLoopWakeTest, ABurstOfWakesIsOneMessage)
{
    bool burstMade = false;
    uint64_t afterBurst = 0, afterWake = 0;
    MessageLoop::Handlers handlers;
    handlers.idle = [&](int32_t) {
        if (!burstMade) {
            std::thread burst([] {
                for (int i = 0; i < 100; ++i)
                    MessageLoop::WakeForIdle();
            });
            burst.join();
            burstMade = true;
            afterBurst = MessageLoop::GetMessageCount();
        } else {
            afterWake = MessageLoop::GetMessageCount();
            MessageLoop::PostQuitMessage(0);
        }
        return false;
    };
    EXPECT_EQ(MessageLoop::Run(handlers), 0);
    EXPECT_EQ(afterWake - afterBurst, 1u);
}

// The idle handler wakes from the given thread and asks for more passes; the counts of the
// passes that run before the quit. A waiting wake ends the passes, as any message does.
std::vector<int32_t> PassesAfterAWake(bool fromAnotherThread)
{
    std::vector<int32_t> counts;
    MessageLoop::Handlers handlers;
    handlers.idle = [&](int32_t count) {
        counts.push_back(count);
        if (counts.size() == 1) {
            if (fromAnotherThread)
                std::thread([] { MessageLoop::WakeForIdle(); }).join();
            else
                MessageLoop::WakeForIdle();
            return true;
        }
        if (count == 0 || count == 2)
            MessageLoop::PostQuitMessage(0);
        return true;
    };
    MessageLoop::Run(handlers);
    return counts;
}

TEST_F(MessageLoopWakeTest, OnlyAnotherThreadsWakeIsAMessage)
{
    // From another thread: the wake waits, the passes end, and the wake's own passes start at 0.
    EXPECT_EQ(PassesAfterAWake(true), (std::vector<int32_t>{0, 0}));
    // On the loop's thread the passes go on: its idle passes follow anyway.
    EXPECT_EQ(PassesAfterAWake(false), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(MessageLoopWakeTest, AWakeLeftAtShutdownDoesNotStopTheNextLoopsWakes)
{
    std::thread([] { MessageLoop::WakeForIdle(); }).join();
    MessageLoop::Shutdown();
    std::thread([] { MessageLoop::WakeForIdle(); }).join(); // no loop: nothing
    ASSERT_TRUE(MessageLoop::Initialize());
    EXPECT_EQ(PassesAfterAWake(true), (std::vector<int32_t>{0, 0}));
}

TEST_F(MessageLoopWakeTest, TheIdlePassesOfAWakeComeBeforeItsPaint)
{
    std::vector<char> order;
    MessageLoop::SetPaintHandler([&] {
        order.push_back('p');
        if (order.size() > 2)
            MessageLoop::PostQuitMessage(0);
    });
    MessageLoop::Handlers handlers;
    handlers.idle = [&](int32_t) {
        order.push_back('i');
        if (order.size() == 2) // a message for the next wake; no paint while it waits
            std::thread([] { MessageLoop::WakeForIdle(); }).join();
        return false;
    };
    EXPECT_EQ(MessageLoop::Run(handlers), 0);
    // The paint on entry, the entry's idle pass; then the wake: its idle pass, then its paint.
    EXPECT_EQ(order, (std::vector<char>{'p', 'i', 'i', 'p'}));
}

} // namespace
