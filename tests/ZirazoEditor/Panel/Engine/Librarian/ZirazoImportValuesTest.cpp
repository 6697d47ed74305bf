// A patch dump imported from a ".syx" file holds exactly the values the same dump gives when the
// editor receives it live: value fields in the codec's own single precision, rest flags inverted
// back from their stored form.
#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "KXFramework/Utilities/Storage/Array.h"
#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/ParamValueConversion.h"
#include "Panel/Engine/SysexMessageBuilders.h"
#include "SimLoopbackLink.h"
#include "SimulatedInstrument.h"

#include "tests/ZirazoEditor/Panel/Engine/Librarian/LibraryTestSupport.h"
#include "tests/ZirazoEditor/Panel/Engine/PatchDumpSupport.h"
#include "tests/tools/brevandel-sim/SimEditorEnd.h"

#include <algorithm>
#include <random>

using namespace KX;
using namespace KXTest;

namespace {

// Whether the parameter table lets the parameter hold the value: an import keeps no other.
bool InParamRange(uint32_t id, int value)
{
    const ParamInfo* info = FindParamInfo(id);
    return info == nullptr || !info->hasRange || (value >= info->minValue && value <= info->maxValue);
}

// Device values for every parameter that has a record field: flags 0 or 1, bytes 0 to 120,
// value fields anywhere in their range, each within what the parameter table allows. The seed
// varies them from dump to dump.
DeviceValues KnownValues(uint32_t seed)
{
    std::mt19937 random(seed);
    const auto draw = [&](int low, int high) {
        return static_cast<int16_t>(std::uniform_int_distribution<int>(low, high)(random));
    };
    const auto within = [](uint32_t id, int16_t value) {
        const ParamInfo* info = FindParamInfo(id);
        return info == nullptr || !info->hasRange ? value
                                                  : static_cast<int16_t>(std::clamp<int>(value, info->minValue, info->maxValue));
    };
    DeviceValues values;
    for (uint32_t id : FieldIds(true))
        values[id] = within(id, draw(0, 1));
    for (uint32_t id : FieldIds(false))
        values[id] = within(id, draw(0, 120));
    for (const auto& [id, unused] : ValueFieldIds()) {
        const LParameterizedModule::Key key{id, VariantFast()};
        values[id] = within(id, IsBipolarParam(key) ? draw(-8191, 8191) : draw(0, 8191));
    }
    return values;
}

// Legacy version 3: the two bodies back to back with the counts that version had (81 main flags,
// 22 bytes, 41 values; 320 sequence flags, 243 bytes, 81 values) and no headers.
std::vector<uint16_t> LegacyVersion3Words(const PatchMainRecord& main, const PatchSequenceRecord& sequence)
{
    std::vector<uint16_t> words(main.name, main.name + PatchMainRecord::kNameWords);
    const auto body = [&words](const int16_t* flags, uint16_t flagCount, const int16_t* bytes, uint16_t byteCount,
                               const float* values, uint16_t valueCount) {
        uint16_t packed[64];
        words.insert(words.end(), packed, packed + PackPatchFlags(packed, flags, flagCount));
        std::vector<uint16_t> pairs((byteCount + 1) / 2);
        PackPatchBytePairs(pairs.data(), bytes, byteCount);
        words.insert(words.end(), pairs.begin(), pairs.end());
        for (uint16_t i = 0; i < valueCount; ++i)
            words.push_back(PatchCodec::PatchValueToWord(values[i]));
    };
    body(main.flags, 81, main.bytes, 22, main.values, 41);
    body(sequence.flags, 320, sequence.bytes, 243, sequence.values, 81);
    return words;
}

class ZirazoImportValues : public LibraryFolderTest {
protected:
    ZirazoImportValues() { LZirazoLibrary::Create(m_library, KXTest::TestEngineApplication::Instance()); }

    // Writes the dump file, imports it under the name and reads back the preset file it made.
    ValueArray ImportDump(const std::string& name, const std::string& dump)
    {
        m_folder.WriteFile("in/" + name + ".syx", dump);
        EXPECT_GE(m_library->ImportZirazoFile(Wide(name), Wide(m_folder / ("in/" + name + ".syx"))), 0) << name;
        return ReadPreset(PresetPath(name));
    }

    RCPtr<LZirazoLibrary> m_library;
};

// The live values of a dump: its words decoded by the codec, then read by the live loaders.
DeviceValues LiveValuesOfDump(uint8_t format, const std::vector<uint16_t>& words)
{
    PatchMainRecord main{};
    PatchSequenceRecord sequence{};
    EXPECT_EQ(DecodeSysexPatch(format, words.data(), static_cast<uint16_t>(words.size()), main, sequence), 0);
    return LiveValues(main, sequence);
}

} // namespace

