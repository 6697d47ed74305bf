/*
 * Checks what the MIDI device link makes of incoming bytes: notifications for keys, wheel, hold
 * button and dumps, and direct calls to the receiver for parameter values. Small builders produce
 * complete messages, which the tests then alter to get the faulty ones. Feed passes a message to
 * the parser on the test's own thread and returns what was posted, and Only insists on a single
 * notification and unwraps its payload. Since values bypass the notifications, tests that expect
 * no effect look at the receiver too. The loopback test sends the same kinds of message through
 * the capture thread and therefore has to wait for results.
 */
#include "DeviceLinkRig.h"

#include "KXFramework/Midi/MidiCaptureNotificationData.h"
#include "KXFramework/Midi/MidiCommInterface.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "Panel/Engine/DeviceCommunicationInterfaceMidiMemberData.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/PatchCodec.h"
#include "Panel/Engine/SysexMessageBuilders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace KX;
using namespace DeviceLinkTesting;

namespace {

// Builds a 17-byte message: four leading bytes, the key in two, the value in three, zeros up to
// byte 15 and the closing 0xF7.
Bytes CapturedParameterValue(uint8_t keyHigh, uint8_t keyLow, uint16_t value)
{
    Bytes m{0xF0, 0x04, 0x31, 0x12, keyHigh, keyLow, 0, 0, 0};
    // System exclusive data bytes carry seven bits each, so a 16-bit value takes three of them, at
    // positions 6 to 8.
    VX21::SplitSysexParamValue(value, &m[6]);
    m.resize(16, 0);
    m.push_back(0xF7);
    return m;
}

// Records whose every field survives a round trip through the codec.
void FillCapturedRecords(PatchMainRecord& main, PatchSequenceRecord& sequence)
{
    // Two characters share a word, the first in the low byte, so this stores 0x6241.
    main.name[0] = 'A' | ('b' << 8);
    main.flags[0] = 1;
    main.flags[84] = 1;
    main.bytes[1] = 42;
    // Values are made from words because that is how they travel. An arbitrary number might come
    // back slightly different and fail the byte comparison.
    main.values[0] = PatchCodec::WordToPatchValue(8191);
    main.values[42] = PatchCodec::WordToPatchValue(static_cast<uint16_t>(-4000));
    sequence.flags[383] = 1;
    sequence.bytes[243] = 7;
    sequence.values[82] = PatchCodec::WordToPatchValue(1234);
}

// Byte 3 selects the kind of message. With 0x04 the parser takes the dump as the current patch
// instead of a stored one.
Bytes CurrentPatchDump(const PatchMainRecord& main, const PatchSequenceRecord& sequence)
{
    Bytes dump = ToBytes(BuildPatchDumpMessage(main, sequence));
    dump[3] = 0x04;
    return dump;
}

// Keeps the builder's own message kind and fills in the bank and preset, which the parser hands
// back with the patch.
Bytes StoredPatchDump(const PatchMainRecord& main, const PatchSequenceRecord& sequence, uint8_t bank, uint8_t preset)
{
    Bytes dump = ToBytes(BuildPatchDumpMessage(main, sequence));
    dump[5] = bank;
    dump[6] = preset;
    return dump;
}

// Builds a globals dump of 17 words: a header of seven, one word of 0x4005, seven words holding
// two bytes each and two values. The result has 23 leading bytes, 51 for the words and the closing
// 0xF7, 75 in all. Versions the parser refuses can be built as well, with a count and checksum
// that are still right.
Bytes GlobalsDump(uint8_t version)
{
    std::vector<uint16_t> w = {static_cast<uint16_t>(0xFE00 | version), 0, 0, 15, 14, 2, 0};
    w.push_back(0x4005);
    for (uint32_t i = 0; i < 7; ++i)
        w.push_back(static_cast<uint16_t>((2 * i) << 8 | (2 * i + 1)));
    // The byte pairs above run from 0 to 13 with the even one in the high half, so byte 13 of the
    // decoded record must be 13.
    w.push_back(8191);
    w.push_back(static_cast<uint16_t>(-8191));
    // The count covers all 17 words, header included, but the checksum only the ten that follow
    // the header. Both can be filled in only once the body is complete.
    w[1] = static_cast<uint16_t>(w.size());
    w[6] = SumPatchWords(w.data() + 7, static_cast<uint32_t>(w.size() - 7));
    Bytes dump{0xF0, 0x04, 0x31, 0x07, version};
    // The words start at byte 23, so word n begins at 23 + 3 * n. The checksum test relies on this
    // to hit a chosen word.
    dump.resize(23, 0);
    for (uint16_t word : w) {
        uint8_t b[3];
        VX21::SplitSysexParamValue(word, b);
        dump.insert(dump.end(), b, b + 3);
    }
    dump.push_back(0xF7);
    return dump;
}

// Holds one link, its receiver and a recorder for the notifications the tests expect. SetUp and
// TearDown also switch process-wide MIDI state, so both have to run for each test.
class MidiDeviceLinkParser : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps MIDI hardware attached to the machine out of the test. TearDown switches it back
        // on for whatever runs next.
        Platform::MidiUseSystemDevices(false);
        // The notification center outlives a single test, so leftovers from an earlier one are
        // dropped before recording starts.
        CenterRecorder::Center()->DiscardQueued();
        m_link = LDeviceCommunicationInterfaceMidi::Create(nullptr, nullptr); // what it captures goes to the receiver
        m_link->SetReceiver(&m_receiver);
        // A test that expects another notification has to add its name to this list.
        m_recorder = CenterRecorder::Create({VX21_KEY_PRESS_NOTIFICATION, VX21_PITCH_WHEEL_MOVED_NOTIFICATION,
                                             VX21_HOLD_BUTTON_STATE_CHANGED_NOTIFICATION, VX21_PATCH_RECIEVED_NOTIFICATION,
                                             VX21_IMPORT_PATCH_RECEIVED_FROM_DEVICE_NOTIFICATION,
                                             VX21_GLOBAL_SETTINGS_RECIEVED_NOTIFICATION, VX21_DUMP_REFUSED_NOTIFICATION});
    }
    void TearDown() override
    {
        // The recorder and the link go first, so that anything the link posted up to its end is
        // discarded with the rest of the queue.
        m_recorder = nullptr;
        m_link = nullptr;
        CenterRecorder::Center()->DiscardQueued();
        Platform::MidiUseSystemDevices(true);
    }

    // Hands the bytes to the parser as the capture thread would, and drains what it posted.
    std::vector<CenterRecorder::Posted> Feed(const Bytes& bytes)
    {
        auto capture = LMidiCaptureNotificationData::Create(nullptr, nullptr);
        capture->Append(reinterpret_cast<const int8_t*>(bytes.data()), bytes.size());
        RCPtr<LNotification> notification;
        LNotification::Create(notification, NID_MIDI_DATA_CAPTURED, ConstRCPtr<LRefCountedObject>(capture));
        // The handler is called directly, so its work is done when it returns and the drain below
        // needs no waiting. It answers 1 for dropped messages too, so the result says nothing
        // about whether the bytes were understood.
        EXPECT_EQ(m_link->GetMemberData().OnMidiDataCaptured(nullptr, notification), 1);
        return m_recorder->Drain();
    }

    template <class Record>
    static const Record& Only(const std::vector<CenterRecorder::Posted>& posted, const WideChar* name)
    {
        // Returned when a check fails, so the caller compares against default fields and reports a
        // mismatch instead of following a null pointer. It is static because a reference to it
        // leaves the function.
        static const Record none{};
        EXPECT_EQ(posted.size(), 1u);
        // EXPECT_EQ does not stop the function, so this return is what keeps posted[0] from being
        // read in an empty list.
        if (posted.size() != 1)
            return none;
        EXPECT_EQ(posted[0].name, InternNotificationName(name));
        // The right name does not prove the right payload type, so the cast checks that
        // separately.
        const auto* record = dynamic_cast<const VX21Payload<Record>*>(posted[0].payload.Get());
        EXPECT_NE(record, nullptr);
        return record != nullptr ? *record : none;
    }

    RecordingReceiver m_receiver;
    RCPtr<LDeviceCommunicationInterfaceMidi> m_link;
    RCPtr<CenterRecorder> m_recorder;
};

} // namespace

