#include "Panel/Engine/PatchRecordConverters.h"

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "KXFramework/Utilities/Storage/StringT.h"
#include "Panel/Engine/ParamValueConversion.h"
#include "Panel/Engine/PatchCodec.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kStepFirst = KX::ModuleIDs::kStep.first, kStepParamCount = KX::ModuleIDs::kStep.stride;
constexpr uint32_t kStepCount = KX::ModuleIDs::kStep.instances;
constexpr uint32_t kNotePoolFirst = KX::ModuleIDs::kNotePool.first, kNotePoolCount = KX::ModuleIDs::kNotePool.instances;
constexpr uint32_t kArpRestFirst = KX::ModuleIDs::kArpRests.first, kArpRestCount = KX::ModuleIDs::kArpRests.instances;
constexpr uint32_t kArpRestFirstFlag = 17;
constexpr uint32_t kNameId = 0, kNameFirstByte = 24, kNameParamsFirst = 1, kNameParamCount = 3;

uint32_t StepParam(uint32_t k, uint32_t place) { return kStepFirst + kStepParamCount * k + place; }

// The place of a step's five flags in the sequence flags: places 0..3 at 64 * place, place 4 at
// 320 (the note pool's flags sit between them at 256).
constexpr uint32_t kStepFlagBase[] = {0, 64, 128, 192, 320};
constexpr uint32_t kNotePoolFlagBase = 256;
// Places 5..7 of a step in the sequence bytes, and the note pool's second parameter.
constexpr uint32_t kStepByteBase[] = {3, 67, 131};
constexpr uint32_t kNotePoolByteBase = 195;
constexpr uint32_t kStepValueBase = 1;

// Every flag or byte field that follows a rule rather than a map, as (parameter id, field).
template <class Visit>
void ForEachRuleFlag(Visit visit)
{
    for (uint32_t r = 0; r < kArpRestCount; ++r)
        visit(kArpRestFirst + r, false, kArpRestFirstFlag + r);
    for (uint32_t k = 0; k < kStepCount; ++k)
        for (uint32_t place = 0; place < 5; ++place)
            visit(StepParam(k, place), true, kStepFlagBase[place] + k);
    for (uint32_t n = 0; n < kNotePoolCount; ++n)
        visit(kNotePoolFirst + 2 * n, true, kNotePoolFlagBase + n);
}

template <class Visit>
void ForEachRuleByte(Visit visit)
{
    for (uint32_t i = 0; i < kNameParamCount; ++i)
        visit(kNameParamsFirst + i, false, kNameFirstByte + i);
    for (uint32_t k = 0; k < kStepCount; ++k)
        for (uint32_t place = 5; place < 8; ++place)
            visit(StepParam(k, place), true, kStepByteBase[place - 5] + k);
    for (uint32_t n = 0; n < kNotePoolCount; ++n)
        visit(kNotePoolFirst + 2 * n + 1, true, kNotePoolByteBase + n);
}

int16_t FieldFromControl(double control, bool asFlag)
{
    if (asFlag)
        return control != 0.0 ? 1 : 0;
    return KX::WrapControlValueToInt16(control);
}

template <class Field>
void StoreControlFields(Field* main, Field* sequence, const KX::ParamValuesT<KX::VariantFast>& values,
                        const KX::ParamValueIndexMap& index, const VX21::PatchOffsetMap& mainMap,
                        const VX21::PatchOffsetMap* sequenceMap, bool asFlag)
{
    auto store = [&](uint32_t id, Field* area, uint32_t field) {
        double control = 0.0;
        if (LookupParamValueAsDouble(values, index, id, control))
            area[field] = FieldFromControl(control, asFlag);
    };
    for (const auto& [id, field] : mainMap)
        store(id, main, field);
    if (sequenceMap)
        for (const auto& [id, field] : *sequenceMap)
            store(id, sequence, field);
    auto rule = [&](uint32_t id, bool inSequence, uint32_t field) { store(id, inSequence ? sequence : main, field); };
    if (asFlag)
        ForEachRuleFlag(rule);
    else
        ForEachRuleByte(rule);
}

