/*
 * Tests how notification names become identifiers and how notifications are created, released and
 * reused. Interning a text returns a pointer to the registry's own copy, so equal names give equal
 * pointers, and a notification carries that pointer together with its payload. With pooling on, a
 * released notification drops its payload and waits to be handed out again by a later creation,
 * which must look like a new one. The tests therefore compare addresses as much as contents.
 */
#include "KXFramework/Notification/Notification.h"

#include "tests/support/StringPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KXFramework/Notification/NotificationNameRegistry.h"
#include "NotificationTestSupport.h"

using namespace KX;
using KXTest::Probe;

namespace {

// Pooling is a switch for the whole process. TearDown also runs after a failed assertion, so the
// tests without this fixture always start unpooled.
class PoolingOn : public ::testing::Test {
protected:
    void SetUp() override { LNotification::EnablePooling(true); }
    void TearDown() override { LNotification::EnablePooling(false); }
};

} // namespace

TEST(NotificationName, NullAndEmptyInternToNull)
{
    // Compared again at the end, because neither null nor an empty text may leave an entry behind.
    size_t before = GetNotificationNameRegistry().GetCount();
    EXPECT_EQ(InternNotificationName(nullptr), nullptr);
    EXPECT_EQ(InternNotificationName(u""), nullptr);
    EXPECT_EQ(GetNotificationNameRegistry().GetCount(), before);
}

TEST(NotificationName, SameTextGivesSameIdentifier)
{
    std::u16string first = u"NID_IDLE";
    std::u16string second = u"NID_IDLE";
    NotificationId a = InternNotificationName(first.c_str());
    NotificationId b = InternNotificationName(second.c_str());
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // The identifier points to the registry's copy, so the caller's buffer may go away after
    // interning.
    EXPECT_NE(a, first.c_str());
    // Interning an identifier returns the identifier itself, so passing one through a second time
    // does no harm.
    EXPECT_EQ(InternNotificationName(a), a);
    EXPECT_NE(InternNotificationName(u"nid_idle"), a);
}

// One buffer holding one name after another (a shorter one, a longer one, the first again)
// interns each text as itself: what the buffer held before is never taken for what it holds.
TEST(NotificationName, ABufferReusedForOtherNamesInternsWhatItHoldsNow)
{
    const std::u16string texts[] = {u"NID_TEST_REUSED_BUFFER", u"NID_TEST_REUSED", u"NID_TEST_REUSED_BUFFER_LONGER",
                                    u"NID_TEST_REUSED_BUFFER", u"NID_TEST_REUSED"};
    // One buffer means one address for all five texts, so a result remembered by address alone
    // would be wrong from the second round on.
    char16_t buffer[64] = {};
    for (size_t i = 0; i < std::size(texts); ++i) {
        const std::u16string& text = texts[i];
        std::copy(text.begin(), text.end(), buffer);
        // The copy brings no terminator. After the 22 characters of the first name, the 15 of the
        // second would otherwise still be followed by the old ending.
        buffer[text.size()] = 0;
        const std::u16string elsewhere = text;
        EXPECT_EQ(InternNotificationName(buffer), InternNotificationName(elsewhere.c_str())) << i;
        // Checks the text as well, since the two results above could agree and both be wrong.
        EXPECT_EQ(std::u16string(InternNotificationName(buffer)), text) << i;
    }
}

TEST(NotificationName, RegistryKeepsOrderOfFirstInterning)
{
    // Both names must be new to the process at this point. Had they been interned earlier, they
    // would keep their old places and not be the last two entries.
    NotificationId one = InternNotificationName(u"NID_TEST_ORDER_ONE");
    NotificationId two = InternNotificationName(u"NID_TEST_ORDER_TWO");
    InternNotificationName(u"NID_TEST_ORDER_ONE");
    const NotificationNameRegistry& registry = GetNotificationNameRegistry();
    size_t count = registry.GetCount();
    ASSERT_GE(count, 2u);
    EXPECT_EQ(GetNameText(registry.GetAt(count - 2)), one);
    EXPECT_EQ(GetNameText(registry.GetAt(count - 1)), two);
}

TEST(NotificationName, RegistryFindsByIdentityAndByText)
{
    // A registry of its own, so positions match the numbers appended and the shared one isn't
    // filled.
    NotificationNameRegistry registry;
    std::vector<const WideChar*> identities;
    // The pointers are collected while the registry grows and looked up after 301 entries, so
    // growth must not move the texts.
    for (int i = 0; i < 300; ++i)
        identities.push_back(GetNameText(registry.Append(NotificationNameString::FromInt(i))));
    // A second entry of an equal text: the text finds the first, its own pointer finds itself.
    const NotificationNameString& again = registry.Append(NotificationNameString(u"7"));
    ASSERT_EQ(registry.GetCount(), 301u);
    // Covers the first and last number, one in the middle, and 7, whose text is stored twice.
    for (int i : {0, 7, 150, 299}) {
        const NotificationNameString text = NotificationNameString::FromInt(i);
        const NotificationNameString* byText = registry.FindByText(text);
        ASSERT_NE(byText, nullptr) << i;
        EXPECT_EQ(GetNameText(*byText), identities[size_t(i)]) << i;
        const NotificationNameString* byIdentity = registry.FindByIdentity(identities[size_t(i)]);
        ASSERT_NE(byIdentity, nullptr) << i;
        EXPECT_EQ(byIdentity, &registry.GetAt(size_t(i))) << i;
        // An equal text kept elsewhere is no identity of the registry.
        EXPECT_EQ(registry.FindByIdentity(GetNameText(text)), nullptr) << i;
    }
    EXPECT_EQ(registry.FindByIdentity(GetNameText(again)), &again);
    EXPECT_EQ(registry.FindByText(NotificationNameString(u"300")), nullptr);
    EXPECT_EQ(registry.FindByIdentity(nullptr), nullptr);
}

