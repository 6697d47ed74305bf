#include "Panel/Engine/VX21MidiUtils.h"

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "KXFramework/ObjectBase/Exception.h"

#include <array>

namespace {

using VX21::SysexKeyRow;
using VX21::SysexKeyTable;

constexpr VX21::SysexCommandRow kCommandTable[] = {
    {kSysexParameterChange, 0x11}, {kSysexParameterValue, 0x12}, {kSysexTemplate, 0x10},
    {kSysexCurrentPatch, 0x04},    {kSysexStorePatch, 0x05},     {kSysexUnused, 0x03},
    {kSysexPatchDump, 0x02},       {kSysexDataRequest, 0x06},    {kSysexGlobalSettings, 0x07},
    {kSysexLoadZirazo, 0x13},
};

namespace Ids = KX::ModuleIDs;

// First ids of the modules whose tables are indexed by local parameter index.
constexpr uint32_t kFilterFirst = Ids::kFilterParameters.first, kLfo1First = Ids::kLFO1.first;
constexpr uint32_t kLfo2First = Ids::kLFO2.first, kEnvelopesFirst = Ids::kEnvelopes.first;
constexpr uint32_t kOsc1First = Ids::kOSC1.first, kOsc2First = Ids::kOSC2.first, kMixerFirst = Ids::kMixer.first;
constexpr uint32_t kSettingsFirst = Ids::kZirazoSettings.first, kArpFirst = Ids::kArp.first;
constexpr uint32_t kOctaveFirst = Ids::kKeyboardOctave.first, kSequenceFirst = Ids::kSequence.first;
constexpr uint32_t kGlobalsFirst = Ids::kGlobals.first;

constexpr SysexKeyRow kFilterKeys[] = {{0, 3611}, {1, 3613}, {2, 3614}, {3, 3612},
                                       {4, 3610}, {5, 1803}, {6, 1},    {7, 2}};
constexpr SysexKeyRow kLfo1Keys[] = {{0, 8}, {1, 9}, {2, 1805}, {3, 1806}, {4, 3624}, {5, 3625}};
constexpr SysexKeyRow kLfo2Keys[] = {{0, 10}, {1, 11}, {2, 12}, {3, 3627}};
constexpr SysexKeyRow kEnvelopesKeys[] = {{0, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 7}};
constexpr SysexKeyRow kOsc1Keys[] = {{0, 1800}, {1, 3600}, {2, 3601}, {3, 3606}};
constexpr SysexKeyRow kOsc2Keys[] = {{0, 0}, {1, 1801}, {2, 3603}, {3, 3604}, {4, 3608}, {5, 1802}};
constexpr SysexKeyRow kMixerKeys[] = {{0, 3602}, {1, 3605}, {2, 3607}, {3, 3609}};
constexpr SysexKeyRow kSettingsKeys[] = {{0, 13},   {1, 14},   {2, 15},    {3, 16},
                                         {4, 1814}, {5, 1815}, {6, 1816},  {7, 1817},
                                         {8, 7443}, {9, 83},   {10, 3636}, {11, 84}};
constexpr SysexKeyRow kArpKeys[] = {{0, 81},   {1, 82},   {2, 1818}, {3, 1819}, {4, 1820},
                                    {5, 1821}, {6, 1822}, {7, 3639}, {8, 3635}, {9, 3637}};
constexpr SysexKeyRow kOctaveKeys[] = {{0, 1808}, {1, 3628}};
constexpr SysexKeyRow kSequenceKeys[] = {{0, 7200}, {1, 9081}, {2, 9082}};

// Tables by parameter id: the two envelopes and the nine modulation slots.
constexpr SysexKeyRow kEnvelopeIdKeys[] = {{29, 3615}, {30, 3616}, {31, 3617}, {32, 3618},
                                           {33, 3619}, {34, 3620}, {35, 3621}, {36, 3622}};
constexpr SysexKeyRow kModulationIdKeys[] = {
    {64, 1807}, {65, 3626}, {66, 1809}, {67, 3630}, {68, 1804}, {69, 3623},
    {70, 1823}, {71, 3641}, {72, 1827}, {73, 3642}, {74, 1813}, {75, 3634},
    {76, 1810}, {77, 3631}, {78, 1811}, {79, 3632}, {80, 1812}, {81, 3633}};

constexpr std::array<SysexKeyRow, Ids::kGlobals.count> MakeGlobalsKeys()
{
    constexpr uint32_t kFlags = Ids::kGlobalFlags.count, kValuesAt = kFlags + Ids::kGlobalBytes.count;
    std::array<SysexKeyRow, Ids::kGlobals.count> rows{};
    for (uint32_t i = 0; i < Ids::kGlobals.count; ++i) {
        const uint32_t key = i < kFlags ? 10800 + i : i < kValuesAt ? 12585 + i : 14400 + (i - kValuesAt);
        rows[i] = {i, static_cast<uint16_t>(key)};
    }
    return rows;
}
constexpr std::array<SysexKeyRow, Ids::kGlobals.count> kGlobalsKeys = MakeGlobalsKeys();

// The repeated modules follow rules instead of tables.
constexpr uint32_t kArpRestsFirst = Ids::kArpRests.first, kArpRestsLast = Ids::kArpRests.Last();
constexpr uint32_t kArpRestKeyOffset = 75;
constexpr uint32_t kStepsFirst = Ids::kStep.first, kStepsLast = Ids::kStep.Last();
constexpr uint32_t kStepParamCount = Ids::kStep.stride, kStepCount = Ids::kStep.instances;
constexpr uint16_t kStepKeyBase[kStepParamCount] = {5400, 5464, 5528, 5592, 5720,
                                                    7203, 7267, 7331, 9001};
// The order in which a received key is tried against the step ranges.
constexpr uint32_t kStepReverseOrder[kStepParamCount] = {8, 5, 7, 6, 0, 1, 2, 3, 4};
constexpr uint32_t kNotePoolFirst = Ids::kNotePool.first, kNotePoolLast = Ids::kNotePool.Last();
constexpr uint32_t kNotePoolCount = Ids::kNotePool.instances;
constexpr uint16_t kNotePoolNoteKey = 5656, kNotePoolSecondKey = 7395;
constexpr uint32_t kZirazoKeyOffset = 1823;
constexpr uint32_t kOutputId = Ids::kOutput.first, kModWheelId = Ids::kModWheel.first;
constexpr uint16_t kOutputKey = 3638, kModWheelKey = 3629;

struct ModuleTable {
    uint32_t firstId;
    SysexKeyTable table;
};

bool InRange(uint32_t value, uint32_t first, uint32_t last) { return value >= first && value <= last; }

uint16_t KeyByLocalIndex(uint32_t paramId, const ModuleTable& module)
{
    return GetSysexParamKey(paramId - module.firstId, module.table);
}

bool KeyFromRules(uint32_t id, uint16_t& key)
{
    if (id == kOutputId)
        key = kOutputKey;
    else if (id == kModWheelId)
        key = kModWheelKey;
    else if (InRange(id, 1, 3))
        key = static_cast<uint16_t>(id + kZirazoKeyOffset);
    else
        return false;
    return true;
}

bool KeyFromModuleTables(uint32_t id, uint16_t& key)
{
    static constexpr struct {
        uint32_t last;
        ModuleTable module;
    } kRanges[] = {
        {Ids::kFilterParameters.Last(), {kFilterFirst, kFilterKeys}},
        {Ids::kLFO1.Last(), {kLfo1First, kLfo1Keys}},
        {Ids::kLFO2.Last(), {kLfo2First, kLfo2Keys}},
        {Ids::kEnvelopes.Last(), {kEnvelopesFirst, kEnvelopesKeys}},
        {Ids::kOSC1.Last(), {kOsc1First, kOsc1Keys}},
        {Ids::kOSC2.Last(), {kOsc2First, kOsc2Keys}},
        {Ids::kMixer.Last(), {kMixerFirst, kMixerKeys}},
        // The octave's third id has no key.
        {Ids::kKeyboardOctave.Last() - 1, {kOctaveFirst, kOctaveKeys}},
        {Ids::kArp.Last(), {kArpFirst, kArpKeys}},
        {Ids::kZirazoSettings.Last(), {kSettingsFirst, kSettingsKeys}},
        {Ids::kSequence.Last(), {kSequenceFirst, kSequenceKeys}},
        {Ids::kGlobals.Last(), {kGlobalsFirst, kGlobalsKeys}},
    };
    for (const auto& range : kRanges)
        if (InRange(id, range.module.firstId, range.last)) {
            key = KeyByLocalIndex(id, range.module);
            return true;
        }
    if (Ids::kModulatation.Holds(id) || Ids::kEnvelope.Holds(id)) {
        key = GetSysexParamKey(id, Ids::kModulatation.Holds(id) ? SysexKeyTable(kModulationIdKeys)
                                                                : SysexKeyTable(kEnvelopeIdKeys));
        return true;
    }
    return false;
}

bool KeyFromRepeatedModules(uint32_t id, uint16_t& key)
{
    if (InRange(id, kArpRestsFirst, kArpRestsLast)) {
        key = static_cast<uint16_t>(id - kArpRestKeyOffset);
    } else if (InRange(id, kStepsFirst, kStepsLast)) {
        const uint32_t d = id - kStepsFirst;
        key = static_cast<uint16_t>(kStepKeyBase[d % kStepParamCount] + d / kStepParamCount);
    } else if (InRange(id, kNotePoolFirst, kNotePoolLast)) {
        const uint32_t n = (id - kNotePoolFirst) >> 1;
        key = static_cast<uint16_t>(((id & 1) ? kNotePoolNoteKey : kNotePoolSecondKey) + n);
    } else {
        return false;
    }
    return true;
}

int32_t IdFromKeyRules(uint32_t key)
{
    if (InRange(key, 1824, 1826))
        return static_cast<int32_t>(key - kZirazoKeyOffset);
    if (key == kOutputKey)
        return kOutputId;
    if (key == kModWheelKey)
        return kModWheelId;
    if (InRange(key, 17, 80))
        return static_cast<int32_t>(key + kArpRestKeyOffset);
    for (uint32_t j : kStepReverseOrder)
        if (InRange(key, kStepKeyBase[j], kStepKeyBase[j] + kStepCount - 1))
            return static_cast<int32_t>(kStepsFirst + kStepParamCount * (key - kStepKeyBase[j]) + j);
    if (InRange(key, kNotePoolSecondKey, kNotePoolSecondKey + kNotePoolCount - 1))
        return static_cast<int32_t>(kNotePoolFirst + 1 + 2 * (key - kNotePoolSecondKey));
    if (InRange(key, kNotePoolNoteKey, kNotePoolNoteKey + kNotePoolCount - 1))
        return static_cast<int32_t>(kNotePoolFirst + 2 * (key - kNotePoolNoteKey));
    return VX21::kNoParameter;
}

int32_t FindInModuleTable(uint16_t key, const ModuleTable& module)
{
    for (const SysexKeyRow& row : module.table)
        if (row.m_second == key)
            return static_cast<int32_t>(module.firstId + row.m_first);
    return VX21::kNoParameter;
}

int32_t FindInIdTable(uint16_t key, SysexKeyTable table)
{
    KX::ParamDescriptorT<KX::VariantFast> found;
    if (FindParamForSysexKey(key, table, found, 0) != KX::S_OK)
        return VX21::kNoParameter;
    return static_cast<int32_t>(found.m_id);
}

int32_t IdFromKeyTables(uint16_t key)
{
    static constexpr ModuleTable kBeforeEnvelopes[] = {
        {kOctaveFirst, kOctaveKeys}, {kFilterFirst, kFilterKeys}, {kLfo1First, kLfo1Keys},
        {kLfo2First, kLfo2Keys},     {kOsc1First, kOsc1Keys},     {kOsc2First, kOsc2Keys},
        {kEnvelopesFirst, kEnvelopesKeys}};
    static constexpr ModuleTable kAfterEnvelopes[] = {
        {kMixerFirst, kMixerKeys},       {kArpFirst, kArpKeys},
        {kSettingsFirst, kSettingsKeys}, {kGlobalsFirst, kGlobalsKeys},
        {kSequenceFirst, kSequenceKeys}};
    int32_t id = FindInIdTable(key, kModulationIdKeys);
    for (const ModuleTable& module : kBeforeEnvelopes)
        if (id < 0)
            id = FindInModuleTable(key, module);
    if (id < 0)
        id = FindInIdTable(key, kEnvelopeIdKeys);
    for (const ModuleTable& module : kAfterEnvelopes)
        if (id < 0)
            id = FindInModuleTable(key, module);
    return id;
}

KX::MidiMessage MakeTemplateMessage()
{
    KX::MidiMessage message;
    const uint8_t header[] = {VX21::kSysexStart, VX21::kManufacturerId, VX21::kDeviceId, 0x10};
    for (uint8_t byte : header)
        message.AddByte(byte);
    for (int i = 0; i < 12; ++i)
        message.AddByte(0);
    message.AddByte(VX21::kSysexEnd);
    return message;
}

} // namespace

