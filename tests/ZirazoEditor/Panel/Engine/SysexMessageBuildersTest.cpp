/*
 * Compares the MIDI messages made by the builders with the exact bytes expected. Bytes copies a
 * message into a vector, and Command fills a short head up to the fixed command length, so a test
 * spells out only the meaningful part. Dumps are checked by ExpectDumpLayout, and single words in
 * them are decoded with PackSysexParamValue. A bad bank, preset or request kind must give an empty
 * message, while channel messages confine their arguments instead.
 */
#include "Panel/Engine/SysexMessageBuilders.h"

#include "KXFramework/Utilities/Storage/Array.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> Bytes(const KX::MidiMessage& message)
{
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < message.GetCount(); ++i)
        bytes.push_back(message.ByteAt(i));
    return bytes;
}

// Pads the head with zeros to 16 bytes and closes it with F7, 17 bytes in all. A head longer than
// 16 bytes would be cut by resize.
std::vector<uint8_t> Command(std::vector<uint8_t> head)
{
    head.resize(16, 0);
    head.push_back(0xF7);
    return head;
}

KX::Array<KX::VariantFast> Elements(int32_t a, int32_t b)
{
    KX::Array<KX::VariantFast> elements;
    elements.Add(KX::VariantFast(a));
    elements.Add(KX::VariantFast(b));
    return elements;
}

