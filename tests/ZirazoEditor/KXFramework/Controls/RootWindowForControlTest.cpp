// Windows for a control that already exists, under Xvfb: a top-level root window the control fills
// at its own size, and a modal one owned by the main window that returns what ended its loop.

#include "DialogWindowTestSupport.h"

namespace KX::Testing {
namespace {

// Puts a control that was created without a parent into a window of its own, and checks the
// window's size, its owner and the root window count. The size here is what the panel is made with
// and what the window's client area must come to. The modal tests need a step that runs inside the
// loop, which RunModal hooks into painting.
constexpr int32_t kWidth = 160, kHeight = 90;

class RootWindowForControlTest : public MainWindowTest {
protected:
    RCPtr<LControl> NewPanel()
    {
        // The empty second argument means no parent. The position 20, 30 belongs to the layout
        // only; the tests expect just the size to carry over to the window.
        return app->GetControlFactory()->CreateControl(
            Described(kPanelClassName, u"alone", FixedLayout(20, 30, kWidth, kHeight), TextLooks(0xFF506070, 0)), {});
    }
    // Runs the control's modal window; once it has painted, step runs (and should end it).
    int32_t RunModal(const RCPtr<LControl>& control, const std::function<void(const RCPtr<LRootWindow>&)>& step)
    {
        bool stepped = false;
        Platform::MessageLoop::SetPaintHandler([&] {
            OSWindowRegistry::Get().PaintInvalidWindows();
            if (stepped)
                return;
            // Painting happens many times in the loop, but step must run once. The flag is set
            // before the call, so a paint that arrives while step is running does not start it
            // again.
            stepped = true;
            step(control->GetRootWindowRef());
        });
        // Does not return until the loop has ended, so the handler has to be in place before this
        // call.
        return ApplicationWindows::RunModalRootWindow(*app, control, true);
    }
};

PointT<int32_t> ClientSize(OSWindow& window)
{
    // Measures the client area alone, without a frame or title bar, since that is what the control
    // fills.
    RectT<int32_t> client{};
    window.GetClientRect(client);
    return {client.width, client.height};
}

TEST_F(RootWindowForControlTest, TopLevelWindowIsTheNextRootWindowAndHoldsTheControlAtItsSize)
{
    OPEN_OR_SKIP(40, 40);
    const RCPtr<LControl> control = NewPanel();
    ASSERT_TRUE(control);
    const uint32_t before = app->GetRootWindowCount();
    const int32_t index = ApplicationWindows::CreateRootWindowEx(*app, control, true, true, false);
    // New root windows go to the end of the list, so the index returned equals the count from
    // before.
    ASSERT_EQ(index, static_cast<int32_t>(before));
    ASSERT_EQ(app->GetRootWindowCount(), before + 1);
    const RCPtr<LRootWindow>& root = app->GetRootWindowAt(static_cast<uint32_t>(index));
    EXPECT_EQ(root->GetRootControl(), control);
    OSWindow* made = ApplicationWindows::FindOSWindow(root);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParent(), nullptr) << "top level, owned by no window";
    EXPECT_EQ(ClientSize(*made).x, kWidth);
    EXPECT_EQ(ClientSize(*made).y, kHeight);
}

TEST_F(RootWindowForControlTest, NoControlOrNoWindowToPlaceItByFails)
{
    // These two calls must come before the main window is opened, while the count of root windows
    // is still 0.
    EXPECT_EQ(ApplicationWindows::CreateRootWindowEx(*app, NewPanel(), true, true, true), E_FAIL)
        << "no root window yet to place the new one by";
    EXPECT_EQ(ApplicationWindows::RunModalRootWindow(*app, NewPanel(), true), E_FAIL);
    EXPECT_EQ(app->GetRootWindowCount(), 0u);
    OPEN_OR_SKIP(40, 40);
    const uint32_t before = app->GetRootWindowCount();
    // Now there is a window to place by, so the missing control is the only reason left to fail.
    // The count shows that no half-made window stays behind.
    EXPECT_EQ(ApplicationWindows::CreateRootWindowEx(*app, RCPtr<LControl>(), true, true, true), E_FAIL);
    EXPECT_EQ(ApplicationWindows::RunModalRootWindow(*app, RCPtr<LControl>(), true), E_FAIL);
    EXPECT_EQ(app->GetRootWindowCount(), before);
}

TEST_F(RootWindowForControlTest, ModalWindowIsOwnedByTheMainWindowAndReturnsItsResult)
{
    OPEN_OR_SKIP(40, 40);
    const RCPtr<LControl> control = NewPanel();
    ASSERT_TRUE(control);
    const int32_t result = RunModal(control, [&](const RCPtr<LRootWindow>& root) {
        ASSERT_TRUE(root);
        OSWindow* made = ApplicationWindows::FindOSWindow(root);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetParent(), window);
        EXPECT_EQ(ClientSize(*made).x, kWidth);
        // Any number would do here; RunModalRootWindow must hand back the same one.
        root->EndModalLoop(7);
    });
    EXPECT_EQ(result, 7);
}

} // namespace
} // namespace KX::Testing
