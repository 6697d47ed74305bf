/*
 * Tests in which order a distributor hands a sent notification to the clients registered for its
 * name, and what happens when registrations change while a delivery is running. Most tests start
 * from three recording clients that write their letter to one shared log, send a notification and
 * compare the log with the expected sequence. An action set on a client runs after its letter is
 * logged, which lets a test alter registrations, send again or throw in the middle of a delivery.
 * The end covers a handler object that routes a received notification to a bound member function.
 */
#include "KXFramework/Notification/NotificationDistributor.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "KXFramework/Notification/NotificationClientPool.h"
#include "KXFramework/Notification/NotificationHandler.h"
#include "NotificationTestSupport.h"

using namespace KX;
using KXTest::MakeClient;
using KXTest::MakeDistributor;
using KXTest::MakeNotification;
using KXTest::RecordingClient;
using Log = std::vector<std::string>;

namespace {

constexpr WideChar kDistributedName[] = u"NID_TEST_DISTRIBUTION";

// The log comes first, so it is built before the clients that receive its address and destroyed
// after them. Registration runs A, B, C, which makes C the newest.
struct RegisteredClients {
    Log log;
    RCPtr<LNotificationDistributor> distributor = MakeDistributor();
    RCPtr<RecordingClient> a = MakeClient(&log, "A");
    RCPtr<RecordingClient> b = MakeClient(&log, "B");
    RCPtr<RecordingClient> c = MakeClient(&log, "C");

    RegisteredClients()
    {
        // The list holds the addresses of the three members, so the loop works on the members
        // themselves and takes no extra references.
        for (auto* client : {&a, &b, &c})
            (*client)->RegisterNotification(distributor, kDistributedName);
    }
    ~RegisteredClients()
    {
        // Ends whatever registrations the test left. A client that has none any more, as after
        // UnregisterAllClients, goes through the same call.
        for (auto* client : {&a, &b, &c})
            (*client)->UnregisterAll();
    }
    // Builds a new notification on each call, so nested and repeated sends never share one.
    HRESULT Send() { return distributor->SendNotification(MakeNotification(kDistributedName)); }
};

} // namespace

TEST(NotificationDistributor, NewestRegistrationFirst)
{
    RegisteredClients r;
    EXPECT_EQ(r.Send(), S_OK);
    EXPECT_EQ(r.log, (Log{"C", "B", "A"}));
}

// A repeated registration answers S_FALSE whatever flags it brings, and leaves B in its old place
// between C and A rather than making it the newest.
TEST(NotificationDistributor, RegisteringTwiceKeepsOneRegistration)
{
    RegisteredClients r;
    EXPECT_EQ(r.distributor->RegisterClient(r.b, kDistributedName, 1), S_FALSE);
    EXPECT_EQ(r.distributor->RegisterClient(r.b, kDistributedName, 0), S_FALSE);
    // The client's own method returns the interned identifier for a repeat too, so the caller
    // can't tell from it that the registration already existed.
    EXPECT_EQ(r.b->RegisterNotification(r.distributor, kDistributedName, 0), InternNotificationName(kDistributedName));
    EXPECT_EQ(r.b->GetRegistrationCount(), 1);
    // Starts at a value no registration here uses, so a call that reports S_OK without writing the
    // flags is noticed.
    uint32_t flags = 99;
    EXPECT_EQ(r.distributor->GetRegistrationFlags(r.b, kDistributedName, flags), S_OK);
    EXPECT_EQ(flags, 0u);
    r.Send();
    EXPECT_EQ(r.log, (Log{"C", "B", "A"}));
}

