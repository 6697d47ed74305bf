/*
 * Exercises the MIDI device link end to end against scripted instruments on a loopback, without
 * hardware. The fixture builds a link around a recording engine. Tests either call the link
 * directly, post requests to the application center and drain it so that the handlers run, or
 * start the link's worker thread and wait for its passes. What the link sent is read from the
 * peer, what it posted from a center recorder, and what it asked of the engine from the engine's
 * counters. The center and the application object are shared by the tests, so the fixture and the
 * settings helper put them back afterwards.
 */
#include "DeviceLinkRig.h"

#include "KXFramework/ObjectBase/Holder.h"
#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "KXFramework/System/LIniFileManager.h"
#include "Panel/Engine/DeviceCommunicationInterfaceMidiMemberData.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/SysexMessageBuilders.h"
#include "tests/support/StringPrinter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngineApplication.h"

#include <gtest/gtest.h>

#include <optional>

using namespace KX;
using namespace DeviceLinkTesting;

namespace {

// Builds one entry of a batch as a three-part array: value first, id second, an empty part last.
// RecordingReceiver reads entries by the same positions, so the order matters.
VariantFast ValueEntry(int32_t id, int16_t value)
{
    const VariantFast parts[] = {VariantFast(value), VariantFast(id), VariantFast()};
    return VariantFast(parts, 3);
}

ParamKey KeyOf(uint32_t id)
{
    return ParamKey{id, VariantFast()};
}

// Wraps the record in a typed payload and only queues it. Nothing is sent until someone drains the
// center, for example through CenterRecorder::Drain, and the handler then runs on the draining
// thread.
template <class Record>
void PostLinkRequest(const WideChar* name, const Record& record)
{
    RCPtr<VX21Payload<Record>> payload(new VX21Payload<Record>());
    // The cast limits the assignment to the record part of the payload and leaves the rest of the
    // payload object alone.
    static_cast<Record&>(*payload) = record;
    RCPtr<LNotification> notification;
    LNotification::Create(notification, name, ConstRCPtr<LRefCountedObject>(payload));
    CenterRecorder::Center()->PostNotification(notification);
}

class MidiDeviceLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::MidiUseSystemDevices(false);
        // The center outlives a single test, so notifications left over from an earlier one would
        // otherwise reach this test's recorder.
        CenterRecorder::Center()->DiscardQueued();
        // Handed as the engine hands itself: no engine is installed anywhere.
        m_engine = KX::RCPtr<RecordingEngine>(new RecordingEngine());
        m_link = LDeviceCommunicationInterfaceMidi::Create(m_engine.Get(), &KXTest::TestEngineApplication::Instance());
        // The engine keeps a plain pointer back to the link, and its ConnectToDevice calls the
        // link through it. Tests that want a connection attempt to do nothing set it to null.
        m_engine->link = m_link.Get();
        m_link->SetReceiver(&m_receiver);
    }
    void TearDown() override
    {
        // The link goes first: it was given the engine as a plain pointer and the receiver by
        // address, and its worker may still be inside an engine call. Releasing it waits for that
        // pass, after which the engine can go.
        m_link = nullptr;
        m_engine = nullptr;
        CenterRecorder::Center()->DiscardQueued();
        Platform::MidiUseSystemDevices(true);
    }

    LDeviceCommunicationInterfaceMidi::MemberData& Data() { return m_link->GetMemberData(); }

    KX::RCPtr<RecordingEngine> m_engine;
    RecordingReceiver m_receiver;
    RCPtr<LDeviceCommunicationInterfaceMidi> m_link;
};

// A settings document with the two port names, in a folder of its own.
class LinkUserSettings {
public:
    // A null name leaves its key unset, which is how a test expresses that no port was ever
    // stored.
    LinkUserSettings(const char16_t* input, const char16_t* output)
    {
        const std::string path = m_folder / "UserSettings.ini";
        m_manager->OpenSettingsFile(IIniFileManager::WString(path.c_str()), u"1.0", u"Velmora", m_handle);
        if (input != nullptr)
            m_manager->SetString(m_handle, u"InputPortName", input);
        if (output != nullptr)
            m_manager->SetString(m_handle, u"OutputPortName", output);
        KXTest::TestEngineApplication::Instance().SetUserSettingsFile(m_handle);
    }
    // The application lets go of the file before it is closed, so that it is never left holding a
    // closed handle.
    ~LinkUserSettings()
    {
        KXTest::TestEngineApplication::Instance().SetUserSettingsFile(nullptr);
        m_manager->CloseSettingsFile(m_handle, false);
    }

private:
    // Declared first and therefore destroyed last, when the settings file inside it has already
    // been closed by the destructor body.
    KXTest::TempFolder m_folder;
    RCPtr<LIniFileManager> m_manager{KXTest::TestEngineApplication::Instance().GetSettingsManager()};
    IIniFileManager::Handle m_handle{nullptr};
};

} // namespace

