#pragma once
// The device-name lists shown to the user: duplicates numbered "Name (1)", "Name (2)"; a numbered
// name split back into its base and index; the text helpers the name matching uses.

#include <string>
#include <utility>
#include <vector>

namespace KX {

using MidiPortNameList = std::vector<std::u16string>;

MidiPortNameList NumberDuplicatePortNames(const MidiPortNameList& names);
// (base name, index from 0); a name without a numbering suffix gives (name, 0).
std::pair<std::u16string, int> SplitNumberedPortName(const std::u16string& name);

// The listed names under which a port of that name may be opened now: the name itself where it is
// listed (case ignored); else, when several devices share it, its numbered copies, the highest
// number (the device that came last) first; else none.
MidiPortNameList ListedCopiesOfPortName(const MidiPortNameList& listed, const std::u16string& name);

std::u16string MidiLowerCase(const std::u16string& text);
std::u16string MidiWideFromUtf8(const std::string& text);
std::string MidiUtf8FromWide(const std::u16string& text);

} // namespace KX
