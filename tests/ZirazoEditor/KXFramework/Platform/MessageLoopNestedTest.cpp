// The loop inside a handler (a dialog's) and the paints that run when no message waits.
#include "KXFramework/Platform/Windows/MessageLoop.h"

#include <gtest/gtest.h>

#include <SDL_events.h>

using KX::Platform::MessageLoop;

namespace {

class MessageLoopNestedTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(MessageLoop::Initialize()); }
    void TearDown() override
    {
        // The handlers belong to MessageLoop itself and outlive a test, while the tests' lambdas
        // hold references to their local variables. Cleared here, they cannot be called after
        // those are gone.
        MessageLoop::SetPaintHandler({});
        MessageLoop::SetEventHandler({});
        MessageLoop::Shutdown();
    }
};

SDL_Event UserEvent(int32_t code)
{
    // Static, so that one type is registered for the whole run; each SDL_RegisterEvents call would
    // use up another number.
    static const uint32_t type = SDL_RegisterEvents(1);
    SDL_Event event{};
    event.type = type;
    event.user.code = code;
    return event;
}

TEST_F(MessageLoopNestedTest, NestedLoopRunsUntilItsOwnerStopsIt)
{
    bool running = true;
    int32_t seen = 0;
    // Three events of code 1 bring the sum to 3, which clears the flag that the nested loop's
    // condition reads.
    MessageLoop::SetEventHandler([&](const SDL_Event& event) {
        seen += event.user.code;
        if (seen >= 3)
            running = false;
    });
    for (int32_t i = 0; i < 3; ++i) {
        SDL_Event event = UserEvent(1);
        SDL_PushEvent(&event);
    }
    // Neither 0 nor a code used here, so the later check shows that RunNested sets it even without
    // a quit.
    int32_t quitCode = -5;
    EXPECT_FALSE(MessageLoop::RunNested({}, [&] { return running; }, quitCode));
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(quitCode, 0);
}

TEST_F(MessageLoopNestedTest, QuitInsideIsPostedAgainForTheOuterLoop)
{
    MessageLoop::PostQuitMessage(9);
    int32_t quitCode = 0;
    // The condition never ends the loop, so only the quit can; true reports that.
    EXPECT_TRUE(MessageLoop::RunNested({}, [] { return true; }, quitCode));
    EXPECT_EQ(quitCode, 9);
    // The outer loop sees the same quit.
    EXPECT_EQ(MessageLoop::Run({}), 9);
}

TEST_F(MessageLoopNestedTest, PaintRunsBeforeIdleWhenNoMessageWaits)
{
    std::vector<char> order;
    MessageLoop::SetPaintHandler([&] { order.push_back('p'); });
    MessageLoop::Handlers handlers;
    handlers.idle = [&](int32_t count) {
        order.push_back('i');
        // Posted in the first pass, so both handlers have run once before the loop ends.
        if (count == 0)
            MessageLoop::PostQuitMessage(0);
        return true;
    };
    EXPECT_EQ(MessageLoop::Run(handlers), 0);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], 'p');
    EXPECT_EQ(order[1], 'i');
}

} // namespace
