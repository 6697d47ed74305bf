/*
 * Maps single UTF-16 units between cases from fixed tables, whatever the locale. Both directions
 * settle ASCII by arithmetic, then try the single pairs, the shifted runs and the alternating
 * runs, and return a unit found in none of them unchanged. The tables run from upper to lower;
 * ToUpperUnit reads them in reverse and adds kExtraUppers for units that need a different way
 * back. One unit always gives one unit, so text keeps its length: 0x00DF, whose full upper case is
 * two letters, stays as it is.
 */
#include "KXFramework/Utilities/Storage/CaseMapping.h"

#include <cstdint>

namespace KX {
namespace {

// A run of upper-case units [first, last] whose lower-case forms lie at a fixed distance.
struct ShiftRange {
    char16_t first;
    char16_t last;
    // Added to get the lower case and subtracted to get the upper. It is signed because the 0x1Fxx
    // runs have their lower-case forms 8 below.
    int16_t delta;
};

// A run [first, last] of alternating upper/lower pairs; the upper of each pair has the parity of first.
struct PairRange {
    char16_t first;
    char16_t last;
};

// A single upper/lower pair outside the regular runs.
struct Single {
    char16_t upper;
    char16_t lower;
};

// The gap at 0x00D7 is deliberate: that unit is the multiplication sign, and a shift of 32 would
// turn it into the division sign 0x00F7.
constexpr ShiftRange kShifts[] = {
    { 0x0041, 0x005A, 32 }, { 0x00C0, 0x00D6, 32 }, { 0x00D8, 0x00DE, 32 },
    { 0x0388, 0x038A, 37 }, { 0x038E, 0x038F, 63 }, { 0x0391, 0x03A1, 32 }, { 0x03A3, 0x03AB, 32 },
    { 0x0400, 0x040F, 80 }, { 0x0410, 0x042F, 32 }, { 0x0531, 0x0556, 48 },
    { 0x10A0, 0x10C5, 7264 },
    { 0x1F08, 0x1F0F, -8 }, { 0x1F18, 0x1F1D, -8 }, { 0x1F28, 0x1F2F, -8 }, { 0x1F38, 0x1F3F, -8 },
    { 0x1F48, 0x1F4D, -8 }, { 0x1F68, 0x1F6F, -8 },
    { 0x2160, 0x216F, 16 }, { 0x24B6, 0x24CF, 26 }, { 0x2C00, 0x2C2E, 48 }, { 0xFF21, 0xFF3A, 32 },
};

// Each run starts on an upper-case unit and ends on a lower-case one, so a step of one from either
// half of a pair stays inside the run. A new run must keep this.
constexpr PairRange kPairs[] = {
    { 0x0100, 0x012F }, { 0x0132, 0x0137 }, { 0x0139, 0x0148 }, { 0x014A, 0x0177 }, { 0x0179, 0x017E },
    { 0x01CD, 0x01DC }, { 0x01DE, 0x01EF }, { 0x01F8, 0x021F }, { 0x0222, 0x0233 }, { 0x03D8, 0x03EF },
    { 0x0460, 0x0481 }, { 0x048A, 0x04BF }, { 0x04C1, 0x04CE }, { 0x04D0, 0x052F }, { 0x1E00, 0x1E95 },
    { 0x1EA0, 0x1EFF }, { 0x2C80, 0x2CE3 }, { 0xA640, 0xA66D }, { 0xA680, 0xA69B }, { 0xA722, 0xA72F },
    { 0xA732, 0xA76F }, { 0xA779, 0xA77C }, { 0xA77E, 0xA787 }, { 0xA790, 0xA793 }, { 0xA796, 0xA7A9 },
};

constexpr Single kSingles[] = {
    { 0x0178, 0x00FF }, { 0x0130, 0x0069 }, { 0x0386, 0x03AC }, { 0x038C, 0x03CC }, { 0x04C0, 0x04CF },
    { 0x1F59, 0x1F51 }, { 0x1F5B, 0x1F53 }, { 0x1F5D, 0x1F55 }, { 0x1F5F, 0x1F57 },
    { 0x01C4, 0x01C6 }, { 0x01C7, 0x01C9 }, { 0x01CA, 0x01CC }, { 0x01F1, 0x01F3 },
};

// Lower-case units whose upper case is not their own pair's: the dotless i, final sigma, long s.
constexpr Single kExtraUppers[] = {
    { 0x0049, 0x0131 }, { 0x03A3, 0x03C2 }, { 0x0053, 0x017F }, { 0x01C4, 0x01C5 }, { 0x01C7, 0x01C8 },
    { 0x01CA, 0x01CB }, { 0x01F1, 0x01F2 },
};

// These title-case units sit between their upper and lower forms: 0x01C4, 0x01C5 and 0x01C6 are
// one letter. Lowering therefore adds 1, and kExtraUppers leads back to the upper form.
bool IsDigraphTitle(char16_t unit) { return unit == 0x01C5 || unit == 0x01C8 || unit == 0x01CB || unit == 0x01F2; }

} // namespace

char16_t ToLowerUnit(char16_t unit) noexcept
{
    if (unit < 0x80)
        return (unit >= 'A' && unit <= 'Z') ? static_cast<char16_t>(unit + 32) : unit;
    for (const Single& single : kSingles)
        if (single.upper == unit)
            return single.lower;
    if (IsDigraphTitle(unit))
        return static_cast<char16_t>(unit + 1);
    for (const ShiftRange& range : kShifts)
        if (unit >= range.first && unit <= range.last)
            return static_cast<char16_t>(unit + range.delta);
    // Equal parity with first marks the upper half. In the run from 0x0139, that unit becomes
    // 0x013A, while 0x013A itself differs in the lowest bit and is left alone.
    for (const PairRange& range : kPairs)
        if (unit >= range.first && unit <= range.last && ((unit ^ range.first) & 1) == 0)
            return static_cast<char16_t>(unit + 1);
    return unit;
}

char16_t ToUpperUnit(char16_t unit) noexcept
{
    if (unit < 0x80)
        return (unit >= 'a' && unit <= 'z') ? static_cast<char16_t>(unit - 32) : unit;
    // The mapping here is many to one, so a round trip can change the unit: 0x03C2 goes up to
    // 0x03A3, which comes down as 0x03C3.
    for (const Single& single : kExtraUppers)
        if (single.lower == unit)
            return single.upper;
    for (const Single& single : kSingles)
        if (single.lower == unit && single.upper != 0x0130)
            return single.upper;
    // The bounds are moved by delta to cover the lower-case forms. For 0x1F00 the run 0x1F08 to
    // 0x1F0F becomes 0x1F00 to 0x1F07, and subtracting -8 gives 0x1F08.
    for (const ShiftRange& range : kShifts)
        if (unit >= range.first + range.delta && unit <= range.last + range.delta && unit != 0x00F7)
            return static_cast<char16_t>(unit - range.delta);
    for (const PairRange& range : kPairs)
        if (unit > range.first && unit <= range.last && ((unit ^ range.first) & 1) == 1)
            return static_cast<char16_t>(unit - 1);
    return unit;
}

} // namespace KX