TEST(SysexBuilders, IdentityRequest)
{
    EXPECT_EQ(Bytes(BuildIdentityRequest()), (std::vector<uint8_t>{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
}

TEST(SysexBuilders, ParameterChange)
{
    // The key goes out as two seven-bit bytes: 3611 is 28 * 128 + 27, hence 1C 1B. The value is
    // split into its top four bits with 0x40 added, then two groups of six bits, so 8191 gives 41
    // 3F 3F.
    EXPECT_EQ(Bytes(BuildParameterChangeMessage(3611, 8191)),
              Command({0xF0, 0x04, 0x31, 0x11, 0x1C, 0x1B, 0x41, 0x3F, 0x3F}));
    EXPECT_EQ(Bytes(BuildParameterChangeMessage(1, 0xE001)),
              Command({0xF0, 0x04, 0x31, 0x11, 0x00, 0x01, 0x4E, 0x00, 0x01}));
    EXPECT_EQ(Bytes(BuildParameterChangeMessage(0, 0)), Command({0xF0, 0x04, 0x31, 0x11, 0, 0, 0x40, 0, 0}));
}

TEST(SysexBuilders, PackSysexParamValueJoinsEveryValue)
{
    EXPECT_EQ(PackSysexParamValue(0x4E, 0x00, 0x01), 0xE001);
    // The counter is 32 bits wide because a uint16_t would wrap to 0 before reaching 65536 and the
    // loop would not end.
    for (uint32_t v = 0; v < 65536; ++v) {
        uint8_t b[3];
        VX21::SplitSysexParamValue(static_cast<uint16_t>(v), b);
        ASSERT_LT(b[0] | b[1] | b[2], 0x80);
        ASSERT_EQ(PackSysexParamValue(b[0], b[1], b[2]), v);
    }
}

TEST(SysexBuilders, LoadZirazo)
{
    EXPECT_EQ(Bytes(BuildLoadZirazoMessage(0, 0)), Command({0xF0, 0x04, 0x31, 0x13, 0x00, 0x00}));
    // The slot is bank * 16 + preset, high seven bits first: 15 * 16 + 15 is 255, or 1 * 128 +
    // 127, hence 01 7F.
    EXPECT_EQ(Bytes(BuildLoadZirazoMessage(15, 15)), Command({0xF0, 0x04, 0x31, 0x13, 0x01, 0x7F}));
    // Bank first: bank 2, preset 5 is slot 37; bank 9, preset 3 is slot 147.
    EXPECT_EQ(Bytes(BuildLoadZirazoMessage(2, 5)), Command({0xF0, 0x04, 0x31, 0x13, 0x00, 0x25}));
    EXPECT_EQ(Bytes(BuildLoadZirazoMessage(9, 3)), Command({0xF0, 0x04, 0x31, 0x13, 0x01, 0x13}));
    // Out of range values must be refused before the slot is computed: bank 0, preset 16 would
    // otherwise pass for bank 1, preset 0.
    EXPECT_EQ(BuildLoadZirazoMessage(16, 0).GetCount(), 0u);
    EXPECT_EQ(BuildLoadZirazoMessage(0, 16).GetCount(), 0u);
}

TEST(SysexBuilders, DataRequests)
{
    const KX::Array<KX::VariantFast> none;
    EXPECT_EQ(Bytes(BuildDataRequestMessage(0, none)), Command({0xF0, 0x04, 0x31, 0x06, 0x00, 0x00, 0x00}));
    // Kind 1 needs two elements, bank then preset. The byte sent is not always the kind itself, as
    // kind 2 goes out as 04.
    EXPECT_EQ(Bytes(BuildDataRequestMessage(1, Elements(2, 5))), Command({0xF0, 0x04, 0x31, 0x06, 0x01, 0x02, 0x05}));
    EXPECT_EQ(Bytes(BuildDataRequestMessage(2, none)), Command({0xF0, 0x04, 0x31, 0x06, 0x04, 0x00, 0x00}));
    EXPECT_EQ(BuildDataRequestMessage(3, none).GetCount(), 0u);
    EXPECT_EQ(BuildDataRequestMessage(-1, none).GetCount(), 0u);
    // A stored-patch request never carries a bank or preset with bit 7 set.
    EXPECT_EQ(BuildDataRequestMessage(1, Elements(16, 0)).GetCount(), 0u);
    EXPECT_EQ(BuildDataRequestMessage(1, Elements(0, 200)).GetCount(), 0u);
    EXPECT_EQ(BuildDataRequestMessage(1, none).GetCount(), 0u);
    EXPECT_EQ(VX21::CheckBankAndPreset(15, 15), KX::S_OK);
    EXPECT_EQ(VX21::CheckBankAndPreset(16, 0), KX::E_INVALIDARG);
}

// Checks what a dump and a store have in common. The 978 bytes are a 7-byte head, 16 zeros, 318
// words of three bytes and the closing F7. A failed ASSERT leaves only this helper, and the
// calling test goes on.
void ExpectDumpLayout(const KX::MidiMessage& message, uint8_t command, uint8_t bank, uint8_t preset)
{
    ASSERT_EQ(message.GetCount(), 978u);
    const std::vector<uint8_t> bytes = Bytes(message);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 7)),
              (std::vector<uint8_t>{0xF0, 0x04, 0x31, command, 0x07, bank, preset}));
    for (uint32_t i = 7; i < 23; ++i)
        EXPECT_EQ(bytes[i], 0);
    // The first codec word, 0xEF07.
    EXPECT_EQ(bytes[23], 0x4E);
    EXPECT_EQ(bytes[24], 0x3C);
    EXPECT_EQ(bytes[25], 0x07);
    for (uint32_t i = 23; i < 977; ++i)
        ASSERT_LT(bytes[i], 0x80) << i;
    EXPECT_EQ(bytes[977], 0xF7);
}

TEST(SysexBuilders, PatchDumpAndStore)
{
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    main.values[0] = -1.0f;
    ExpectDumpLayout(BuildPatchDumpMessage(main, sequence), 0x02, 0, 0);
    ExpectDumpLayout(BuildStorePatchMessage(main, sequence, 3, 9), 0x05, 3, 9);
    EXPECT_EQ(BuildStorePatchMessage(main, sequence, 16, 0).GetCount(), 0u);
    EXPECT_EQ(BuildStorePatchMessage(main, sequence, 0, 128).GetCount(), 0u);
}