void LoadField(uint32_t id, int16_t field, ParamValueCollector* collector)
{
    ApplyParamValue(id, static_cast<uint16_t>(VX21::PatchFieldToParamValue(id, field)), collector);
}

VX21::PatchOffsetMap MakeMap(std::initializer_list<std::pair<const uint32_t, uint16_t>> rows) { return rows; }

} // namespace

const VX21::PatchOffsetMap& VX21::PatchFlagOffsets()
{
    static const PatchOffsetMap map = MakeMap({{41, 0},  {12, 1},  {13, 2},  {24, 3},  {25, 4},  {26, 5},  {27, 6},
                                               {28, 7},  {14, 8},  {15, 9},  {20, 10}, {21, 11}, {22, 12}, {52, 13},
                                               {53, 14}, {54, 15}, {55, 16}, {82, 81}, {83, 82}, {61, 83}, {63, 84}});
    return map;
}

const VX21::PatchOffsetMap& VX21::PatchByteOffsets()
{
    static const PatchOffsetMap map = MakeMap({{37, 0},  {42, 1},  {46, 2},  {11, 3},  {68, 4},  {16, 5},  {17, 6},
                                               {64, 7},  {156, 8}, {66, 9},  {76, 10}, {78, 11}, {80, 12}, {74, 13},
                                               {56, 14}, {57, 15}, {58, 16}, {59, 17}, {84, 18}, {85, 19}, {86, 20},
                                               {87, 21}, {88, 22}, {70, 23}, {72, 27}});
    return map;
}

const VX21::PatchOffsetMap& VX21::PatchValueOffsets()
{
    static const PatchOffsetMap map = MakeMap({
        {38, 0},  {39, 1},  {47, 2},  {43, 3},  {44, 4},  {48, 5},  {40, 6},  {49, 7},  {45, 8},  {50, 9},
        {10, 10}, {6, 11},  {9, 12},  {7, 13},  {8, 14},  {29, 15}, {30, 16}, {31, 17}, {32, 18}, {33, 19},
        {34, 20}, {35, 21}, {36, 22}, {69, 23}, {18, 24}, {19, 25}, {65, 26}, {23, 27}, {157, 28}, {159, 29},
        {67, 30}, {77, 31}, {79, 32}, {81, 33}, {75, 34}, {90, 35}, {62, 36}, {91, 37}, {51, 38}, {89, 39},
        {71, 41}, {73, 42}});
    return map;
}

const VX21::PatchOffsetMap& VX21::SequenceValueOffsets()
{
    static const PatchOffsetMap map = MakeMap({{161, 81}, {162, 82}});
    return map;
}

const VX21::PatchOffsetMap& VX21::SequenceByteOffsets()
{
    static const PatchOffsetMap map = MakeMap({{160, 0}, {60, 243}});
    return map;
}

// Built before any thread starts, so that later readers never race the first construction.
[[maybe_unused]] static const bool g_offsetMapsBuilt = (VX21::PatchFlagOffsets(), VX21::PatchByteOffsets(),
                                                        VX21::PatchValueOffsets(), VX21::SequenceValueOffsets(),
                                                        VX21::SequenceByteOffsets(), true);

float VX21::ParamValueToPatchValue(int16_t value) { return PatchCodec::WordToPatchValue(static_cast<uint16_t>(value)); }

int16_t VX21::PatchValueToParamValue(float value) { return static_cast<int16_t>(PatchCodec::PatchValueToWord(value)); }

// Flags and bytes were stored from the control form of their value, so the device value is that
// control form converted back; no flag or byte parameter is a continuous one.
int16_t VX21::PatchFieldToParamValue(uint32_t id, int16_t field)
{
    return ControlValueToParamValue(LParameterizedModule::MakeKey(id), field).GetInt16();
}

KX::ParamValueIndexMap KX::MakeValueIndexMap(const ParamValuesT<VariantFast>& values)
{
    const uint32_t count = values.GetElementCount();
    ParamValueIndexMap map;
    map.max_load_factor(1.0f);
    map.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        VariantFast id;
        if (values.GetElement(i).GetElement(1, id) == 0)
            map.emplace(static_cast<uint32_t>(id.GetInt32()), i);
    }
    return map;
}