// The low four bits of the status byte are the channel and are dropped: 0x99 is reported as 0x90
// and 0x8F as 0x80. A note-on with velocity 0 stays a note-on and is not turned into a note-off.
TEST_F(MidiDeviceLinkParser, NotesOnEveryChannel)
{
    struct Case {
        Bytes bytes;
        uint8_t status, note, velocity;
    };
    const Case cases[] = {
        {{0x90, 0x3C, 0x64}, 0x90, 60, 100},
        {{0x99, 0x3C, 0x00}, 0x90, 60, 0},
        {{0x80, 0x3C, 0x40}, 0x80, 60, 64},
        {{0x8F, 0x7F, 0x7F}, 0x80, 127, 127},
    };
    for (const Case& c : cases) {
        const auto& key = Only<VX21MidiKeyPressNotificationData>(Feed(c.bytes), VX21_KEY_PRESS_NOTIFICATION);
        EXPECT_EQ(key.status, c.status);
        EXPECT_EQ(key.note, c.note);
        EXPECT_EQ(key.velocity, c.velocity);
    }
}

TEST_F(MidiDeviceLinkParser, PitchWheelPositions)
{
    // The position is a 14-bit number, low seven bits first, divided by 16383. The bytes 0x00,
    // 0x40 give 64 * 128 = 8192, a hair above one half, and 0x7F, 0x7F give 16383 and so exactly
    // 1.
    const std::pair<Bytes, double> cases[] = {
        {{0xE0, 0x00, 0x40}, 8192.0 / 16383.0}, {{0xE0, 0x7F, 0x7F}, 1.0}, {{0xE5, 0x00, 0x00}, 0.0}};
    for (const auto& [bytes, position] : cases) {
        const auto& wheel =
            Only<VX21DevicePitchWheelMovedNotificationData>(Feed(bytes), VX21_PITCH_WHEEL_MOVED_NOTIFICATION);
        EXPECT_DOUBLE_EQ(wheel.position, position);
    }
}

