// The dialog: the standard buttons and their results, the closing veto, the focus check of OK and
// Close, the pending end, the close box, and ShowModal's placement inside the owner.

#include "DialogTestSupport.h"

#include "KXFramework/ControlBase/Windowing/KeyCode.h"
#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "tests/support/FakeWindowOSServices.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

using KX::ControlTesting::FakeWindowOSServices;

// Checks how a dialog ends, over a window whose OS services are a fake that records calls. Ending
// takes two steps: EndDialog, reached directly, by a button, a key or the close box, asks the
// listeners and notes the result, and the window's next idle step passes it to the services. The
// tests therefore look at the listener's counts first and at the recorded ends after the idle
// step. Placement and ShowModal are tested without the fixture, and rectangles are compared as
// lists of their four fields through this function.
std::vector<int32_t> Fields(const RectT<int32_t>& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

class DialogTest : public ::testing::Test {
protected:
    // Two tests also call this by hand, after TearDown, to get a fresh dialog, window and listener
    // within one test. The services and the application stay the same, so old records must be
    // cleared separately.
    void SetUp() override
    {
        dialog = CreateAs<LDialog>(*app, DialogSpec());
        ASSERT_TRUE(dialog);
        window = RCPtr<LRootWindow>(new LRootWindow(RCPtr<LRenderer>(), &services));
        window->SetRootControl(RCPtr<LControl>(dialog));
        listener = RCPtr<ClosingListener>(new ClosingListener(dialog));
    }
    void TearDown() override
    {
        // The window is null if SetUp stopped at its assertion.
        if (window)
            window->ReleaseInternalReferences();
    }
    // Calls the button's click handler directly. The ASSERT only leaves this helper, so the
    // calling test goes on after a missing button.
    void Click(const char16_t* name)
    {
        const RCPtr<LControl>& button = dialog->GetChildControl(LControl::Text(name));
        ASSERT_TRUE(button) << Narrow(WideString(name));
        button->OnLeftClick(LeftClickRelease());
    }
    // The results the OS window was told to end its loop with, after the idle step.
    std::vector<int32_t> EndsAfterIdle()
    {
        // Ending a dialog only leaves a pending end; this step hands it to the services. The
        // returned list holds every end since the records were last cleared.
        window->ProcessKeyQueue(false);
        return services.endModalResults;
    }
    ValidatingField& Field() { return *dynamic_cast<ValidatingField*>(dialog->GetChildControl(LControl::Text(u"field")).Get()); }

    KXTest::ScopedApplicationRenderer renderer;
    RCPtr<DialogApp> app{new DialogApp()};
    // Declared before the window, which is given its address: members are destroyed in reverse, so
    // the fixture lets go of the window first.
    FakeWindowOSServices services;
    RCPtr<LDialog> dialog;
    RCPtr<LRootWindow> window;
    RCPtr<ClosingListener> listener;
};

TEST(DialogButtons, NamesGiveTheirResults)
{
    // OK and Close share result 1. The last two rows fix that a name must match exactly, case
    // included, and that 0 means the button ends nothing.
    const std::pair<const char16_t*, int32_t> cases[] = {
        {u"buttonOK", 1},    {u"buttonClose", 1},  {u"buttonCancel", 2}, {u"buttonAbort", 3}, {u"buttonRetry", 4},
        {u"buttonIgnore", 5}, {u"buttonYes", 6},   {u"buttonNo", 7},     {u"buttonok", 0},    {u"button", 0},
    };
    for (const auto& [name, result] : cases)
        EXPECT_EQ(LDialog::GetButtonResult(LControl::Text(name)), result) << Narrow(WideString(name));
}

TEST_F(DialogTest, EachStandardButtonEndsTheDialogWithItsResult)
{
    // The framework has already run SetUp for the first round, so only later rounds rebuild. A
    // vetoless end is final for its dialog here, hence a new one for each button.
    bool first = true;
    for (const char16_t* name : StandardButtonNames()) {
        if (!first) {
            TearDown();
            // Without this the ends of earlier rounds would still be in the list and the
            // single-element comparison below would fail.
            services.ClearRecords();
            SetUp();
        }
        first = false;
        Click(name);
        const int32_t expected = LDialog::GetButtonResult(LControl::Text(name));
        EXPECT_EQ(dialog->GetResult(), expected) << Narrow(WideString(name));
        EXPECT_EQ(listener->closing, 1) << Narrow(WideString(name));
        EXPECT_TRUE(listener->sawCancelZero);
        EXPECT_EQ(listener->closed, 1) << Narrow(WideString(name));
        EXPECT_EQ(EndsAfterIdle(), std::vector<int32_t>{expected}) << Narrow(WideString(name));
    }
}

TEST_F(DialogTest, TheCloseBoxEndsWithCancelAndButtonCloseWithOk)
{
    window->OnCloseRequest();
    EXPECT_EQ(dialog->GetResult(), 2);
    EXPECT_EQ(listener->closed, 1);
    EXPECT_EQ(EndsAfterIdle(), std::vector<int32_t>{2});
}

TEST_F(DialogTest, AVetoKeepsTheDialogOpenAfterOkCancelOrTheCloseBox)
{
    listener->veto = true;
    Click(u"buttonOK");
    Click(u"buttonCancel");
    window->OnCloseRequest();
    // All three attempts reached the listener, and each was refused by the cancel it set in the
    // arguments.
    EXPECT_EQ(listener->closing, 3);
    EXPECT_EQ(listener->closed, 0) << "no NID_DIALOG_CLOSED after a veto";
    EXPECT_FALSE(window->IsModalEndRequested());
    EXPECT_TRUE(EndsAfterIdle().empty());
    // A vetoed EndDialog returns false and leaves no end pending, although it has already stored
    // its result.
    EXPECT_FALSE(dialog->EndDialog(5));
    EXPECT_EQ(dialog->GetResult(), 5) << "the result is kept even when vetoed";

    listener->veto = false;
    EXPECT_TRUE(dialog->EndDialog(4));
    EXPECT_EQ(EndsAfterIdle(), std::vector<int32_t>{4});
}

// A text box whose listener rejects its text keeps the focus, so OK and Close cannot take it.
TEST_F(DialogTest, OkWithAnInvalidTextBoxDoesNotEndButCancelDoes)
{
    LTextBox& box = *dynamic_cast<LTextBox*>(dialog->GetChildControl(LControl::Text(u"nameBox")).Get());
    const RCPtr<TextBoxListener> validator(new TextBoxListener());
    validator->Listen(RCPtr<LTextBox>(&box));
    ASSERT_GE(box.SetFocus(true), 0);
    ASSERT_TRUE(box.HasFocus());
    // Rejection starts only once the box has the focus; from then on it cannot give it up.
    validator->accept = false;
    box.SetText(LControl::Text(u"no such name"), false);
    Click(u"buttonOK");
    Click(u"buttonClose");
    // The focus check comes before the closing notification, so a refused focus means no
    // notification at all.
    EXPECT_EQ(listener->closing, 0) << "the box kept the focus, so nobody was asked";
    EXPECT_TRUE(EndsAfterIdle().empty());
    EXPECT_TRUE(box.HasFocus());
    const auto events = validator->Take();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().first, "NID_TEXTBOX_VALIDATING") << "asked, rejected, not validated";

    // Cancel skips the focus check. The single 2 also shows that the two refused clicks left no
    // end behind.
    Click(u"buttonCancel");
    EXPECT_EQ(EndsAfterIdle(), std::vector<int32_t>{2});
}

