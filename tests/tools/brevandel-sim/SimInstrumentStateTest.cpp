/*
 * Fills simulated instruments with factory contents and checks the values against the parameter
 * table. One test demands that values lie inside their ranges, the other that they still vary from
 * slot to slot, since constant contents could pass the first. Both read stored presets by copying
 * them into the edit buffer, because GetParam reads from there.
 */
#include "SimInstrumentState.h"
#include "SimParamKeys.h"

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace BrevandelSim;

namespace {

// The range a parameter's value must lie in; none for the text parameters.
struct Range
{
    int lowest = 0;
    int highest = 0;
};

// An id missing from the table also gives no range, so FirstOutOfRange skips it.
std::optional<Range> RangeOf(int id)
{
    const KX::ParamInfo* info = KX::FindParamInfo(static_cast<uint32_t>(id));
    if (!info || info->kind == KX::ParamKind::Text)
        return std::nullopt;
    switch (info->kind) {
    case KX::ParamKind::Continuous: return Range { 0, 8191 };
    case KX::ParamKind::Bipolar: return Range { -8191, 8191 };
    case KX::ParamKind::Switch:
    case KX::ParamKind::Rest:
    case KX::ParamKind::Play: return Range { 0, 1 };
    // Other kinds use the table's limits; without any, zero is the one value accepted.
    default: return info->hasRange ? Range { info->minValue, info->maxValue } : Range { 0, 0 };
    }
}

// Every parameter the state reports lies in its range; the message names the first that does not.
std::string FirstOutOfRange(const LSimInstrumentState& state, int firstId, int lastId)
{
    for (int id = firstId; id <= lastId; ++id) {
        const std::optional<int16_t> value = state.GetParam(id);
        const std::optional<Range> range = RangeOf(id);
        // Ids for which the state reports no value are passed over.
        if (value && range && (*value < range->lowest || *value > range->highest))
            return "id " + std::to_string(id) + " holds " + std::to_string(*value) + " outside "
                   + std::to_string(range->lowest) + ".." + std::to_string(range->highest);
    }
    return {};
}

// Global ids start right after the preset ids and run to the end of the table.
constexpr int kLastPresetId = ParamKeys::kFirstGlobalId - 1;
constexpr int kLastGlobalId = ParamKeys::kParamCount - 1;

} // namespace

TEST(SimInstrumentState, StoredPresetsAndGlobalsHoldValuesInsideTheirRanges)
{
    for (const uint32_t seed : { 1u, 7u, 12345u }) {
        LSimInstrumentState state;
        state.FillFactoryContents(seed);
        // Must come before the loop below, which overwrites the edit buffer that the factory fill
        // left.
        EXPECT_EQ(FirstOutOfRange(state, 1, kLastGlobalId), "") << "the edit buffer and globals, seed " << seed;
        for (int bank = 0; bank < LSimInstrumentState::kBanks; ++bank) {
            for (int slot = 0; slot < LSimInstrumentState::kPresetsPerBank; ++slot) {
                // Current returns a reference, so this assignment replaces the edit buffer. The
                // globals are not part of a stored preset, which is why the check below stops at
                // the last preset id.
                state.Current() = state.Stored(bank, slot);
                EXPECT_EQ(FirstOutOfRange(state, 1, kLastPresetId), "")
                    << "bank " << bank << " slot " << slot << ", seed " << seed;
            }
        }
    }
}

TEST(SimInstrumentState, StoredPresetsStillDifferAcrossEachRange)
{
    LSimInstrumentState state;
    state.FillFactoryContents(1);
    // Cutoff, the glide type (three items), a modulation slot's destination (31 items), a step's velocity.
    for (const int id : { 6, 56, 64, 169 }) {
        // A set keeps distinct values, so a size above 1 means at least two slots of the first
        // bank differ.
        std::set<int16_t> seen;
        for (int slot = 0; slot < LSimInstrumentState::kPresetsPerBank; ++slot) {
            state.Current() = state.Stored(0, slot);
            seen.insert(*state.GetParam(id));
        }
        EXPECT_GT(seen.size(), 1u) << "id " << id;
    }
}
