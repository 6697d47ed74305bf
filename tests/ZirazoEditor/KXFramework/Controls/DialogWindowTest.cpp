// Dialogs in real windows under Xvfb: made from a descriptor by name, shown modally over the main
// window, ended by a button, placed inside the owner; the screenshot std-3/dialog.png.

#include "DialogWindowTestSupport.h"

namespace KX::Testing {
namespace {

// Checks modal dialogs in real windows. TextButton and QuestionDialog build descriptors, a test
// stores one in app->descriptors under a name, and CreateSkinDialog turns that name into a dialog.
// RunModal then shows it and calls the test's step after the first paint; the step has to end the
// dialog, or ShowModal would not return. The main window must be open before a dialog is made, so
// each test begins with OPEN_OR_SKIP and is skipped without a display.
RCPtr<LControlDescriptor> TextButton(const char16_t* name, const char16_t* label, double x, double y)
{
    return Described(kButtonClassName, name, FixedLayout(x, y, 80, 26), ButtonLooks(), Strings({{u"LABEL", label}}));
}

// A dialog of the size at (60, 40) of the main window with a line of text and Yes / No buttons.
RCPtr<LControlDescriptor> QuestionDialog(double width, double height)
{
    // The dialog's own LABEL becomes the title of its window, as the first test reads back; the
    // sentence inside is the label child.
    RCPtr<LControlDescriptor> dialog = Described(kDialogClassName, u"question", FixedLayout(60, 40, width, height),
                                                 TextLooks(0xFFE8E2D0, 0), Strings({{u"LABEL", u"Save changes?"}}));
    RCPtrArray<LControlDescriptor> children;
    children.Add(Described(LLabel::kSkinClassName, u"text", FixedLayout(16, 16, width - 32, 40), TextLooks(0xFFE8E2D0, 0xFF202020),
                           Strings({{u"LABEL", u"Keep the edited preset?"}})));
    // Both buttons are placed from the right and bottom edges. At 280 by 150, Yes starts at x 96
    // and No at x 184, both at y 108, which leaves 8 between them and 16 to the right and below.
    children.Add(TextButton(u"buttonYes", u"Yes", width - 184, height - 42));
    children.Add(TextButton(u"buttonNo", u"No", width - 96, height - 42));
    dialog->GetSkinDescriptor()->SetSubControls(children);
    return dialog;
}

class DialogWindowTest : public MainWindowTest {};

TEST_F(DialogWindowTest, ShowModalReturnsTheResultEndDialogWasGiven)
{
    OPEN_OR_SKIP(40, 40);
    app->descriptors["question"] = QuestionDialog(280, 150);
    const RCPtr<LDialog> dialog = CreateSkinDialog(WideString(u"question"), true);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(ToUtf8(dialog->GetRootWindowRef()->GetTitle()), "Save changes?");
    const RCPtr<ClosingListener> listener(new ClosingListener(dialog));
    const int32_t result = RunModal(dialog, [&] {
        EXPECT_FALSE(window->IsWindowEnabled()) << "the owner takes no input meanwhile";
        EXPECT_EQ(LDialog::GetModalChild(*window->GetRootWindow()), dialog->GetRootWindowRef());
        const RectT<int32_t> owner = window->GetWindowRect();
        WriteScreenshot(ReadWindowsPicture({window->GetNativeHandle(), dialog->GetRootWindowRef()->GetOSServices()->GetNativeHandle()},
                                           {owner.x, owner.y, kMainWidth, kMainHeight}),
                        "dialog", "std-3");
        // The test does not call EndDialog here: the click on the button of this name has to lead
        // to kYes by itself.
        dialog->GetChildControl(LControl::Text(u"buttonYes"))->OnLeftClick(LeftClickRelease());
    });
    EXPECT_EQ(result, DialogResults::kYes);
    EXPECT_EQ(listener->closed, 1);
    EXPECT_TRUE(window->IsWindowEnabled());
    EXPECT_EQ(app->GetRootWindowCount(), 1u) << "the dialog's window is gone";
}

TEST_F(DialogWindowTest, ADialogLargerThanTheMainWindowAlignsWithItsRightAndBottomEdges)
{
    OPEN_OR_SKIP(300, 200);
    // The main window is 400 by 300, so this dialog of 500 by 360 cannot fit inside it at (60,
    // 40).
    app->descriptors["large"] = QuestionDialog(kMainWidth + 100, kMainHeight + 60);
    const RCPtr<LDialog> dialog = CreateSkinDialog(WideString(u"large"), false);
    ASSERT_TRUE(dialog);
    RectT<int32_t> placed{}, owner{};
    const int32_t result = RunModal(dialog, [&] {
        // The rectangles are copied while the dialog is up, as they are compared only after it has
        // ended.
        placed = dialog->GetRootWindowRef()->GetWindowRect();
        owner = window->GetRootWindow()->GetWindowRect();
        dialog->EndDialog(DialogResults::kNo);
    });
    EXPECT_EQ(result, DialogResults::kNo);
    EXPECT_EQ(placed.x + placed.width, owner.x + owner.width);
    EXPECT_EQ(placed.y + placed.height, owner.y + owner.height);
    EXPECT_LT(placed.x, owner.x) << "it reaches past the owner's left edge";
}

TEST_F(DialogWindowTest, ANameWithoutADialogDescriptorGivesNoDialog)
{
    OPEN_OR_SKIP(40, 400);
    EXPECT_FALSE(CreateSkinDialog(WideString(u"missing"), true));
    // Unlike the missing name, which fails before anything is made, this one is found and a window
    // is created for it.
    app->descriptors["panel"] = Described(kPanelClassName, u"panel", FixedLayout(10, 10, 100, 80), TextLooks(0xFF808080, 0));
    EXPECT_FALSE(CreateSkinDialog(WideString(u"panel"), true)) << "a window whose root control is no dialog";
    app->ProcessQueuedEvents(false);
    OSWindowRegistry::Get().DeleteDestroyedWindows();
    EXPECT_EQ(app->GetRootWindowCount(), 1u) << "and that window is closed again";
}

} // namespace
} // namespace KX::Testing
