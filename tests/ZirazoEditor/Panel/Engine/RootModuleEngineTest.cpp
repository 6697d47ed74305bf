/*
 * Drives the engine against a FakeLink whose fields decide whether the device is connected,
 * available and willing to answer. A test sets those fields, then calls the engine or lets its
 * worker thread react, and reads the outcome from the link's counters and from the posted
 * notifications. Take hands a notification out once, so many tests call it right after Start to
 * discard what initialization published. EngineFixture owns the link and the engine and holds the
 * helpers that unpack payloads.
 */
#include "EngineTestSupport.h"

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/ObjectBase/Holder.h"
#include "Panel/Engine/Librarian/ZirazoParamEngine.h"
#include "Panel/Engine/Librarian/LibrarianLibraries.h"
#include "Panel/Engine/Librarian/PackLibrarySyncer.h"
#include "Panel/Engine/Librarian/ZirazoLibrary.h"
#include "Panel/Engine/Librarian/ZirazoPackLibrary.h"

#include <chrono>
#include <thread>

using EngineTest::FakeLink;
using EngineTest::Key;
using EngineTest::TestEngine;
using KX::VariantFast;

namespace {

using ConnectionState = LRootModuleEngine::DeviceConnectionState;

class EngineFixture : public EngineTest::CenterFixture {
protected:
    // The link gets its answers before the engine exists, because Initialize already opens it and
    // may connect. With the default arguments the opening succeeds and the device is not
    // available.
    void Start(bool connected, KX::HRESULT openResult = 0, bool available = false)
    {
        m_link = new FakeLink;
        m_link->m_connected.store(connected);
        m_link->m_openResult.store(openResult);
        m_link->m_available.store(available);
        m_engine = new TestEngine(m_link);
        ASSERT_EQ(m_engine->Initialize(0), KX::S_OK);
    }
    void TearDown() override
    {
        // The engine goes first, while the link and the notification center it works with are
        // still there; the base fixture is torn down last.
        m_engine = nullptr;
        m_link = nullptr;
        CenterFixture::TearDown();
    }
    // Returns the states posted since the previous call, in posting order, so calling it and
    // ignoring the result clears the backlog.
    std::vector<int32_t> StatesPosted()
    {
        std::vector<int32_t> states;
        for (const auto& n : Take(NID_DEVICE_CONNECTION_STATE_CHANGE))
            states.push_back(**dynamic_cast<const KX::LHolder<ConnectionState>*>(n->m_payload.Get()));
        return states;
    }
    // Drains while waiting, as the UI thread would.
    bool WaitForState(ConnectionState state)
    {
        // Gives up after 2000 rounds of at least 2 ms, roughly four seconds, so a worker that
        // never reaches the state fails the test instead of hanging it. Notifications drained here
        // can still be fetched later with Take.
        for (int i = 0; i < 2000; ++i) {
            if (m_engine->GetConnectionState() == state)
                return true;
            Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Reduces each notification to one number: the parameter id for a single change, or -1000 for
    // a set of changes. The length of the result is therefore the number of notifications, not of
    // changed values.
    std::vector<int32_t> StateChangeIds()
    {
        std::vector<int32_t> ids;
        for (const auto& n : Take(NID_PARAM_MODULE_STATE_CHANGE)) {
            if (const auto* pair = dynamic_cast<const LRootModuleEngine::StateChangePair*>(n->m_payload.Get()))
                ids.push_back(static_cast<int32_t>(pair->m_first.m_id));
            else
                ids.push_back(-1000); // a set
        }
        return ids;
    }

    KX::RCPtr<FakeLink> m_link;
    KX::RCPtr<TestEngine> m_engine;
};

} // namespace

TEST_F(EngineFixture, InitializePublishesAllValuesInOneNotificationAndConnects)
{
    Start(true);
    const auto published = Take(NID_PARAM_MODULE_STATE_CHANGE);
    ASSERT_EQ(published.size(), 1u);
    const auto* set = dynamic_cast<const LRootModuleEngine::StateChangeSet*>(published[0]->m_payload.Get());
    ASSERT_NE(set, nullptr);
    // Ids run from 0 to 801, so the set has 802 elements and the last one carries id 801. Within
    // an element the id sits at index 1.
    ASSERT_EQ(set->GetElementCount(), 802u);
    EXPECT_EQ(set->GetElement(801).GetElement(1).GetInt32(), 801);
    EXPECT_EQ(m_link->m_requests.load(), 1);
    EXPECT_EQ(m_engine->GetConnectionState(), LRootModuleEngine::Connected);
    EXPECT_EQ(StatesPosted(), std::vector<int32_t>{LRootModuleEngine::Connected});
    EXPECT_TRUE(m_engine->m_presetLibrary && m_engine->m_packLibrary && m_engine->m_packSyncer);
}

TEST_F(EngineFixture, InitializeInstallsTheFactoryLibrariesAndDestructionClearsTheirRegistrations)
{
    Start(false);
    // These references keep both libraries alive after the engine is released. The empty lookups
    // at the end therefore show that the engine's destruction removed the registrations, not that
    // the libraries had died.
    const KX::RCPtr<KX::LZirazoLibrary> presets = m_engine->m_presetLibrary;
    const KX::RCPtr<KX::LZirazoPackLibrary> packs = m_engine->m_packLibrary;
    ASSERT_TRUE(presets && packs && m_engine->m_packSyncer);

    // The factory presets come first, in install order; the factory pack's own sounds follow.
    ASSERT_EQ(presets->GetCount(), KX::kFactoryZirazoCount + 240);
    for (uint32_t i = 0; i < KX::kFactoryZirazoCount; ++i)
        EXPECT_EQ(presets->GetAt(i)->GetName(), KX::WideString(KX::kFactoryZirazoNames[i])) << i;
    ASSERT_EQ(packs->GetCount(), 1u);
    EXPECT_EQ(packs->GetAt(0)->GetName(), KX::WideString(u"Factory Library"));
    EXPECT_EQ(packs->GetAt(0)->GetDescriptor()->GetAuthor(), KX::WideString(u"Varn Sound Team"));

    EXPECT_EQ(KX::LibrarianLibraries::GetZirazoLibrary(), presets);
    EXPECT_EQ(KX::LibrarianLibraries::GetPackLibrary(), packs);
    EXPECT_EQ(KX::LPackLibrarySyncer::GetInstance(), m_engine->m_packSyncer);
    ASSERT_NE(m_engine->GetLibrarianParams(), nullptr);
    EXPECT_EQ(m_engine->GetLibrarianParams()->GetFirstParamID(), 0u);

    m_engine = nullptr;
    EXPECT_FALSE(KX::LibrarianLibraries::GetZirazoLibrary());
    EXPECT_FALSE(KX::LibrarianLibraries::GetPackLibrary());
}

// Uses plain TEST because the fixture would supply the notification center whose absence is being
// tested.
TEST(Engine, InitializeWithoutApplicationCenterThrowsFailedResult)
{
    KX::LNotificationCenterManager::GetInstance() = nullptr;
    KX::RCPtr<FakeLink> link(new FakeLink);
    KX::RCPtr<TestEngine> engine(new TestEngine(link));
    try {
        engine->Initialize(0);
        FAIL() << "no exception";
    } catch (const KX::Exception<KX::FailedResultException>& error) {
        // The whole text is compared, including the path and the line number inside it, so a
        // change to either in the thrown message breaks this expectation.
        EXPECT_STREQ(error.what(), "Failed Result : KXRESULT = 80070057 : LRootModuleEngine::Initialize : "
                                   "ZirazoEditor/Panel/Engine/RootModuleEngine : Line 324");
    }
    // No connection request reached the link, so the missing center is detected before the engine
    // tries to connect.
    EXPECT_EQ(link->m_requests.load(), 0);
    engine = nullptr;
    KX::LNotificationCenterManager::GetInstance() = nullptr;
}

TEST_F(EngineFixture, SetParamValueIsRefusedUnlessConnected)
{
    Start(false);
    EXPECT_EQ(m_engine->GetConnectionState(), LRootModuleEngine::Disconnected);
    Take(NID_PARAM_MODULE_STATE_CHANGE);
    // While disconnected the edit is dropped entirely: the value stays empty and nothing is sent,
    // neither now nor after the connection comes up, as the later count of two sends shows.
    EXPECT_EQ(m_engine->SetParamValue(Key(47), VariantFast(int16_t(5000))), KX::E_FAIL);
    VariantFast out;
    m_engine->GetParamValue(Key(47), out);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(m_link->SentCount(), 0u);

    m_link->m_connected.store(true);
    m_engine->UpdateConnectionState();
    ASSERT_EQ(m_engine->GetConnectionState(), LRootModuleEngine::Connected);
    EXPECT_EQ(m_engine->SetParamValue(Key(47), VariantFast(int16_t(5000))), 0);
    // Repeating an equal value is not announced again but is still sent, which gives one
    // notification and two sends.
    EXPECT_EQ(m_engine->SetParamValue(Key(47), VariantFast(int16_t(5000))), 0);
    EXPECT_EQ(StateChangeIds(), std::vector<int32_t>{47});
    EXPECT_EQ(m_link->SentCount(), 2u);
    m_engine->GetParamValue(Key(47), out);
    EXPECT_EQ(out.GetInt16(), 5000);
}

TEST_F(EngineFixture, FailedOpeningGivesAnOfflineModelThatStoresWithoutSending)
{
    // The link reports a connection but fails to open, so the engine falls back to an offline root
    // module and makes no connection request.
    Start(true, KX::E_FAIL);
    EXPECT_EQ(Take(NID_PARAM_MODULE_STATE_CHANGE).size(), 1u);
    EXPECT_EQ(m_link->m_requests.load(), 0);
    EXPECT_TRUE(m_engine->GetRootModule()->IsOffline());
    m_engine->UpdateConnectionState();
    // Connected is reported for the offline model too. That lets SetParamValue through, and the
    // value is then stored and announced without a send.
    ASSERT_EQ(m_engine->GetConnectionState(), LRootModuleEngine::Connected);
    EXPECT_EQ(m_engine->SetParamValue(Key(5), VariantFast(int16_t(9))), 0);
    EXPECT_EQ(StateChangeIds(), std::vector<int32_t>{5});
    EXPECT_EQ(m_link->SentCount(), 0u);
}

TEST_F(EngineFixture, ReceivedValuesAreAnnouncedOncePerChange)
{
    Start(true);
    Take(NID_PARAM_MODULE_STATE_CHANGE);
    m_link->Feed(47, VariantFast(int16_t(5000)));
    // Equal to the stored value, so it is swallowed; 5000 and then 4000 are the two changes that
    // get announced.
    m_link->Feed(47, VariantFast(int16_t(5000)));
    m_link->Feed(47, VariantFast(int16_t(4000)));
    EXPECT_EQ(StateChangeIds(), (std::vector<int32_t>{47, 47}));
    EXPECT_EQ(m_link->SentCount(), 0u);
}

TEST_F(EngineFixture, PostParamStateChangesFollowsTheCountRule)
{
    Start(true);
    Take(NID_PARAM_MODULE_STATE_CHANGE);
    struct Case {
        uint32_t values;
        std::vector<int32_t> expected;
    };
    // Up to two changes are posted one by one, and three or more travel together as one set, which
    // StateChangeIds shows as a single -1000.
    const Case cases[] = {{0, {}}, {1, {10}}, {2, {10, 11}}, {3, {-1000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        KX::Array<LRootModuleEngine::ParamValue> values;
        for (uint32_t i = 0; i < c.values; ++i)
            values.Add({10 + i, VariantFast(), VariantFast(int16_t(i))});
        m_engine->PostParamStateChanges(values);
        EXPECT_EQ(StateChangeIds(), c.expected);
    }
    KX::Array<LRootModuleEngine::ParamValue> three;
    for (uint32_t i = 0; i < 3; ++i)
        three.Add({20 + i, VariantFast(), VariantFast(int16_t(i))});
    // Posted a second time because StateChangeIds hides what a set contains; here the payload is
    // opened to check that ids 20, 21 and 22 keep their order.
    m_engine->PostParamStateChanges(three);
    const auto posted = Take(NID_PARAM_MODULE_STATE_CHANGE);
    ASSERT_EQ(posted.size(), 1u);
    const auto* set = dynamic_cast<const LRootModuleEngine::StateChangeSet*>(posted[0]->m_payload.Get());
    ASSERT_NE(set, nullptr);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(set->GetElement(i).GetElement(1).GetInt32(), static_cast<int32_t>(20 + i));
}

TEST_F(EngineFixture, ChangeRequestNotificationSetsTheValue)
{
    Start(true);
    Take(NID_PARAM_MODULE_STATE_CHANGE);
    KX::ConstRCPtr<KX::LRefCountedObject> payload(
        new LRootModuleEngine::StateChangePair(Key(33), VariantFast(int16_t(-77))));
    KX::RCPtr<KX::LNotification> request;
    KX::LNotification::Create(request, NID_PARAM_MODULE_CHANGE_REQ, payload);
    // The test never calls SetParamValue itself. The posted request alone must lead the engine to
    // store, announce and send the value.
    ASSERT_GE(m_center->PostNotification(request), 0);
    EXPECT_EQ(StateChangeIds(), std::vector<int32_t>{33});
    EXPECT_EQ(m_link->SentCount(), 1u);
}

TEST_F(EngineFixture, LinkThatDisappearsAndComesBackIsReconnectedByTheWorker)
{
    Start(true, 0, true);
    m_engine->SetAutoReconnect(true);
    ASSERT_EQ(m_engine->GetConnectionState(), LRootModuleEngine::Connected);
    EXPECT_EQ(StatesPosted(), std::vector<int32_t>{LRootModuleEngine::Connected});

    // Requests must start failing before the link drops. In the other order the worker could
    // reconnect at once, and ConnectionLost might pass before the wait sees it.
    m_link->m_requestResult.store(KX::E_FAIL);
    m_link->m_connected.store(false);
    ASSERT_TRUE(WaitForState(LRootModuleEngine::ConnectionLost));
    EXPECT_EQ(m_engine->SetParamValue(Key(1), VariantFast(int16_t(1))), KX::E_FAIL);

    // Again the request result changes first, so that an attempt made once the link is back can
    // succeed.
    m_link->m_requestResult.store(0);
    m_link->m_connected.store(true);
    ASSERT_TRUE(WaitForState(LRootModuleEngine::Connected));
    EXPECT_EQ(StatesPosted(), (std::vector<int32_t>{LRootModuleEngine::ConnectionLost, LRootModuleEngine::Connected}));
}

TEST_F(EngineFixture, LostLinkWithoutAutoReconnectIsDisconnected)
{
    Start(true, 0, true);
    StatesPosted();
    m_link->m_connected.store(false);
    // Auto reconnect was never switched on, so the loss ends in Disconnected and not in
    // ConnectionLost, where the worker would go on trying.
    ASSERT_TRUE(WaitForState(LRootModuleEngine::Disconnected));
    EXPECT_EQ(StatesPosted(), std::vector<int32_t>{LRootModuleEngine::Disconnected});
}

TEST_F(EngineFixture, FailedConnectToAnUnavailableDeviceForgetsIt)
{
    Start(false);
    m_link->m_requestResult.store(KX::E_FAIL);
    KX::VariantBase device;
    device.Set(static_cast<uint32_t>(0));
    EXPECT_EQ(m_engine->ConnectToDevice(device, true), KX::E_FAIL);
    KX::VariantBase current;
    // Filled with 5 beforehand so that an empty result proves GetCurrentDevice cleared it, and did
    // not just leave it untouched.
    current.Set(static_cast<uint32_t>(5));
    m_engine->GetCurrentDevice(current);
    EXPECT_TRUE(current.IsEmpty());
    EXPECT_EQ(m_engine->GetConnectionState(), LRootModuleEngine::Disconnected);
}

TEST_F(EngineFixture, DevicePollingIsProbedOnce)
{
    Start(true);
    EXPECT_EQ(m_engine->EnableDevicePolling(true), -1);
    // The second call repeats the first answer from memory; the link has still been probed only
    // once.
    EXPECT_EQ(m_engine->EnableDevicePolling(true), -1);
    EXPECT_EQ(m_link->m_listProbes.load(), 1);
}

TEST_F(EngineFixture, ParamRequestsAreKeptSortedAndThrottled)
{
    Start(false);
    // Without a connection the key is only kept, which the result 1 reports; a result of 0 below
    // goes with a request that reached the link.
    EXPECT_EQ(m_engine->QueueParamRequest(Key(9)), 1);
    EXPECT_EQ(m_link->m_paramRequests.load(), 0);
    m_link->m_connected.store(true);
    m_engine->UpdateConnectionState();
    m_engine->SetParamRequestInterval(60000);
    EXPECT_EQ(m_engine->QueueParamRequest(Key(9)), 0);
    EXPECT_EQ(m_link->m_paramRequests.load(), 1);
    // Key 9 was queued twice, yet the request carries one entry, so a repeated key is merged.
    EXPECT_EQ(m_link->m_lastRequestCount.load(), 1u);
    // Falls within the 60000 interval since the last request, so key 3 has to wait and the link's
    // count stays at one.
    EXPECT_EQ(m_engine->QueueParamRequest(Key(3)), 1);
    EXPECT_EQ(m_link->m_paramRequests.load(), 1);
}

// A feeding thread delivers values while the UI thread edits and drains: the run must be clean
// under the thread sanitizer and every change must arrive.
TEST_F(EngineFixture, DeviceDataAndEditsFromTwoThreads)
{
    Start(true);
    Take(NID_PARAM_MODULE_STATE_CHANGE);
    constexpr int kRounds = 400;
    std::atomic<bool> fed{false};
    std::thread feeder([&] {
        // The feeder uses ids 100 to 149 and the edits use 200 to 249, so the threads never touch
        // the same value. An id comes round every 50 rounds with a different number, which makes
        // each of the 400 feeds and 400 edits a real change.
        for (int i = 0; i < kRounds; ++i)
            m_link->Feed(100 + i % 50, VariantFast(int16_t(i)));
        fed.store(true);
    });
    for (int i = 0; i < kRounds; ++i) {
        EXPECT_GE(m_engine->SetParamValue(Key(200 + i % 50), VariantFast(int16_t(i + 1))), 0);
        if (i % 50 == 0)
            Drain();
    }
    // The totals are final only once the feeder has finished.
    feeder.join();
    EXPECT_EQ(m_link->SentCount(), static_cast<size_t>(kRounds));
    EXPECT_EQ(StateChangeIds().size(), static_cast<size_t>(2 * kRounds));
    VariantFast out;
    m_engine->GetParamValue(Key(149), out);
    // Id 149 is fed whenever i % 50 is 49, the last time at i = 399, hence kRounds - 1.
    EXPECT_EQ(out.GetInt16(), kRounds - 1);
}

TEST_F(EngineFixture, PollingRunsEightQuickPassesBetweenFullScans)
{
    Start(true);
    m_link->m_pollingSupported.store(true);
    EXPECT_EQ(m_engine->EnableDevicePolling(true), 0);
    // Waits for a full cycle in the log, a scan (S), eight quick passes (Q) and the next scan, or
    // for about four seconds.
    for (int i = 0; i < 2000 && m_link->PassLog().find("SQQQQQQQQS") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(m_engine->EnableDevicePolling(false), 0);
    const std::string passes = m_link->PassLog();
    // Polling begins with quick passes, so the first 18 entries are two groups of eight, each
    // closed by a scan.
    EXPECT_EQ(passes.substr(0, 18), "QQQQQQQQSQQQQQQQQS");
    EXPECT_EQ(m_link->m_listProbes.load(), 1);
    // Only the first scan changed the list.
    const auto changes = Take(NID_REMOTE_DEVICE_LIST_CHANGE);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(**dynamic_cast<const KX::LHolder<unsigned int>*>(changes[0]->m_payload.Get()), 1u);
}

TEST_F(EngineFixture, GetParamValuesFillsARangeFromTheStartIndex)
{
    Start(true);
    m_engine->SetParamValue(Key(5), VariantFast(int16_t(55)));
    KX::Array<LRootModuleEngine::ParamValue> values;
    values.SetCount(1);
    // Writing starts at index 1, behind the existing entry: ids 4, 5 and 6 land at indexes 1 to 3
    // and the array grows to four.
    EXPECT_EQ(m_engine->GetParamValues(4, 3, values, 1), 0);
    ASSERT_EQ(values.GetCount(), 4u);
    EXPECT_EQ(values.GetAt(2)->m_id, 5u);
    EXPECT_EQ(values.GetAt(2)->m_value.GetInt16(), 55);
    // An index of -1 replaces the contents, so only ids 4 and 5 remain, starting at index 0.
    EXPECT_EQ(m_engine->GetParamValues(4, 2, values, -1), 0);
    EXPECT_EQ(values.GetCount(), 2u);
    EXPECT_EQ(values.GetAt(0)->m_id, 4u);
}