TEST_F(MidiDeviceLinkParser, HoldButtonHeldAndReleasedOtherControllersIgnored)
{
    EXPECT_TRUE(Only<HoldStateOnDeviceChangedNotificationData>(Feed({0xB0, 0x49, 0x7F}),
                                                               VX21_HOLD_BUTTON_STATE_CHANGED_NOTIFICATION)
                    .held);
    EXPECT_FALSE(Only<HoldStateOnDeviceChangedNotificationData>(Feed({0xB3, 0x49, 0x00}),
                                                                VX21_HOLD_BUTTON_STATE_CHANGED_NOTIFICATION)
                     .held);
    // Any value above 0 that is tried here counts as held, even 1, so there is no threshold at the
    // middle of the range.
    EXPECT_TRUE(Only<HoldStateOnDeviceChangedNotificationData>(Feed({0xB0, 0x49, 0x01}),
                                                               VX21_HOLD_BUTTON_STATE_CHANGED_NOTIFICATION)
                    .held);
    EXPECT_TRUE(Feed({0xB0, 0x40, 0x7F}).empty()) << "sustain";
}

TEST_F(MidiDeviceLinkParser, ShortUnknownAndMalformedMessagesAreDroppedWithoutEffect)
{
    // The message with key 5672 (0x2C * 128 + 0x28) is complete and well formed, so it is dropped
    // for its key alone. The last two have the same 17 bytes of length as a parameter value and
    // differ in the kind of message.
    const Bytes cases[] = {
        {0xA0, 0x3C, 0x10},                    // polyphonic pressure
        {0xC0, 0x05},                          // program change
        {0xD0, 0x20},                          // channel pressure
        {0x90, 0x3C},                          // a note cut short
        {0xE0},                                // a pitch bend cut short
        {0xF0, 0x04, 0x31, 0x12, 0x1C, 0x1B, 0xF7}, // a parameter value cut short
        {0xF8},                                // clock
        CapturedParameterValue(0x2C, 0x28, 100),       // key 5672: no parameter
        {0xF0, 0x04, 0x31, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7}, // a type the editor ignores
        {0xF0, 0x04, 0x31, 0x55, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7}, // no such command
    };
    // The index is printed on failure to show which message was not dropped.
    int index = 0;
    for (const Bytes& bytes : cases)
        EXPECT_TRUE(Feed(bytes).empty()) << index++;
    // A current patch without its words is a dump cut short: only its refusal is posted.
    const Bytes truncated[] = {
        {0xF0, 0x04, 0x31, 0x04, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7}, // no words
        {0xF0, 0x04, 0x31, 0x04, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0xF7}, // 26
    };
    for (const Bytes& bytes : truncated)
        EXPECT_EQ(Only<VX21DumpRefusedNotificationData>(Feed(bytes), VX21_DUMP_REFUSED_NOTIFICATION).reason,
                  PatchCodec::kTooFewWords);
    // Parameter values are never posted, so an empty notification list would not reveal one that
    // got through.
    EXPECT_TRUE(m_receiver.Values().empty());
}

