#pragma once
// The instrument's System Exclusive protocol: message types and their command bytes, the template
// message, and the 14-bit key that names each parameter to the instrument, with the lookups both
// ways. Every table is constant and built before any thread starts.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/ObjectBase/Pair.h"
#include "KXFramework/Utilities/Storage/ParamValues.h"
#include "Panel/Engine/MidiMessage.h"

#include <cstdint>
#include <span>

enum EditorFirmwareSysexMessageTypes : int32_t {
    kSysexParameterChange = 0,  // 0x11 to the instrument
    kSysexParameterValue = 1,   // 0x12 from the instrument
    kSysexTemplate = 2,         // 0x10, the link's keep-alive
    kSysexCurrentPatch = 3,     // 0x04 from the instrument
    kSysexStorePatch = 4,       // 0x05 to the instrument
    kSysexUnused = 5,           // 0x03, defined and ignored
    kSysexPatchDump = 6,        // 0x02 both ways
    kSysexDataRequest = 7,      // 0x06 to the instrument
    kSysexGlobalSettings = 8,   // 0x07 from the instrument
    kSysexLoadZirazo = 9,       // 0x13 to the instrument
};

namespace VX21 {
inline constexpr uint8_t kSysexStart = 0xF0;
inline constexpr uint8_t kSysexEnd = 0xF7;
inline constexpr uint8_t kManufacturerId = 0x04;
inline constexpr uint8_t kDeviceId = 0x31;
inline constexpr uint16_t kNoSysexKey = 0xFFFF;
inline constexpr int32_t kNoParameter = -1;
inline constexpr uint32_t kSysexMessageTypeCount = 10;

using SysexKeyRow = KX::Pair<uint32_t, uint16_t>;
using SysexKeyTable = std::span<const SysexKeyRow>;
using SysexCommandRow = KX::Pair<EditorFirmwareSysexMessageTypes, signed char>;

// The ten (type, command byte) pairs in type order.
std::span<const SysexCommandRow> GetSysexCommandTable();
} // namespace VX21

// F0 04 31 10, twelve 00, F7.
extern const KX::MidiMessage SysexTemplateMessage;

// Throws "Logic Error" for a type the table does not hold.
signed char GetSysexCMDValue(EditorFirmwareSysexMessageTypes type);
// The type of a received command byte: true and the first matching type, false when none.
bool FindSysexMessageType(signed char command, EditorFirmwareSysexMessageTypes& type);

// The key of the first row whose first member is index; throws "Logic Error" when none is.
uint16_t GetSysexParamKey(uint32_t index, VX21::SysexKeyTable table);
// S_OK and output = row id + offset (empty key) for the first row holding key, else E_INVALIDARG
// with the output untouched.
KX::HRESULT FindParamForSysexKey(uint16_t key, VX21::SysexKeyTable table,
                                 KX::ParamDescriptorT<KX::VariantFast>& output, int32_t offset);

// The parameter table's key of the id; 0xFFFF for an id without one (0, 4, 5, 158 and anything
// above 801).
uint16_t GetSysexParamKeyForParameter(uint32_t paramId);
// The id of a key with an empty key variant; id -1 when no parameter's messages carry the key.
KX::ParamDescriptorT<KX::VariantFast> GetParameterForSysexKey(uint16_t key);
// The same lookup without building a descriptor: the id, or -1.
int32_t GetParameterIdForSysexKey(uint16_t key);
