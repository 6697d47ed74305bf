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

std::u16string MidiLowerCase(const std::u16string& text);
std::u16string MidiWideFromUtf8(const std::string& text);
std::string MidiUtf8FromWide(const std::u16string& text);

} // namespace KX
