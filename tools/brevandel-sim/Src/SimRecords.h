#pragma once

#include <array>
#include <cstdint>

namespace BrevandelSim {

// The instrument keeps its patch fields as the words it puts on the wire: a continuous value is the
// parameter value itself (the editor's float × 8191), so a value the editor stores comes back unchanged.
struct SimMainRecord
{
    std::array<uint16_t, 12> name {};
    std::array<int16_t, 85> flags {};
    std::array<int16_t, 28> bytes {};
    std::array<int16_t, 43> values {};

    bool operator==(const SimMainRecord&) const = default;
};

struct SimSequenceRecord
{
    std::array<int16_t, 384> flags {};
    std::array<int16_t, 244> bytes {};
    std::array<int16_t, 83> values {};

    bool operator==(const SimSequenceRecord&) const = default;
};

struct SimPreset
{
    SimMainRecord main;
    SimSequenceRecord sequence;

    bool operator==(const SimPreset&) const = default;
};

struct SimGlobalRecord
{
    std::array<int16_t, 15> flags {};
    std::array<int16_t, 14> bytes {};
    std::array<int16_t, 2> values {};

    bool operator==(const SimGlobalRecord&) const = default;
};

} // namespace BrevandelSim
