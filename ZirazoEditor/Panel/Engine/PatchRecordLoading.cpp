/*
 * Turns decoded patch and settings records into parameter values and back. Loading converts record
 * fields to device values and passes them to a collector, either one that writes to the engine or
 * ReceivedValues, which gathers the set and hands it to the root module in a single call. Building
 * runs the other way: global settings are looked up by id, and a preset is read out of the engine
 * as one set of [value, id, descriptor] entries. The patch name goes straight to the engine.
 */
#include "Panel/Engine/PatchRecordLoading.h"

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "Panel/Engine/PatchRecordConverters.h"
#include "Panel/Engine/ZirazoInfoIds.h"
#include "Panel/Engine/RootModuleEngine.h"

#include <vector>

namespace {

namespace Ids = KX::ModuleIDs;

constexpr uint32_t kPresetParamCount = KX::kPresetParamIDCount;
// The first id of a block is subtracted from an id to index the record's array. The byte block
// starts at id 786, so id 790 is bytes[4].
constexpr uint32_t kGlobalFlagFirst = Ids::kGlobalFlags.first, kGlobalByteFirst = Ids::kGlobalBytes.first;
constexpr uint32_t kGlobalValueFirst = Ids::kGlobalValues.first;

// Every field reaches the one sink the loader was given, as its parameter's device value.
void ApplyPatchValue(uint32_t id, float value, ParamValueCollector& collector)
{
    // The cast keeps the 16 bits, so a parameter value of -1 travels as 65535.
    collector.CollectDeviceValue(id, static_cast<uint16_t>(VX21::PatchValueToParamValue(value)));
}

// One global value as it stands (the variant's own type) to the collector.
void ApplyTypedValue(uint32_t id, const KX::VariantFast& value, ParamValueCollector& collector)
{
    collector.CollectParamValue(id, value);
}

// The id must lie in the flag block: the subtraction is unsigned, and an id below the block would
// index far past the array.
void ApplyGlobalFlag(const GlobalSettingsRecord& globals, uint32_t id, ParamValueCollector& collector)
{
    KX::VariantFast value;
    value.Set(static_cast<uint16_t>(globals.flags[id - kGlobalFlagFirst]));
    ApplyTypedValue(id, value, collector);
}

void ApplyGlobalByte(const GlobalSettingsRecord& globals, uint32_t id, ParamValueCollector& collector)
{
    collector.CollectDeviceValue(id, static_cast<uint16_t>(globals.bytes[id - kGlobalByteFirst]));
}

// The conversion yields a signed 16-bit value, which ReceivedValues::Add keeps as it is, whereas
// the flags arrive there unsigned and are converted.
void ApplyGlobalValue(const GlobalSettingsRecord& globals, uint32_t id, ParamValueCollector& collector)
{
    ApplyTypedValue(id, KX::VariantFast(VX21::PatchValueToParamValue(globals.values[id - kGlobalValueFirst])), collector);
}

// The entries of an engine read as a value set [value, id, descriptor].
KX::ParamValuesT<KX::VariantFast> ValueSetOf(const KX::Array<LRootModuleEngine::ParamValue>& values)
{
    std::vector<KX::VariantFast> entries;
    entries.reserve(values.GetCount());
    for (uint32_t i = 0; i < values.GetCount(); ++i) {
        const LRootModuleEngine::ParamValue& value = *values.GetAt(i);
        const KX::VariantFast items[] = {value.m_value, KX::VariantFast(static_cast<int32_t>(value.m_id)),
                                         value.m_descriptor};
        entries.emplace_back(items, 3);
    }
    return KX::ParamValuesT<KX::VariantFast>(KX::VariantFast(entries.data(), static_cast<uint32_t>(entries.size())));
}

// Gathers what a loader gives it, in order, and hands it to the root module as received data.
class ReceivedValues final : public ParamValueCollector {
public:
    // Room for a whole preset: grown an entry at a time, the list copied its entries several
    // times over for each preset received.
    ReceivedValues() { m_entries.reserve(kPresetParamCount); }
    void CollectParamValues(const KX::ParamValuesT<KX::VariantFast>& values) override
    {
        for (uint32_t i = 0; i < values.GetElementCount(); ++i) {
            const KX::VariantFast entry = values.GetElement(i);
            // Positions 0 to 2 are read without a further check, so entries of another shape are
            // passed over and the rest are still taken.
            if (!entry.IsArray() || entry.GetElementCount() != 3)
                continue;
            Add(entry.GetElement(0), entry.GetElement(1), entry.GetElement(2));
        }
    }
    // A loader's single value needs no set around it on its way into the entries.
    void CollectParamValue(uint32_t paramId, const KX::VariantFast& value) override
    {
        Add(value, KX::VariantFast(static_cast<int32_t>(paramId)), KX::VariantFast());
    }
    // Stored and announced under the root's lock, like a value message; the link is not used.
    void Deliver(LRootModuleEngine& engine)
    {
        // With no root the gathered values are dropped: the list is emptied either way, so a
        // second call has nothing left to deliver.
        const KX::RCPtr<KX::LRootModule> root = engine.GetRootModule();
        if (root && !m_entries.empty())
            root->OnDeviceData(KX::ParamValuesT<KX::VariantFast>(
                KX::VariantFast(m_entries.data(), static_cast<uint32_t>(m_entries.size()))));
        m_entries.clear();
    }

private:
    // Turns an unsigned 16-bit value into a signed one, so 65535 is stored as -1 and 100 stays
    // 100; other types pass unchanged.
    void Add(const KX::VariantFast& value, const KX::VariantFast& id, const KX::VariantFast& descriptor)
    {
        // The instrument's value messages arrive as signed 16-bit values.
        const KX::VariantFast signedValue =
            value.GetType() == KX::VariantUInt16 ? KX::VariantFast(static_cast<int16_t>(value.GetUInt16())) : value;
        const KX::VariantFast items[] = {signedValue, id, descriptor};
        m_entries.emplace_back(items, 3);
    }

