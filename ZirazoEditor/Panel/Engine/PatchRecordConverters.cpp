/*
 * Converts a set of parameter values into the main and sequence patch records, and turns the flags
 * and bytes of such records back into device values. The parameter table gives each parameter an
 * area and a field; the offset maps and rule lists are drawn from it once, and storing and loading
 * walk the same tables. Values go through the device form, scaled by 8191, while flags and bytes
 * go through the control form. Storing leaves a field alone when the lookup of its parameter
 * fails, so the caller's starting contents show through.
 */
#include "Panel/Engine/PatchRecordConverters.h"

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "KXFramework/Utilities/Storage/StringT.h"
#include "Panel/Engine/ParamValueConversion.h"
#include "Panel/Engine/PatchCodec.h"
#include "Panel/Engine/ZirazoInfoIds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The preset's header (the name's tags) and the repeated runs (the arpeggiator's rests, the steps,
// the note pool) are kept out of the five maps: the codec has always placed them by rule.
bool IsMapped(const KX::ParamInfo& info) { return !info.patchRun && !KX::ModuleIDs::kZirazo.Holds(info.id); }

// Every id below kParamIDCount must have a row, because the result is dereferenced directly. Ids
// are visited in ascending order, which MakeRuleFields relies on.
template <class Visit>
void ForEachParamInfo(Visit visit)
{
    for (uint32_t id = 0; id < KX::kParamIDCount; ++id)
        visit(*KX::FindParamInfo(id));
}

// The map of one area, built as it always was: rows inserted in field order, in one go.
VX21::PatchOffsetMap MakeMap(KX::PatchArea area)
{
    // With the field first in the pair, the plain sort orders by field and then by id; the loop
    // below swaps each pair into (id, field).
    std::vector<std::pair<uint16_t, uint32_t>> byField;
    ForEachParamInfo([&](const KX::ParamInfo& info) {
        if (info.patchArea == area && IsMapped(info))
            byField.emplace_back(info.patchField, info.id);
    });
    std::sort(byField.begin(), byField.end());
    std::vector<std::pair<const uint32_t, uint16_t>> rows;
    for (const auto& [field, id] : byField)
        rows.emplace_back(id, field);
    return VX21::PatchOffsetMap(rows.begin(), rows.end());
}

// Takes what MakeMap leaves out, so each parameter of an area is in its map or in its rule list,
// not both. The visiting order already puts the fields in id order.
std::vector<VX21::PatchRuleField> MakeRuleFields(KX::PatchArea area)
{
    std::vector<VX21::PatchRuleField> fields;
    ForEachParamInfo([&](const KX::ParamInfo& info) {
        if (info.patchArea == area && !IsMapped(info))
            fields.push_back({info.id, info.patchField});
    });
    return fields;
}

bool InSequence(KX::PatchArea area)
{
    return area == KX::PatchArea::SequenceValue || area == KX::PatchArea::SequenceFlag
        || area == KX::PatchArea::SequenceByte;
}

// Every flag or byte field that follows a rule rather than a map, as (parameter id, in the
// sequence record, field), by id.
template <class Visit>
void ForEachRuleField(KX::PatchArea mainArea, KX::PatchArea sequenceArea, Visit visit)
{
    for (const KX::PatchArea area : {mainArea, sequenceArea})
        for (const VX21::PatchRuleField& rule : VX21::PatchRuleFields(area))
            visit(rule.id, InSequence(area), rule.field);
}

// Shared by storing and loading, so both cover the same rule-placed flags.
template <class Visit>
void ForEachRuleFlag(Visit visit)
{
    ForEachRuleField(KX::PatchArea::MainFlag, KX::PatchArea::SequenceFlag, visit);
}

template <class Visit>
void ForEachRuleByte(Visit visit)
{
    ForEachRuleField(KX::PatchArea::MainByte, KX::PatchArea::SequenceByte, visit);
}

// Any nonzero control sets a flag, so 0.3 gives 1, whereas a byte field is truncated and 3.9 gives
// 3. The byte field is 16 bits wide here; PackPatchBytePairs later keeps the low 8.
int16_t FieldFromControl(double control, bool asFlag)
{
    if (asFlag)
        return control != 0.0 ? 1 : 0;
    return KX::WrapControlValueToInt16(control);
}

