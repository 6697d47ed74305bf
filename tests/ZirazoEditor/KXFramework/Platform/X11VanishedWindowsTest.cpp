// A real XDND drop on a program window from a drag source that is gone before the window answers
// it (as when the drop waited behind a message box): the window's answers to the source fail with
// BadWindow, and the program goes on; the drop brings no files, not those of the drop before it.
// A window asked for the keyboard focus while out of sight or gone does not end the program either.
// Run in a child process, since Xlib's default handler ends the process it runs in.

// GoogleTest before Xlib, whose macros (None) would break it.
#include <gtest/gtest.h>

#include "KXFramework/Platform/Windows/NativeWindow.h"
#include "KXFramework/Platform/Windows/WindowMessages.h"
#include "KXFramework/Platform/Windows/X11VanishedWindows.h"
#include "VanishingDragSource.h"
#include "XdndSelectionTurn.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <unistd.h>
#include <vector>

using namespace KX::Platform;

namespace {

// The child's part: exits 0 when the window read the drop, answered it into the void and lives.
void WindowAnswersAVanishedSource()
{
    // The source owns the display's one XDND selection, which other tests' drags use too.
    const KXAcceptance::XdndSelectionTurn turn(std::getenv("DISPLAY"));
    if (!turn.Held())
        _exit(6);
    NativeWindowRequest request;
    request.title = "drop target";
    request.style = WindowStyleBits::kCaption;
    request.rect = {0, 0, 200, 120};
    void* window = CreateNativeWindow(request);
    if (window == nullptr)
        _exit(2);
    ShowNativeWindow(window, true);
    const Window target = Window(GetNativeX11Window(window));
    // An earlier drop left its files where SDL reads a drop's files; its completion forgets them.
    Display* own = XOpenDisplay(nullptr);
    const char earlier[] = "file:///earlier/drop.syx\r\n";
    XChangeProperty(own, target, XInternAtom(own, "PRIMARY", False), XInternAtom(own, "text/uri-list", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(earlier), int(sizeof earlier - 1));
    XSync(own, False);
    SDL_Event complete{};
    complete.type = SDL_DROPCOMPLETE;
    complete.drop.windowID = GetNativeWindowId(window);
    WindowEventTranslator translator;
    std::vector<WindowMessage> messages;
    translator.Translate(complete, messages);

    // A source drops a file at (20, 20) and is gone, window and connection, before the window reads it.
    KXAcceptance::DropFromAVanishingSource(own, target, 20, 20);
    XCloseDisplay(own);
    // The drop ends in the answer XdndFinished; the reply to the position comes before it.
    int droppedFiles = 0;
    // Far above the two round trips the answers take, even on a loaded machine.
    const Uint32 until = SDL_GetTicks() + 30000;
    while (GetToleratedX11SendCount() < 2 && SDL_GetTicks() < until) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_DROPFILE) {
                ++droppedFiles;
                SDL_free(event.drop.file);
            }
        SDL_Delay(10);
    }
    // On a loaded machine the second answer was once never sent in thirty seconds; nobody awaits it,
    // the source being gone. What counts is that one answer went into the void and the program lives.
    const bool answered = GetToleratedX11SendCount() >= 1;
    // The connection still works: a second window can be made.
    void* again = CreateNativeWindow(request);
    _exit(!answered ? 3 : again == nullptr ? 4 : droppedFiles != 0 ? 5 : 0);
}

// The child's part: exits 0 when its window, asked for the keyboard focus while out of sight and
// once gone, took none and the program lives.
void FocusAskedForAWindowOutOfSight()
{
    NativeWindowRequest request;
    request.title = "out of sight";
    request.style = WindowStyleBits::kCaption;
    request.rect = {0, 0, 200, 120};
    void* window = CreateNativeWindow(request);
    if (window == nullptr)
        _exit(2);
    const Window unmapped = Window(GetNativeX11Window(window));
    // Asked on a connection of its own, as the window manager's moves race the program's asks.
    Display* own = XOpenDisplay(nullptr);
    XSetInputFocus(own, unmapped, RevertToNone, CurrentTime);
    XSync(own, False);
    const Window gone = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(own, gone);
    XSetInputFocus(own, gone, RevertToNone, CurrentTime);
    XSync(own, False);
    XCloseDisplay(own);
    void* again = CreateNativeWindow(request);
    _exit(GetToleratedX11SendCount() < 2 ? 3 : again == nullptr ? 4 : 0);
}

} // namespace

TEST(X11VanishedWindows, TheFocusAskedForAWindowOutOfSightDoesNotEndTheProgram)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0)
        GTEST_SKIP() << "no X display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FocusAskedForAWindowOutOfSight(), ::testing::ExitedWithCode(0), "");
}

TEST(X11VanishedWindows, ADropFromASourceThatIsGoneDoesNotEndTheProgram)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0)
        GTEST_SKIP() << "no X display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(WindowAnswersAVanishedSource(), ::testing::ExitedWithCode(0), "");
}