// The bytes 0x1C, 0x1B form the key 28 * 128 + 27 = 3611, which the receiver gets as id 6. The
// value -8191 travels as the word 57345 and must come back with its sign.
TEST_F(MidiDeviceLinkParser, ParameterValueReachesTheReceiverById)
{
    EXPECT_TRUE(Feed(CapturedParameterValue(0x1C, 0x1B, 8191)).empty()) << "nothing is posted for a value";
    EXPECT_TRUE(Feed(CapturedParameterValue(0x1C, 0x1B, static_cast<uint16_t>(-8191))).empty());
    const auto values = m_receiver.Values();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], (std::pair<int32_t, int16_t>{6, 8191}));
    EXPECT_EQ(values[1], (std::pair<int32_t, int16_t>{6, -8191}));
}

TEST_F(MidiDeviceLinkParser, DumpsAreDecodedAndPosted)
{
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    FillCapturedRecords(main, sequence);

    const Bytes current = CurrentPatchDump(main, sequence);
    // The size is 23 leading bytes, 318 words of three bytes each and the closing 0xF7.
    ASSERT_EQ(current.size(), 978u);
    const auto& patch = Only<VX21PatchRecievedNotificationData>(Feed(current), VX21_PATCH_RECIEVED_NOTIFICATION);
    // Comparing whole records also catches a value that was decoded into a field meant to stay at
    // its default.
    EXPECT_EQ(std::memcmp(&patch.main, &main, sizeof main), 0);
    EXPECT_EQ(std::memcmp(&patch.sequence, &sequence, sizeof sequence), 0);

    const auto& stored = Only<VX21ImportPatchRecievedNotificationData>(
        Feed(StoredPatchDump(main, sequence, 3, 9)), VX21_IMPORT_PATCH_RECEIVED_FROM_DEVICE_NOTIFICATION);
    EXPECT_EQ(stored.bank, 3);
    EXPECT_EQ(stored.preset, 9);
    EXPECT_EQ(std::memcmp(&stored.sequence, &sequence, sizeof sequence), 0);

    // These are the versions the parser accepts. The builder puts the value words into each dump,
    // yet version 2 must leave the values at zero, while from version 3 on the word 8191 becomes
    // 1.
    for (uint8_t version = 2; version <= 4; ++version) {
        const auto& globals = Only<VX21GlobalParameteresRecievedNotificationData>(
            Feed(GlobalsDump(version)), VX21_GLOBAL_SETTINGS_RECIEVED_NOTIFICATION);
        EXPECT_EQ(globals.globals.flags[0], 1) << int(version);
        EXPECT_EQ(globals.globals.bytes[13], 13);
        EXPECT_FLOAT_EQ(globals.globals.values[0], version == 2 ? 0.0f : 1.0f) << "version 2 has no values";
    }
}

