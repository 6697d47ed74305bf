// A real XDND drop on a program window from a drag source that is gone before the window answers
// it (as when the drop waited behind a message box): the window's answers to the source fail with
// BadWindow, and the program goes on; the drop brings no files, not those of the drop before it. Run in a child process, since Xlib's default handler ends
// the process it runs in.
#include "KXFramework/Platform/NativeWindow.h"
#include "KXFramework/Platform/WindowMessages.h"
#include "KXFramework/Platform/X11VanishedWindows.h"

// GoogleTest before Xlib, whose macros (None) would break it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <vector>
#include <unistd.h>

using namespace KX::Platform;

namespace {

void SendXdnd(Display* display, Window target, const char* type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    const long data[5] = {l0, l1, l2, l3, l4};
    for (int i = 0; i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    XSendEvent(display, target, False, NoEventMask, &event);
}

// A drag source of its own connection offers one file, drops it on the window at (20, 20) and
// is destroyed with its connection before the window reads any of it.
void DropFromASourceThatVanishes(Window target)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
    XSetSelectionOwner(display, XInternAtom(display, "XdndSelection", False), source, CurrentTime);
    const long uriList = long(XInternAtom(display, "text/uri-list", False));
    const long copy = long(XInternAtom(display, "XdndActionCopy", False));
    SendXdnd(display, target, "XdndEnter", long(source), 5L << 24, uriList, 0, 0);
    SendXdnd(display, target, "XdndPosition", long(source), 0, (20L << 16) | 20L, CurrentTime, copy);
    SendXdnd(display, target, "XdndDrop", long(source), 0, CurrentTime, 0, 0);
    XSync(display, False);
    XDestroyWindow(display, source);
    XCloseDisplay(display);
}

// The child's part: exits 0 when the window read the drop, answered it into the void and lives.
void WindowAnswersAVanishedSource()
{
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
    XCloseDisplay(own);
    SDL_Event complete{};
    complete.type = SDL_DROPCOMPLETE;
    complete.drop.windowID = GetNativeWindowId(window);
    WindowEventTranslator translator;
    std::vector<WindowMessage> messages;
    translator.Translate(complete, messages);

    DropFromASourceThatVanishes(target);
    // The drop ends in the answer XdndFinished; the reply to the position comes before it.
    int droppedFiles = 0;
    const Uint32 until = SDL_GetTicks() + 3000;
    while (GetToleratedX11SendCount() < 2 && SDL_GetTicks() < until) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_DROPFILE) {
                ++droppedFiles;
                SDL_free(event.drop.file);
            }
        SDL_Delay(10);
    }
    const bool answered = GetToleratedX11SendCount() >= 2;
    // The connection still works: a second window can be made.
    void* again = CreateNativeWindow(request);
    _exit(!answered ? 3 : again == nullptr ? 4 : droppedFiles != 0 ? 5 : 0);
}

} // namespace

TEST(X11VanishedWindows, ADropFromASourceThatIsGoneDoesNotEndTheProgram)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0)
        GTEST_SKIP() << "no X display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(WindowAnswersAVanishedSource(), ::testing::ExitedWithCode(0), "");
}