// Fills one kind of field in both records, first the mapped parameters and then those placed by
// rule. sequenceMap may be null, as it is for flags; sequence flags are then reached through the
// rule list alone.
template <class Field>
void StoreControlFields(Field* main, Field* sequence, const KX::ParamValuesT<KX::VariantFast>& values,
                        const KX::ParamValueIndexMap& index, const VX21::PatchOffsetMap& mainMap,
                        const VX21::PatchOffsetMap* sequenceMap, bool asFlag)
{
    auto store = [&](uint32_t id, Field* area, uint32_t field) {
        double control = 0.0;
        // A failed lookup must not write, or a partial set would wipe fields it says nothing
        // about.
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

void LoadField(uint32_t id, int16_t field, ParamValueCollector& collector)
{
    collector.CollectDeviceValue(id, static_cast<uint16_t>(VX21::PatchFieldToParamValue(id, field)));
}

} // namespace

namespace {

// The first call builds the maps of all areas together and later calls only read them.
// kPatchAreaCount must cover every area in use; at() throws for one beyond it.
const VX21::PatchOffsetMap& MapOf(KX::PatchArea area)
{
    static const auto kByArea = [] {
        std::array<VX21::PatchOffsetMap, VX21::kPatchAreaCount> byArea;
        for (uint32_t a = 0; a < VX21::kPatchAreaCount; ++a)
            byArea[a] = MakeMap(static_cast<KX::PatchArea>(a));
        return byArea;
    }();
    return kByArea.at(static_cast<uint32_t>(area));
}

} // namespace

const VX21::PatchOffsetMap& VX21::PatchFlagOffsets() { return MapOf(KX::PatchArea::MainFlag); }
const VX21::PatchOffsetMap& VX21::PatchByteOffsets() { return MapOf(KX::PatchArea::MainByte); }
const VX21::PatchOffsetMap& VX21::PatchValueOffsets() { return MapOf(KX::PatchArea::MainValue); }
const VX21::PatchOffsetMap& VX21::SequenceValueOffsets() { return MapOf(KX::PatchArea::SequenceValue); }
const VX21::PatchOffsetMap& VX21::SequenceByteOffsets() { return MapOf(KX::PatchArea::SequenceByte); }

// Held apart from the maps but built the same way, so one call with any area, such as None, fills
// the lists of all of them.
const std::vector<VX21::PatchRuleField>& VX21::PatchRuleFields(KX::PatchArea area)
{
    static const auto kByArea = [] {
        std::array<std::vector<PatchRuleField>, kPatchAreaCount> byArea;
        for (uint32_t a = 0; a < kPatchAreaCount; ++a)
            byArea[a] = MakeRuleFields(static_cast<KX::PatchArea>(a));
        return byArea;
    }();
    return kByArea.at(static_cast<uint32_t>(area));
}

// Built before any thread starts, so that later readers never race the first construction.
[[maybe_unused]] static const bool g_offsetMapsBuilt = (VX21::PatchFlagOffsets(), VX21::PatchByteOffsets(),
                                                        VX21::PatchValueOffsets(), VX21::SequenceValueOffsets(),
                                                        VX21::SequenceByteOffsets(),
                                                        VX21::PatchRuleFields(KX::PatchArea::None), true);

// 8191 becomes 1.0 and -8191 becomes -1.0; the unsigned cast only carries the bits.
float VX21::ParamValueToPatchValue(int16_t value) { return PatchCodec::WordToPatchValue(static_cast<uint16_t>(value)); }

int16_t VX21::PatchValueToParamValue(float value) { return static_cast<int16_t>(PatchCodec::PatchValueToWord(value)); }

// Flags and bytes were stored from the control form of their value, so the device value is that
// control form converted back; no flag or byte parameter is a continuous one.
int16_t VX21::PatchFieldToParamValue(uint32_t id, int16_t field)
{
    return ControlValueToParamValue(LParameterizedModule::MakeKey(id), field).GetInt16();
}

// Maps a parameter id to its entry's position, which spares a scan of the set for each field. The
// positions hold only as long as the set is not changed.
KX::ParamValueIndexMap KX::MakeValueIndexMap(const ParamValuesT<VariantFast>& values)
{
    const uint32_t count = values.GetElementCount();
    ParamValueIndexMap map;
    // Set before reserve, which works out its bucket count from the load factor; the inserts then
    // need no rehash.
    map.max_load_factor(1.0f);
    map.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        VariantFast id;
        if (values.GetElement(i).GetElement(1, id) == 0)
            map.emplace(static_cast<uint32_t>(id.GetInt32()), i);
    }
    return map;
}

