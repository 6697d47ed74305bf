/*
 * Checks the rules by which MIDI ports of the same or similar names are told apart and found
 * again. Duplicate names get a number in brackets, which the other functions take apart or match
 * when a stored name is looked up in the current list. Most tests run a table of cases, so a new
 * rule is best added as a row.
 */
#include "KXFramework/Midi/MidiDeviceResolution.h"
#include "KXFramework/Midi/MidiPortNames.h"
#include "KXFramework/Midi/WinmmMidiComm.h"

#include <gtest/gtest.h>

using namespace KX;

TEST(MidiPortNames, DuplicatesAreNumberedInOrderOfFirstOccurrence)
{
    struct Case {
        MidiPortNameList in;
        MidiPortNameList out;
    };
    // Copies are gathered at the place of the first one, so the second A moves ahead of B. Names
    // that differ in case are different here: x gets no number beside three X.
    const Case cases[] = {
        {{u"A", u"B", u"A", u"C"}, {u"A (1)", u"A (2)", u"B", u"C"}},
        {{u"X", u"x", u"X", u"X"}, {u"X (1)", u"X (2)", u"X (3)", u"x"}},
        {{}, {}},
        {{u"Varn Brevandel"}, {u"Varn Brevandel"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberDuplicatePortNames(c.in), c.out);
}

// A second instrument of the same name beside a first one that hangs: the port the settings name
// is listed no more, only its numbered copies, and the one that came last is tried first.
TEST(MidiPortNames, ACopyOfAPortNameIsFoundUnderItsNumberTheLastFirst)
{
    struct Case {
        MidiPortNameList listed;
        std::u16string name;
        MidiPortNameList copies;
    };
    // Here case is ignored, unlike in the numbering. A request that has a number itself finds just
    // that port, and a 2 without brackets does not make a name a copy.
    const Case cases[] = {
        {{u"Varn Brevandel"}, u"Varn Brevandel", {u"Varn Brevandel"}},
        {{u"varn brevandel"}, u"Varn Brevandel", {u"varn brevandel"}},
        {{u"Varn Brevandel (1)", u"Varn Brevandel (2)", u"Other"}, u"Varn Brevandel",
         {u"Varn Brevandel (2)", u"Varn Brevandel (1)"}},
        {{u"Varn Brevandel (1)", u"Varn Brevandel (2)"}, u"Varn Brevandel (1)", {u"Varn Brevandel (1)"}},
        {{u"Other (1)", u"Other (2)"}, u"Varn Brevandel", {}},
        {{u"Varn Brevandel 2"}, u"Varn Brevandel", {}},
        {{}, u"Varn Brevandel", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListedCopiesOfPortName(c.listed, c.name), c.copies) << MidiUtf8FromWide(c.name);
}

TEST(MidiPortNames, NumberedNamesSplitIntoBaseAndIndex)
{
    struct Case {
        std::u16string name;
        std::u16string base;
        int index;
    };
    // The index counts from 0, so (2) gives 1, and a name without a number gives 0 as well.
    // Brackets without a number give -1, and a name that is nothing but brackets stays whole.
    const Case cases[] = {
        {u"A (1)", u"A", 0},          {u"A (2)", u"A", 1},   {u"Synth (12)", u"Synth", 11},
        {u"Varn Brevandel", u"Varn Brevandel", 0}, {u"(1)", u"(1)", 0}, {u"X (a)", u"X", -1},
    };
    for (const Case& c : cases) {
        const auto [base, index] = SplitNumberedPortName(c.name);
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(index, c.index);
    }
}

TEST(MidiPortNames, FindPortByNamePrefersEqualThenShortest)
{
    // The return value is the number of matches and index the chosen port, or -1 for none. An
    // equal name returns 1 although other names contain it too.
    const MidiPortNameList names = {u"Varn Brevandel MIDI 2", u"USB Varn Brevandel", u"varn brevandel", u"Other"};
    int index = -2;
    EXPECT_EQ(LWinmmMidiComm::FindPortByName(names, u"VARN BREVANDEL", index), 1) << "equal wins outright";
    EXPECT_EQ(index, 2);
    EXPECT_EQ(LWinmmMidiComm::FindPortByName(names, u"brevandel m", index), 1);
    EXPECT_EQ(index, 0);
    const MidiPortNameList partial = {u"Varn Brevandel MIDI 2", u"USB Varn Brevandel", u"Other"};
    EXPECT_EQ(LWinmmMidiComm::FindPortByName(partial, u"brevandel", index), 2) << "several candidates";
    EXPECT_EQ(index, 1) << "the shortest";
    EXPECT_EQ(LWinmmMidiComm::FindPortByName(partial, u"Nothing", index), 0);
    EXPECT_EQ(index, -1);
}

TEST(MidiDeviceResolution, ExactThenNumberedThenBound)
{
    // For X the numbered requests count Pre X first and X second; X Suffix is not counted, so X
    // (3) finds nothing and leaves the bound name empty.
    const MidiPortNameList devices = {u"Pre X", u"X Suffix", u"X", u"Y (2)"};
    struct Case {
        std::u16string requested;
        int id;
        std::u16string bound;
    };
    const Case cases[] = {
        {u"X", 2, u"X"},
        {u"X (1)", 0, u"Pre X"}, // ends with x, case ignored
        {u"x (2)", 2, u"X"},
        {u"X (3)", -1, u""},
        {u"Y (2)", 3, u"Y (2)"}, // an exact name wins before numbered matching
    };
    for (const Case& c : cases) {
        // Fresh for each case, since a name already in it takes the place of the request.
        std::u16string bound;
        EXPECT_EQ(ResolveMidiDevice(devices, c.requested, bound), c.id);
        EXPECT_EQ(bound, c.bound);
    }
    std::u16string gone = u"Z";
    EXPECT_EQ(ResolveMidiDevice(devices, u"X", gone), -1) << "a bound port never falls back to its request";
}