TEST_F(MidiDeviceLinkParser, RejectedDumpsPostOnlyTheirRefusal)
{
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    FillCapturedRecords(main, sequence);
    Bytes badChecksum = CurrentPatchDump(main, sequence);
    // Changes the last byte of word 10 by one bit, which keeps it a valid seven-bit byte. The
    // checksum in the header stays as it was and no longer matches.
    badChecksum[23 + 3 * 10 + 2] ^= 0x01; // a word of the main block's body
    Bytes shortDump = CurrentPatchDump(main, sequence);
    // Cuts out everything from byte 500 up to the closing 0xF7, which stays. The message is thus
    // complete as MIDI, at 501 bytes, and only the dump inside it is too short.
    shortDump.erase(shortDump.begin() + 500, shortDump.end() - 1);
    struct Case {
        const char* what;
        Bytes dump;
        VX21DumpKind kind;
        int32_t reason;
    };
    // Version 5 is the first above the accepted range, and its count and checksum are right, so
    // the version alone causes the refusal.
    const Case cases[] = {
        {"checksum", badChecksum, VX21DumpKind::CurrentPatch, PatchCodec::kChecksumMismatch},
        {"short", shortDump, VX21DumpKind::CurrentPatch, PatchCodec::kTooFewWords},
        {"globals version", GlobalsDump(5), VX21DumpKind::GlobalSettings, PatchCodec::kVersionOutOfRange},
    };
    for (const Case& c : cases) {
        const auto& refused = Only<VX21DumpRefusedNotificationData>(Feed(c.dump), VX21_DUMP_REFUSED_NOTIFICATION);
        EXPECT_EQ(refused.kind, c.kind) << c.what;
        EXPECT_EQ(refused.reason, c.reason) << c.what;
    }
    EXPECT_TRUE(m_receiver.Values().empty()) << "nothing of them is taken in";
}

TEST_F(MidiDeviceLinkParser, NothingIsHandledWithoutAReceiver)
{
    // Detaching the receiver silences the notifications as well, although they do not travel
    // through it.
    m_link->SetReceiver(nullptr);
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    EXPECT_TRUE(Feed({0x90, 0x3C, 0x64}).empty());
    EXPECT_TRUE(Feed(CurrentPatchDump(main, sequence)).empty());
    EXPECT_TRUE(Feed(CapturedParameterValue(0x1C, 0x1B, 1)).empty());
    EXPECT_TRUE(m_receiver.Values().empty());
}

TEST(DeviceIdentityReply, ParsesTheIdentityReplyAndChecksItsLength)
{
    // Fills the message one byte at a time and returns the parser's result, so the link is not
    // involved.
    const auto parse = [](const Bytes& bytes, DeviceIdentity& identity) {
        MidiMessage message;
        for (uint8_t b : bytes)
            message.AddByte(b);
        return ParseIdentityReply(message, identity);
    };
    DeviceIdentity identity;
    Bytes reply = IdentityReply({1, 0, 0, 12});
    // Marks two bytes to show where they end up: byte 13 in its own field, and byte 33 as element
    // 15 of the block that starts at byte 18.
    reply[13] = 0x21;
    reply[33] = 0x33;
    ASSERT_EQ(parse(reply, identity), S_OK);
    EXPECT_EQ(identity.manufacturerId, 0x04);
    EXPECT_EQ(identity.version, (std::array<int8_t, 4>{1, 0, 0, 12}));
    EXPECT_EQ(identity.byte13, 0x21);
    EXPECT_EQ(identity.block18[15], 0x33);
    EXPECT_TRUE(identity.trailing.empty());

    DeviceIdentity other;
    // The length field has to fit the size of the message. The 36-byte reply further down is
    // accepted with 26, so this one of 35 bytes needs 25 and is refused with 24.
    EXPECT_EQ(parse(IdentityReply({2, 0, 0, 0}, 0x18), other), E_INVALIDARG) << "length field 24";
    // A refused reply leaves the identity untouched, which is also why the same object can be used
    // for the next attempts.
    EXPECT_EQ(other.version, (std::array<int8_t, 4>{0, 0, 0, 0}));
    Bytes noMaker = IdentityReply({2, 0, 0, 0});
    // Byte 5 holds the manufacturer id, and a reply with 0 there is refused.
    noMaker[5] = 0;
    EXPECT_EQ(parse(noMaker, other), E_INVALIDARG);
    EXPECT_EQ(parse({0xF0, 0x7E, 0x7F, 0x06}, other), E_INVALIDARG);

    Bytes longer = IdentityReply({2, 0, 0, 0}, 0x1A);
    // The extra byte goes in before the closing 0xF7 and comes back as trailing data.
    longer.insert(longer.end() - 1, 0x55);
    ASSERT_EQ(parse(longer, other), S_OK);
    EXPECT_EQ(other.trailing, (std::vector<int8_t>{0x55}));

    // The two versions differ only in the last number, so 12 is accepted there and 11 is not.
    EXPECT_TRUE(IsAcceptedDeviceVersion({1, 0, 0, 12}));
    EXPECT_FALSE(IsAcceptedDeviceVersion({1, 0, 0, 11}));
}

