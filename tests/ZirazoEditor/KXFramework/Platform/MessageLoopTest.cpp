/*
 * Checks the main loop: quit codes, the counting of idle passes, the system's quit request, and
 * events from other threads. The fixture starts the loop's state before each test and shuts it
 * down after. Messages posted before Run wait for it, so a test can queue its quit first and then
 * run the loop to its end.
 */
#include "KXFramework/Platform/Windows/MessageLoop.h"

#include <gtest/gtest.h>

#include <SDL_events.h>

#include <csignal>
#include <thread>
#include <vector>

using KX::Platform::MessageLoop;

namespace {

class MessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(MessageLoop::Initialize()); }
    void TearDown() override { MessageLoop::Shutdown(); }
};

TEST_F(MessageLoopTest, QuitMessageEndsTheLoopWithItsCode)
{
    MessageLoop::PostQuitMessage(7);
    EXPECT_EQ(MessageLoop::Run({}), 7);
}

TEST_F(MessageLoopTest, IdleRunsWhileItAsksAndCountsFromZeroAfterEveryMessage)
{
    std::vector<int32_t> counts;
    int ticks = 0;
    MessageLoop::Handlers handlers;
    handlers.idle = [&](int32_t count) {
        counts.push_back(count);
        // Only passes with count 0 are counted as ticks. The first two rounds go on until pass 2
        // returns false; the third posts the quit in its pass 0, which ends the round although
        // that pass returns true.
        if (count == 0 && ++ticks == 3)
            MessageLoop::PostQuitMessage(0);
        return count < 2;
    };
    EXPECT_EQ(MessageLoop::Run(handlers), 0);
    // Passes of 0, 1, 2 after each tick; the third ends at once, the quit message waiting.
    EXPECT_EQ(counts, (std::vector<int32_t>{0, 1, 2, 0, 1, 2, 0}));
}

TEST_F(MessageLoopTest, IdleStopsAsSoonAsAMessageWaits)
{
    std::vector<int32_t> counts;
    MessageLoop::Handlers handlers;
    handlers.idle = [&](int32_t count) {
        counts.push_back(count);
        if (counts.size() == 1)
            MessageLoop::PostQuitMessage(3);
        return true; // always wants more; the waiting quit message must still win
    };
    EXPECT_EQ(MessageLoop::Run(handlers), 3);
    EXPECT_EQ(counts, std::vector<int32_t>{0});
}

TEST_F(MessageLoopTest, TheSystemsQuitRequestGoesToTheHandlerNotOutOfTheLoop)
{
    int requests = 0;
    MessageLoop::Handlers handlers;
    handlers.quitRequested = [&] {
        ++requests;
        // The request alone does not end the loop, so the handler has to post the quit itself.
        MessageLoop::PostQuitMessage(0);
    };
    std::raise(SIGTERM); // SDL turns it into its quit request
    EXPECT_EQ(MessageLoop::Run(handlers), 0);
    EXPECT_EQ(requests, 1);
}

TEST_F(MessageLoopTest, OtherEventsReachTheEventHandlerAndPostsFromOtherThreadsWake)
{
    std::vector<uint32_t> types;
    const uint32_t ownType = SDL_RegisterEvents(1);
    MessageLoop::SetEventHandler([&](const SDL_Event& event) { types.push_back(event.type); });
    // One thread sends both, the event first, so the event is handled before the quit ends the
    // loop.
    std::thread poster([ownType] {
        SDL_Event event{};
        event.type = ownType;
        SDL_PushEvent(&event);
        MessageLoop::PostQuitMessage(0);
    });
    EXPECT_EQ(MessageLoop::Run({}), 0);
    // A thread must be joined before its object is destroyed, or the program is terminated.
    poster.join();
    // The handler refers to the local list and TearDown does not clear it, so it is taken out
    // here.
    MessageLoop::SetEventHandler({});
    // The quit message itself does not reach the event handler.
    EXPECT_EQ(types, std::vector<uint32_t>{ownType});
}

} // namespace