    std::vector<KX::VariantFast> m_entries;
};

} // namespace

KX::WideString PatchNameText(const uint16_t* nameWords)
{
    // A zero byte is skipped, it does not end the text: words 0x4241, 0x0043, 0x0044 give ABCD.
    // The 12 words hold at most 24 characters.
    KX::WideString name;
    for (uint32_t w = 0; w < PatchMainRecord::kNameWords; ++w)
        for (const uint32_t byte : {nameWords[w] & 0xFFu, static_cast<uint32_t>(nameWords[w] >> 8)})
            if (byte != 0)
                name += static_cast<char16_t>(byte);
    return name;
}

void LoadPatchIntoEngine(LRootModuleEngine& engine, const PatchMainRecord& patch, const PatchSequenceRecord& sequence,
                         ParamValueCollector* collector)
{
    EngineValueTarget direct(engine);
    ParamValueCollector& sink = collector != nullptr ? *collector : direct;
    // The maps are unordered, so the order of ids within one group is not fixed; the order of the
    // groups is.
    for (const auto& [id, field] : VX21::PatchValueOffsets())
        ApplyPatchValue(id, patch.values[field], sink);
    for (const auto& [id, field] : VX21::SequenceValueOffsets())
        ApplyPatchValue(id, sequence.values[field], sink);
    // The step levels are a repeated run that no map lists, so their ids and fields come from the
    // rules.
    for (const VX21::PatchRuleField& rule : VX21::PatchRuleFields(KX::PatchArea::SequenceValue))
        ApplyPatchValue(rule.id, sequence.values[rule.field], sink);
    LoadPatchBytes(patch.bytes, sequence.bytes, sink);
    LoadPatchFlags(patch.flags, sequence.flags, sink);
    const KX::WideString name = PatchNameText(patch.name);
    // With ReceivedValues as the collector the name reaches the engine first, since the collected
    // values are delivered after this function returns.
    direct.CollectParamValue(KX::kZirazoNameId, KX::VariantFast(name.GetConstBuffer()));
}

void LoadGlobalSettingsIntoEngine(const GlobalSettingsRecord& globals, ParamValueCollector& collector)
{
    ApplyGlobalValue(globals, kGlobalValueFirst, collector);
    ApplyGlobalValue(globals, kGlobalValueFirst + 1, collector);
    // The two unnamed bytes, the selectors, then the two channels.
    ApplyGlobalByte(globals, kGlobalByteFirst, collector);
    ApplyGlobalByte(globals, kGlobalByteFirst + 1, collector);
    for (uint32_t id = kGlobalByteFirst + 4; id <= Ids::kGlobalBytes.Last(); ++id)
        ApplyGlobalByte(globals, id, collector);
    ApplyGlobalByte(globals, kGlobalByteFirst + 2, collector);
    ApplyGlobalByte(globals, kGlobalByteFirst + 3, collector);
    // Relies on the flag ids running up to the first byte id without a gap: 771 to 785, then 786.
    for (uint32_t id = kGlobalFlagFirst; id < kGlobalByteFirst; ++id)
        ApplyGlobalFlag(globals, id, collector);
}

void LoadReceivedPatchIntoEngine(LRootModuleEngine& engine, const PatchMainRecord& patch,
                                 const PatchSequenceRecord& sequence)
{
    // Delivering one list means OnDeviceData takes the value lock once for the whole patch, so
    // another thread's SetParam comes before or after these values, not between them.
    ReceivedValues received;
    LoadPatchIntoEngine(engine, patch, sequence, &received);
    received.Deliver(engine);
}

void LoadReceivedGlobalSettingsIntoEngine(LRootModuleEngine& engine, const GlobalSettingsRecord& globals)
{
    ReceivedValues received;
    LoadGlobalSettingsIntoEngine(globals, received);
    received.Deliver(engine);
}

void BuildGlobalSettingsRecord(GlobalSettingsRecord& globals, const KX::ParamValuesT<KX::VariantFast>& values)
{
    const KX::ParamValueIndexMap index = KX::MakeValueIndexMap(values);
    // Reused for each field; it is read just after a lookup that succeeded, so a missing id cannot
    // pass on the value found before it.
    int16_t device = 0;
    for (uint32_t f = 0; f < GlobalSettingsRecord::kFlagCount; ++f)
        if (LookupParamValueAsInt16(values, index, kGlobalFlagFirst + f, device))
            globals.flags[f] = device;
    for (uint32_t b = 0; b < GlobalSettingsRecord::kByteCount; ++b)
        if (LookupParamValueAsInt16(values, index, kGlobalByteFirst + b, device))
            globals.bytes[b] = device;
    for (uint32_t v = 0; v < GlobalSettingsRecord::kValueCount; ++v)
        if (LookupParamValueAsInt16(values, index, kGlobalValueFirst + v, device))
            globals.values[v] = VX21::ParamValueToPatchValue(device);
}

KX::HRESULT BuildPatchRecordFromEngine(LRootModuleEngine& engine, PatchMainRecord& patch, PatchSequenceRecord& sequence)
{
    KX::Array<LRootModuleEngine::ParamValue> values;
    if (engine.GetParamValues(static_cast<uint32_t>(engine.GetFirstParamID()), kPresetParamCount, values, -1) < 0)
        return KX::E_FAIL;
    // BuildPatchRecordFromParams takes a value set, so the engine's list is repacked first, with
    // each id taken from its entry and not from its position.
    BuildPatchRecordFromParams(patch, sequence, ValueSetOf(values));
    return KX::S_OK;
}
