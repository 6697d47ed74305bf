#pragma once
// Whole decoded patches and global settings into the engine, value by value, and the current
// preset out of it as the two patch records. The device view writes a received patch and the
// global settings through these, the editor page a dropped dump, and the send of the current
// preset reads the engine through BuildPatchRecordFromEngine. Each loader takes an optional
// collector: with one, the values go to it instead of the engine.

#include "KXFramework/Utilities/Storage/StringT.h"
#include "Panel/Engine/ParamValueApply.h"
#include "Panel/Engine/PatchRecords.h"

// The preset name of a patch record's 12 words: per word the low byte, then the high one, zero
// bytes left out; a byte of 0x80 or more is that code point (the inverse of StorePatchName).
KX::WideString PatchNameText(const uint16_t* nameWords);

// The value fields (patch, sequence, the 64 step levels), the byte fields, the flag fields and
// last the name as parameter 0. Without a collector the values go to the engine; the name always
// goes to the engine, collector or not.
void LoadPatchIntoEngine(LRootModuleEngine& engine, const PatchMainRecord& patch, const PatchSequenceRecord& sequence,
                         ParamValueCollector* collector);

// Ids 800 and 801 (the two values), 786, 787, 790 to 799, 788, 789, then 771 to 785: the order in
// which the instrument is given its global settings back. The engine takes them through an
// EngineValueTarget.
void LoadGlobalSettingsIntoEngine(const GlobalSettingsRecord& globals, ParamValueCollector& collector);

// A patch and the global settings that the instrument itself sent: every value reaches the model
// the way the instrument's own value messages do (signed 16-bit, stored and announced to the
// views), so the screen follows and nothing is sent back to the instrument. The name goes to the
// engine as LoadPatchIntoEngine gives it.
void LoadReceivedPatchIntoEngine(LRootModuleEngine& engine, const PatchMainRecord& patch,
                                 const PatchSequenceRecord& sequence);
void LoadReceivedGlobalSettingsIntoEngine(LRootModuleEngine& engine, const GlobalSettingsRecord& globals);

// The global settings of a set of values (ids 771 to 801), the inverse of loading them: ids the
// set does not hold leave their fields as they were.
void BuildGlobalSettingsRecord(GlobalSettingsRecord& globals, const KX::ParamValuesT<KX::VariantFast>& values);

// The engine's preset (its first id and the 770 after it) as the two records; E_FAIL, records
// untouched, when the engine cannot give its values.
KX::HRESULT BuildPatchRecordFromEngine(LRootModuleEngine& engine, PatchMainRecord& patch, PatchSequenceRecord& sequence);
