#pragma once
// The program's own icon and cursors, from its embedded images: the icon 128 and the two drop
// cursors, whose hot spots the art's style table gives.

#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>
#include <vector>

namespace KX {

struct ProgramImage {
    std::vector<uint32_t> argb; // straight ARGB, rows top to bottom
    int32_t width = 0;
    int32_t height = 0;
};

// The image of a GDIPLUS resource; empty when there is none or it does not decode.
ProgramImage LoadProgramImage(const char16_t* resourceName);
// The program's icon (resource 128).
const ProgramImage& GetProgramIcon();

// The program's cursor for a name: true when the program answers the name itself (its two drop
// cursors, and the six names that have no cursor, which give null); false for the others. The
// name matches only as one of the framework's cursor-name constants (CursorNames), or a copy.
bool FindProgramCursor(const WideString& name, void*& cursor);

} // namespace KX