TEST(NotificationDistributor, ChangesDuringDelivery)
{
    struct Case {
        const char* what;
        std::function<void(RegisteredClients&)> arrange;
        Log expected;
    };
    // An entry already served keeps its letter in the log, so B removing itself or A removing C
    // still gives C, B, A. An entry not yet reached is skipped, so C removing B gives C, A.
    const Case cases[] = {
        {"self unregisters",
         [](RegisteredClients& r) { r.b->SetAction([&r](auto&, auto&) { r.b->RemoveRegistration(r.distributor, kDistributedName); }); },
         {"C", "B", "A"}},
        {"unregisters an older one",
         [](RegisteredClients& r) { r.c->SetAction([&r](auto&, auto&) { r.b->RemoveRegistration(r.distributor, kDistributedName); }); },
         {"C", "A"}},
        {"unregisters a newer one",
         [](RegisteredClients& r) { r.a->SetAction([&r](auto&, auto&) { r.c->RemoveRegistration(r.distributor, kDistributedName); }); },
         {"C", "B", "A"}},
        {"unregisters itself and an older one",
         [](RegisteredClients& r) {
             // The current entry and the next one both vanish here. The delivery must still find
             // A, whose distance from the newest end has changed.
             r.c->SetAction([&r](auto&, auto&) {
                 r.c->RemoveRegistration(r.distributor, kDistributedName);
                 r.b->RemoveRegistration(r.distributor, kDistributedName);
             });
         },
         {"C", "A"}},
    };
    for (const Case& test : cases) {
        // Each case gets its own clients and registrations, since the actions remove some of them.
        RegisteredClients r;
        test.arrange(r);
        r.Send();
        EXPECT_EQ(r.log, test.expected) << test.what;
    }
}

TEST(NotificationDistributor, RegistrationDuringDeliveryWaitsForTheNext)
{
    RegisteredClients r;
    RCPtr<RecordingClient> d = MakeClient(&r.log, "D");
    // D becomes the newest registration while the delivery has already passed that end, so the
    // running send doesn't reach it and the next one starts with it.
    r.b->SetAction([&](auto&, auto&) { d->RegisterNotification(r.distributor, kDistributedName); });
    r.Send();
    EXPECT_EQ(r.log, (Log{"C", "B", "A"}));
    // Otherwise B would try to register D again during the second send.
    r.b->SetAction(nullptr);
    r.log.clear();
    r.Send();
    EXPECT_EQ(r.log, (Log{"D", "C", "B", "A"}));
    // D isn't one of the three clients the destructor unregisters.
    d->UnregisterAll();
}

TEST(NotificationDistributor, NestedSendKeepsTheOuterPosition)
{
    RegisteredClients r;
    bool nested = false;
    r.b->SetAction([&](auto&, auto&) {
        // The inner send reaches B again, so the flag has to be set before it, or the sends would
        // nest without end.
        if (nested)
            return;
        nested = true;
        r.c->RemoveRegistration(r.distributor, kDistributedName);
        r.Send();
    });
    r.Send();
    // Outer: C, B (inner: B, A after C left), then the outer goes on with A.
    EXPECT_EQ(r.log, (Log{"C", "B", "B", "A", "A"}));
}

TEST(NotificationDistributor, NobodyRegisteredGivesFalse)
{
    RCPtr<LNotificationDistributor> distributor = MakeDistributor();
    EXPECT_EQ(distributor->SendNotification(MakeNotification(kDistributedName)), S_FALSE);
    // A null notification is an error, while a valid one that finds no client merely gives
    // S_FALSE.
    EXPECT_EQ(distributor->SendNotification(RCPtr<LNotification>()), E_INVALIDARG);
    Log log;
    RCPtr<RecordingClient> client = MakeClient(&log, "A");
    client->RegisterNotification(distributor, kDistributedName);
    // A name whose last client has left must answer like a name that never had one.
    client->UnregisterAll();
    EXPECT_EQ(distributor->SendNotification(MakeNotification(kDistributedName)), S_FALSE);
    EXPECT_TRUE(log.empty());
}

