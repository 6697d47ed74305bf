/*
 * Holds the simulated instrument's memory and translates parameter ids into places in its records.
 * GetParam and SetParam ask Layout::FieldOf where an id lives and FieldPointer for the address,
 * then convert between the parameter's value and the form its field stores. FillFactoryContents
 * fills the stored presets and the global settings with pseudo-random values from one seeded
 * generator, then copies the first preset into the edit buffer.
 */
#include "SimInstrumentState.h"

#include "SimPatchLayout.h"

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace BrevandelSim {

namespace {

constexpr int kMaxNameLength = 24;
constexpr int kGlobalChannelByte = 3;   // the MIDI channel, global parameter 789

// Small, reproducible generator; the contents only need to differ from field to field.
class Scrambler
{
public:
    // Unsigned arithmetic wraps at 32 bits, so equal seeds give equal sequences on every platform.
    explicit Scrambler(uint32_t seed) : m_state(seed * 2654435761u + 1) {}

    // Both ends are included. Next(-8191, 8191) has a span of 16383, so a remainder of 0 gives
    // -8191 and 16382 gives 8191. The lowest 8 bits of the state are skipped because they repeat
    // after short cycles in this type of generator.
    int Next(int lowest, int highest)
    {
        m_state = m_state * 1664525u + 1013904223u;
        const uint32_t span = static_cast<uint32_t>(highest - lowest + 1);
        return lowest + static_cast<int>((m_state >> 8) % span);
    }

private:
    uint32_t m_state;
};

// Declared ahead for ScrambleParams. The decltype makes the result a pointer to const when the
// records are const, so GetParam and SetParam share one function.
template <class Preset, class Globals>
auto FieldPointer(Preset& preset, Globals& globals, Layout::Field field) -> decltype(&preset.main.flags[0]);

// A random value inside the parameter's range, from the instrument's own parameter table. A
// parameter without a range (the preset's tags, the unnamed ones) holds 0; the name is set apart.
int16_t ScrambledValue(int id, Scrambler& scrambler)
{
    // Returning 0 draws nothing from the generator, so a parameter that gains or loses its range
    // changes the numbers handed to those after it.
    const KX::ParamInfo* info = KX::FindParamInfo(static_cast<uint32_t>(id));
    if (!info)
        return 0;
    switch (info->kind) {
    case KX::ParamKind::Continuous: return static_cast<int16_t>(scrambler.Next(0, 8191));
    case KX::ParamKind::Bipolar: return static_cast<int16_t>(scrambler.Next(-8191, 8191));
    case KX::ParamKind::Switch:
    case KX::ParamKind::Rest:
    case KX::ParamKind::Play: return static_cast<int16_t>(scrambler.Next(0, 1));
    case KX::ParamKind::Select:
    case KX::ParamKind::Int:
        return info->hasRange ? static_cast<int16_t>(scrambler.Next(info->minValue, info->maxValue)) : 0;
    case KX::ParamKind::Text: break;
    }
    return 0;
}

// Writes straight into the given records, unlike SetParam, which reaches only the edit buffer and
// the globals. Ids without a field are skipped and draw no number.
void ScrambleParams(SimPreset& preset, SimGlobalRecord& globals, Scrambler& scrambler, int firstId, int lastId)
{
    for (int id = firstId; id <= lastId; ++id)
        if (int16_t* field = FieldPointer(preset, globals, Layout::FieldOf(id)))
            *field = ScrambledValue(id, scrambler);
}

// Preset and Globals are the records, const or not.
template <class Preset, class Globals>
auto FieldPointer(Preset& preset, Globals& globals, Layout::Field field) -> decltype(&preset.main.flags[0])
{
    switch (field.area) {
    case Layout::Area::MainFlag: return &preset.main.flags[field.index];
    case Layout::Area::MainByte: return &preset.main.bytes[field.index];
    case Layout::Area::MainValue: return &preset.main.values[field.index];
    case Layout::Area::SequenceFlag: return &preset.sequence.flags[field.index];
    case Layout::Area::SequenceByte: return &preset.sequence.bytes[field.index];
    case Layout::Area::SequenceValue: return &preset.sequence.values[field.index];
    case Layout::Area::GlobalFlag: return &globals.flags[field.index];
    case Layout::Area::GlobalByte: return &globals.bytes[field.index];
    case Layout::Area::GlobalValue: return &globals.values[field.index];
    case Layout::Area::Name:
    case Layout::Area::None: break;
    }
    return nullptr;
}

// A byte keeps its low 8 bits without sign: 300 becomes 44 and -1 becomes 255, which is also what
// GetParam then reports.
int16_t FitToField(Layout::Area area, int16_t value)
{
    switch (area) {
    case Layout::Area::MainFlag:
    case Layout::Area::SequenceFlag:
    case Layout::Area::GlobalFlag: return value != 0 ? 1 : 0;
    case Layout::Area::MainByte:
    case Layout::Area::SequenceByte:
    case Layout::Area::GlobalByte: return static_cast<int16_t>(value & 0xFF);
    default: return value;
    }
}

// A sequencer step's rest flag (ids 163 + 9k) travels in a patch record as the rest button's state:
// 1 when the step rests, which is a parameter value of 0. Its parameter changes carry the value.
bool IsStepRestFlag(int id) { return id >= 163 && id < 163 + 9 * 64 && (id - 163) % 9 == 0; }

} // namespace

LSimInstrumentState::LSimInstrumentState() = default;

bool LSimInstrumentState::IsSlot(int bank, int preset) noexcept
{
    return bank >= 0 && bank < kBanks && preset >= 0 && preset < kPresetsPerBank;
}

SimPreset& LSimInstrumentState::Stored(int bank, int preset)
{
    // Slots lie bank after bank: bank 2, preset 5 is index 37. at() throws only outside the whole
    // array, so bank 0, preset 16 would land in bank 1; hence the need for IsSlot first.
    return m_stored.at(static_cast<size_t>(bank * kPresetsPerBank + preset));
}

const SimPreset& LSimInstrumentState::Stored(int bank, int preset) const
{
    return m_stored.at(static_cast<size_t>(bank * kPresetsPerBank + preset));
}

std::optional<int16_t> LSimInstrumentState::GetParam(int id) const
{
    const int16_t* field = FieldPointer(m_current, m_globals, Layout::FieldOf(id));
    if (!field)
        return std::nullopt;
    // Undoes the inversion made by SetParam, so callers see the parameter's value and not the
    // record's rest state.
    if (IsStepRestFlag(id))
        return static_cast<int16_t>(*field == 0 ? 1 : 0);
    return *field;
}

// For a step's rest flag any nonzero value is stored as 0 and 0 as 1, so writing 5 reads back as
// 1.
bool LSimInstrumentState::SetParam(int id, int16_t value)
{
    const Layout::Field where = Layout::FieldOf(id);
    int16_t* field = FieldPointer(m_current, m_globals, where);
    if (!field)
        return false;
    *field = IsStepRestFlag(id) ? static_cast<int16_t>(value == 0 ? 1 : 0) : FitToField(where.area, value);
    return true;
}

std::string LSimInstrumentState::NameOf(const SimPreset& preset)
{
    std::string name;
    for (uint16_t word : preset.main.name) {
        // Low byte first, matching SetName. A zero byte ends the name; a name that fills the field
        // has none and ends with the array.
        for (char c : { static_cast<char>(word & 0xFF), static_cast<char>(word >> 8) }) {
            if (c == '\0')
                return name;
            name.push_back(c);
        }
    }
    return name;
}

void LSimInstrumentState::SetName(SimPreset& preset, std::string_view name)
{
    // Clearing first leaves zeros behind a name shorter than the one it replaces. Each step then
    // sets one half of a word and keeps the other: "Si" becomes 0x6953.
    preset.main.name.fill(0);
    const size_t length = std::min<size_t>(name.size(), kMaxNameLength);
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<uint8_t>(name[i]);
        uint16_t& word = preset.main.name[i / 2];
        word = static_cast<uint16_t>(i % 2 == 0 ? (word & 0xFF00) | c : (word & 0x00FF) | (c << 8));
    }
}