TEST(Notification, CreateInternsAndKeepsPayload)
{
    std::atomic<int> destroyed{0};
    ConstRCPtr<LRefCountedObject> payload(new Probe(&destroyed));
    RCPtr<LNotification> notification = KXTest::MakeNotification(u"NID_VALUE_CHANGE", payload);
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->m_identifier, InternNotificationName(u"NID_VALUE_CHANGE"));
    EXPECT_EQ(notification->m_payload.Get(), payload.Get());
    EXPECT_FALSE(notification->IsPosted());
    EXPECT_EQ(notification->GetName(), u"NID_VALUE_CHANGE");
    // The notification now holds the last reference to the payload, so releasing it must destroy
    // the payload.
    payload = nullptr;
    notification = nullptr;
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(Notification, NullOrEmptyNameGivesNothing)
{
    EXPECT_FALSE(KXTest::MakeNotification(nullptr));
    EXPECT_FALSE(KXTest::MakeNotification(u""));
}

TEST_F(PoolingOn, NullNameGivesNothingAlsoWhenPooled)
{
    // Created and released in one statement, so a notification is waiting in the pool when the
    // null name is tried.
    KXTest::MakeNotification(u"NID_POOLED");
    EXPECT_FALSE(KXTest::MakeNotification(nullptr));
}

TEST_F(PoolingOn, ReleasedNotificationIsRecycledWithNewContents)
{
    std::atomic<int> destroyed{0};
    RCPtr<LNotification> first = KXTest::MakeNotification(u"NID_A", ConstRCPtr<LRefCountedObject>(new Probe(&destroyed)));
    LNotification* address = first.Get();
    first = nullptr;
    // The payload is destroyed on release, not when the pooled object is used again.
    EXPECT_EQ(destroyed.load(), 1);
    ConstRCPtr<LRefCountedObject> payload(new Probe(nullptr));
    RCPtr<LNotification> second = KXTest::MakeNotification(u"NID_B", payload);
    // The same address proves that the object was recycled, and the checks below that nothing of
    // its earlier use remains.
    EXPECT_EQ(second.Get(), address);
    EXPECT_EQ(second->m_identifier, InternNotificationName(u"NID_B"));
    EXPECT_EQ(second->m_payload.Get(), payload.Get());
    EXPECT_FALSE(second->IsPosted());
    EXPECT_EQ(second->GetReferenceCount(), 1);
}

TEST_F(PoolingOn, PoolIsLastInFirstOut)
{
    RCPtr<LNotification> a = KXTest::MakeNotification(u"NID_A");
    RCPtr<LNotification> b = KXTest::MakeNotification(u"NID_A");
    RCPtr<LNotification> c = KXTest::MakeNotification(u"NID_A");
    const LNotification* order[] = {a.Get(), b.Get(), c.Get()};
    a = nullptr;
    b = nullptr;
    c = nullptr;
    // This temporary takes c from the top of the pool and returns it at the end of the statement.
    // The pool is unchanged, and the next three come out as c, b, a.
    EXPECT_EQ(KXTest::MakeNotification(u"NID_A").Get(), order[2]);
    RCPtr<LNotification> x = KXTest::MakeNotification(u"NID_A");
    RCPtr<LNotification> y = KXTest::MakeNotification(u"NID_A");
    RCPtr<LNotification> z = KXTest::MakeNotification(u"NID_A");
    EXPECT_EQ(x.Get(), order[2]);
    EXPECT_EQ(y.Get(), order[1]);
    EXPECT_EQ(z.Get(), order[0]);
}

TEST_F(PoolingOn, PostedMarkNeverLeavesThePool)
{
    RCPtr<LNotification> notification = KXTest::MakeNotification(u"NID_A");
    LNotification* address = notification.Get();
    // Sets the mark by hand, so the notification goes back to the pool as if it were still queued.
    notification->m_posted = true;
    notification = nullptr;
    RCPtr<LNotification> again = KXTest::MakeNotification(u"NID_B");
    EXPECT_EQ(again.Get(), address);
    EXPECT_FALSE(again->IsPosted());
    EXPECT_EQ(again->m_identifier, InternNotificationName(u"NID_B"));
}


TEST(Notification, NameOfAnUnknownIdentifierIsEmpty)
{
    static const WideChar notInterned[] = u"NID_NEVER_INTERNED_BY_THIS_POINTER";
    RCPtr<LNotification> notification = KXTest::MakeNotification(u"NID_A");
    // Puts in a pointer the registry never gave out. The name is found through the identifier, so
    // an unknown one must give an empty string rather than the text it points to.
    notification->m_identifier = notInterned;
    EXPECT_TRUE(notification->GetName().IsEmpty());
}
