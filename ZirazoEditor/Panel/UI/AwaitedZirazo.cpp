/*
 * Keeps at most one outstanding request with its deadline, and reports its end in two steps.
 * TakeCheckDue says once that the wait is over, and TakeOverdue later tests the deadline again
 * before it gives the request up.
 */
#include "Panel/UI/AwaitedZirazo.h"

namespace KX {

void LAwaitedZirazo::Asked(const Request& request, Clock::time_point now)
{
    // Replacing the whole record also clears checkQueued, so the new request gets its own check.
    // Asked at second 10, it is due from second 15 on.
    m_awaited = Awaited{request, now + kAnswerWait, false};
}

bool LAwaitedZirazo::TakeCheckDue(Clock::time_point now)
{
    if (!m_awaited || m_awaited->checkQueued || now < m_awaited->deadline)
        return false;
    m_awaited->checkQueued = true;
    return true;
}

std::optional<LAwaitedZirazo::Request> LAwaitedZirazo::TakeOverdue(Clock::time_point now)
{
    // The deadline is tested again because a newer request may have replaced the one whose check
    // was queued.
    if (!m_awaited || now < m_awaited->deadline)
        return std::nullopt;
    const Request overdue = m_awaited->request;
    m_awaited.reset();
    return overdue;
}

WideString LAwaitedZirazo::DescribeUnanswered(const Request& request)
{
    const int seconds = static_cast<int>(kAnswerWait.count());
    WideString text = request.slot
        ? WideString::Format(u"The instrument did not answer: Bank %d, Zirazo %d was asked for and nothing came back within %d seconds.",
                             int(request.slot->bank) + 1, int(request.slot->slot) + 1, seconds)
        : WideString::Format(u"The instrument did not answer: its current Zirazo was asked for once more and nothing came back within %d seconds.",
                             seconds);
    text += WideString(u" The editor still shows the Zirazo it had, which the instrument may no longer hold;"
                       u" it asks the instrument for its current Zirazo again as soon as the instrument answers."
                       u" Check the MIDI connection and the ports in the settings.");
    return text;
}

} // namespace KX
