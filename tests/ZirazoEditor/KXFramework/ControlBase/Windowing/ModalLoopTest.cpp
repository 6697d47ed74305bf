// The owner of a modal loop: it takes no input while the loop lives and gets it back once; an
// owner that had no input before gets none from the loop's end.
#include "KXFramework/ControlBase/Windowing/ModalLoop.h"
#include "KXFramework/ControlBase/Windowing/OSWindow.h"
#include "KXFramework/ControlBase/Windowing/OSWindowRegistry.h"

#include <gtest/gtest.h>

using namespace KX;

namespace {

TEST(ModalLoopTest, TheOwnerTakesNoInputWhileTheLoopLives)
{
    OSWindow* owner = OSWindow::New();
    {
        ModalLoop loop(owner);
        EXPECT_FALSE(owner->IsWindowEnabled());
        loop.Release(false);
        EXPECT_TRUE(owner->IsWindowEnabled());
        owner->EnableWindow(false);
        loop.Release(true);
        EXPECT_FALSE(owner->IsWindowEnabled()) << "the input goes back once";
        owner->EnableWindow(true);
    }
    EXPECT_TRUE(owner->IsWindowEnabled());
    {
        ModalLoop loop(owner);
    }
    EXPECT_TRUE(owner->IsWindowEnabled()) << "the end of the loop gives it back";

    owner->EnableWindow(false);
    {
        ModalLoop loop(owner);
    }
    EXPECT_FALSE(owner->IsWindowEnabled()) << "an owner without input stays so";
    {
        ModalLoop loop(nullptr);
    }
    OSWindowRegistry::Get().DeleteDestroyedWindows();
}

} // namespace