TEST_F(MidiDeviceLinkParser, IdentityReplyOfTheWrongLengthLeavesTheCheckWaiting)
{
    // A 36-byte reply with a correct length field is not an identity reply at all.
    Bytes longer = IdentityReply({2, 0, 0, 0}, 0x1A);
    longer.insert(longer.end() - 1, 0x00);
    // ParseIdentityReply by itself accepts a reply of this size, but the link drops it and its
    // stored identity stays at zero.
    EXPECT_TRUE(Feed(longer).empty());
    EXPECT_EQ(m_link->GetMemberData().GetIdentity().version, (std::array<int8_t, 4>{0, 0, 0, 0}));
    Feed(IdentityReply({2, 0, 0, 0}, 0x18));
    EXPECT_EQ(m_link->GetMemberData().GetIdentity().version, (std::array<int8_t, 4>{0, 0, 0, 0}));
    // The correct reply comes last to show that the two refused ones did not end the wait for it.
    Feed(IdentityReply({1, 2, 3, 4}));
    EXPECT_EQ(m_link->GetMemberData().GetIdentity().version, (std::array<int8_t, 4>{1, 2, 3, 4}));
}

// The whole road over the loopback: the instrument's bytes reach the parser on the capture thread.
TEST_F(MidiDeviceLinkParser, OverTheLoopbackValuesAndDumpsArrive)
{
    ScriptedPeer instrument;
    PatchMainRecord main;
    PatchSequenceRecord sequence;
    FillCapturedRecords(main, sequence);
    // The answers have to be in place before the request below, which makes the link ask for both
    // dumps.
    instrument.SetAnswer(0x00, CurrentPatchDump(main, sequence));
    instrument.SetAnswer(0x04, GlobalsDump(4));
    ASSERT_EQ(m_link->RequestDeviceData(VariantBase()), S_OK);
    instrument.Send(CapturedParameterValue(0x1C, 0x1B, 1000));
    instrument.Send({0x93, 0x40, 0x50});
    // The value arrives on the capture thread, so the test waits for it instead of reading at
    // once.
    ASSERT_TRUE(WaitUntil([&] { return m_receiver.Values().size() == 1; }));
    EXPECT_EQ(m_receiver.Values()[0], (std::pair<int32_t, int16_t>{6, 1000}));
    std::vector<CenterRecorder::Posted> posted;
    // Each drain returns only what has come in since the last, so the polls add up their results
    // until all three notifications are there.
    ASSERT_TRUE(WaitUntil([&] {
        for (auto& p : m_recorder->Drain())
            posted.push_back(p);
        return posted.size() >= 3;
    }));
    // Collected in a set because the order of arrival is not part of the check. The count is
    // compared separately, since a set would hide a duplicate.
    std::set<NotificationId> names;
    for (auto& p : posted)
        names.insert(p.name);
    EXPECT_EQ(posted.size(), 3u);
    EXPECT_EQ(names, (std::set<NotificationId>{InternNotificationName(VX21_PATCH_RECIEVED_NOTIFICATION),
                                               InternNotificationName(VX21_GLOBAL_SETTINGS_RECIEVED_NOTIFICATION),
                                               InternNotificationName(VX21_KEY_PRESS_NOTIFICATION)}));
}
