/*
 * Checks that text and objects put on the framework clipboard come back, that changes made
 * directly on the platform clipboard are noticed, and that edit requests reach an edit target. The
 * three content checks are plain functions taking a clipboard, so the same steps run once on the
 * default backend and once with SDL video started. Edit requests travel from the application's
 * notification center through the clipboard to a recording target.
 */
#include "KXFramework/System/ClipBoard.h"

#include "KXFramework/Notification/NotificationCenterManager.h"
#include "KXFramework/Platform/Windows/Clipboard.h"
#include "KXFramework/System/ShellOpen.h"

#include "tests/support/StringPrinter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the commands it receives. Command 3 is refused until m_canPaste is set, and the result 7
// is an arbitrary mark that shows whether the target's own answer gets back to the caller.
class RecordingEditTarget : public KX::IEditTarget {
public:
    bool CanPerformEdit(int command) override { return command != 3 || m_canPaste; }
    int PerformEdit(int command) override
    {
        m_performed.push_back(command);
        return 7;
    }
    bool m_canPaste = false;
    std::vector<int> m_performed;
};

KX::RCPtr<KX::LRefCountedObject> ClipText(const char16_t* text)
{
    return KX::RCPtr<KX::LRefCountedObject>(new KX::WrappedString(KX::WideString(text)));
}

// Null and objects of other kinds give a marker text, so a wrong result fails the comparison
// readably instead of crashing.
KX::WideString ClipTextOf(const KX::RCPtr<KX::LRefCountedObject>& object)
{
    const auto* text = dynamic_cast<const KX::WrappedString*>(object.Get());
    return text ? KX::WideString(*text) : KX::WideString(u"<not text>");
}

// Looks up the center by name and sends there, so a clipboard is reached only through its own
// registration, not by a direct call.
void SendOnApplicationCenter(const char16_t* name)
{
    KX::RCPtr<KX::LNotificationCenter> center = KX::LNotificationCenterManager::GetInstance()->GetCenter(KX::ApplicationCenterName);
    KX::RCPtr<KX::LNotification> notification;
    KX::LNotification::Create(notification, name, nullptr);
    center->SendNotification(notification);
}

void SetThenGetReturnsTheSameText(KX::LClipboard& clipboard)
{
    const auto text = ClipText(u"Init Zirazo \u00e9\u20ac");
    ASSERT_EQ(clipboard.SetText(text), KX::S_OK);
    EXPECT_EQ(clipboard.GetText().Get(), text.Get());  // unchanged sequence: no read
    std::string raw;
    KX::Platform::GetClipboard().GetText(raw);
    // The platform side holds UTF-8: the accented letter takes two bytes and the euro sign three.
    EXPECT_EQ(raw, "Init Zirazo \xc3\xa9\xe2\x82\xac");
}

// Writing past the framework clipboard changes the sequence number, so the remembered "ours" must
// give way to a fresh read.
void AnotherWriterChangesTheSequenceAndTheText(KX::LClipboard& clipboard)
{
    clipboard.SetText(ClipText(u"ours"));
    KX::Platform::IClipboard& system = KX::Platform::GetClipboard();
    const uint32_t before = system.GetSequenceNumber();
    system.Empty();
    system.SetText("theirs");
    EXPECT_NE(system.GetSequenceNumber(), before);
    EXPECT_EQ(ClipTextOf(clipboard.GetText()), u"theirs");
}

void ObjectsTravelAsAPrivateMarker(KX::LClipboard& clipboard)
{
    KX::RCPtr<KX::LRefCountedObject> object(new KX::LTaggableObject());
    ASSERT_EQ(clipboard.SetText(object), KX::S_OK);
    EXPECT_TRUE(KX::Platform::GetClipboard().HasPrivateMarker());
    // The very same object comes back, as the pointers are equal; the platform clipboard holds
    // only a marker for it.
    EXPECT_EQ(clipboard.GetText().Get(), object.Get());
    // Null is accepted as content, and ordinary text must work again afterwards.
    EXPECT_EQ(clipboard.SetText(nullptr), KX::S_OK);
    EXPECT_EQ(clipboard.SetText(ClipText(u"after")), KX::S_OK);
    EXPECT_EQ(ClipTextOf(clipboard.GetText()), u"after");
}

// A new clipboard for each check keeps remembered content from one run out of the next.
KX::RCPtr<KX::LClipboard> NewClipboard() { return KX::RCPtr<KX::LClipboard>(new KX::LClipboard()); }

} // namespace

TEST(Clipboard, SetThenGetReturnsTheSameText) { SetThenGetReturnsTheSameText(*NewClipboard()); }
TEST(Clipboard, AnotherWriterChangesTheSequenceAndTheText) { AnotherWriterChangesTheSequenceAndTheText(*NewClipboard()); }
TEST(Clipboard, ObjectsTravelAsAPrivateMarker) { ObjectsTravelAsAPrivateMarker(*NewClipboard()); }

// The X server's clipboard is shared by every process on the display, so all of SDL's cases run
// in this one test (one process), one after the other.
TEST(Clipboard, SdlBackendUnderTheXServer)
{
    // The skip returns from the test here, so StopSdlVideo is reached only after a successful
    // start.
    if (!KX::Platform::StartSdlVideo())
        GTEST_SKIP() << "no display for SDL's clipboard";
    SetThenGetReturnsTheSameText(*NewClipboard());
    AnotherWriterChangesTheSequenceAndTheText(*NewClipboard());
    ObjectsTravelAsAPrivateMarker(*NewClipboard());
    KX::Platform::StopSdlVideo();
}

TEST(ClipboardEditRequests, ReachTheFocusedEditTarget)
{
    KX::RCPtr<KX::LClipboard> clipboard(new KX::LClipboard());
    RecordingEditTarget target;
    // The finder holds a reference to the local target, so the target must live for as long as
    // this finder is in use.
    clipboard->SetEditTargetFinder([&target] { return &target; });
    SendOnApplicationCenter(KX::NID_EDIT_COPY_REQ);  // not yet initialised: ignored
    EXPECT_TRUE(target.m_performed.empty());
    ASSERT_EQ(clipboard->Initialize(), KX::S_OK);
    SendOnApplicationCenter(KX::NID_EDIT_COPY_REQ);
    SendOnApplicationCenter(KX::NID_EDIT_CUT_REQ);
    SendOnApplicationCenter(KX::NID_EDIT_DELETE_REQ);
    SendOnApplicationCenter(KX::NID_EDIT_PASTE_REQ);  // the target cannot paste now
    // Copy, cut and delete arrive as 2, 1 and 0 in the order sent. Paste is command 3, which the
    // target refuses, so it is not recorded.
    EXPECT_EQ(target.m_performed, (std::vector<int>{2, 1, 0}));
    EXPECT_FALSE(clipboard->CanPerformEditRequest(3));
    EXPECT_EQ(clipboard->ForwardEditRequest(2), 7);
    clipboard->SetEditTargetFinder([] { return static_cast<KX::IEditTarget*>(nullptr); });
    // With no target found, the result is 1 and not the target's 7, and the null pointer is not
    // followed.
    EXPECT_EQ(clipboard->ForwardEditRequest(2), 1);
    clipboard->ReleaseInternalReferences();
}
