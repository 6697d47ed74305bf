/*
 * Checks a guard object that takes one handler registration out while it lives and puts it back
 * when it ends. A fixture registers an owner that counts its calls, and sending the notification
 * shows whether the registration is in force. Two places must agree, the handler's map from
 * notification to member and the client's subscription at the distributor. When either is missing,
 * the guard's constructor throws, and the tests compare the text of that exception.
 */
#include "KXFramework/Notification/AutoNotificationDisabler.h"

#include <string>

#include <gtest/gtest.h>

#include "NotificationTestSupport.h"

using namespace KX;
using KXTest::MakeDistributor;
using KXTest::MakeNotification;

namespace {

constexpr WideChar kName[] = u"NID_TEST_DISABLED";
constexpr WideChar kOther[] = u"NID_TEST_NEVER_REGISTERED";

class Owner : public LNotificationClient {
public:
    // This name appears inside the exception text expected below, so the two must be changed
    // together.
    static constexpr char kQualifiedClassName[] = "KX::TestOwner";

    Owner() : m_handler(new LNotificationHandler<Owner>(this)) {}
    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override
    {
        m_handler->Dispatch(distributor, notification);
    }
    int OnValue(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&)
    {
        ++m_calls;
        return 1;
    }

    RCPtr<LNotificationHandler<Owner>> m_handler;
    int m_calls = 0;
};

struct Fixture {
    RCPtr<LNotificationDistributor> distributor = MakeDistributor();
    RCPtr<Owner> owner{new Owner()};
    // The distributor and the owner are member initializers, so both exist by the time this body
    // registers.
    explicit Fixture(uint32_t flags = 0) { owner->m_handler->RegisterNotification(&Owner::OnValue, distributor, kName, flags); }
    // Runs before the members are destroyed, while the owner and the distributor are both still
    // there to be parted.
    ~Fixture() { owner->UnregisterAll(); }
    void Send() { distributor->SendNotification(MakeNotification(kName)); }
};

// Empty text means that nothing was thrown. An exception of another type passes through and fails
// the test.
std::string ThrownText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FailedResultException& error) {
        return error.what();
    }
    return {};
}

} // namespace

TEST(AutoNotificationDisabler, TakesTheRegistrationOutForItsLifeAndRestoresMemberAndFlags)
{
    Fixture fixture;
    fixture.Send();
    {
        CAutoNotificationDisabler<Owner> disabled(fixture.owner->m_handler, fixture.distributor, kName);
        EXPECT_FALSE(fixture.owner->m_handler->IsMapped(fixture.distributor.Get(), kName));
        fixture.Send();
        EXPECT_EQ(fixture.owner->GetRegistrationCount(), 0);
    }
    fixture.Send();
    // Three sends but two calls: the one inside the block found no registration.
    EXPECT_EQ(fixture.owner->m_calls, 2);
    EXPECT_EQ(fixture.owner->GetRegistrationCount(), 1);
}

TEST(AutoNotificationDisabler, TheDeliveryFlagsComeBack)
{
    Fixture fixture(LNotificationDistributor::kLatestPostedOnly);
    { CAutoNotificationDisabler<Owner> disabled(fixture.owner->m_handler, fixture.distributor, kName); }
    uint32_t flags = 0;
    // Asked of the distributor itself, since a registration restored with flags 0 would still
    // deliver and look right.
    EXPECT_EQ(fixture.distributor->GetRegistrationFlags(RCPtr<LNotificationClient>(fixture.owner.Get()), kName, flags), S_OK);
    EXPECT_EQ(flags, LNotificationDistributor::kLatestPostedOnly);
    EXPECT_TRUE(fixture.owner->m_handler->IsMapped(fixture.distributor.Get(), kName));
}

TEST(AutoNotificationDisabler, AMissingRegistrationThrowsLine245)
{
    Fixture fixture;
    const std::string expected = "Failed Result : KXRESULT = 80004005 : "
        "KX::CAutoNotificationDisabler<class KX::TestOwner>::CAutoNotificationDisabler : "
        "ZirazoEditor/KXFramework/Notification/NotificationHandler : Line 245";
    EXPECT_EQ(ThrownText([&] { CAutoNotificationDisabler<Owner>(fixture.owner->m_handler, fixture.distributor, kOther); }),
        expected);
    // A distributor the owner never registered with.
    RCPtr<LNotificationDistributor> stranger = MakeDistributor();
    // The name is registered, but with another distributor, so the lookup has to match both.
    EXPECT_EQ(ThrownText([&] { CAutoNotificationDisabler<Owner>(fixture.owner->m_handler, stranger, kName); }), expected);
    // The constructor threw, so no destructor ran; the existing registration must still deliver
    // exactly once.
    fixture.Send();
    EXPECT_EQ(fixture.owner->m_calls, 1);
}

TEST(AutoNotificationDisabler, AMappedMemberWithoutItsSubscriptionThrowsLine245)
{
    Fixture fixture;
    // The base class call drops the subscription but leaves the handler's map entry, which
    // produces the half-registered state this test needs.
    fixture.owner->LNotificationClient::RemoveRegistration(fixture.distributor, kName);
    EXPECT_NE(ThrownText([&] { CAutoNotificationDisabler<Owner>(fixture.owner->m_handler, fixture.distributor, kName); })
                  .find("::CAutoNotificationDisabler : ZirazoEditor/KXFramework/Notification/NotificationHandler : Line 245"),
        std::string::npos);
}
