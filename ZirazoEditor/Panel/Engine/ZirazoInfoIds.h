#pragma once
// The ids of a preset's library information, in front of its sound: the name, the three tag
// slots, the author and the notes. They are the preset module's own parameters, so they are named
// from the generated module and move with the device model.

#include "DeviceControl/GeneratedCode/Engine/Src/Zirazo.h"

#include <cstdint>

namespace KX {

inline constexpr uint32_t kZirazoNameId = IZirazo::kFirstParamID + IZirazo::eName;
inline constexpr uint32_t kZirazoFirstTagId = IZirazo::kFirstParamID + IZirazo::eTag1;
inline constexpr uint32_t kZirazoTagSlotCount = IZirazo::eTag3 - IZirazo::eTag1 + 1;
inline constexpr uint32_t kZirazoAuthorId = IZirazo::kFirstParamID + IZirazo::eAuthor;
inline constexpr uint32_t kZirazoNotesId = IZirazo::kFirstParamID + IZirazo::eNotes;
inline constexpr uint32_t kZirazoLibraryInfoIdCount = IZirazo::kParamCount;

} // namespace KX
