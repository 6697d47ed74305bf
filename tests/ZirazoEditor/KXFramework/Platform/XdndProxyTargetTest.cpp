// Drags from another program onto a window that answers them itself: the source's messages reach
// the window's proxy, the window is given the files and the drop point, and the source hears the
// window's own answers (refused or taken), not SDL's blanket "accepted". The uri-list a file
// manager hands over becomes the paths it names.

// GoogleTest before Xlib, whose macros (None) would break it.
#include <gtest/gtest.h>

#include "KXFramework/Platform/Windows/NativeWindow.h"
#include "KXFramework/Platform/Windows/WindowMessages.h"
#include "KXFramework/Platform/Windows/XdndProxyTarget.h"
#include "XdndDragSource.h"
#include "XdndSelectionTurn.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <memory>
#include <vector>

using namespace KX::Platform;

namespace {

TEST(XdndUriList, LocalFileUrisBecomePaths)
{
    struct Case {
        const char* list;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"file:///home/p/A%20Preset.varnbrevandel\r\n", {"/home/p/A Preset.varnbrevandel"}},
        {"file:///a.syx\r\nfile:///b%25c.syx", {"/a.syx", "/b%c.syx"}},
        {"# a comment\r\nfile://localhost/x/y.syx\r\n", {"/x/y.syx"}},
        {"http://example.org/a.syx\r\nfile://elsewhere.example/a.syx\r\n", {}},
        {"file:///bad%zzescape\n", {"/bad%zzescape"}},
        {"", {}},
    };
    for (const Case& item : cases)
        EXPECT_EQ(PathsOfUriList(item.list), item.paths) << item.list;
}

class XdndProxyTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == 0)
            GTEST_SKIP() << "no X display";
        // The selection the drag hands over is the display's one, and CTest runs the drags of
        // other tests side by side in separate processes on the same display.
        turn = std::make_unique<KXAcceptance::XdndSelectionTurn>(display);
        ASSERT_TRUE(turn->Held());
        NativeWindowRequest request;
        request.title = "proxy drop target";
        request.style = WindowStyleBits::kCaption;
        request.rect = {40, 40, 240, 160};
        request.takesFileDrops = true;
        window = CreateNativeWindow(request);
        ASSERT_NE(window, nullptr);
        ShowNativeWindow(window, true);
        source = XOpenDisplay(nullptr);
        ASSERT_NE(source, nullptr);
        // Until the window is on the screen where the source will look for it; a deadline far
        // above the moment that takes, even on a loaded machine.
        const Uint32 until = SDL_GetTicks() + 30000;
        while (SDL_GetTicks() < until && !IsOnScreen()) {
            SDL_PumpEvents();
            SDL_Delay(10);
        }
        ASSERT_TRUE(IsOnScreen());
    }
    void TearDown() override
    {
        if (source != nullptr)
            XCloseDisplay(source);
        DestroyNativeWindow(window);
        turn.reset();
    }
    bool IsOnScreen()
    {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(source, Window(GetNativeX11Window(window)), &attributes) != 0 &&
               attributes.map_state == IsViewable;
    }
    // The drop from a source on its own thread, the window answering each message with answer.
    KXAcceptance::XdndDropResult DropAnswering(const std::vector<std::string>& paths, bool accept, bool take)
    {
        int screenX = 0, screenY = 0;
        Window child = 0;
        XTranslateCoordinates(source, Window(GetNativeX11Window(window)), DefaultRootWindow(source), 50, 30, &screenX,
                              &screenY, &child);
        std::future<KXAcceptance::XdndDropResult> drop = std::async(std::launch::async, [&] {
            KXAcceptance::XdndDragSource dragSource(source);
            // Onto the window itself: other tests' windows may lie above it on the shared display.
            return dragSource.DropOnto(GetNativeX11Window(window), paths, screenX, screenY, std::chrono::seconds(30));
        });
        WindowEventTranslator translator;
        while (drop.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                std::vector<WindowMessage> messages;
                translator.Translate(event, messages);
                for (const WindowMessage& message : messages)
                    Answer(message, accept, take);
            }
        }
        return drop.get();
    }
    void Answer(const WindowMessage& message, bool accept, bool take)
    {
        switch (message.kind) {
        case WindowMessageKind::DropEnter: case WindowMessageKind::DropOver: case WindowMessageKind::Drop:
        case WindowMessageKind::DropLeave:
            kinds.push_back(message.kind);
            break;
        default:
            return; // the window's showing, focus and paints
        }
        if (message.kind == WindowMessageKind::DropEnter)
            files = message.files;
        if (message.kind == WindowMessageKind::DropOver) {
            overX = message.x;
            overY = message.y;
            AnswerDropPosition(message.windowId, accept);
        }
        if (message.kind == WindowMessageKind::Drop)
            AnswerDrop(message.windowId, take);
    }

    void* window = nullptr;
    Display* source = nullptr;
    std::unique_ptr<KXAcceptance::XdndSelectionTurn> turn;
    std::vector<WindowMessageKind> kinds;
    std::vector<std::string> files;
    int overX = -1, overY = -1;
};