// Reads the signed 16-bit device value, not the control form: a device value of 4095 is stored as
// 4095 / 8191, about 0.49994.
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
    ForEachRuleField(KX::PatchArea::MainValue, KX::PatchArea::SequenceValue,
                     [&](uint32_t id, bool inSequence, uint32_t field) {
                         store(id, inSequence ? sequenceValues : mainValues, field);
                     });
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

// Without an entry for the name id the words stay as they were, while an entry that is not a
// string clears them. Only the first such entry is used.
void StorePatchName(uint16_t* nameWords, const KX::ParamValuesT<KX::VariantFast>& values)
{
    const uint32_t count = values.GetElementCount();
    for (uint32_t i = 0; i < count; ++i) {
        const KX::VariantFast entry = values.GetElement(i);
        if (entry.GetElement(1).GetInt32() != static_cast<int32_t>(KX::kZirazoNameId))
            continue;
        std::fill(nameWords, nameWords + PatchMainRecord::kNameWords, 0);
        const KX::VariantFast name = entry.GetElement(0);
        if (name.GetType() != KX::VariantString)
            return;
        const KX::StringT<char16_t, char> wide(name.GetStringA());
        const uint32_t length = wide.GetLength();
        const char16_t* text = wide.GetConstBuffer();
        const uint32_t words = std::min<uint32_t>(PatchMainRecord::kNameWords, (length + 1) / 2);
        // Two characters go to a word with the first in the low half, the reverse of the byte
        // pairs: "ABC" gives 0x4241 and 0x0043. Each character keeps its low 8 bits, a longer name
        // is cut at 2 * kNameWords characters, and a shorter one is followed by the zeros filled
        // in above.
        for (uint32_t w = 0; w < words; ++w) {
            const uint32_t high = 2 * w + 1 < length ? (text[2 * w + 1] & 0xFF) : 0;
            nameWords[w] = static_cast<uint16_t>(high << 8 | (text[2 * w] & 0xFF));
        }
        return;
    }
}

// The four steps write separate arrays, so none depends on another having run.
void BuildPatchRecordFromParams(PatchMainRecord& main, PatchSequenceRecord& sequence,
                                const KX::ParamValuesT<KX::VariantFast>& values)
{
    StorePatchValues(main.values, sequence.values, values);
    StorePatchBytes(main.bytes, sequence.bytes, values);
    StorePatchFlags(main.flags, sequence.flags, values);
    StorePatchName(main.name, values);
}

// Sends every listed flag to the collector, zeros included, so a cleared flag is passed on as well
// as a set one.
void LoadPatchFlags(const int16_t* mainFlags, const int16_t* sequenceFlags, ParamValueCollector& collector)
{
    for (const auto& [id, field] : VX21::PatchFlagOffsets())
        LoadField(id, mainFlags[field], collector);
    ForEachRuleFlag([&](uint32_t id, bool inSequence, uint32_t field) {
        LoadField(id, (inSequence ? sequenceFlags : mainFlags)[field], collector);
    });
}

// Bytes have a sequence map as well as rules, unlike flags, so it takes three passes to reach
// every field.
void LoadPatchBytes(const int16_t* mainBytes, const int16_t* sequenceBytes, ParamValueCollector& collector)
{
    for (const auto& [id, field] : VX21::PatchByteOffsets())
        LoadField(id, mainBytes[field], collector);
    for (const auto& [id, field] : VX21::SequenceByteOffsets())
        LoadField(id, sequenceBytes[field], collector);
    ForEachRuleByte([&](uint32_t id, bool inSequence, uint32_t field) {
        LoadField(id, (inSequence ? sequenceBytes : mainBytes)[field], collector);
    });
}
