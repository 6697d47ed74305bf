#pragma once

#include <cstdint>
#include <optional>

// The 14-bit key under which the instrument knows each parameter, and the way back.
namespace BrevandelSim::ParamKeys {

constexpr int kParamCount = 802;       // ids 0 to 801
constexpr int kFirstGlobalId = 771;
constexpr uint16_t kKeyLimit = 16384;

// nullopt for the ids without a key (0, 4, 5, 158) and for ids outside 0…801.
std::optional<uint16_t> KeyForParam(int id);
// nullopt for a key that names no parameter.
std::optional<int> ParamForKey(uint16_t key);

} // namespace BrevandelSim::ParamKeys