TEST_F(DialogTest, OkTakesTheFocusFromAValidField)
{
    ASSERT_GE(Field().SetFocus(true), 0);
    ASSERT_TRUE(Field().HasFocus());
    Click(u"buttonOK");
    // The focus check of OK really takes the focus away, it does not merely ask whether the field
    // would give it up.
    EXPECT_FALSE(Field().HasFocus());
    EXPECT_EQ(EndsAfterIdle(), std::vector<int32_t>{1});
}

// Return in a box whose text is accepted goes on to the dialog, which presses its default button;
// Escape presses the cancel one. A disabled default button leaves the dialog open.
TEST_F(DialogTest, ReturnPressesTheDefaultButtonAndEscapeTheCancelOne)
{
    struct Case {
        const char* name;
        uint32_t key;
        bool okEnabled;
        std::vector<int32_t> ends;
    };
    const Case cases[] = {
        {"Return", KeyCode::KeyDownCode(VirtualKeys::kReturn), true, {DialogResults::kOk}},
        {"Escape", KeyCode::KeyDownCode(VirtualKeys::kEscape), true, {DialogResults::kCancel}},
        {"Return, OK disabled", KeyCode::KeyDownCode(VirtualKeys::kReturn), false, {}},
    };
    for (const Case& c : cases) {
        // Rebuilds in the first round too, so all cases start alike; the ends are cleared because
        // the services outlive the dialog.
        TearDown();
        services.endModalResults.clear();
        SetUp();
        dialog->GetChildControl(LControl::Text(u"buttonOK"))->SetEnabled(c.okEnabled);
        // The key starts at the text box, so it has to be passed on to the dialog to have an
        // effect.
        ASSERT_GE(dialog->GetChildControl(LControl::Text(u"nameBox"))->SetFocus(true), 0);
        KeyCode code;
        code.code = c.key;
        window->DispatchKey(RCPtr<LKeyParam>(new LKeyParam(code, 1)));
        // The button shows its press for a moment before it clicks.
        app->now += 1.0;
        // The clock moves only when the test moves it, so the delayed click falls due in this
        // pass; EndsAfterIdle then runs another one.
        window->ProcessKeyQueue(true);
        EXPECT_EQ(EndsAfterIdle(), c.ends) << c.name;
    }
}

