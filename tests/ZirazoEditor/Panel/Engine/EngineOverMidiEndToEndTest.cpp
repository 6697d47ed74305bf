// The engine with the real MIDI link against the simulated instrument on the loopback.
#include "DeviceLinkRig.h"

#include "KXFramework/Platform/Midi/MidiPlatform.h"
#include "Panel/Engine/DeviceCommunicationInterfaceMidiMemberData.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/ParamValueConversion.h"
#include "Panel/Engine/PatchRecordConverters.h"
#include "Panel/Engine/PatchRecordLoading.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "tests/support/RecordingEngine.h"
#include "tests/support/TestEngineApplication.h"
#include "SimLoopbackLink.h"
#include "SimulatedInstrument.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>
#include <type_traits>

using namespace KX;
using namespace DeviceLinkTesting;
using BrevandelSim::LSimLoopbackLink;
using BrevandelSim::LSimulatedInstrument;
using BrevandelSim::SimFault;

namespace {

using State = LRootModuleEngine::DeviceConnectionState;

// Flattens what the record loaders hand over into a map from parameter id to value. A second value
// for the same id replaces the first, so the map's size is the number of distinct ids.
class ValueCollector : public ParamValueCollector {
public:
    void CollectParamValues(const ParamValuesT<VariantFast>& values) override
    {
        for (uint32_t i = 0; i < values.GetElementCount(); ++i) {
            // An entry is a small tuple with the value at 0 and the id at 1, the same layout that
            // the store test below builds by hand.
            const VariantFast entry = values.GetElement(i);
            collected[entry.GetElement(1).GetInt32()] = entry.GetElement(0).GetInt16();
        }
    }
    std::map<int32_t, int16_t> collected;
};

// What the device view makes of a received patch: the value of every parameter it holds.
std::map<int32_t, int16_t> PatchValues(const PatchMainRecord& main, const PatchSequenceRecord& sequence)
{
    ValueCollector collector;
    const RCPtr<KXTest::RecordingEngine> nameTaker(new KXTest::RecordingEngine()); // the name goes to an engine
    LoadPatchIntoEngine(*nameTaker, main, sequence, &collector);
    return collector.collected;
}

// And of the received global settings.
std::map<int32_t, int16_t> GlobalValues(const GlobalSettingsRecord& globals)
{
    ValueCollector collector;
    LoadGlobalSettingsIntoEngine(globals, collector);
    return collector.collected;
}

class EngineOverMidi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // System devices are off before the cable is attached and before an engine starts, and
        // TearDown turns them on again as its last step.
        Platform::MidiUseSystemDevices(false);
        CenterRecorder::Center()->DiscardQueued();
        // The recorder exists before Start, so it also catches what the engine posts while it
        // initializes.
        m_recorder = CenterRecorder::Create({VX21_PATCH_RECIEVED_NOTIFICATION, VX21_GLOBAL_SETTINGS_RECIEVED_NOTIFICATION,
                                             NID_PARAM_MODULE_STATE_CHANGE,
                                             VX21_IMPORT_PATCH_RECEIVED_FROM_DEVICE_NOTIFICATION});
        m_cable = LSimLoopbackLink::Attach(m_instrument, "Varn Brevandel");
    }
    void TearDown() override
    {
        // The application holds the engine by plain pointer, so it forgets the engine before the
        // last reference goes. The engine then goes while the cable and the instrument still
        // exist.
        KXTest::TestEngineApplication::Instance().SetEngine(nullptr);
        m_engine = nullptr;
        m_cable = nullptr;
        m_recorder = nullptr;
        CenterRecorder::Center()->DiscardQueued();
        Platform::MidiUseSystemDevices(true);
    }

    // Left to each test instead of SetUp. The tests look for Connected right after this call
    // without waiting, so Initialize must have finished the first connection when it returns. A
    // failed assertion here only leaves this helper; the calling test runs on.
    void Start()
    {
        m_engine = RCPtr<LRootModuleEngine>(new LRootModuleEngine(&KXTest::TestEngineApplication::Instance()));
        KXTest::TestEngineApplication::Instance().SetEngine(m_engine.Get());
        ASSERT_EQ(m_engine->Initialize(0), S_OK);
    }
    // Drains the center until a notification of that name was delivered (or already had been, since
    // the last time one of that name was taken); its payload.
    ConstRCPtr<LRefCountedObject> WaitForPosted(const WideChar* name, int timeoutMs = 3000)
    {
        ConstRCPtr<LRefCountedObject> found;
        // Takes the oldest match and leaves notifications of other names in m_posted. A test can
        // thus wait for the patch first and the globals second even when the globals were
        // delivered first.
        const auto take = [&] {
            for (auto it = m_posted.begin(); it != m_posted.end(); ++it)
                if (it->name == InternNotificationName(name)) {
                    found = it->payload;
                    m_posted.erase(it);
                    return true;
                }
            return false;
        };
        // The outcome of the wait is dropped because the result tells it: null after a time-out. A
        // notification without a payload would look the same, so this suits only names that carry
        // one.
        WaitUntil([&] {
            for (auto& posted : m_recorder->Drain())
                m_posted.push_back(posted);
            return take();
        }, timeoutMs);
        return found;
    }
    // Clears both what the center still has queued and what was drained but not taken, so a later
    // wait is not met by something posted before this call.
    void Forget()
    {
        m_recorder->Drain();
        m_posted.clear();
    }
    int16_t EngineValue(uint32_t id)
    {
        VariantFast value;
        m_engine->GetParamValue(ParamKey{id, VariantFast()}, value);
        return value.GetInt16();
    }

    // The cable is attached to the instrument and must not outlive it. Members are destroyed in
    // reverse order, so this order holds even without TearDown.
    LSimulatedInstrument m_instrument;
    std::unique_ptr<LSimLoopbackLink> m_cable;
    RCPtr<CenterRecorder> m_recorder;
    RCPtr<LRootModuleEngine> m_engine;
    // Drained but not yet taken; it lasts from one WaitForPosted to the next.
    std::vector<CenterRecorder::Posted> m_posted;
};

} // namespace

