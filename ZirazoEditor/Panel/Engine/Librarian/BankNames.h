#pragma once
// The 24 names the pack banks and the preset tags share: tag number n (1 to 24) is name n - 1 of
// the table, tag number 0 is no tag.

#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>

namespace KX {

inline constexpr uint32_t kBankNameCount = 24;

inline constexpr const WideChar* BankNames[kBankNameCount] = {
    u"Brevandel", u"Classic Bass", u"Modern Bass", u"Sub Bass", u"Hard Lead", u"Soft Lead",
    u"Arps",      u"Orchestral",   u"Keys",        u"Pads",     u"Mallets and Metal", u"Sweeps",
    u"Drones",    u"Percussion",   u"FX",          u"User Brevandel", u"User 1", u"User 2",
    u"User 3",    u"User 4",       u"User 5",      u"User 6",   u"User 7",   u"User 8",
};

// The name of a tag number; empty for 0 and for numbers past the table.
inline const WideChar* BankNameOfTag(uint32_t tag) { return tag >= 1 && tag <= kBankNameCount ? BankNames[tag - 1] : u""; }

} // namespace KX