void StorePatchValues(float* mainValues, float* sequenceValues, const KX::ParamValuesT<KX::VariantFast>& values)
{
    const KX::ParamValueIndexMap index = KX::MakeValueIndexMap(values);
    auto store = [&](uint32_t id, float* area, uint32_t field) {
        int16_t device = 0;
        if (LookupParamValueAsInt16(values, index, id, device))
            area[field] = VX21::ParamValueToPatchValue(device);
    };
    for (const auto& [id, field] : VX21::PatchValueOffsets())
        store(id, mainValues, field);
    for (const auto& [id, field] : VX21::SequenceValueOffsets())
        store(id, sequenceValues, field);
    for (uint32_t k = 0; k < kStepCount; ++k)
        store(StepParam(k, 8), sequenceValues, kStepValueBase + k);
}

void StorePatchBytes(int16_t* mainBytes, int16_t* sequenceBytes, const KX::ParamValuesT<KX::VariantFast>& values)
{
    StoreControlFields(mainBytes, sequenceBytes, values, KX::MakeValueIndexMap(values), VX21::PatchByteOffsets(),
                       &VX21::SequenceByteOffsets(), false);
}

void StorePatchFlags(int16_t* mainFlags, int16_t* sequenceFlags, const KX::ParamValuesT<KX::VariantFast>& values)
{
    StoreControlFields(mainFlags, sequenceFlags, values, KX::MakeValueIndexMap(values), VX21::PatchFlagOffsets(),
                       nullptr, true);
}

void StorePatchName(uint16_t* nameWords, const KX::ParamValuesT<KX::VariantFast>& values)
{
    const uint32_t count = values.GetElementCount();
    for (uint32_t i = 0; i < count; ++i) {
        const KX::VariantFast entry = values.GetElement(i);
        if (entry.GetElement(1).GetInt32() != static_cast<int32_t>(kNameId))
            continue;
        std::fill(nameWords, nameWords + PatchMainRecord::kNameWords, 0);
        const KX::VariantFast name = entry.GetElement(0);
        if (name.GetType() != KX::VariantString)
            return;
        const KX::StringT<char16_t, char> wide(name.GetStringA());
        const uint32_t length = wide.GetLength();
        const char16_t* text = wide.GetConstBuffer();
        const uint32_t words = std::min<uint32_t>(PatchMainRecord::kNameWords, (length + 1) / 2);
        for (uint32_t w = 0; w < words; ++w) {
            const uint32_t high = 2 * w + 1 < length ? (text[2 * w + 1] & 0xFF) : 0;
            nameWords[w] = static_cast<uint16_t>(high << 8 | (text[2 * w] & 0xFF));
        }
        return;
    }
}

void BuildPatchRecordFromParams(PatchMainRecord& main, PatchSequenceRecord& sequence,
                                const KX::ParamValuesT<KX::VariantFast>& values)
{
    StorePatchValues(main.values, sequence.values, values);
    StorePatchBytes(main.bytes, sequence.bytes, values);
    StorePatchFlags(main.flags, sequence.flags, values);
    StorePatchName(main.name, values);
}

void LoadPatchFlags(const int16_t* mainFlags, const int16_t* sequenceFlags, ParamValueCollector* collector)
{
    for (const auto& [id, field] : VX21::PatchFlagOffsets())
        LoadField(id, mainFlags[field], collector);
    ForEachRuleFlag([&](uint32_t id, bool inSequence, uint32_t field) {
        LoadField(id, (inSequence ? sequenceFlags : mainFlags)[field], collector);
    });
}

void LoadPatchBytes(const int16_t* mainBytes, const int16_t* sequenceBytes, ParamValueCollector* collector)
{
    for (const auto& [id, field] : VX21::PatchByteOffsets())
        LoadField(id, mainBytes[field], collector);
    for (const auto& [id, field] : VX21::SequenceByteOffsets())
        LoadField(id, sequenceBytes[field], collector);
    ForEachRuleByte([&](uint32_t id, bool inSequence, uint32_t field) {
        LoadField(id, (inSequence ? sequenceBytes : mainBytes)[field], collector);
    });
}
