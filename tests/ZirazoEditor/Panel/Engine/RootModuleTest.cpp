/*
 * Tests the root module directly, without an engine, between a parameter cache and a FakeLink.
 * Edits enter through SetParam and device data through OnDeviceData, and the module reports what
 * it accepts to the Record callback, which appends it to m_log. The tests compare three traces of
 * each call: its result, the announcements in m_log and the number of sends on the link.
 */
#include "EngineTestSupport.h"

using EngineTest::FakeLink;
using EngineTest::Key;
using KX::VariantFast;

namespace {

struct Announcement {
    int32_t id;
    VariantFast value;
    int32_t flag;
};

// context is the address of the fixture's m_log, handed over in Attach. Values are copied into the
// log because the change list belongs to the caller.
void Record(void* context, KX::LRootModule::ChangeList& changes, int32_t flag)
{
    auto* log = static_cast<std::vector<Announcement>*>(context);
    for (uint32_t i = 0; i < changes.GetCount(); ++i)
        log->push_back({static_cast<int32_t>(changes.GetAt(i)->m_id), changes.GetAt(i)->m_value, flag});
}

VariantFast Value(int16_t v)
{
    return VariantFast(v);
}

class RootFixture : public ::testing::Test {
protected:
    // Replaces the link and the module but keeps m_log, so a test that builds more than once must
    // clear the log itself. A version of -1 leaves the answer to the link's base class.
    void Build(bool offline, int32_t version = -1)
    {
        m_link = new FakeLink;
        m_link->m_version.store(version);
        m_root = KX::LRootModule::Create(offline);
        m_root->Attach(&Record, &m_log, KX::RCPtr<LParamCache>(new LParamCache), m_link, 0);
    }
    void TearDown() override
    {
        if (m_root)
            m_root->DetachDevice();
        m_root = nullptr;
    }
    void FeedElement(const VariantFast& element)
    {
        KX::ParamValuesT<VariantFast> set;
        set.SetArray(&element, 1);
        m_root->OnDeviceData(set);
    }
    // Builds the three-part form the module accepts: the value, the id at index 1, and an empty
    // third item.
    static VariantFast Element(const VariantFast& value, int32_t id)
    {
        const VariantFast items[] = {value, VariantFast(id), VariantFast()};
        return VariantFast(items, 3);
    }

    KX::RCPtr<FakeLink> m_link;
    KX::RCPtr<KX::LRootModule> m_root;
    std::vector<Announcement> m_log;
};

} // namespace

TEST_F(RootFixture, AttachFillsTheCacheAndBecomesTheReceiver)
{
    Build(false);
    // The cast matters because the receiver base may sit at a different address than the module
    // object itself.
    EXPECT_EQ(m_link->GetReceiver(), static_cast<DeviceCommunicationReceiver*>(m_root.Get()));
    EXPECT_TRUE(m_link->IsReceiving());
    // Starts non-empty so that the empty result shows GetParam overwrote it with the unset cache
    // entry.
    VariantFast out = Value(5);
    EXPECT_EQ(m_root->GetParam(Key(801), out), 0);
    EXPECT_TRUE(out.IsEmpty());
    m_root->DetachDevice();
    EXPECT_FALSE(m_link->IsReceiving());
}

TEST_F(RootFixture, OnlineEditIsStoredOnceAndSentEveryTime)
{
    Build(false);
    EXPECT_EQ(m_root->SetParam(Key(47), Value(5000)), 0);
    EXPECT_EQ(m_root->SetParam(Key(47), Value(5000)), 0);
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0].id, 47);
    EXPECT_EQ(m_log[0].value.GetInt16(), 5000);
    EXPECT_EQ(m_link->SentCount(), 2u);
    VariantFast out;
    EXPECT_EQ(m_root->GetParam(Key(47), out), 0);
    EXPECT_EQ(out.GetInt16(), 5000);
    EXPECT_EQ(out.GetType(), KX::VariantInt16);
}

TEST_F(RootFixture, OfflineEditIsStoredAndAnnouncedButNotSent)
{
    Build(true);
    EXPECT_EQ(m_root->SetParam(Key(12), Value(-300)), 0);
    // Offline, an unchanged value answers 1 and is not announced again, while the online module
    // answers 0 and sends it once more.
    EXPECT_EQ(m_root->SetParam(Key(12), Value(-300)), 1);
    EXPECT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_link->SentCount(), 0u);
    EXPECT_EQ(m_root->SetParam(Key(KX::kParamIDCount), Value(1)), -1);
}

TEST_F(RootFixture, ReceivedValueIsAnnouncedOncePerChangeAndNeverSentBack)
{
    Build(false);
    FeedElement(Element(Value(5000), 47));
    FeedElement(Element(Value(5000), 47));
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0].id, 47);
    EXPECT_EQ(m_log[0].flag, 0);
    EXPECT_EQ(m_link->SentCount(), 0u);
    VariantFast out;
    m_root->GetParam(Key(47), out);
    EXPECT_EQ(out.GetInt16(), 5000);
}

