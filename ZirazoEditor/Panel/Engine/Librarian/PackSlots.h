#pragma once
// The rules that keep a pack's 256 slot names in step with the preset library, shared by the
// stored packs (the syncer) and the pack on show in the editor, so that both follow a rename or a
// removal alike; and the slots of a pack that name no preset, told to the player by position.

#include "KXFramework/Utilities/Storage/StringArrayT.h"

#include <cstdint>
#include <vector>

namespace KX {

class LZirazoLibrary;

// One slot naming a preset the library does not hold.
struct MissingPackSlot {
    uint32_t slot; // bank * 16 + preset, both from 0
    WideString name;
};

namespace PackSlots {

// Every slot naming oldName exactly (letter case included) takes newName; true when one did.
bool RenameZirazo(WideStringArray& names, const WideString& oldName, const WideString& newName);
// Every slot naming no preset of the library (letter case ignored) takes the replacement; true
// when one did.
bool ReplaceMissing(WideStringArray& names, const LZirazoLibrary& zirazos, const WideString& replacement);
// The name a slot of a removed preset takes: the library's first readable preset; empty when
// the library holds none.
WideString ReplacementName(const LZirazoLibrary& zirazos);
// The slots naming no preset of the library, in slot order.
std::vector<MissingPackSlot> FindMissing(const WideStringArray& names, const LZirazoLibrary& zirazos);
// "Bank 2 Slot 5": where a slot stands, as the banks grid counts them.
WideString DescribeSlot(uint32_t slot);
// One line per missing slot, "Bank 1 Slot 3: Tuba", at most limit of them and then how many more.
WideString DescribeMissing(const std::vector<MissingPackSlot>& missing, size_t limit = 12);

} // namespace PackSlots

} // namespace KX
