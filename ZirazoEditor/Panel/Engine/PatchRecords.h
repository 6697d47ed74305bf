#pragma once
// The decoded parts of a patch dump and of the global settings, field for field as the patch
// codec reads and writes them.

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"

#include <cstdint>

struct PatchMainRecord {
    static constexpr uint32_t kNameWords = 12, kFlagCount = 85, kByteCount = 28, kValueCount = 43;
    uint16_t name[kNameWords]{};
    int16_t flags[kFlagCount]{};
    int16_t bytes[kByteCount]{};
    float values[kValueCount]{};
};

struct PatchSequenceRecord {
    static constexpr uint32_t kFlagCount = 384, kByteCount = 244, kValueCount = 83;
    int16_t flags[kFlagCount]{};
    int16_t bytes[kByteCount]{};
    float values[kValueCount]{};
};

struct GlobalSettingsRecord {
    static constexpr uint32_t kFlagCount = KX::ModuleIDs::kGlobalFlags.count;
    static constexpr uint32_t kByteCount = KX::ModuleIDs::kGlobalBytes.count;
    static constexpr uint32_t kValueCount = KX::ModuleIDs::kGlobalValues.count;
    int16_t flags[kFlagCount]{};
    int16_t bytes[kByteCount]{};
    float values[kValueCount]{};
};