TEST_F(ZirazoImportValues, ImportedDumpHoldsTheLiveValues)
{
    const struct {
        const char* name;
        uint8_t format;
        uint32_t seed;
    } cases[] = {{"Current A", PatchCodec::kEncodedVersion, 1},
                 {"Current B", PatchCodec::kEncodedVersion, 2},
                 {"Legacy 3", 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DeviceValues known = KnownValues(c.seed);
        PatchMainRecord main;
        PatchSequenceRecord sequence;
        StoreRecords(known, main, sequence);
        const bool legacy = c.format < PatchCodec::kEncodedVersion;
        if (legacy) {
            // Version 3 kept the sequence's two own values as bytes 1 and 2, in hundredths.
            sequence.bytes[1] = 37;
            sequence.bytes[2] = 71;
        }
        const std::vector<uint16_t> words = legacy ? LegacyVersion3Words(main, sequence) : EncodedWords(main, sequence);
        const DeviceValues live = LiveValuesOfDump(c.format, words);
        const ValueArray imported = ImportDump(c.name, DumpOf(words, c.format));
        ASSERT_EQ(imported.GetCount(), 771u);
        ASSERT_EQ(live.size(), known.size());
        int differing = 0, restFlags = 0;
        for (const auto& [id, value] : live) {
            restFlags += IsStepRestFlagParam(id) ? 1 : 0;
            const VariantFast stored = ValueOf(imported, id);
            EXPECT_EQ(stored.GetType(), VariantInt16) << id;
            if (stored.GetInt16() != value && ++differing <= 5)
                ADD_FAILURE() << "parameter " << id << ": " << stored.GetInt16() << " imported, " << value << " live";
            if (!legacy && value != known.at(id) && ++differing <= 5)
                ADD_FAILURE() << "parameter " << id << ": " << value << " live, " << known.at(id) << " stored";
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(restFlags, 64);
    }
}

TEST_F(ZirazoImportValues, EveryValueFieldValueComesBackUnchanged)
{
    // Each dump carries the next run of values, one in every value field whose range holds it,
    // until -8191 to 8191 have all been through an import once.
    const auto fields = ValueFieldIds();
    int next = -8191, dumps = 0, differing = 0;
    while (next <= 8191) {
        DeviceValues sent;
        for (const auto& [id, unused] : fields)
            if (next <= 8191 && InParamRange(id, next))
                sent[id] = static_cast<int16_t>(next++);
            else
                sent[id] = 0;
        PatchMainRecord main;
        PatchSequenceRecord sequence;
        StoreRecords(sent, main, sequence);
        const ValueArray imported = ImportDump("Sweep " + std::to_string(++dumps), DumpOf(EncodedWords(main, sequence)));
        for (const auto& [id, value] : sent)
            if (ValueOf(imported, id).GetInt16() != value && ++differing <= 5)
                ADD_FAILURE() << "parameter " << id << ": " << value << " sent, " << ValueOf(imported, id).GetInt16()
                              << " imported";
    }
    EXPECT_EQ(differing, 0);
}

namespace {

std::vector<uint8_t> BytesOf(const MidiMessage& message)
{
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < message.GetCount(); ++i)
        bytes.push_back(message.ByteAt(i));
    return bytes;
}

std::vector<uint8_t> StoredPatchRequest(uint8_t bank, uint8_t preset)
{
    Array<VariantFast> slot;
    slot.Add(VariantFast(bank));
    slot.Add(VariantFast(preset));
    return BytesOf(BuildDataRequestMessage(VX21::kRequestStoredPatch, slot));
}

// Only the loopback's devices while it lives, whatever way the test leaves.
struct LoopbackDevicesOnly {
    LoopbackDevicesOnly() { Platform::MidiUseSystemDevices(false); }
    ~LoopbackDevicesOnly() { Platform::MidiUseSystemDevices(true); }
};

} // namespace

TEST_F(ZirazoImportValues, PresetStoredOnTheInstrumentAndDumpedBackImportsAsSent)
{
    const LoopbackDevicesOnly loopback;
    BrevandelSim::LSimulatedInstrument instrument(5);
    const std::string device = "Brevandel import round trip";
    auto cable = BrevandelSim::LSimLoopbackLink::Attach(instrument, device);
    BrevandelSim::Testing::SimEditorEnd editor;
    ASSERT_TRUE(editor.Open(device));

    DeviceValues sent = KnownValues(7);
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    StoreRecords(sent, main, sequence);
    ASSERT_TRUE(editor.Send(BytesOf(BuildStorePatchMessage(main, sequence, 4, 11))));
    ASSERT_TRUE(Platform::Testing::WaitUntil([&] { return instrument.Counters().stores == 1; }));
    ASSERT_TRUE(editor.Send(StoredPatchRequest(4, 11)));
    ASSERT_TRUE(editor.WaitForMessages(1));
    const std::vector<uint8_t> dump = editor.Messages().front();
    ASSERT_EQ(dump.size(), VX21::kPatchDumpBytes);

    const ValueArray imported = ImportDump("Round Trip", std::string(dump.begin(), dump.end()));
    ASSERT_EQ(imported.GetCount(), 771u);
    EXPECT_EQ(TextOf(imported, KX::kZirazoNameId), "Round Trip");
    int differing = 0;
    for (const auto& [id, value] : sent)
        if (ValueOf(imported, id).GetInt16() != value && ++differing <= 5)
            ADD_FAILURE() << "parameter " << id << ": " << value << " sent, " << ValueOf(imported, id).GetInt16()
                          << " imported";
    EXPECT_EQ(differing, 0);
}
