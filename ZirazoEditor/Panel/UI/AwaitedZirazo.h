#pragma once
// The preset the device view asked the instrument for and has not received yet: the slot the
// instrument was told to load, or its current patch asked for once more after a damaged dump. A
// request still unanswered once a player's wait is over is overdue, and it is told once; the
// slot it named is then not taken for the instrument's (what it holds is not known).
//
// The check of an overdue request goes through the application's queue, behind any patch that
// came in before it: a patch held up there while a message box is open still counts as an answer.

#include "KXFramework/Utilities/Storage/StringT.h"
#include "Panel/UI/InstrumentSlotTracker.h"

#include <chrono>
#include <optional>

namespace KX {

class LAwaitedZirazo {
public:
    using Clock = std::chrono::steady_clock;
    // A stored preset's dump takes well under a second over a MIDI cable; a player waits longer.
    static constexpr std::chrono::seconds kAnswerWait{5};

    struct Request {
        // The slot asked to load; none for the current patch.
        std::optional<LInstrumentSlotTracker::Slot> slot;
    };

    // A new request replaces the one waited for, and its wait starts now.
    void Asked(const Request& request, Clock::time_point now);
    // A patch came: whatever was asked for is answered.
    void Answered() { m_awaited.reset(); }
    // The connection went: nothing is waited for.
    void Forget() { m_awaited.reset(); }
    bool IsWaiting() const noexcept { return m_awaited.has_value(); }

    // True once per request, when its wait is over: the moment to queue the check.
    bool TakeCheckDue(Clock::time_point now);
    // The request, when it is still unanswered and its wait is over; it is waited for no more.
    std::optional<Request> TakeOverdue(Clock::time_point now);

    // The message that tells the player an unanswered request ended.
    static WideString DescribeUnanswered(const Request& request);

private:
    struct Awaited {
        Request request;
        Clock::time_point deadline;
        bool checkQueued = false;
    };
    std::optional<Awaited> m_awaited;
};

} // namespace KX
