/*
 * Drives the simulator's text console against a simulated instrument and compares each answer with
 * the MIDI messages that come out on an in-memory link. Commands run in order on one instrument,
 * so earlier ones set the state that later ones meet. The second test feeds malformed lines and
 * checks that the edit buffer and the globals stay as they were.
 */
#include "SimConsole.h"
#include "SimMemoryLink.h"
#include "SimulatedInstrument.h"

#include <gtest/gtest.h>

using namespace BrevandelSim;

TEST(SimConsole, CommandsReachTheInstrument)
{
    LSimulatedInstrument instrument;
    LSimMemoryLink link;
    instrument.SetLink(&link);
    LSimConsole console(instrument);

    struct Case { const char* line; const char* answer; size_t messages; };
    // The order matters: "get 6" reads what "knob 6 4000" wrote, and the second note is refused
    // because "silence on" still holds.
    const Case cases[] {
        { "knob 6 4000", "ok", 1 },
        { "get 6", "4000", 0 },
        { "knob 158 1", "not sent (no such parameter, silent or unplugged)", 0 },
        { "note 60 100 on", "ok", 1 },
        { "hold off", "ok", 1 },
        { "bend 8192", "ok", 1 },
        { "burst 7 10", "sent, ending on 8191", 10 },
        { "fault checksum 2", "armed", 0 },
        { "fault short 1 globals", "armed", 0 },
        { "firmware 2.0.0.0", "ok", 0 },
        { "globals-version 3", "ok", 0 },
        { "silence on", "ok", 0 },
        { "note 60 100 off", "not sent (no such parameter, silent or unplugged)", 0 },
        { "silence off", "ok", 0 },
        { "unplug", "ok", 0 },
        { "replug", "ok", 0 },
        { "", "", 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(console.Execute(c.line), c.answer) << c.line;
        // Taking the messages also empties the link, so each count belongs to the line just
        // executed.
        EXPECT_EQ(link.TakeMessages().size(), c.messages) << c.line;
    }
    // The command counts banks and slots from 1, Stored from 0: "slot 16 16" is Stored(15, 15).
    EXPECT_EQ(console.Execute("slot 16 16"), "\"" + LSimInstrumentState::NameOf(instrument.Snapshot().Stored(15, 15)) + "\"");
    EXPECT_EQ(console.Execute("slot 1 2"), "\"" + LSimInstrumentState::NameOf(instrument.Snapshot().Stored(0, 1)) + "\"");
    EXPECT_EQ(instrument.GetFirmwareVersion(), (Wire::FirmwareVersion { { 2, 0, 0, 0 } }));
    EXPECT_FALSE(console.WantsQuit());
    EXPECT_EQ(console.Execute("quit"), "bye");
    EXPECT_TRUE(console.WantsQuit());
}

TEST(SimConsole, RefusesMalformedCommands)
{
    LSimulatedInstrument instrument;
    LSimConsole console(instrument);
    const LSimInstrumentState before = instrument.Snapshot();
    for (const char* line : { "knob", "knob 6", "knob 6 x", "knob 900 1", "knob 6 40000", "note 128 1 on",
                              "note 60 1 maybe", "bend 16384", "fault nonsense", "fault short 0",
                              "fault short 1 elsewhere", "fault short 1 globals more",
                              "firmware 1.0.0", "globals-version 5", "silence", "dance", "slot 1", "slot 0 1",
                              "slot 17 1", "slot 1 x" }) {
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // answer begins with "? ".
        EXPECT_EQ(console.Execute(line).rfind("? ", 0), 0u) << line;
    }
    EXPECT_EQ(instrument.Snapshot().Current(), before.Current());
    EXPECT_EQ(instrument.Snapshot().Globals(), before.Globals());
}