// Both calls succeed and both send the closed notification, but there is only one pending end: 7
// replaces 6 before the idle step reads it.
TEST_F(DialogTest, TwoEndsBeforeTheIdleStepLeaveTheSecondResult)
{
    EXPECT_TRUE(dialog->EndDialog(6));
    EXPECT_TRUE(dialog->EndDialog(7));
    EXPECT_EQ(listener->closed, 2);
    EXPECT_EQ(EndsAfterIdle(), std::vector<int32_t>{7});
}

TEST(DialogWithoutWindow, EndsWithoutALoopAndCannotBeShown)
{
    const RCPtr<DialogApp> app(new DialogApp());
    const RCPtr<LDialog> dialog = CreateAs<LDialog>(*app, DialogSpec());
    ASSERT_TRUE(dialog);
    const RCPtr<ClosingListener> listener(new ClosingListener(dialog));
    EXPECT_TRUE(dialog->EndDialog(3));
    EXPECT_EQ(listener->closed, 1) << "NID_DIALOG_CLOSED is sent even without a window";
    EXPECT_EQ(dialog->ShowModal(), E_FAIL);
}

TEST(DialogPlacement, StaysInsideTheOwnerAndAlignsALargerOneWithTheFarEdges)
{
    const RectT<int32_t> owner{100, 100, 400, 300};
    // The owner spans x 100 to 500 and y 100 to 400. At {450, 380} a 100 x 80 dialog would end at
    // 550 and 460, so it moves to 400 and 320. When it is too large, the right and bottom edges
    // win over the left and top: 600 x 400 gives x 500 - 600 = -100 and y 400 - 400 = 0.
    const std::pair<RectT<int32_t>, RectT<int32_t>> cases[] = {
        {{150, 150, 100, 80}, {150, 150, 100, 80}},
        {{20, 30, 100, 80}, {100, 100, 100, 80}},
        {{450, 380, 100, 80}, {400, 320, 100, 80}},
        {{50, 50, 500, 350}, {0, 50, 500, 350}},
        {{300, 300, 600, 400}, {-100, 0, 600, 400}},
    };
    for (const auto& [dialog, expected] : cases)
        EXPECT_EQ(Fields(LDialog::PlaceInsideOwner(dialog, owner)), Fields(expected)) << dialog.x << "," << dialog.y;
}

// A dialog window whose modal loop checks that the owner knows it as its modal child.
class ModalServices : public FakeWindowOSServices {
public:
    // The child has to be read while the loop runs, since it is cleared once ShowModal returns.
    int32_t RunModal() override
    {
        if (owner)
            childWhileRunning = LDialog::GetModalChild(*owner);
        return FakeWindowOSServices::RunModal();
    }
    LRootWindow* owner = nullptr;
    RCPtr<LRootWindow> childWhileRunning;
};

TEST(DialogShowModal, PlacesTheWindowInsideTheOwnerAndReturnsTheLoopsResult)
{
    const RCPtr<DialogApp> app(new DialogApp());
    FakeWindowOSServices ownerServices;
    // An arbitrary non-null value; it only has to equal the parentHandle of the dialog's window,
    // which ties that window to its owner.
    ownerServices.nativeHandle = reinterpret_cast<NativeWindowHandle>(0x10);
    ownerServices.screenOrigin = {100, 100};
    ownerServices.client = {0, 0, 400, 300};
    const RCPtr<LRootWindow> owner(new LRootWindow(RCPtr<LRenderer>(), &ownerServices));
    app->AddRootWindow(owner);

    ModalServices services;
    services.parentHandle = ownerServices.nativeHandle;
    // The same rectangles as the fourth placement case: x is 500 - 500 = 0 and y is 400 - 350 =
    // 50.
    services.screenOrigin = {50, 50};
    services.client = {0, 0, 500, 350};
    services.runModalResult = 6;
    services.owner = owner.Get();
    const RCPtr<LRootWindow> window(new LRootWindow(RCPtr<LRenderer>(), &services));
    app->AddRootWindow(window);
    const RCPtr<LDialog> dialog = CreateAs<LDialog>(*app, DialogSpec());
    window->SetRootControl(RCPtr<LControl>(dialog));

    EXPECT_EQ(dialog->ShowModal(), 6);
    EXPECT_EQ(services.runModalCount, 1);
    ASSERT_FALSE(services.clientRectsSet.empty());
    EXPECT_EQ(Fields(services.clientRectsSet.back()), (std::vector<int32_t>{0, 50, 500, 350}))
        << "wider and taller than the owner: aligned with its right and bottom edges";
    EXPECT_EQ(services.childWhileRunning, window);
    EXPECT_FALSE(LDialog::GetModalChild(*owner)) << "cleared after the loop";

    // Created as a child of the first dialog, so the window's root is still the outer one.
    const RCPtr<LDialog> inner = CreateAs<LDialog>(*app, DialogSpec(), RCPtr<LControl>(dialog));
    EXPECT_EQ(inner->ShowModal(), E_FAIL) << "not the root control of its window";

    window->ReleaseInternalReferences();
    owner->ReleaseInternalReferences();
    app->RemoveRootWindow(window);
    app->RemoveRootWindow(owner);
}

} // namespace
} // namespace KX::Testing
