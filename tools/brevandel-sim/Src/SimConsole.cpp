#include "SimConsole.h"

#include "SimulatedInstrument.h"

#include <charconv>
#include <optional>
#include <sstream>
#include <vector>

namespace BrevandelSim {

namespace {

using Words = std::vector<std::string>;

Words Split(const std::string& line)
{
    Words words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

std::optional<long> Number(const std::string& text, long lowest, long highest)
{
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

std::optional<bool> OnOff(const std::string& text)
{
    if (text == "on")
        return true;
    if (text == "off")
        return false;
    return std::nullopt;
}

std::optional<SimFault> FaultNamed(const std::string& name)
{
    if (name == "checksum")
        return SimFault::BadChecksum;
    if (name == "version")
        return SimFault::WrongVersion;
    if (name == "short")
        return SimFault::ShortDump;
    if (name == "split")
        return SimFault::SplitSysex;
    return std::nullopt;
}

std::string Sent(bool written) { return written ? "ok" : "not sent (no such parameter, silent or unplugged)"; }

std::string Status(const LSimulatedInstrument& instrument)
{
    const SimCounters c = instrument.Counters();
    const auto version = instrument.GetFirmwareVersion().parts;
    std::ostringstream out;
    out << "firmware " << int(version[0]) << '.' << int(version[1]) << '.' << int(version[2]) << '.'
        << int(version[3]) << (instrument.IsSilent() ? ", silent" : "") << "; identity " << c.identityRequests
        << ", requests " << c.dataRequests << ", changes " << c.parameterChanges << ", edit dumps "
        << c.editBufferDumps << ", stores " << c.stores << ", loads " << c.loads << ", keep-alives "
        << c.keepAlives << ", notes in " << c.channelMessages << ", rejected " << c.rejected << ", sent "
        << c.messagesSent << ", lost " << c.writesLost;
    return out.str();
}

} // namespace

const char* LSimConsole::HelpText()
{
    return "Commands, one a line:\n"
           "  knob ID VALUE          set parameter ID (1-801) and report it, as a turned knob does\n"
           "  burst ID [COUNT]       sweep parameter ID through COUNT values (default 1000), back to back\n"
           "  get ID                 show the value the instrument holds for parameter ID\n"
           "  note NOTE VEL on|off   play a key on the instrument's MIDI channel (global parameter 789)\n"
           "  hold on|off            the hold button (control change 73)\n"
           "  bend POSITION          the pitch wheel, 0 to 16383 (8192 the centre)\n"
           "  fault KIND [TIMES]     spoil the next dump(s): checksum, version, short, split\n"
           "  silence on|off         take everything in, answer nothing\n"
           "  unplug | replug        pull the cable out, put it back\n"
           "  firmware A.B.C.D       the version the identity reply reports\n"
           "  globals-version 2|3|4  the format of the global-settings dump\n"
           "  status                 counters of what came in and went out\n"
           "  help | quit\n";
}

std::string LSimConsole::Execute(const std::string& line)
{
    const Words w = Split(line);
    if (w.empty())
        return "";
    const std::string& command = w[0];
    const size_t args = w.size() - 1;
    if (command == "quit" || command == "exit") {
        m_quit = true;
        return "bye";
    }
    if (command == "help")
        return HelpText();
    if (command == "status" && args == 0)
        return Status(m_instrument);
    if (command == "knob" && args == 2) {
        const auto id = Number(w[1], 0, 801);
        const auto value = Number(w[2], -32768, 32767);
        if (id && value)
            return Sent(m_instrument.TurnKnob(static_cast<int>(*id), static_cast<int16_t>(*value)));
    }
    if (command == "burst" && (args == 1 || args == 2)) {
        const auto id = Number(w[1], 0, 801);
        const auto count = args == 2 ? Number(w[2], 1, 100000) : std::optional<long>(LSimulatedInstrument::kBurstSize);
        if (id && count) {
            const auto last = m_instrument.TurnKnobBurst(static_cast<int>(*id), static_cast<size_t>(*count));
            return last ? "sent, ending on " + std::to_string(*last) : std::string("no such parameter");
        }
    }
    if (command == "get" && args == 1) {
        if (const auto id = Number(w[1], 0, 801)) {
            const auto value = m_instrument.GetParamValue(static_cast<int>(*id));
            return value ? std::to_string(*value) : std::string("the instrument holds no such parameter");
        }
    }
    if (command == "note" && args == 3) {
        const auto note = Number(w[1], 0, 127);
        const auto velocity = Number(w[2], 0, 127);
        const auto on = OnOff(w[3]);
        if (note && velocity && on)
            return Sent(m_instrument.PlayNote(static_cast<uint8_t>(*note), static_cast<uint8_t>(*velocity), *on));
    }
    if (command == "hold" && args == 1) {
        if (const auto on = OnOff(w[1]))
            return Sent(m_instrument.PressHold(*on));
    }
    if (command == "bend" && args == 1) {
        if (const auto position = Number(w[1], 0, 16383))
            return Sent(m_instrument.BendPitch(static_cast<uint16_t>(*position)));
    }
    if (command == "fault" && (args == 1 || args == 2)) {
        const auto fault = FaultNamed(w[1]);
        const auto times = args == 2 ? Number(w[2], 1, 1000) : std::optional<long>(1);
        if (fault && times) {
            m_instrument.InjectFault(*fault, static_cast<int>(*times));
            return "armed";
        }
    }
    if (command == "silence" && args == 1) {
        if (const auto on = OnOff(w[1])) {
            m_instrument.SetSilent(*on);
            return "ok";
        }
    }
    if ((command == "unplug" || command == "replug") && args == 0) {
        const bool done = command == "unplug" ? m_instrument.Unplug() : m_instrument.Replug();
        return done ? "ok" : "not attached";
    }
    if (command == "firmware" && args == 1) {
        if (const auto version = Wire::FirmwareVersion::Parse(w[1])) {
            m_instrument.SetFirmwareVersion(*version);
            return "ok";
        }
    }
    if (command == "globals-version" && args == 1) {
        const auto version = Number(w[1], 2, 4);
        if (version && m_instrument.SetGlobalsVersion(static_cast<uint8_t>(*version)))
            return "ok";
    }
    return "? " + line + " (type help)";
}

} // namespace BrevandelSim