TEST(NotificationDistributor, ArgumentResults)
{
    RCPtr<LNotificationDistributor> distributor = MakeDistributor();
    Log log;
    RCPtr<RecordingClient> client = MakeClient(&log, "A");
    // A client without registrations answers S_FALSE before its arguments matter. Once it has one,
    // the null name further down gives E_INVALIDARG.
    EXPECT_EQ(client->RemoveRegistration(RCPtr<LNotificationDistributor>(), nullptr), S_FALSE);
    EXPECT_EQ(distributor->RegisterClient(RCPtr<LNotificationClient>(), kDistributedName, 0), E_INVALIDARG);
    EXPECT_EQ(distributor->RegisterClient(client, u"", 0), S_FALSE);
    EXPECT_EQ(client->RegisterNotification(distributor, nullptr), nullptr);
    EXPECT_EQ(client->RegisterNotification(RCPtr<LNotificationDistributor>(), kDistributedName), nullptr);
    EXPECT_EQ(distributor->UnregisterClient(client, nullptr), E_INVALIDARG);
    EXPECT_EQ(distributor->UnregisterClient(client, kDistributedName), S_FALSE);
    uint32_t flags = 0;
    EXPECT_EQ(distributor->GetRegistrationFlags(client, kDistributedName, flags), E_FAIL);
    EXPECT_EQ(distributor->GetRegistrationFlags(client, nullptr, flags), E_FAIL);
    client->RegisterNotification(distributor, kDistributedName);
    EXPECT_EQ(client->RemoveRegistration(distributor, nullptr), E_INVALIDARG);
    EXPECT_EQ(client->RemoveRegistration(distributor, kDistributedName), S_OK);
    EXPECT_EQ(client->RemoveRegistration(distributor, kDistributedName), S_FALSE);
}

TEST(NotificationDistributor, LastOutsideReleaseUnregistersTheClient)
{
    std::atomic<int> destroyed{0};
    Log log;
    RCPtr<LNotificationDistributor> first = MakeDistributor();
    RCPtr<LNotificationDistributor> second = MakeDistributor();
    RCPtr<RecordingClient> client(new RecordingClient(&log, "A", &destroyed));
    client->RegisterNotification(first, kDistributedName);
    client->RegisterNotification(first, u"NID_TEST_OTHER");
    client->RegisterNotification(second, kDistributedName);
    // One of the four references is the test's own. The other three are gone when the client is,
    // leaving 1.
    EXPECT_EQ(first->GetReferenceCount(), 4);
    EXPECT_TRUE(first->IsActive());
    // Three registrations over two distributors give three internal references. They don't keep
    // the client alive once the last outside reference goes.
    EXPECT_EQ(client->GetInternalReferenceCount(), 3);
    client = nullptr;
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
    EXPECT_EQ(first->GetReferenceCount(), 1);
    EXPECT_EQ(first->GetInternalReferenceCount(), 0);
    EXPECT_EQ(first->SendNotification(MakeNotification(kDistributedName)), S_FALSE);
}

TEST(NotificationDistributor, ThrowingReceiverEndsTheDelivery)
{
    RegisteredClients r;
    r.b->SetAction([](auto&, auto&) { throw std::runtime_error("receiver failed"); });
    EXPECT_THROW(r.Send(), std::runtime_error);
    // The exception leaves through the send, so A, which was still to come, gets nothing. The next
    // send must again reach all three.
    EXPECT_EQ(r.log, (Log{"C", "B"}));
    r.b->SetAction(nullptr);
    r.log.clear();
    r.Send();
    EXPECT_EQ(r.log, (Log{"C", "B", "A"}));
}

