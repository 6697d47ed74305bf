// brevandel-sim: a simulated Brevandel that plugs into a running editor's loopback MIDI socket.

#include "SimConsole.h"
#include "SimLoopbackLink.h"
#include "SimulatedInstrument.h"

#include "KXFramework/Platform/Midi/MidiLoopback.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace BrevandelSim;

// How often the link is looked at once attached.
constexpr auto kRetryPeriod = std::chrono::milliseconds(100);
// How often the editor's socket is looked for while there is none: a real instrument is on its
// cable before the editor starts, so the instrument attaches within a few milliseconds of it.
constexpr auto kEditorLookPeriod = std::chrono::milliseconds(10);

const char* const kUsage =
    "Usage: brevandel-sim [options]\n"
    "\n"
    "A simulated Varn Brevandel. It attaches to the loopback MIDI of a running Velmora editor as the\n"
    "device the editor looks for, answers the identity request, sends and takes presets, global\n"
    "settings and banks in the instrument's own SysEx, and can be played from its standard input.\n"
    "It waits for the editor's socket and attaches again whenever the editor comes back.\n"
    "\n"
    "Options:\n"
    "  --device NAME           device name to appear under (default \"Varn Brevandel\")\n"
    "  --socket PATH           the editor's loopback socket (default: $XDG_RUNTIME_DIR/velmora/midi-loopback,\n"
    "                          or /tmp/velmora-<uid>/midi-loopback without XDG_RUNTIME_DIR)\n"
    "  --firmware A.B.C.D      firmware version in the identity reply (default 1.0.0.12; the editor\n"
    "                          refuses anything below 1.0.0.12)\n"
    "  --globals-version N     format of the global-settings dump, 2, 3 or 4 (default 4)\n"
    "  --seed N                seed of the stored presets' contents (default 1)\n"
    "  --silent                start silent: take everything in, answer nothing\n"
    "  --exit-with-editor      end when the editor it attached to goes, instead of waiting for it again\n"
    "  --help                  this text\n"
    "\n";

struct Options
{
    std::string device = "Varn Brevandel";
    std::string socket = KX::Platform::MidiLoopbackServer::DefaultSocketPath();
    Wire::FirmwareVersion firmware;
    uint8_t globalsVersion = 4;
    uint32_t seed = 1;
    bool silent = false;
    bool exitWithEditor = false;
    bool help = false;
};

std::atomic<bool> g_stop { false };

extern "C" void OnSignal(int) { g_stop = true; }

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--silent") {
            options.silent = true;
        } else if (arg == "--exit-with-editor") {
            options.exitWithEditor = true;
        } else if (arg == "--device" && hasValue) {
            options.device = argv[++i];
        } else if (arg == "--socket" && hasValue) {
            options.socket = argv[++i];
        } else if (arg == "--firmware" && hasValue) {
            const auto version = Wire::FirmwareVersion::Parse(argv[++i]);
            if (!version)
                return std::nullopt;
            options.firmware = *version;
        } else if (arg == "--globals-version" && hasValue) {
            const std::string value = argv[++i];
            if (value != "2" && value != "3" && value != "4")
                return std::nullopt;
            options.globalsVersion = static_cast<uint8_t>(value[0] - '0');
        } else if (arg == "--seed" && hasValue) {
            try {
                options.seed = static_cast<uint32_t>(std::stoul(argv[++i]));
            } catch (const std::exception&) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// Reads commands until quit or the end of the input; without an input the instrument just keeps serving.
void RunConsole(LSimulatedInstrument& instrument)
{
    LSimConsole console(instrument);
    for (std::string line; !g_stop && std::getline(std::cin, line);) {
        const std::string answer = console.Execute(line);
        if (!answer.empty())
            std::cout << answer << (answer.back() == '\n' ? "" : "\n") << std::flush;
        if (console.WantsQuit())
            g_stop = true;
    }
}

void ServeEditor(LSimulatedInstrument& instrument, const Options& options)
{
    std::unique_ptr<LSimLoopbackLink> link;
    std::string lastError;
    while (!g_stop) {
        if (!link || !link->IsConnected()) {
            if (link && options.exitWithEditor) {
                std::cerr << "brevandel-sim: the editor went\n";
                return;
            }
            if (link)
                std::cerr << "brevandel-sim: the editor went; waiting for it\n";
            link.reset();
            std::string error;
            link = LSimLoopbackLink::Connect(instrument, options.socket, options.device, &error);
            if (link)
                std::cerr << "brevandel-sim: attached as \"" << options.device << "\" at " << options.socket << "\n";
            else if (error != lastError)
                std::cerr << "brevandel-sim: waiting for the editor (" << error << ")\n";
            lastError = link ? "" : error;
        }
        std::this_thread::sleep_for(link ? kRetryPeriod : kEditorLookPeriod);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::fputs("brevandel-sim: an unknown option, or an option without its value or with a bad one\n\n", stderr);
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        std::fputs(LSimConsole::HelpText(), stdout);
        return 0;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    LSimulatedInstrument instrument(options->seed);
    instrument.SetFirmwareVersion(options->firmware);
    instrument.SetGlobalsVersion(options->globalsVersion);
    instrument.SetSilent(options->silent);

    std::thread console([&instrument] { RunConsole(instrument); });
    console.detach();   // a console blocked on its input must not keep the program from ending
    ServeEditor(instrument, *options);
    return 0;
}