const KX::MidiMessage SysexTemplateMessage = MakeTemplateMessage();

std::span<const VX21::SysexCommandRow> VX21::GetSysexCommandTable() { return kCommandTable; }

signed char GetSysexCMDValue(EditorFirmwareSysexMessageTypes type)
{
    for (const auto& row : kCommandTable)
        if (row.m_first == type)
            return row.m_second;
    KX::ThrowLogicErrorText("Logic Error : Unknown SysEx Message Type : GetSysexCMDValue : "
                            "ZirazoEditor/Panel/Engine/VX21MidiUtils : Line 69");
}

bool FindSysexMessageType(signed char command, EditorFirmwareSysexMessageTypes& type)
{
    for (const auto& row : kCommandTable)
        if (row.m_second == command) {
            type = row.m_first;
            return true;
        }
    return false;
}

uint16_t GetSysexParamKey(uint32_t index, VX21::SysexKeyTable table)
{
    for (const SysexKeyRow& row : table)
        if (row.m_first == index)
            return row.m_second;
    KX::ThrowLogicErrorText("Logic Error : SysEx Parameter Key Not Found : GetSysexParamKey : "
                            "ZirazoEditor/Panel/Engine/VX21MidiUtils : Line 272");
}

KX::HRESULT FindParamForSysexKey(uint16_t key, VX21::SysexKeyTable table,
                                 KX::ParamDescriptorT<KX::VariantFast>& output, int32_t offset)
{
    for (const SysexKeyRow& row : table)
        if (row.m_second == key) {
            output.m_id = row.m_first + static_cast<uint32_t>(offset);
            output.m_descriptor.Clear();
            return KX::S_OK;
        }
    return KX::E_INVALIDARG;
}

uint16_t GetSysexParamKeyForParameter(uint32_t paramId)
{
    uint16_t key = VX21::kNoSysexKey;
    if (KeyFromRules(paramId, key) || KeyFromModuleTables(paramId, key) || KeyFromRepeatedModules(paramId, key))
        return key;
    return VX21::kNoSysexKey;
}

int32_t GetParameterIdForSysexKey(uint16_t key)
{
    const int32_t id = IdFromKeyRules(key);
    return id >= 0 ? id : IdFromKeyTables(key);
}

KX::ParamDescriptorT<KX::VariantFast> GetParameterForSysexKey(uint16_t key)
{
    KX::ParamDescriptorT<KX::VariantFast> result;
    result.m_id = static_cast<uint32_t>(GetParameterIdForSysexKey(key));
    return result;
}
