#pragma once
// Every message the editor sends to the instrument, byte for byte: the identity request, the
// instrument's command messages and patch dumps, and the three-byte channel messages.

#include "KXFramework/Utilities/Storage/IArray.h"
#include "KXFramework/Utilities/Storage/VariantFast.h"
#include "Panel/Engine/MidiMessage.h"
#include "Panel/Engine/PatchRecords.h"
#include "Panel/Engine/VX21MidiUtils.h"

#include <cstdint>

namespace VX21 {
inline constexpr uint32_t kParameterChangeBytes = 17;
inline constexpr uint32_t kDumpHeaderBytes = 23;
inline constexpr uint32_t kPatchDumpBytes = 978;
inline constexpr uint8_t kPatchFormatVersion = 7;
inline constexpr uint8_t kSlotsPerBank = 16;
inline constexpr uint8_t kHoldButtonController = 73;
enum DataRequestKind : int32_t { kRequestCurrentPatch = 0, kRequestStoredPatch = 1, kRequestGlobalSettings = 2 };

// S_OK for a bank and preset the instrument has (both below 16), else E_INVALIDARG.
KX::HRESULT CheckBankAndPreset(uint32_t bank, uint32_t preset);
// The three data bytes of a 16-bit value: 0x40 | bits 15..12, bits 11..6, bits 5..0.
void SplitSysexParamValue(uint16_t value, uint8_t bytes[3]);
} // namespace VX21

KX::MidiMessage BuildIdentityRequest();
KX::MidiMessage BuildSysexCommandMessage(EditorFirmwareSysexMessageTypes type, uint8_t data1, uint8_t data2);
KX::MidiMessage BuildParameterChangeMessage(uint16_t key, uint16_t value);
// Empty when bank or preset is 16 or more.
KX::MidiMessage BuildLoadZirazoMessage(uint8_t bank, uint8_t preset);
// Empty for a kind other than 0, 1, 2, and for kind 1 without two elements naming a bank and
// preset below 16.
KX::MidiMessage BuildDataRequestMessage(int32_t kind, const KX::IArray<KX::VariantFast>& elements);
KX::MidiMessage BuildPatchDumpMessage(const PatchMainRecord& main, const PatchSequenceRecord& sequence);
// Empty when bank or preset is 16 or more.
KX::MidiMessage BuildStorePatchMessage(const PatchMainRecord& main, const PatchSequenceRecord& sequence,
                                       uint8_t bank, uint8_t preset);
uint16_t PackSysexParamValue(uint8_t b1, uint8_t b2, uint8_t b3);

// Channel messages; the channel is kept to its low 4 bits so it can never change the status.
KX::MidiMessage BuildNoteMessage(uint8_t channel, uint8_t note, uint8_t velocity, bool on);
KX::MidiMessage BuildHoldButtonMessage(uint8_t channel, bool on);
// x from 0.0 to 1.0 (clamped; NaN is the centre), 0.5 the centre.
KX::MidiMessage BuildPitchBendMessage(uint8_t channel, double x);