TEST_F(MidiDeviceLink, FixedAnswers)
{
    EXPECT_EQ(m_link->GetCommunicationType(), 3);
    EXPECT_EQ(m_link->OpenDevice(), 0);
    Array<VariantBase> devices;
    // Starting from three elements shows that the enumeration sets the count itself: the result
    // must be exactly one, neither appended to the old ones nor left beside them.
    devices.SetCount(3);
    EXPECT_EQ(m_link->EnumerateDevices(devices, 0), 0);
    ASSERT_EQ(devices.GetCount(), 1u);
    EXPECT_EQ(devices.GetAt(0)->GetType(), VariantUInt32);
    EXPECT_EQ(devices.GetAt(0)->GetUInt32(), 0u);
    uint8_t block[kDeviceInfoSize];
    // A non-zero fill makes the check meaningful, since a call that wrote nothing would leave 0xAA
    // behind.
    std::fill(std::begin(block), std::end(block), 0xAA);
    EXPECT_EQ(m_link->GetDeviceInfo(VariantBase(), block), 0);
    EXPECT_TRUE(std::all_of(std::begin(block), std::end(block), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(m_link->ReadDeviceData(0, 0), E_FAIL);
    EXPECT_EQ(m_link->SetParamRanges(ParamRangesT<VariantFast>()), 1);
    VariantFast version;
    EXPECT_EQ(m_link->GetProperty(ParamKey{static_cast<uint32_t>(kParamIDLinkVersion), VariantFast()}, version), S_OK);
    EXPECT_EQ(version.GetUInt32(), kLinkInterfaceVersion);
}

// No peer is attached, so there is no port to open. The two ways in report this differently:
// E_FAIL from the data request, -3 from ConnectCurrentDevice, with the id reading as 0.
TEST_F(MidiDeviceLink, WithoutInstrumentTheRequestFailsAndNothingOpens)
{
    EXPECT_EQ(m_link->RequestDeviceData(VariantBase()), E_FAIL);
    EXPECT_FALSE(m_link->IsConnected());
    VariantBase id;
    EXPECT_EQ(m_link->ConnectCurrentDevice(id), -3);
    EXPECT_EQ(id.GetUInt32(), 0u);
}

TEST_F(MidiDeviceLink, OpensByStoredNameAndFallsBackToTheDefault)
{
    ScriptedPeer instrument;
    ScriptedPeer other("Other Synth");
    struct Case {
        const char16_t* input;
        const char16_t* output;
        std::u16string inputInUse, outputInUse;
    };
    // The first two cases, nothing stored and a stored name that no port has, both end on the
    // default. The third shows that a stored name matches regardless of letter case, that the name
    // in use keeps the stored spelling, and that input and output are chosen independently.
    const Case cases[] = {
        {nullptr, nullptr, u"Varn Brevandel", u"Varn Brevandel"},
        {u"Missing Port", u"Missing Port", u"Varn Brevandel", u"Varn Brevandel"},
        {u"other synth", u"Varn Brevandel", u"other synth", u"Varn Brevandel"},
    };
    for (const Case& c : cases) {
        LinkUserSettings settings(c.input, c.output);
        // From the second round on the ports of the previous case are still open, so this call
        // also has to replace them according to the new settings.
        EXPECT_TRUE(Data().OpenDevicePorts());
        EXPECT_TRUE(m_link->IsConnected());
        const auto inUse = Data().GetCapturePortNameInUse();
        EXPECT_EQ(std::u16string(inUse.GetConstBuffer(), inUse.GetLength()), c.inputInUse);
        const auto outUse = Data().GetRenderPortNameInUse();
        EXPECT_EQ(std::u16string(outUse.GetConstBuffer(), outUse.GetLength()), c.outputInUse);
    }
}

TEST_F(MidiDeviceLink, IdentityVersionsAcceptedAndRefused)
{
    ScriptedPeer instrument;
    struct Case {
        std::array<int8_t, 4> version;
        bool accepted;
    };
    const Case cases[] = {
        {{1, 0, 0, 12}, true},  {{1, 0, 1, 0}, true},         {{2, 0, 0, 0}, true},
        {{1, 0, 0, 11}, false}, {{0, 127, 127, 127}, false},
    };
    for (const Case& c : cases) {
        instrument.SetVersion(c.version);
        instrument.Clear();
        EXPECT_EQ(m_link->RequestDeviceData(VariantBase()), c.accepted ? S_OK : E_FAIL) << int(c.version[3]);
        EXPECT_EQ(m_link->IsConnected(), c.accepted);
        // Taken without waiting, which is enough for a refusal: the peer records a message before
        // it answers it, so the identity request is in the list by the time the link has the
        // reply.
        const auto sent = instrument.Messages();
        if (c.accepted) {
            // The call can return before the peer's thread has taken in the last message. Message
            // 0 is the identity request, and the two data requests follow in this order.
            ASSERT_TRUE(instrument.WaitForMessages(3));
            const auto all = instrument.Messages();
            EXPECT_EQ(all[1].bytes, ToBytes(BuildDataRequestMessage(0, Array<VariantFast>())));
            EXPECT_EQ(all[2].bytes, ToBytes(BuildDataRequestMessage(2, Array<VariantFast>())));
        } else {
            EXPECT_EQ(sent.size(), 1u) << "only the identity request";
        }
    }
}

// A refused firmware is told once per version, so that the page can say why the instrument is not
// taken; an accepted one, or an instrument gone, takes the refusal back.
TEST_F(MidiDeviceLink, ARefusedFirmwareIsToldOncePerVersionAndTakenBackWhenAccepted)
{
    ScriptedPeer instrument;
    auto recorder = CenterRecorder::Create({VX21_FIRMWARE_REFUSED_NOTIFICATION});
    const std::array<int8_t, 4> none{};
    struct Case {
        std::array<int8_t, 4> version;
        // No value means that nothing may be posted for this step. An all-zero version means that
        // a notification is posted which takes the earlier refusal back.
        std::optional<std::array<int8_t, 4>> told;
    };
    const Case cases[] = {
        {{1, 0, 0, 12}, std::nullopt},        // accepted, nothing was refused before
        {{1, 0, 0, 11}, {{1, 0, 0, 11}}},
        {{1, 0, 0, 11}, std::nullopt},        // the same refusal again
        {{0, 127, 127, 127}, {{0, 127, 127, 127}}},
        {{1, 0, 1, 0}, none},                 // accepted: taken back
    };
    for (const Case& c : cases) {
        instrument.SetVersion(c.version);
        m_link->RequestDeviceData(VariantBase());
        const auto told = recorder->Drain();
        ASSERT_EQ(told.size(), c.told ? 1u : 0u) << int(c.version[3]);
        if (!c.told)
            continue;
        const auto* refused = dynamic_cast<const VX21Payload<VX21FirmwareRefusedNotificationData>*>(told[0].payload.Get());
        ASSERT_NE(refused, nullptr);
        EXPECT_EQ(refused->version, *c.told);
        EXPECT_EQ(refused->IsRefused(), *c.told != none);
    }
}

TEST_F(MidiDeviceLink, NoIdentityReplyWithinTwoSecondsLeavesTheLinkDown)
{
    ScriptedPeer instrument;
    instrument.SetAnswersIdentity(false);
    const auto start = Clock::now();
    EXPECT_EQ(m_link->RequestDeviceData(VariantBase()), E_FAIL);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    // The lower bound leaves 10 ms of tolerance under the two seconds. The upper one shows that
    // the link waits once and does not ask again within the same call.
    EXPECT_GE(waited, 1990);
    EXPECT_LT(waited, 3000);
    EXPECT_FALSE(m_link->IsConnected());
}

TEST_F(MidiDeviceLink, SingleChangesSkipTheNameAndRefuseKeylessIds)
{
    ScriptedPeer instrument;
    ASSERT_EQ(m_link->RequestDeviceData(VariantBase()), S_OK);
    ASSERT_TRUE(instrument.WaitForMessages(3));
    // Drops the three messages of the connection, so that index 0 below is the first parameter
    // change.
    instrument.Clear();
    // Id 0, the name, is skipped with the result 1, while id 158 has no key and is an error.
    // Neither may send anything. Both come before the valid change, so a stray message of theirs
    // would turn up at index 0 below.
    EXPECT_EQ(m_link->SendParameterChange(KeyOf(0), VariantFast(static_cast<int16_t>(5))), 1);
    EXPECT_EQ(m_link->SendParameterChange(KeyOf(158), VariantFast(static_cast<int16_t>(5))), E_INVALIDARG);
    EXPECT_EQ(m_link->SendParameterChange(KeyOf(6), VariantFast(static_cast<int16_t>(8191))), 17);
    ASSERT_TRUE(instrument.WaitForMessages(1));
    // Id 6 travels under the device's own key 3611, not under its parameter id.
    EXPECT_EQ(instrument.Messages()[0].bytes, ToBytes(BuildParameterChangeMessage(3611, 8191)));
    EXPECT_EQ(instrument.Messages().size(), 1u);
}

TEST_F(MidiDeviceLink, BatchStopsAtAnIdWithoutKeyAndPacesItsEntries)
{
    ScriptedPeer instrument;
    ASSERT_EQ(m_link->RequestDeviceData(VariantBase()), S_OK);
    ASSERT_TRUE(instrument.WaitForMessages(3));
    instrument.Clear();

    EXPECT_EQ(m_link->SendParameterChanges(ParamValuesT<VariantFast>()), E_FAIL);
    // Id 6 has a key, id 4 has none and id 7 comes after it. The batch is not undone on the error:
    // the change of id 6 has already gone out and stays sent.
    const VariantFast stopping[] = {ValueEntry(6, 100), ValueEntry(4, 1), ValueEntry(7, 2)};
    EXPECT_EQ(m_link->SendParameterChanges(ParamValuesT<VariantFast>(VariantFast(stopping, 3))), E_INVALIDARG);
    ASSERT_TRUE(instrument.WaitForMessages(1));
    // Gives a wrongly sent change of id 7 time to arrive, since the wait above is satisfied by the
    // first message alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(instrument.Messages().size(), 1u) << "id 7 comes after the stop";
    EXPECT_EQ(instrument.Messages()[0].bytes, ToBytes(BuildParameterChangeMessage(3611, 100)));

    instrument.Clear();
    const VariantFast paced[] = {ValueEntry(0, 0), ValueEntry(6, 1), ValueEntry(7, 2), ValueEntry(8, 3), ValueEntry(9, 4)};
    const auto start = Clock::now();
    EXPECT_EQ(m_link->SendParameterChanges(ParamValuesT<VariantFast>(VariantFast(paced, 5))), 17);
    // The skipped name still takes its pause: five entries of 5 ms make 25 ms, whereas pausing
    // only after the four sent ones would make 20. The result 17 is the same as for a single
    // change, so it is not a sum over the batch.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(25)) << "5 ms after each of five entries";
    ASSERT_TRUE(instrument.WaitForMessages(4));
    const auto got = instrument.Messages();
    ASSERT_EQ(got.size(), 4u) << "the name (id 0) is not sent";
    // The pacing is measured on the sending side above: arrival times at the peer bunch up
    // whenever its thread is scheduled late, so they prove nothing about the sender.
}

TEST_F(MidiDeviceLink, RequestHandlersSendTheirMessagesByteForByte)
{
    ScriptedPeer instrument;
    ASSERT_EQ(m_link->RequestDeviceData(VariantBase()), S_OK);
    ASSERT_TRUE(instrument.WaitForMessages(3));
    instrument.Clear();
    auto recorder = CenterRecorder::Create({VX21_IMPORT_PATCH_RESULT_NOTIFICATION});
    // The channel is asked of the engine and lands in the low half of the status byte, which is
    // why the expected messages start with 0xE2, 0xB2, 0x92 and 0x82.
    m_engine->channel = 2;

    PatchMainRecord main;
    PatchSequenceRecord sequence;
    main.flags[3] = 1;
    main.bytes[2] = 17;
    sequence.bytes[5] = 9;

    // Half of the range is the middle of the 14-bit bend, 8192. Sent as two 7-bit parts, low part
    // first, that is 0x00 and 0x40, because 0x40 times 128 is 8192.
    PostLinkRequest(NID_TRIGGER_PITCH_BEND_ON_DEVICE_REQ, TriggerPitchBendOnDeviceNotificationData{0.5});
    PostLinkRequest(NID_TRIGGER_HOLD_BUTTON_ON_DEVICE_REQ, TriggerHoldOnDeviceNotificationData{true});
    PostLinkRequest(NID_TRIGGER_NOTE_ON_DEVICE_REQ, TriggerNoteOnDeviceNotificationData{60, 100, true});
    PostLinkRequest(NID_TRIGGER_NOTE_ON_DEVICE_REQ, TriggerNoteOnDeviceNotificationData{60, 0, false});
    // 16 is one past the highest accepted number, so this request sends nothing. The next one,
    // with 15 and 15, is the upper edge that still goes out.
    PostLinkRequest(VX21_LOAD_ZIRAZO_ON_DEVICE_REQUEST, VX21LoadPatchOnDeviceRequestNotificationData{16, 0});
    PostLinkRequest(VX21_LOAD_ZIRAZO_ON_DEVICE_REQUEST, VX21LoadPatchOnDeviceRequestNotificationData{15, 15});
    PostLinkRequest(VX21_REMOTE_PATCH_REQUEST, VX21RemotePatchRequestNotificationData{2, 5});
    VX21ImportPatchRequestNotificationData store{3, 9, main, sequence};
    PostLinkRequest(VX21_IMPORT_PATCH_MESSAGE_NOTIFICATION, store);
    // With 0x80 in the first field the patch goes out as a plain dump without a place, where the
    // request before it, with 3 and 9, is sent as a store message. Byte 3 of the two messages
    // tells them apart: 0x02 against 0x05.
    VX21ImportPatchRequestNotificationData edit{0x80, 0, main, sequence};
    PostLinkRequest(VX21_IMPORT_PATCH_MESSAGE_NOTIFICATION, edit);
    // A request of a known name with a payload of another type does nothing.
    PostLinkRequest(NID_TRIGGER_HOLD_BUTTON_ON_DEVICE_REQ, TriggerNoteOnDeviceNotificationData{1, 1, true});
    recorder->Drain(); // the handlers run here and post their results
    // Changed only after the drain. The requests above were merely queued until then, and
    // switching earlier would let them run with channel 0.
    m_engine->channel = 0;
    PostLinkRequest(NID_TRIGGER_HOLD_BUTTON_ON_DEVICE_REQ, TriggerHoldOnDeviceNotificationData{false});
    // This second drain does two things: it delivers the results that the handlers posted during
    // the first one, and it runs the hold request just queued, now on channel 0.
    const auto results = recorder->Drain();
    Array<VariantFast> place;
    place.Add(VariantFast(static_cast<int32_t>(2)));
    place.Add(VariantFast(static_cast<int32_t>(5)));
    // Eleven requests were posted and nine messages are expected, in the order of posting. The
    // load request with 16 and the hold request with the wrong payload leave no trace.
    const std::vector<Bytes> expected = {
        {0xE2, 0x00, 0x40},
        {0xB2, 0x49, 0x7F},
        {0x92, 0x3C, 0x64},
        {0x82, 0x3C, 0x00},
        ToBytes(BuildLoadZirazoMessage(15, 15)),
        ToBytes(BuildDataRequestMessage(1, place)),
        ToBytes(BuildStorePatchMessage(main, sequence, 3, 9)),
        ToBytes(BuildPatchDumpMessage(main, sequence)),
        {0xB0, 0x49, 0x00},
    };
    ASSERT_TRUE(instrument.WaitForMessages(expected.size()));
    // The wait above ends as soon as nine messages are there. The pause lets a surplus one arrive
    // before the exact count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto got = instrument.Messages();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(got[i].bytes, expected[i]) << i;
    EXPECT_EQ(got[6].bytes.size(), 978u);
    EXPECT_EQ(got[6].bytes[3], 0x05);
    EXPECT_EQ(got[7].bytes[3], 0x02);

    ASSERT_EQ(results.size(), 2u) << "one result per patch sent";
    for (const auto& posted : results) {
        const auto* holder = dynamic_cast<const LHolder<int>*>(posted.payload.Get());
        ASSERT_NE(holder, nullptr);
        // On success the result is the length of the message sent, 978 for the store and for the
        // dump alike. On failure the same holder carries a negative error code.
        EXPECT_EQ(**holder, 978);
    }
}

TEST_F(MidiDeviceLink, ImportRequestWhileDisconnectedReportsTheFailure)
{
    auto recorder = CenterRecorder::Create({VX21_IMPORT_PATCH_RESULT_NOTIFICATION});
    PostLinkRequest(VX21_IMPORT_PATCH_MESSAGE_NOTIFICATION, VX21ImportPatchRequestNotificationData{});
    // The first drain runs the handler, which posts its result while the queue is being processed.
    // Only the second drain delivers that result.
    recorder->Drain();
    const auto results = recorder->Drain();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(**dynamic_cast<const LHolder<int>*>(results[0].payload.Get()), E_FAIL);
}

TEST_F(MidiDeviceLink, WorkerPublishesPortListsOncePerChange)
{
    ScriptedPeer instrument;
    auto recorder = CenterRecorder::Create(
        {VX21_MIDI_INPUT_PORTS_CHANGED_NOTIFICATION, VX21_MIDI_OUTPUT_PORTS_CHANGED_NOTIFICATION});
    m_engine->link = nullptr; // passes ask the engine to connect; it does nothing here
    // Connect answers false here even though it has started the worker, so the test goes by the
    // pass count and not by this result.
    EXPECT_FALSE(m_link->Connect(true, 500));
    ASSERT_TRUE(WaitUntil([&] { return Data().GetPassCount() >= 1; }));
    auto first = recorder->Drain();
    // The first pass posts both lists, the input ports before the output ports, and names no port
    // in use because the engine opened none.
    ASSERT_EQ(first.size(), 2u);
    const auto* inputs = dynamic_cast<const VX21Payload<MidiPortsListChangedNotificationData>*>(first[0].payload.Get());
    ASSERT_NE(inputs, nullptr);
    ASSERT_EQ(inputs->portNames.GetCount(), 1u);
    EXPECT_EQ(*inputs->portNames.GetAt(0), u"Varn Brevandel");
    EXPECT_TRUE(inputs->nameInUse.IsEmpty());
    EXPECT_GE(m_engine->connects.load(), 1);

    EXPECT_FALSE(m_link->Connect(true, 500)) << "a second Connect starts nothing";
    const int32_t passes = Data().GetPassCount();
    ASSERT_TRUE(WaitUntil([&] { return Data().GetPassCount() >= passes + 1; }, 2000)) << "a pass every 500 ms";
    EXPECT_TRUE(recorder->Drain().empty());

    ScriptedPeer second("Second Device");
    const int32_t before = Data().GetPassCount();
    // Two more passes are needed. One may already have been running when the second device was
    // attached and may have read the ports before it, but the next one starts afterwards and must
    // see it.
    ASSERT_TRUE(WaitUntil([&] { return Data().GetPassCount() >= before + 2; }, 2000));
    const auto changed = recorder->Drain();
    ASSERT_EQ(changed.size(), 2u) << "the input and the output list, once each";
    const auto* now = dynamic_cast<const VX21Payload<MidiPortsListChangedNotificationData>*>(changed[1].payload.Get());
    EXPECT_EQ(now->portNames.GetCount(), 2u);
}

TEST_F(MidiDeviceLink, WorkerConnectsKeepsAliveAndDisconnectsOnUnplug)
{
    ScriptedPeer instrument;
    m_link->Connect(true, 500);
    ASSERT_TRUE(WaitUntil([&] { return m_link->IsConnected(); }));
    // The engine counts each attempt, so exactly one means that the first try of the worker
    // succeeded.
    EXPECT_EQ(m_engine->connects.load(), 1);
    ASSERT_TRUE(WaitUntil([&] {
        // Keep-alives are left out of the list by default and have to be asked for here.
        for (const auto& m : instrument.Messages(true))
            if (ScriptedPeer::IsKeepAlive(m.bytes))
                return true;
        return false;
    }, 2000)) << "a connected pass sends the keep-alive";

    instrument.Peer().Unplug();
    ASSERT_TRUE(WaitUntil([&] { return m_engine->disconnects.load() >= 1; }, 2000));
    EXPECT_FALSE(m_link->IsConnected());
    instrument.Peer().Replug();
    ASSERT_TRUE(WaitUntil([&] { return m_link->IsConnected(); }, 4000)) << "reconnects by itself";
}

TEST_F(MidiDeviceLink, DestructionWaitsForARunningPass)
{
    // Declared ahead of the hook that captures them by reference. They stay valid for the whole
    // pass, because the link is released inside this test.
    std::atomic<bool> inPass{false}, passEnded{false};
    m_engine->link = nullptr;
    // Set before Connect, since the worker reads the hook without a lock once it is running.
    m_engine->onConnect = [&] {
        inPass = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        passEnded = true;
    };
    m_link->Connect(true, 500);
    ASSERT_TRUE(WaitUntil([&] { return inPass.load(); }));
    // Drops the last reference, as the engine holds only a plain pointer. The destructor must not
    // return while the worker is inside onConnect, so passEnded has to be true on the next line.
    m_link = nullptr;
    EXPECT_TRUE(passEnded.load());
}

TEST_F(MidiDeviceLink, DestructionBeforeConnectDoesNotWait)
{
    // A destruction that waited for the worker's pass could not end before one period of it; the
    // work it does do takes a few milliseconds, and a few hundred on a loaded machine.
    const auto start = Clock::now();
    m_link = nullptr;
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(LDeviceCommunicationInterfaceMidi::MemberData::kWorkerPeriodMs));
}

// An instrument plugged in while the link runs is asked who it is at once: right after a pass, the
// next one would come only a worker's period later.
TEST_F(MidiDeviceLink, AnInstrumentPluggedInIsAskedWhoItIsAtOnce)
{
    m_link->Connect(true, 500);
    ASSERT_TRUE(WaitUntil([&] { return Data().GetPassCount() >= 1; }));
    // Waits for a pass to finish, so that the next regular one is nearly a whole period away. An
    // early identity request can then only come from the link noticing the new port.
    const int32_t passes = Data().GetPassCount();
    ASSERT_TRUE(WaitUntil([&] { return Data().GetPassCount() > passes; }, 2000));
    const auto plugged = Clock::now();
    ScriptedPeer instrument;
    const Bytes identityRequest{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    std::optional<Clock::time_point> asked;
    ASSERT_TRUE(WaitUntil([&] {
        for (const auto& m : instrument.Messages())
            if (m.bytes == identityRequest)
                asked = m.at;
        return asked.has_value();
    }, 3000));
    // Half a period separates the two outcomes clearly: an ask prompted by the plugging comes well
    // before it, one left to the next pass well after it.
    EXPECT_LT(*asked - plugged, std::chrono::milliseconds(LDeviceCommunicationInterfaceMidi::MemberData::kWorkerPeriodMs / 2))
        << "asked only at the next pass";
    EXPECT_TRUE(WaitUntil([&] { return m_link->IsConnected(); }, 3000));
}

// The user interface asks for a connection to an instrument that stays silent: the ask returns at
// once and the two-second wait for its identity is the worker's.
TEST_F(MidiDeviceLink, AnAskedConnectionWaitsForASilentInstrumentOnTheWorker)
{
    ScriptedPeer instrument;
    instrument.SetAnswersIdentity(false);
    std::atomic<std::thread::id> connectedOn{};
    m_engine->onConnect = [&] { connectedOn = std::this_thread::get_id(); };
    const auto asked = Clock::now();
    EXPECT_TRUE(m_link->RequestConnection());
    EXPECT_LT(Clock::now() - asked, std::chrono::milliseconds(500)) << "the ask waited for the instrument";
    ASSERT_TRUE(WaitUntil([&] { return m_engine->connects.load() >= 1; }, 3000));
    EXPECT_NE(connectedOn.load(), std::this_thread::get_id()) << "connected on the asking thread";
    // lastResult starts at 0 and turns negative only when a try has failed. The limit leaves room
    // for the two seconds that the worker spends waiting for the identity.
    ASSERT_TRUE(WaitUntil([&] { return m_engine->lastResult.load() < 0; }, 5000)) << "the silent instrument was taken";
    EXPECT_FALSE(m_link->IsConnected());
}

// An instrument whose firmware is refused stays on the port: the worker asks it who it is at the
// engine's pace, not on every one of its passes.
TEST_F(MidiDeviceLink, ARefusedFirmwareIsAskedAgainAtTheEnginesPace)
{
    ScriptedPeer instrument;
    instrument.SetVersion({1, 0, 0, 11});
    const Bytes identityRequest{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    // Collects the arrival times of the identity requests only, and takes a fresh copy of the
    // messages on each call.
    const auto asks = [&] {
        std::vector<Clock::time_point> at;
        for (const auto& m : instrument.Messages())
            if (m.bytes == identityRequest)
                at.push_back(m.at);
        return at;
    };
    m_link->Connect(true, 500);
    ASSERT_TRUE(WaitUntil([&] { return asks().size() >= 3; }, 8000)) << "asked " << asks().size() << " times";
    const auto at = asks();
    // Three asks give two gaps. The 50 ms allowance covers arrival times that shift because the
    // peer's thread is scheduled late.
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_GE(at[i] - at[i - 1], std::chrono::milliseconds(LDeviceCommunicationInterfaceMidi::MemberData::kIdentityPaceMs - 50))
            << "ask " << i;
    // Every try was refused (the ports are open only for the moment a try takes).
    EXPECT_LT(m_engine->lastResult.load(), 0);
}

// An instrument that hangs stays on the port and a new one of the same name comes beside it: the
// new one is asked who it is and taken, whatever the old one does.
TEST_F(MidiDeviceLink, ANewInstrumentBesideOneThatHangsIsIdentified)
{
    ScriptedPeer hung;
    hung.SetAnswersIdentity(false);
    const Bytes identityRequest{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    const auto asked = [&](ScriptedPeer& peer) {
        for (const auto& m : peer.Messages())
            if (m.bytes == identityRequest)
                return true;
        return false;
    };
    m_link->Connect(true, 500);
    ASSERT_TRUE(WaitUntil([&] { return asked(hung); }, 3000));
    // Attached only after the silent one has been asked, so the link is already occupied with the
    // hung instrument when the new one appears under the same name.
    ScriptedPeer fresh;
    ASSERT_TRUE(WaitUntil([&] { return asked(fresh) && m_link->IsConnected(); }, 8000))
        << "the new instrument was " << (asked(fresh) ? "asked but not taken" : "never asked");
    // Ports of equal name are told apart by a number, and the later peer appears with "(2)". Both
    // directions have to move to it, not just one.
    EXPECT_EQ(m_link->GetPortNameInUse(true), u"Varn Brevandel (2)");
    EXPECT_EQ(m_link->GetPortNameInUse(false), u"Varn Brevandel (2)");
}

// The instrument in use hangs without leaving the port (it answers nothing more); a new one of
// the same name comes: the link does not stay with the hung one, it asks the new one and takes it.
TEST_F(MidiDeviceLink, ANewInstrumentBesideTheOneInUseIsAskedWhoItIs)
{
    ScriptedPeer old;
    m_link->Connect(true, 500);
    ASSERT_TRUE(WaitUntil([&] { return m_link->IsConnected(); }, 3000));
    // The connection already stands, so this instrument goes quiet without its port disappearing.
    // Only the arrival of the second one gives the link a reason to ask again.
    old.SetAnswersIdentity(false);
    ScriptedPeer fresh;
    const Bytes identityRequest{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    // Holds only when the new instrument has been asked and the link is connected as well. Until
    // both are true the wait goes on.
    ASSERT_TRUE(WaitUntil([&] {
        for (const auto& m : fresh.Messages())
            if (m.bytes == identityRequest)
                return m_link->IsConnected();
        return false;
    }, 4000)) << "the new instrument was not asked who it is";
    EXPECT_EQ(m_link->GetPortNameInUse(true), u"Varn Brevandel (2)");
}

// Ports that open but give no answer are told as silent; ports that are not there are not.
TEST_F(MidiDeviceLink, ASilentPortIsToldApartFromAMissingOne)
{
    auto recorder = CenterRecorder::Create({VX21_FIRMWARE_REFUSED_NOTIFICATION});
    // Gives the silent flag of the one notification posted since the last call, or no value if
    // there was none or more than one. Neither situation may count as a refused firmware, which is
    // checked on the way.
    const auto told = [&]() -> std::optional<bool> {
        const auto posted = recorder->Drain();
        if (posted.size() != 1)
            return std::nullopt;
        const auto* payload = dynamic_cast<const VX21Payload<VX21FirmwareRefusedNotificationData>*>(posted[0].payload.Get());
        EXPECT_FALSE(payload == nullptr || payload->IsRefused());
        return payload != nullptr && payload->silent;
    };
    {
        ScriptedPeer instrument;
        instrument.SetAnswersIdentity(false);
        EXPECT_EQ(m_link->RequestDeviceData(VariantBase()), E_FAIL);
        EXPECT_EQ(told(), std::optional<bool>(true)) << "the silent port";
    }
    // The peer was detached at the end of the block above, so this request finds no port. The
    // change from silent to missing is posted as a notification of its own.
    EXPECT_EQ(m_link->RequestDeviceData(VariantBase()), E_FAIL);
    EXPECT_EQ(told(), std::optional<bool>(false)) << "no port";
}