TEST_F(XdndProxyTargetTest, AWindowThatRefusesIsHeardRefused)
{
    const KXAcceptance::XdndDropResult result = DropAnswering({"/tmp/Two Words.syx"}, false, false);
    EXPECT_TRUE(result.targetFound);
    EXPECT_TRUE(result.dataSent) << "the files were not asked for before the answer";
    EXPECT_FALSE(result.accepted);
    EXPECT_FALSE(result.finished);
    EXPECT_EQ(files, std::vector<std::string>{"/tmp/Two Words.syx"});
    EXPECT_EQ(overX, 50);
    EXPECT_EQ(overY, 30);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), WindowMessageKind::Drop), 0);
}

TEST_F(XdndProxyTargetTest, AWindowThatTakesTheDropIsHeardTakingIt)
{
    const KXAcceptance::XdndDropResult result = DropAnswering({"/tmp/a.varnbrevandel", "/tmp/b.syx"}, true, true);
    EXPECT_TRUE(result.accepted);
    EXPECT_TRUE(result.finished);
    EXPECT_TRUE(result.taken);
    EXPECT_EQ(files, (std::vector<std::string>{"/tmp/a.varnbrevandel", "/tmp/b.syx"}));
    const std::vector<WindowMessageKind> expected{WindowMessageKind::DropEnter, WindowMessageKind::DropOver,
                                                  WindowMessageKind::Drop, WindowMessageKind::DropLeave};
    EXPECT_EQ(kinds, expected);
}

TEST_F(XdndProxyTargetTest, ADropTheWindowSaysNoToAtTheEndIsHeardNotTaken)
{
    const KXAcceptance::XdndDropResult result = DropAnswering({"/tmp/c.syx"}, true, false);
    EXPECT_TRUE(result.accepted);
    EXPECT_TRUE(result.finished);
    EXPECT_FALSE(result.taken);
}

// A list of files over 256 KB comes by INCR, in pieces, as a file manager hands it: the window is
// given every file, in order.
TEST_F(XdndProxyTargetTest, AListThatComesInPiecesIsReadWhole)
{
    std::vector<std::string> paths;
    for (int n = 0; n < 6000; ++n)
        paths.push_back("/tmp/a folder with a long name/preset number " + std::to_string(n) + ".varnbrevandel");
    const KXAcceptance::XdndDropResult result = DropAnswering(paths, true, true);
    EXPECT_TRUE(result.dataSent) << "the pieces were not all asked for";
    EXPECT_TRUE(result.accepted);
    EXPECT_TRUE(result.taken);
    EXPECT_EQ(files.size(), paths.size());
    EXPECT_EQ(files, paths);
}

} // namespace