TEST(SysexBuilders, DumpWordsReadBackAtTheirOffsets)
{
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    main.name[0] = 0x4241;
    const std::vector<uint8_t> bytes = Bytes(BuildPatchDumpMessage(main, sequence));
    const uint32_t wordCount = (static_cast<uint32_t>(bytes.size()) - 24) / 3;
    ASSERT_EQ(wordCount, 318u);
    // Word k starts at byte 23 + 3 * k, so word 7, the first name entry, lies in bytes 44 to 46.
    const auto word = [&](uint32_t k) { return PackSysexParamValue(bytes[23 + 3 * k], bytes[24 + 3 * k], bytes[25 + 3 * k]); };
    EXPECT_EQ(word(0), 0xEF07);
    EXPECT_EQ(word(7), 0x4241);
    EXPECT_EQ(word(82), 0xEE07);
}

TEST(SysexBuilders, ChannelMessages)
{
    EXPECT_EQ(Bytes(BuildNoteMessage(0, 60, 100, true)), (std::vector<uint8_t>{0x90, 0x3C, 0x64}));
    EXPECT_EQ(Bytes(BuildNoteMessage(0, 60, 100, false)), (std::vector<uint8_t>{0x80, 0x3C, 0x64}));
    EXPECT_EQ(Bytes(BuildHoldButtonMessage(2, true)), (std::vector<uint8_t>{0xB2, 73, 127}));
    EXPECT_EQ(Bytes(BuildHoldButtonMessage(2, false)), (std::vector<uint8_t>{0xB2, 73, 0}));
    // The range 0.0 to 1.0 maps onto 14 bits, low seven bits first: 0.5 is 8192, or 64 * 128, and
    // goes out as 00 40.
    EXPECT_EQ(Bytes(BuildPitchBendMessage(0, 0.5)), (std::vector<uint8_t>{0xE0, 0x00, 0x40}));
    EXPECT_EQ(Bytes(BuildPitchBendMessage(0, 1.0)), (std::vector<uint8_t>{0xE0, 0x7F, 0x7F}));
    EXPECT_EQ(Bytes(BuildPitchBendMessage(0, 0.0)), (std::vector<uint8_t>{0xE0, 0x00, 0x00}));
}

TEST(SysexBuilders, ChannelNeverChangesTheStatus)
{
    // Channel 16 ORed in unmasked would turn a note-off into a note-on and a pitch bend into F0.
    for (uint32_t channel : {16u, 31u, 255u}) {
        // Only the low four bits may reach the status byte: 16 becomes channel 0, while 31 and 255
        // become channel 15.
        const auto ch = static_cast<uint8_t>(channel);
        EXPECT_EQ(BuildNoteMessage(ch, 60, 1, false).ByteAt(0), 0x80 | (channel & 0x0F));
        EXPECT_EQ(BuildPitchBendMessage(ch, 0.5).ByteAt(0), 0xE0 | (channel & 0x0F));
        EXPECT_EQ(BuildHoldButtonMessage(ch, true).ByteAt(0), 0xB0 | (channel & 0x0F));
    }
    EXPECT_LT(BuildNoteMessage(0, 200, 255, true).ByteAt(1), 0x80);
    EXPECT_LT(BuildNoteMessage(0, 200, 255, true).ByteAt(2), 0x80);
    EXPECT_EQ(Bytes(BuildPitchBendMessage(0, 7.0)), (std::vector<uint8_t>{0xE0, 0x7F, 0x7F}));
}

TEST(SysexBuilders, ShortMessagesStayInline)
{
    KX::MidiMessage message = BuildNoteMessage(0, 1, 2, true);
    EXPECT_TRUE(message.IsInline());
    // Growing to 17 bytes leaves the inline storage and shrinking to 2 returns to it; the bytes
    // already written must survive both changes.
    message.SetCount(17);
    EXPECT_FALSE(message.IsInline());
    EXPECT_EQ(message.ByteAt(0), 0x90);
    message.SetCount(2);
    EXPECT_TRUE(message.IsInline());
    EXPECT_EQ(message.ByteAt(1), 1);
}

} // namespace
