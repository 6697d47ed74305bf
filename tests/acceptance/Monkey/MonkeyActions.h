#pragma once
// The chaos run's hands: one seeded stream of random actions on the editor and the simulated
// instrument, as a careless player and a flaky cable make them. Each action is drawn from the
// seed alone, never from what the editor did, so that a seed gives the same actions every time;
// each is written out as a line before it is made.

#include "EditorSession.h"
#include "XInputDriver.h"

#include <cstdint>
#include <random>
#include <string>

namespace KXAcceptance {

class MonkeyActions
{
public:
    explicit MonkeyActions(uint64_t seed) : m_random(seed) {}

    // Draws the next action and makes it; the line that tells it.
    std::string Next(EditorSession& session, XInputDriver& hands);

private:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    std::string Mouse(XInputDriver& hands, int kind);
    std::string Keys(XInputDriver& hands);
    std::string Window(EditorSession& session);
    std::string Instrument(EditorSession& session);

    std::mt19937_64 m_random;
    bool m_silent = false;
    bool m_unplugged = false;
};

} // namespace KXAcceptance