TEST(NotificationDistributor, DispatchToClientAtWalksOneRegistration)
{
    RegisteredClients r;
    RCPtr<LNotificationDistributor::LNotificationClientPool> pool =
        r.distributor->FindClientPool(InternNotificationName(kDistributedName));
    ASSERT_TRUE(pool);
    RCPtr<LNotification> notification = MakeNotification(kDistributedName);
    // Positions count from 0 for the oldest, and the result is the number of older registrations
    // still to serve. Position 5 lies past the end, so nothing is delivered and all 3 remain.
    // Position 2 is C, which leaves 2.
    EXPECT_EQ(pool->DispatchToClientAt(r.distributor, 5, notification), 3);
    EXPECT_EQ(pool->DispatchToClientAt(r.distributor, 2, notification), 2);
    // B at position 1 removes A while receiving, so B moves down to 0 and the result is 0 instead
    // of 1. A walk that continues from the result therefore stops.
    r.b->SetAction([&r](auto&, auto&) { r.a->RemoveRegistration(r.distributor, kDistributedName); });
    EXPECT_EQ(pool->DispatchToClientAt(r.distributor, 1, notification), 0);
    EXPECT_EQ(r.log, (Log{"C", "B"}));
}

TEST(NotificationDistributor, UnregisterAllClientsEmptiesEveryPool)
{
    RegisteredClients r;
    // Gives B a registration under a second name, so its count reaches 0 only if both names are
    // emptied.
    r.b->RegisterNotification(r.distributor, u"NID_TEST_OTHER");
    EXPECT_EQ(r.distributor->UnregisterAllClients(), S_OK);
    EXPECT_EQ(r.distributor->GetRegistrationCount(), 0);
    EXPECT_FALSE(r.distributor->IsActive());
    EXPECT_EQ(r.b->GetRegistrationCount(), 0);
    EXPECT_EQ(r.Send(), S_FALSE);
}

namespace {

// The owner is the registered client and keeps the handler, which it gives a plain pointer to
// itself. What arrives goes through the handler's Dispatch to the bound member, and m_calls shows
// which member ran.
class DistributedHandlerOwner : public LNotificationClient {
public:
    DistributedHandlerOwner() : m_handler(new LNotificationHandler<DistributedHandlerOwner>(this)) {}

    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override
    {
        m_handler->Dispatch(distributor, notification);
    }
    int OnFirst(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) { m_calls += "1"; return 1; }
    int OnSecond(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) { m_calls += "2"; return 1; }

    RCPtr<LNotificationHandler<DistributedHandlerOwner>> m_handler;
    std::string m_calls;
};

} // namespace

TEST(NotificationHandler, FirstBoundMemberStays)
{
    RCPtr<LNotificationDistributor> distributor = MakeDistributor();
    RCPtr<DistributedHandlerOwner> owner(new DistributedHandlerOwner());
    EXPECT_EQ(owner->m_handler->RegisterNotification(&DistributedHandlerOwner::OnFirst, distributor, kDistributedName), S_OK);
    // Binding a second member for the same distributor and name reports S_OK but doesn't replace
    // the first, so the send below runs OnFirst alone.
    EXPECT_EQ(owner->m_handler->RegisterNotification(&DistributedHandlerOwner::OnSecond, distributor, kDistributedName), S_OK);
    EXPECT_EQ(owner->m_handler->RegisterNotification(
                  &DistributedHandlerOwner::OnSecond, RCPtr<LNotificationDistributor>(), kDistributedName),
              E_INVALIDARG);
    EXPECT_EQ(owner->m_handler->RegisterNotification(&DistributedHandlerOwner::OnSecond, distributor, u""), E_FAIL);
    distributor->SendNotification(MakeNotification(kDistributedName));
    EXPECT_EQ(owner->m_calls, "1");
    EXPECT_TRUE(owner->m_handler->UnregisterNotification(distributor.Get(), kDistributedName));
    // The binding is already gone, so the second removal returns false, and the next send adds
    // nothing to m_calls.
    EXPECT_FALSE(owner->m_handler->UnregisterNotification(distributor.Get(), kDistributedName));
    distributor->SendNotification(MakeNotification(kDistributedName));
    EXPECT_EQ(owner->m_calls, "1");
    owner->UnregisterAll();
}
