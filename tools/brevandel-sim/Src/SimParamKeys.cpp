/*
 * Translates between parameter ids and 14-bit wire keys in both directions, from one table built
 * at the first lookup. The constructor marks both arrays as unassigned, writes the id-to-key array
 * in runs, and only then inverts it into the key-to-id array. The public functions check ranges
 * and turn the internal markers into nullopt, so the table's own accessors can index without
 * checks.
 */
#include "SimParamKeys.h"

#include <array>
#include <initializer_list>
#include <stdexcept>

namespace BrevandelSim::ParamKeys {

namespace {

constexpr uint16_t kNoKey = 0xFFFF;
constexpr int16_t kNoParam = -1;

class KeyTable
{
public:
    KeyTable()
    {
        // Zero cannot stand for "unassigned": key 0 belongs to id 41, so both arrays start from
        // values that no real entry uses.
        m_keys.fill(kNoKey);
        m_params.fill(kNoParam);
        AssignPreset();
        AssignSequence();
        AssignGlobals();
        BuildReverse();
    }

    uint16_t Key(int id) const { return m_keys[static_cast<size_t>(id)]; }
    int16_t Param(uint16_t key) const { return m_params[key]; }

private:
    // Gives the keys to consecutive ids from firstId on, so adding or dropping one entry shifts
    // every later id of that list.
    void Run(int firstId, std::initializer_list<uint16_t> keys)
    {
        int id = firstId;
        for (uint16_t key : keys)
            m_keys[static_cast<size_t>(id++)] = key;
    }

    void AssignPreset()
    {
        Run(1, { 1824, 1825, 1826 });
        Run(6, { 3611, 3613, 3614, 3612, 3610, 1803, 1, 2 });          // filter
        Run(14, { 8, 9, 1805, 1806, 3624, 3625 });                     // LFO 1
        Run(20, { 10, 11, 12, 3627 });                                 // LFO 2
        Run(24, { 3, 4, 5, 6, 7 });                                    // envelopes
        Run(29, { 3615, 3616, 3617, 3618, 3619, 3620, 3621, 3622 });   // the two envelopes
        Run(37, { 1800, 3600, 3601, 3606 });                           // oscillator 1
        Run(41, { 0, 1801, 3603, 3604, 3608, 1802 });                  // oscillator 2
        Run(47, { 3602, 3605, 3607, 3609 });                           // mixer
        Run(51, { 3638 });                                             // output
        Run(52, { 13, 14, 15, 16, 1814, 1815, 1816, 1817, 7443, 83, 3636, 84 });
        Run(64, { 1807, 3626, 1809, 3630, 1804, 3623, 1823, 3641, 1827, 3642,
                  1813, 3634, 1810, 3631, 1811, 3632, 1812, 3633 });   // nine modulation slots
        Run(82, { 81, 82, 1818, 1819, 1820, 1821, 1822, 3639, 3635, 3637 }); // arpeggiator
        // Ids 92 to 155 take keys 17 to 80.
        for (int rest = 0; rest < 64; ++rest)
            m_keys[static_cast<size_t>(92 + rest)] = static_cast<uint16_t>(17 + rest);
        Run(156, { 1808, 3628 });                                      // keyboard octave
        Run(159, { 3629 });                                            // mod wheel
    }

    void AssignSequence()
    {
        Run(160, { 7200, 9081, 9082 });
        constexpr std::array<uint16_t, 9> kStepBases { 5400, 5464, 5528, 5592, 5720, 7203, 7267, 7331, 9001 };
        // The nine values of one step have adjacent ids, but each value has its own block of 64
        // keys: step 2 with j = 1 is id 163 + 18 + 1 = 182 and key 5464 + 2 = 5466.
        for (int step = 0; step < 64; ++step)
            for (int j = 0; j < 9; ++j)
                m_keys[static_cast<size_t>(163 + 9 * step + j)] = static_cast<uint16_t>(kStepBases[j] + step);
        // The two values of an entry alternate over ids 739 to 770 but draw on two separate key
        // blocks.
        for (int entry = 0; entry < 16; ++entry) {
            m_keys[static_cast<size_t>(739 + 2 * entry)] = static_cast<uint16_t>(5656 + entry);
            m_keys[static_cast<size_t>(740 + 2 * entry)] = static_cast<uint16_t>(7395 + entry);
        }
    }

    void AssignGlobals()
    {
        for (int index = 0; index < 15; ++index)
            m_keys[static_cast<size_t>(kFirstGlobalId + index)] = static_cast<uint16_t>(10800 + index);
        // The ids run on while the keys jump: index 15 is id 786 with key 12600.
        for (int index = 15; index < 29; ++index)
            m_keys[static_cast<size_t>(kFirstGlobalId + index)] = static_cast<uint16_t>(12585 + index);
        Run(kFirstGlobalId + 29, { 14400, 14401 });
    }

    // A key named twice would make a received value land on the wrong parameter: refuse to start.
    void BuildReverse()
    {
        for (int id = 0; id < kParamCount; ++id) {
            const uint16_t key = m_keys[static_cast<size_t>(id)];
            if (key == kNoKey)
                continue;
            // The limit is tested first because the key then serves as an index into m_params.
            if (key >= kKeyLimit || m_params[key] != kNoParam)
                throw std::logic_error("brevandel-sim: broken parameter key table");
            m_params[key] = static_cast<int16_t>(id);
        }
    }

    std::array<uint16_t, kParamCount> m_keys {};
    std::array<int16_t, kKeyLimit> m_params {};
};

const KeyTable& Table()
{
    // Initialised once even if several threads arrive together; if the constructor throws, that
    // caller gets the exception and the next call tries again.
    static const KeyTable table;
    return table;
}

} // namespace

std::optional<uint16_t> KeyForParam(int id)
{
    if (id < 0 || id >= kParamCount)
        return std::nullopt;
    const uint16_t key = Table().Key(id);
    if (key == kNoKey)
        return std::nullopt;
    return key;
}

std::optional<int> ParamForKey(uint16_t key)
{
    if (key >= kKeyLimit)
        return std::nullopt;
    const int16_t id = Table().Param(key);
    if (id == kNoParam)
        return std::nullopt;
    return id;
}

} // namespace BrevandelSim::ParamKeys
