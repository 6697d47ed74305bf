// The preset the device view waits for: overdue once its wait is over, told once, and never
// after its answer came, the connection went or another request replaced it.

#include "Panel/UI/AwaitedZirazo.h"

#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <gtest/gtest.h>

namespace KX {
namespace {

using Clock = LAwaitedZirazo::Clock;
using namespace std::chrono_literals;

const Clock::time_point kAsked = Clock::time_point() + 100s;
const LAwaitedZirazo::Request kBank2Zirazo1{LInstrumentSlotTracker::Slot{1, 0}};

TEST(AwaitedZirazoTest, ARequestIsOverdueOnlyOnceItsWaitIsOver)
{
    LAwaitedZirazo awaited;
    awaited.Asked(kBank2Zirazo1, kAsked);
    EXPECT_TRUE(awaited.IsWaiting());
    const Clock::time_point justBefore = kAsked + LAwaitedZirazo::kAnswerWait - 1ms;
    EXPECT_FALSE(awaited.TakeCheckDue(justBefore));
    EXPECT_FALSE(awaited.TakeOverdue(justBefore));
    const Clock::time_point over = kAsked + LAwaitedZirazo::kAnswerWait;
    EXPECT_TRUE(awaited.TakeCheckDue(over));
    EXPECT_FALSE(awaited.TakeCheckDue(over + 1s)) << "the check is queued once a request";
    const std::optional<LAwaitedZirazo::Request> overdue = awaited.TakeOverdue(over + 1s);
    ASSERT_TRUE(overdue);
    EXPECT_EQ(overdue->slot, kBank2Zirazo1.slot);
    EXPECT_FALSE(awaited.IsWaiting());
    EXPECT_FALSE(awaited.TakeOverdue(over + 2s)) << "told twice";
}

// What ends a wait before it is over: nothing is overdue after it.
TEST(AwaitedZirazoTest, AnAnswerALostConnectionOrANewRequestEndsTheWait)
{
    const Clock::time_point over = kAsked + LAwaitedZirazo::kAnswerWait + 1s;
    struct Case {
        const char* what;
        void (*end)(LAwaitedZirazo&);
    };
    const Case cases[] = {
        {"answered", [](LAwaitedZirazo& a) { a.Answered(); }},
        {"disconnected", [](LAwaitedZirazo& a) { a.Forget(); }},
        {"asked anew", [](LAwaitedZirazo& a) { a.Asked({}, kAsked + 4s); }},
    };
    for (const Case& c : cases) {
        LAwaitedZirazo awaited;
        awaited.Asked(kBank2Zirazo1, kAsked);
        EXPECT_TRUE(awaited.TakeCheckDue(over)) << c.what;
        c.end(awaited);
        // The check queued before the end finds nothing to tell.
        EXPECT_FALSE(awaited.TakeOverdue(over)) << c.what;
    }
}

TEST(AwaitedZirazoTest, TheMessageNamesWhatWasAskedForAndThatNothingCame)
{
    const std::string slot = ToUtf8(LAwaitedZirazo::DescribeUnanswered(kBank2Zirazo1));
    EXPECT_NE(slot.find("The instrument did not answer: Bank 2, Zirazo 1 was asked for and nothing came back within 5 seconds."),
              std::string::npos) << slot;
    const std::string current = ToUtf8(LAwaitedZirazo::DescribeUnanswered({}));
    EXPECT_NE(current.find("its current Zirazo was asked for once more"), std::string::npos) << current;
    for (const std::string& text : {slot, current})
        EXPECT_NE(text.find("The editor still shows the Zirazo it had"), std::string::npos) << text;
}

} // namespace
} // namespace KX
