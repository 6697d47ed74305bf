// An end signal handed on as the application's exit request: a box raised from a notification
// queued ahead of that request must not hold the exit up, and once the application has answered
// the request boxes run again. The application's queue is stood in for by a list of steps that the
// idle pass drains, as the notification queue's drain does.
#include "KXFramework/Platform/Windows/MessageLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <deque>
#include <functional>

using KX::Platform::MessageLoop;

namespace {

using Clock = std::chrono::steady_clock;

// A box nobody answers: it runs until a quit ends it, or gives up after a while so that a failing
// test does not hang. True when a quit ended it.
bool RunUnansweredBox()
{
    const auto giveUp = Clock::now() + std::chrono::seconds(4);
    int32_t quitCode = 0;
    return MessageLoop::RunNested({}, [&] { return Clock::now() < giveUp; }, quitCode);
}

// A box the player answers after a few passes of its loop: true when a quit ended it instead.
bool RunAnsweredBox()
{
    int passes = 0;
    int32_t quitCode = 0;
    return MessageLoop::RunNested({}, [&] { return ++passes < 3; }, quitCode);
}

class MessageLoopQuitRequestTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(MessageLoop::Initialize()); }
    void TearDown() override { MessageLoop::Shutdown(); }

    // The loop with the application's queue drained in its idle pass; the quit request becomes
    // the exit step at the queue's end, as the shell posts its exit request. A loop that never
    // gets to exit ends after a while with -1.
    int32_t RunApplication(const std::function<void()>& exitStep)
    {
        const auto giveUp = Clock::now() + std::chrono::seconds(8);
        MessageLoop::Handlers handlers;
        handlers.idle = [this, giveUp](int32_t) {
            if (Clock::now() > giveUp)
                MessageLoop::PostQuitMessage(-1);
            std::deque<std::function<void()>> drained;
            drained.swap(m_queue);
            for (const std::function<void()>& step : drained)
                step();
            return false;
        };
        handlers.quitRequested = [this, exitStep] { m_queue.push_back(exitStep); };
        return MessageLoop::Run(handlers);
    }

    std::deque<std::function<void()>> m_queue;
};

TEST_F(MessageLoopQuitRequestTest, ABoxRaisedAheadOfTheExitRequestEndsAtOnceAndTheExitGoesOn)
{
    bool boxEndedByTheQuit = false;
    // A refused dump's message, queued before the signal came.
    m_queue.push_back([&] { boxEndedByTheQuit = RunUnansweredBox(); });
    bool exited = false;
    std::raise(SIGTERM);
    const auto start = Clock::now();
    EXPECT_EQ(RunApplication([&] {
                  MessageLoop::AnswerQuitRequest();
                  exited = true;
                  MessageLoop::PostQuitMessage(0);
              }),
              0);
    EXPECT_TRUE(boxEndedByTheQuit);
    EXPECT_TRUE(exited);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
}

TEST_F(MessageLoopQuitRequestTest, OnceTheExitIsRefusedBoxesRunUntilAnsweredAndALaterSignalIsANewRequest)
{
    int requests = 0;
    bool laterBoxEndedByAQuit = true;
    std::raise(SIGTERM);
    EXPECT_EQ(RunApplication([&] {
                  MessageLoop::AnswerQuitRequest();
                  if (++requests == 2) {
                      MessageLoop::PostQuitMessage(0);
                      return;
                  }
                  // Refused: the refusal's box is read and answered, then the player logs out.
                  laterBoxEndedByAQuit = RunAnsweredBox();
                  EXPECT_FALSE(MessageLoop::IsQuitRequestPending());
                  std::raise(SIGTERM);
              }),
              0);
    EXPECT_FALSE(laterBoxEndedByAQuit);
    EXPECT_EQ(requests, 2);
}

} // namespace