TEST_F(RootFixture, DevicePropertiesAndMalformedElementsAreAnnouncedNotStored)
{
    Build(false);
    FeedElement(Element(VariantFast(1), -4));
    const VariantFast twoItems[] = {Value(1), VariantFast(3)};
    // With only two items the element is malformed. Its id 3 is ignored, and it is announced as id
    // -1 with an empty value.
    FeedElement(VariantFast(twoItems, 2));
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_log[0].id, -4);
    EXPECT_EQ(m_log[0].flag, 0);
    EXPECT_EQ(m_log[1].id, -1);
    EXPECT_TRUE(m_log[1].value.IsEmpty());
}

TEST_F(RootFixture, ConnectionReportThroughSetParam)
{
    Build(false);
    m_link->m_connected.store(false);
    // Id -4 makes the module report the link's connection and not store the 9. Both calls are
    // announced, and the result tells them apart: 1 while disconnected, 0 while connected.
    EXPECT_EQ(m_root->SetParam(Key(-4), VariantFast(9)), 1);
    m_link->m_connected.store(true);
    EXPECT_EQ(m_root->SetParam(Key(-4), VariantFast(9)), 0);
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_log[1].id, -4);
    EXPECT_TRUE(m_log[1].value.GetElement(1).GetBool());
}

TEST_F(RootFixture, ReadsOfDevicePropertiesAndUnownedIds)
{
    Build(false);
    VariantFast out;
    EXPECT_EQ(m_root->GetParam(Key(-9), out), 0);
    EXPECT_STREQ(out.GetStringA(), "Varn Zuvav");
    // A failed read must also empty the output, so a caller cannot mistake the old 3 for the
    // parameter's value.
    out = Value(3);
    EXPECT_EQ(m_root->GetParam(Key(900), out), KX::E_FAIL);
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(RootFixture, ConnectDeviceChecksTheLinkVersion)
{
    struct Case {
        int32_t version;
        KX::HRESULT requestResult;
        KX::HRESULT expected;
        bool offline;
    };
    // Version 2 is accepted, while 3 and 0 on either side of it are refused. A refused version or
    // a failed request both leave the module offline.
    const Case cases[] = {
        {-1, 0, 0, false},               // the base answers 2
        {3, 0, KX::E_INVALIDARG, true},
        {0, 0, KX::E_INVALIDARG, true},
        {-1, KX::E_FAIL, KX::E_FAIL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Build(false, c.version);
        m_link->m_requestResult.store(c.requestResult);
        EXPECT_EQ(m_root->ConnectDevice(KX::VariantBase()), c.expected);
        EXPECT_EQ(m_root->IsOffline(), c.offline);
        EXPECT_GE(m_link->m_disconnects.load(), 1);
        if (!c.offline) {
            // A successful connect registers one range with the link, holding 0 and kParamIDCount.
            const VariantFast range = m_link->m_ranges.GetElement(0);
            EXPECT_EQ(range.GetElement(0).GetInt32(), 0);
            EXPECT_EQ(range.GetElement(1).GetInt32(), static_cast<int32_t>(KX::kParamIDCount));
        }
        m_root->DetachDevice();
    }
}

TEST_F(RootFixture, ALinkThatOutlivesItsRootNoLongerReportsToIt)
{
    Build(false);
    // Released without DetachDevice on purpose, so the module's own destruction has to remove it
    // as the link's receiver.
    m_root = nullptr;
    EXPECT_EQ(m_link->GetReceiver(), nullptr);
    EXPECT_FALSE(m_link->ReportConnectionStatus(1));
}

// An id past the parameter table, from a caller or from the instrument, is refused and never
// followed; the last id of the table still goes through every road.
TEST_F(RootFixture, IdsPastTheTableAreRefusedOnEveryRoad)
{
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        Build(offline);
        // Needed for the second pass, where the log still holds the 801 announcement from the
        // online run.
        m_log.clear();
        const size_t sentBefore = m_link->SentCount();
        // 802 is the first id past the table, and 0x7FFFFFFF is the largest that stays positive as
        // int32_t; a negative id would be treated as a device property.
        for (const uint32_t id : {802u, 803u, 0x7FFFFFFFu}) {
            EXPECT_EQ(m_root->SetParam(Key(static_cast<int32_t>(id)), Value(1)), offline ? -1 : KX::E_INVALIDARG) << id;
            VariantFast out = Value(9);
            EXPECT_EQ(m_root->GetParam(Key(static_cast<int32_t>(id)), out), KX::E_FAIL) << id;
            EXPECT_TRUE(out.IsEmpty()) << id;
            FeedElement(Element(Value(2), static_cast<int32_t>(id)));
        }
        EXPECT_TRUE(m_log.empty()) << "nothing past the table was announced";
        EXPECT_EQ(m_link->SentCount(), sentBefore);

        // Device data is stored and announced in both modes, so the last valid id must read back
        // as 1234 offline as well.
        FeedElement(Element(Value(1234), 801));
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_EQ(m_log[0].id, 801);
        VariantFast out;
        EXPECT_EQ(m_root->GetParam(Key(801), out), KX::S_OK);
        EXPECT_EQ(out.GetInt16(), 1234);
        m_root->DetachDevice();
    }
}
