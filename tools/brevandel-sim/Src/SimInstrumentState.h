#pragma once

#include "SimRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace BrevandelSim {

// Everything the instrument remembers: the edit buffer, 16 banks of 16 stored presets, the global settings.
// Not locked: `LSimulatedInstrument` owns one and serialises access to it.
class LSimInstrumentState
{
public:
    static constexpr int kBanks = 16;
    static constexpr int kPresetsPerBank = 16;

    LSimInstrumentState();

    SimPreset& Current() noexcept { return m_current; }
    const SimPreset& Current() const noexcept { return m_current; }
    SimGlobalRecord& Globals() noexcept { return m_globals; }
    const SimGlobalRecord& Globals() const noexcept { return m_globals; }

    static bool IsSlot(int bank, int preset) noexcept;
    // Callers check IsSlot first.
    SimPreset& Stored(int bank, int preset);
    const SimPreset& Stored(int bank, int preset) const;

    // A parameter of the edit buffer (ids 1…770) or of the global settings (771…801), as the instrument
    // reports it; nullopt for the name and for the ids the instrument does not hold.
    std::optional<int16_t> GetParam(int id) const;
    // Stores the value as its field can hold it (a flag 0 or 1, a byte its low 8 bits); false when the
    // instrument holds no such parameter.
    bool SetParam(int id, int16_t value);

    static std::string NameOf(const SimPreset& preset);
    // Up to 24 characters, two to a word, the first in the low byte.
    static void SetName(SimPreset& preset, std::string_view name);

    // Deterministic, varied contents for every preset and the global settings, so that a value that
    // arrives in the wrong place shows.
    void FillFactoryContents(uint32_t seed);

private:
    SimPreset m_current;
    std::array<SimPreset, kBanks * kPresetsPerBank> m_stored;
    SimGlobalRecord m_globals;
};

} // namespace BrevandelSim