TEST_F(EngineOverMidi, ConnectsAndReceivesTheCurrentPresetAndGlobals)
{
    const auto start = Clock::now();
    Start();
    EXPECT_EQ(m_engine->GetConnectionState(), State::Connected);
    const auto patch = WaitForPosted(VX21_PATCH_RECIEVED_NOTIFICATION);
    const auto globals = WaitForPosted(VX21_GLOBAL_SETTINGS_RECIEVED_NOTIFICATION);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    ASSERT_TRUE(patch);
    ASSERT_TRUE(globals);
    std::printf("[ figures  ] start to Connected with preset and globals received: %lld ms\n",
                static_cast<long long>(took));

    // The notification carries only a counted object; the cast shows that its payload has the type
    // the name promises.
    const auto* record = dynamic_cast<const VX21Payload<VX21PatchRecievedNotificationData>*>(patch.Get());
    ASSERT_NE(record, nullptr);
    const auto values = PatchValues(record->main, record->sequence);
    // A loop over an empty or half-filled map would find no difference, so the amount is checked
    // first.
    EXPECT_GT(values.size(), 600u);
    // Every value equals the instrument's, the sequencer steps' rest flags (163 + 9k) included.
    const auto isStepRestFlag = [](int32_t id) { return id >= 163 && id < 163 + 9 * 64 && (id - 163) % 9 == 0; };
    int differing = 0, restFlags = 0;
    for (const auto& [id, value] : values) {
        // The flags counted are ids 163, 172, 181 and so on up to 730, one for each of 64 steps;
        // 739 is already outside the range.
        restFlags += isStepRestFlag(id) ? 1 : 0;
        // A parameter the instrument does not know counts as a difference too. It is printed as
        // -99999, which no 16-bit value can be.
        const auto expected = m_instrument.GetParamValue(id);
        if (!expected || *expected != value) {
            // Only the first five differences are spelled out, but the count goes on, so the check
            // after the loop gives the full number.
            if (++differing <= 5)
                ADD_FAILURE() << "parameter " << id << ": " << value << " received, "
                              << (expected ? *expected : -99999) << " on the instrument";
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(restFlags, 64);

    const auto* settings = dynamic_cast<const VX21Payload<VX21GlobalParameteresRecievedNotificationData>*>(globals.Get());
    ASSERT_NE(settings, nullptr);
    const auto globalValues = GlobalValues(settings->globals);
    // The exact size keeps the loop below from passing on missing settings.
    EXPECT_EQ(globalValues.size(), 31u);
    for (const auto& [id, value] : globalValues)
        EXPECT_EQ(m_instrument.GetParamValue(id), std::optional<int16_t>(value)) << "global " << id;
}

// What the device view does with a received preset and received settings: every value the
// records hold reaches the engine, as a signed 16-bit value.
TEST_F(EngineOverMidi, AReceivedPresetAndSettingsLoadedIntoTheEngineHoldTheirValues)
{
    Start();
    const auto patch = WaitForPosted(VX21_PATCH_RECIEVED_NOTIFICATION);
    const auto globals = WaitForPosted(VX21_GLOBAL_SETTINGS_RECIEVED_NOTIFICATION);
    const auto* record = dynamic_cast<const VX21Payload<VX21PatchRecievedNotificationData>*>(patch.Get());
    const auto* settings = dynamic_cast<const VX21Payload<VX21GlobalParameteresRecievedNotificationData>*>(globals.Get());
    // A wait that timed out gives a null payload, and casting null gives null again, so this also
    // catches a notification that never came.
    ASSERT_TRUE(record && settings);
    LoadReceivedPatchIntoEngine(*m_engine, record->main, record->sequence);
    LoadReceivedGlobalSettingsIntoEngine(*m_engine, settings->globals);
    // The values a plain collector gets from the records are the reference for what the engine
    // holds after loading the same records. Patch and settings go through the same check, each
    // with its own count.
    for (const auto& expected : {PatchValues(record->main, record->sequence), GlobalValues(settings->globals)}) {
        int differing = 0;
        for (const auto& [id, value] : expected) {
            VariantFast held;
            m_engine->GetParamValue(ParamKey{uint32_t(id), VariantFast()}, held);
            // The type is checked as well as the number, since a value held in another type could
            // still read back as the right number. The counter is stepped only when one of the two
            // is wrong.
            if ((held.GetType() != VariantInt16 || held.GetInt16() != value) && ++differing <= 5)
                ADD_FAILURE() << "parameter " << id << ": " << held.GetInt16() << " of type " << int(held.GetType())
                              << " held, " << value << " received";
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(EngineOverMidi, EditsReachTheInstrumentAndKnobsReachTheEngine)
{
    Start();
    ASSERT_EQ(m_engine->GetConnectionState(), State::Connected);
    // The cast selects the 16-bit variant type, the one the engine holds parameters in. Any
    // non-negative result counts as success.
    ASSERT_GE(m_engine->SetParamValue(ParamKey{6, VariantFast()}, VariantFast(static_cast<int16_t>(1234))), 0);
    EXPECT_TRUE(WaitUntil([&] { return m_instrument.GetParamValue(6) == std::optional<int16_t>(1234); }));

    // Drops announcements already made for the edit of parameter 6, so that they are not taken for
    // the knob's.
    Forget();
    ASSERT_TRUE(m_instrument.TurnKnob(7, 4321));
    EXPECT_TRUE(WaitUntil([&] { return EngineValue(7) == 4321; }));
    EXPECT_TRUE(WaitForPosted(NID_PARAM_MODULE_STATE_CHANGE)) << "the change is announced";

    const auto start = Clock::now();
    // Only the last value of the burst is checked. Values in between may be passed over, but the
    // engine has to end on the final one.
    const auto last = m_instrument.TurnKnobBurst(7);
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(WaitUntil([&] { return EngineValue(7) == *last; }, 5000));
    std::printf("[ figures  ] a burst of 1,000 knob values applied in %lld ms\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()));
}

TEST_F(EngineOverMidi, UnplugDisconnectsAndReplugReconnectsAndFetchesAgain)
{
    Start();
    ASSERT_EQ(m_engine->GetConnectionState(), State::Connected);
    // The patch from the start is taken here, so it cannot stand in for the one expected after the
    // replug.
    ASSERT_TRUE(WaitForPosted(VX21_PATCH_RECIEVED_NOTIFICATION));
    ASSERT_TRUE(m_cable->Unplug());
    // Any state other than Connected will do. From here on the test only reads the engine's state:
    // it has to notice both the loss and the return of the cable by itself.
    EXPECT_TRUE(WaitUntil([&] { return m_engine->GetConnectionState() != State::Connected; }, 3000));
    Forget();
    ASSERT_TRUE(m_cable->Replug());
    EXPECT_TRUE(WaitUntil([&] { return m_engine->GetConnectionState() == State::Connected; }, 5000));
    EXPECT_TRUE(WaitForPosted(VX21_PATCH_RECIEVED_NOTIFICATION)) << "the values are fetched again";
}

TEST_F(EngineOverMidi, InjectedFaultsLeaveTheEngineRunningWithItsValues)
{
    Start();
    ASSERT_EQ(m_engine->GetConnectionState(), State::Connected);
    ASSERT_TRUE(WaitForPosted(VX21_PATCH_RECIEVED_NOTIFICATION));
    // 777 is the marker: if a damaged dump were loaded over the engine's values, parameter 6 would
    // be likely to change.
    ASSERT_GE(m_engine->SetParamValue(ParamKey{6, VariantFast()}, VariantFast(static_cast<int16_t>(777))), 0);
    // The request is posted to the center, not made by a call on the engine. It is delivered when
    // the following WaitForPosted drains the queue.
    const auto askForStoredPatch = [] {
        RCPtr<VX21Payload<VX21RemotePatchRequestNotificationData>> request(
            new VX21Payload<VX21RemotePatchRequestNotificationData>());
        request->bank = 1;
        request->preset = 2;
        RCPtr<LNotification> notification;
        LNotification::Create(notification, VX21_REMOTE_PATCH_REQUEST, ConstRCPtr<LRefCountedObject>(request));
        CenterRecorder::Center()->PostNotification(notification);
    };
    for (SimFault fault : {SimFault::BadChecksum, SimFault::WrongVersion, SimFault::ShortDump}) {
        m_instrument.InjectFault(fault, 1);
        askForStoredPatch();
        // Success here means the wait runs its full length, hence 300 ms instead of the default
        // 3000; with the silent case below this makes four such waits, about 1.2 s.
        EXPECT_FALSE(WaitForPosted(VX21_IMPORT_PATCH_RECEIVED_FROM_DEVICE_NOTIFICATION, 300)) << int(fault);
        EXPECT_EQ(m_engine->GetConnectionState(), State::Connected);
        EXPECT_EQ(EngineValue(6), 777);
    }
    // The same request succeeds here, which shows that the missing answers above came from the
    // faults and not from a request that never works.
    m_instrument.InjectFault(SimFault::SplitSysex, 1);
    askForStoredPatch();
    const auto split = WaitForPosted(VX21_IMPORT_PATCH_RECEIVED_FROM_DEVICE_NOTIFICATION);
    ASSERT_TRUE(split) << "a dump split over several buffers still arrives whole";
    const auto* stored = dynamic_cast<const VX21Payload<VX21ImportPatchRecievedNotificationData>*>(split.Get());
    EXPECT_EQ(stored->bank, 1);
    EXPECT_EQ(stored->preset, 2);

    m_instrument.SetSilent(true);
    askForStoredPatch();
    EXPECT_FALSE(WaitForPosted(VX21_IMPORT_PATCH_RECEIVED_FROM_DEVICE_NOTIFICATION, 300));
    m_instrument.SetSilent(false);
    EXPECT_EQ(EngineValue(6), 777);
}

TEST_F(EngineOverMidi, StoreAndReadBackOfASlotIsLossless)
{
    Start();
    ASSERT_EQ(m_engine->GetConnectionState(), State::Connected);
    const auto current = WaitForPosted(VX21_PATCH_RECIEVED_NOTIFICATION);
    ASSERT_TRUE(current);
    const auto& patch = *dynamic_cast<const VX21Payload<VX21PatchRecievedNotificationData>*>(current.Get());

    // Every parameter of the preset, rest flags included; the continuous ones moved elsewhere in
    // their range, so that the slot's old contents cannot pass for the new.
    std::vector<VariantFast> entries;
    // Covers 771 ids. One the instrument does not know goes in as 0.
    for (int32_t id = 0; id <= 770; ++id) {
        int16_t value = m_instrument.GetParamValue(id).value_or(0);
        const LParameterizedModule::Key key{static_cast<uint32_t>(id), VariantFast()};
        // Bipolar values change sign, so 1000 becomes -1000 and 0 stays 0. Other continuous ones
        // are mirrored: 0 becomes 8191 and 1000 becomes 7191, and since 8191 is odd no value maps
        // to itself. The rest, where another number might not be a valid choice, stay as they are.
        if (IsBipolarParam(key))
            value = static_cast<int16_t>(-value);
        else if (IsContinuousParam(key))
            value = static_cast<int16_t>(8191 - value);
        const VariantFast items[] = {VariantFast(value), VariantFast(id), VariantFast()};
        entries.emplace_back(items, 3);
    }
    VX21ImportPatchRequestNotificationData store{};
    // The received records are the base and the parameters are written over them, so parts that no
    // parameter covers start from real content, not zeros.
    store.main = patch.main;
    store.sequence = patch.sequence;
    BuildPatchRecordFromParams(store.main, store.sequence,
                               ParamValuesT<VariantFast>(VariantFast(entries.data(), static_cast<uint32_t>(entries.size()))));
    store.bank = 3;
    store.preset = 9;
    // Works for both record types sent below. The payload is a counted object derived from the
    // record, so the assignment through the cast fills only the record part and leaves the
    // reference count alone.
    const auto post = [](const WideChar* name, const auto& record) {
        using Record = std::decay_t<decltype(record)>;
        RCPtr<VX21Payload<Record>> payload(new VX21Payload<Record>());
        static_cast<Record&>(*payload) = record;
        RCPtr<LNotification> notification;
        LNotification::Create(notification, name, ConstRCPtr<LRefCountedObject>(payload));
        CenterRecorder::Center()->PostNotification(notification);
    };
    post(VX21_IMPORT_PATCH_MESSAGE_NOTIFICATION, store);
    // Called for its side effect: it delivers the queued store request. The wait below watches
    // only the instrument and never drains the center.
    m_recorder->Drain();
    // The slot is read back only once the instrument has counted the store; an earlier request
    // could return the old contents.
    ASSERT_TRUE(WaitUntil([&] { return m_instrument.Counters().stores == 1; }));
    post(VX21_REMOTE_PATCH_REQUEST, VX21RemotePatchRequestNotificationData{3, 9});
    const auto back = WaitForPosted(VX21_IMPORT_PATCH_RECEIVED_FROM_DEVICE_NOTIFICATION);
    ASSERT_TRUE(back);
    const auto& read = *dynamic_cast<const VX21Payload<VX21ImportPatchRecievedNotificationData>*>(back.Get());
    EXPECT_EQ(read.bank, 3);
    EXPECT_EQ(read.preset, 9);
    // The reference is what the sent records hold, not the entries above, so a rounding in the
    // conversion to a record is not blamed on the transfer.
    const auto sent = PatchValues(store.main, store.sequence);
    const auto got = PatchValues(read.main, read.sequence);
    EXPECT_EQ(got.size(), sent.size());
    int differing = 0;
    for (const auto& [id, value] : sent) {
        // An id that is missing and one with another value both count; ids that came in addition
        // are caught by the size check above.
        const auto it = got.find(id);
        if (it == got.end() || it->second != value)
            if (++differing <= 8)
                ADD_FAILURE() << "parameter " << id << ": " << value << " stored, "
                              << (it == got.end() ? -99999 : it->second) << " read back";
    }
    EXPECT_EQ(differing, 0);
    // Compares the whole name field, including whatever follows the visible text.
    EXPECT_EQ(std::memcmp(read.main.name, store.main.name, sizeof store.main.name), 0);
}

// As at the editor's exit: the link's worker is inside a connection through the engine (waiting
// for a silent instrument) when the application lets the engine go, while the root module and
// others still hold the link. The engine waits for that connection to end, and the link's worker
// stays stopped after it, so nothing runs into the freed engine.
TEST_F(EngineOverMidi, AnEngineGoingWhileItsLinkConnectsThroughItStopsTheLinksWorkerFirst)
{
    Start();
    ASSERT_EQ(m_engine->GetConnectionState(), State::Connected);
    // This reference keeps the link alive after the engine has gone, so the plain pointer taken
    // from it stays valid to the end of the test.
    RCPtr<LDeviceCommunicationBase> held;
    m_engine->GetDeviceCommunication(held);
    auto* link = dynamic_cast<LDeviceCommunicationInterfaceMidi*>(held.Get());
    ASSERT_NE(link, nullptr);
    // Silence comes before the request, so the worker is sure to get stuck waiting for an answer.
    m_instrument.SetSilent(true);
    // The start has already asked for the identity, so only a rise above this count shows that the
    // new attempt has reached its wait.
    const uint32_t asked = m_instrument.Counters().identityRequests;
    VariantBase device;
    device.Set(static_cast<uint32_t>(0));
    // S_FALSE means that the connection was only handed to the worker and is still under way.
    ASSERT_EQ(m_engine->RequestConnection(device), S_FALSE);
    ASSERT_TRUE(WaitUntil([&] { return m_instrument.Counters().identityRequests > asked; }))
        << "the worker waits for the identity inside the engine's connection";

    KXTest::TestEngineApplication::Instance().SetEngine(nullptr); // as the application does first
    // The attempt has only just begun, so sitting out its wait would take nearly all of
    // kIdentityWaitMs. Half of it separates an interrupted wait from a full one with room for a
    // slow machine.
    const auto released = std::chrono::steady_clock::now();
    m_engine = nullptr;
    // The close does not sit out the link's wait for the silent instrument's identity.
    EXPECT_LT(std::chrono::steady_clock::now() - released,
              std::chrono::milliseconds(LDeviceCommunicationInterfaceMidi::MemberData::kIdentityWaitMs / 2));

    EXPECT_FALSE(link->GetMemberData().IsWorkerStarted()) << "the link's worker outlived its engine";
    // Tries both ways in, the queued request and the direct connect, on a link whose engine no
    // longer exists.
    link->RequestConnection();
    link->Connect(false, 0);
    EXPECT_FALSE(link->GetMemberData().IsWorkerStarted()) << "a request after the engine went starts no worker";
}
