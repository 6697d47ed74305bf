/*
 * Turns typed lines into calls on a simulated instrument and the results back into text. Execute
 * splits a line into words, deals with quitting and help itself, and looks the first word up in
 * the table from Commands(). The handler found there gets the remaining words, checks their number
 * and ranges with the shared parsing helpers, and only then acts on the instrument. A handler that
 * returns nullopt has refused its arguments, which Execute answers just like an unknown command.
 * Apart from the quit flag, the console keeps no state of its own between lines.
 */
#include "SimConsole.h"

#include "SimulatedInstrument.h"

#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace BrevandelSim {

namespace {

using Words = std::vector<std::string>;
// A command's answer, or nullopt when its arguments are wrong.
using Answer = std::optional<std::string>;
using Command = std::function<Answer(LSimulatedInstrument&, const Words& args)>;

// Splits at runs of whitespace, so leading, trailing and doubled blanks yield no empty words, and
// a blank line gives an empty list. There is no quoting.
Words Split(const std::string& line)
{
    Words words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// Reads a decimal number that must fill the whole text and lie within the bounds, both ends
// included. "12x" fails because reading stops before the end, "" because there is no digit, and
// "+5" because from_chars takes no plus sign. A number too big for long comes back as an error,
// not wrapped.
std::optional<long> Number(const std::string& text, long lowest, long highest)
{
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// The optional argument at `index`, or the default when it is absent.
std::optional<long> OptionalNumber(const Words& args, size_t index, long lowest, long highest, long fallback)
{
    // An argument that is present but malformed gives nullopt, not the default, so a typing
    // mistake is refused instead of quietly replaced.
    return args.size() > index ? Number(args[index], lowest, highest) : std::optional<long>(fallback);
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
    static const std::map<std::string, SimFault> kFaults {
        { "checksum", SimFault::BadChecksum },
        { "version", SimFault::WrongVersion },
        { "short", SimFault::ShortDump },
        { "split", SimFault::SplitSysex },
    };
    const auto found = kFaults.find(name);
    return found == kFaults.end() ? std::nullopt : std::optional<SimFault>(found->second);
}

// SimDumpKind::Any has no name here; Fault chooses it when the argument is absent.
std::optional<SimDumpKind> DumpKindNamed(const std::string& name)
{
    static const std::map<std::string, SimDumpKind> kKinds {
        { "current", SimDumpKind::CurrentPatch },
        { "stored", SimDumpKind::StoredPatch },
        { "globals", SimDumpKind::GlobalSettings },
    };
    const auto found = kKinds.find(name);
    return found == kKinds.end() ? std::nullopt : std::optional<SimDumpKind>(found->second);
}

// A bool carries no reason for a failure, so the text lists the possible ones together.
std::string Sent(bool written) { return written ? "ok" : "not sent (no such parameter, silent or unplugged)"; }

// The word count is tested before each index, so a short line never reads past the end of args.
// The value's bounds are those of int16_t, which keeps the cast lossless.
Answer Knob(LSimulatedInstrument& instrument, const Words& args)
{
    const auto id = args.size() == 2 ? Number(args[0], 0, 801) : std::nullopt;
    const auto value = args.size() == 2 ? Number(args[1], -32768, 32767) : std::nullopt;
    if (!id || !value)
        return std::nullopt;
    return Sent(instrument.TurnKnob(static_cast<int>(*id), static_cast<int16_t>(*value)));
}

// Takes one or two words. With none or more than two, id stays empty and refuses the line, even
// though count may have received its default.
Answer Burst(LSimulatedInstrument& instrument, const Words& args)
{
    const auto id = !args.empty() && args.size() <= 2 ? Number(args[0], 0, 801) : std::nullopt;
    const auto count = OptionalNumber(args, 1, 1, 100000, LSimulatedInstrument::kBurstSize);
    if (!id || !count)
        return std::nullopt;
    // An empty result belongs to a well-formed line about a parameter the instrument lacks, so it
    // gets an answer of its own and not the reply for wrong arguments.
    const auto last = instrument.TurnKnobBurst(static_cast<int>(*id), static_cast<size_t>(*count));
    return last ? "sent, ending on " + std::to_string(*last) : std::string("no such parameter");
}

Answer Get(LSimulatedInstrument& instrument, const Words& args)
{
    const auto id = args.size() == 1 ? Number(args[0], 0, 801) : std::nullopt;
    if (!id)
        return std::nullopt;
    const auto value = instrument.GetParamValue(static_cast<int>(*id));
    return value ? std::to_string(*value) : std::string("the instrument holds no such parameter");
}

Answer Note(LSimulatedInstrument& instrument, const Words& args)
{
    // Tested up front because all three words are indexed below.
    if (args.size() != 3)
        return std::nullopt;
    const auto note = Number(args[0], 0, 127);
    const auto velocity = Number(args[1], 0, 127);
    const auto on = OnOff(args[2]);
    if (!note || !velocity || !on)
        return std::nullopt;
    return Sent(instrument.PlayNote(static_cast<uint8_t>(*note), static_cast<uint8_t>(*velocity), *on));
}

Answer Hold(LSimulatedInstrument& instrument, const Words& args)
{
    const auto on = args.size() == 1 ? OnOff(args[0]) : std::nullopt;
    if (!on)
        return std::nullopt;
    return Sent(instrument.PressHold(*on));
}

Answer Bend(LSimulatedInstrument& instrument, const Words& args)
{
    // The pitch wheel position is a 14-bit MIDI value, hence 16383 as the top; it fits uint16_t.
    const auto position = args.size() == 1 ? Number(args[0], 0, 16383) : std::nullopt;
    if (!position)
        return std::nullopt;
    return Sent(instrument.BendPitch(static_cast<uint16_t>(*position)));
}

// The arguments are positional, so a dump kind can only follow a count: "fault checksum 3 stored"
// arms three spoiled stored-patch dumps, while "fault checksum stored" is refused because "stored"
// is read as the count. Left out, the count is 1 and the kind is any.
Answer Fault(LSimulatedInstrument& instrument, const Words& args)
{
    const auto fault = !args.empty() && args.size() <= 3 ? FaultNamed(args[0]) : std::nullopt;
    const auto times = OptionalNumber(args, 1, 1, 1000, 1);
    const auto kind = args.size() > 2 ? DumpKindNamed(args[2]) : std::optional<SimDumpKind>(SimDumpKind::Any);
    if (!fault || !times || !kind)
        return std::nullopt;
    instrument.InjectFault(*fault, static_cast<int>(*times), *kind);
    return "armed";
}

Answer Silence(LSimulatedInstrument& instrument, const Words& args)
{
    const auto on = args.size() == 1 ? OnOff(args[0]) : std::nullopt;
    if (!on)
        return std::nullopt;
    instrument.SetSilent(*on);
    return "ok";
}

// Serves both unplug and replug; the command table binds `in`, so the typed line cannot supply it.
Answer Plug(LSimulatedInstrument& instrument, const Words& args, bool in)
{
    if (!args.empty())
        return std::nullopt;
    return (in ? instrument.Replug() : instrument.Unplug()) ? "ok" : "not attached";
}

Answer Firmware(LSimulatedInstrument& instrument, const Words& args)
{
    const auto version = args.size() == 1 ? Wire::FirmwareVersion::Parse(args[0]) : std::nullopt;
    if (!version)
        return std::nullopt;
    instrument.SetFirmwareVersion(*version);
    return "ok";
}

// The bounds here only keep the cast to uint8_t lossless. SetGlobalsVersion decides which formats
// it accepts, and its false is answered as a wrong argument.
Answer GlobalsVersion(LSimulatedInstrument& instrument, const Words& args)
{
    const auto version = args.size() == 1 ? Number(args[0], 0, 255) : std::nullopt;
    if (!version || !instrument.SetGlobalsVersion(static_cast<uint8_t>(*version)))
        return std::nullopt;
    return "ok";
}

// The name of a stored preset, bank and place counted from 1 as the editor's menus count them.
Answer Slot(LSimulatedInstrument& instrument, const Words& args)
{
    const auto bank = args.size() == 2 ? Number(args[0], 1, LSimInstrumentState::kBanks) : std::nullopt;
    const auto place = args.size() == 2 ? Number(args[1], 1, LSimInstrumentState::kPresetsPerBank) : std::nullopt;
    if (!bank || !place)
        return std::nullopt;
    // Typed numbers count from 1 and the store from 0, so "slot 16 16" reads Stored(15, 15). The
    // bounds above keep both within the store.
    return "\"" + LSimInstrumentState::NameOf(instrument.Snapshot().Stored(int(*bank - 1), int(*place - 1))) + "\"";
}

Answer Status(LSimulatedInstrument& instrument, const Words& args)
{
    if (!args.empty())
        return std::nullopt;
    // All counters in the answer come from this one copy. The int casts below make the version
    // parts print as numbers, since a byte type would be streamed as a character.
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

// The table is built on the first call and shared afterwards. Names are matched exactly, case
// included; quit, exit and help are missing because Execute handles them before it looks here.
const std::map<std::string, Command>& Commands()
{
    using namespace std::placeholders;
    static const std::map<std::string, Command> kCommands {
        { "knob", Knob },
        { "burst", Burst },
        { "get", Get },
        { "slot", Slot },
        { "note", Note },
        { "hold", Hold },
        { "bend", Bend },
        { "fault", Fault },
        { "silence", Silence },
        { "unplug", std::bind(Plug, _1, _2, false) },
        { "replug", std::bind(Plug, _1, _2, true) },
        { "firmware", Firmware },
        { "globals-version", GlobalsVersion },
        { "status", Status },
    };
    return kCommands;
}

} // namespace

const char* LSimConsole::HelpText()
{
    // Written by hand, not derived from Commands(), so a new command or a changed range has to be
    // entered here as well.
    return "Commands, one a line:\n"
           "  knob ID VALUE          set parameter ID (1-801) and report it, as a turned knob does\n"
           "  burst ID [COUNT]       sweep parameter ID through COUNT values (default 1000), back to back\n"
           "  get ID                 show the value the instrument holds for parameter ID\n"
           "  slot BANK ZIRAZO       show the name of the preset stored there (1-16 each)\n"
           "  note NOTE VEL on|off   play a key on the instrument's MIDI channel (global parameter 789)\n"
           "  hold on|off            the hold button (control change 73)\n"
           "  bend POSITION          the pitch wheel, 0 to 16383 (8192 the centre)\n"
           "  fault KIND [TIMES] [current|stored|globals]\n"
           "                         spoil the next dump(s), or those of one kind: checksum, version, short, split\n"
           "  silence on|off         take everything in, answer nothing\n"
           "  unplug | replug        pull the cable out, put it back\n"
           "  firmware A.B.C.D       the version the identity reply reports\n"
           "  globals-version 2|3|4  the format of the global-settings dump\n"
           "  status                 counters of what came in and went out\n"
           "  help | quit\n";
}

// Runs one line and returns its answer, empty for a blank line. Quitting only sets the flag behind
// WantsQuit(); the caller has to ask for it and stop feeding lines.
std::string LSimConsole::Execute(const std::string& line)
{
    Words words = Split(line);
    if (words.empty())
        return "";
    const std::string name = words.front();
    if (name == "quit" || name == "exit") {
        m_quit = true;
        return "bye";
    }
    if (name == "help")
        return HelpText();
    const auto command = Commands().find(name);
    if (command == Commands().end())
        return "? " + line + " (type help)";
    // Drops the command's own name, so that args[0] is the first argument in each handler.
    words.erase(words.begin());
    return command->second(m_instrument, words).value_or("? " + line + " (type help)");
}

} // namespace BrevandelSim