void LSimInstrumentState::FillFactoryContents(uint32_t seed)
{
    constexpr int kLastPresetId = static_cast<int>(KX::kPresetParamIDCount) - 1;
    constexpr int kLastGlobalId = static_cast<int>(KX::kParamIDCount) - 1;
    Scrambler scrambler(seed);
    // Stands in for the globals that ScrambleParams expects, as only preset ids are filled in this
    // loop.
    SimGlobalRecord unused;
    for (int bank = 0; bank < kBanks; ++bank) {
        for (int slot = 0; slot < kPresetsPerBank; ++slot) {
            SimPreset& preset = Stored(bank, slot);
            // Fields that no parameter id reaches are reset too, so nothing survives from earlier
            // contents.
            preset = {};
            ScrambleParams(preset, unused, scrambler, 1, kLastPresetId);
            char name[32];
            std::snprintf(name, sizeof name, "Sim %02d-%02d", bank + 1, slot + 1);
            SetName(preset, name);
        }
    }
    // A copy, so later edits in the edit buffer leave the stored preset as it is.
    m_current = Stored(0, 0);
    m_globals = {};
    SimPreset none;
    ScrambleParams(none, m_globals, scrambler, kLastPresetId + 1, kLastGlobalId);
    // Comes after the scrambling, which would otherwise leave a channel that depends on the seed.
    m_globals.bytes[kGlobalChannelByte] = 0;
}

} // namespace BrevandelSim
