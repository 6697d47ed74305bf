#pragma once

#include <string>

namespace BrevandelSim {

class LSimulatedInstrument;

// The commands the brevandel-sim program takes on its standard input, one a line: the player's hands,
// the faults and the instrument's settings. Each answers with one line of text.
class LSimConsole
{
public:
    explicit LSimConsole(LSimulatedInstrument& instrument) : m_instrument(instrument) {}

    std::string Execute(const std::string& line);
    bool WantsQuit() const noexcept { return m_quit; }

    static const char* HelpText();

private:
    LSimulatedInstrument& m_instrument;
    bool m_quit = false;
};

} // namespace BrevandelSim
