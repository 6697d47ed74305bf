/*
 * Routes a message box request to the installed sink or, without one, to a window on the display
 * or to standard error. A box on the display is opened first and then run in a modal loop until it
 * is answered. The sink is shared state behind a mutex, and it is called on a copy taken under
 * that lock.
 */
#include "KXFramework/Platform/Windows/MessageBox.h"

#include "KXFramework/Platform/Windows/MessageBoxWindow.h"
#include "KXFramework/Platform/Windows/MessageLoop.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <vector>

namespace KX::Platform {
namespace {

std::mutex g_sinkLock;
MessageBoxSink g_sink;

// Without running video the environment decides: a variable that is set but empty counts as no
// display. This is a hint only, as opening the box can still fail.
bool DisplayAvailable()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
}

int32_t DefaultSink(const MessageBoxRequest& request)
{
    return DisplayAvailable() ? ShowMessageBoxOnDisplay(request) : WriteMessageBoxToStandardError(request);
}

// The box takes its own events from the loop that runs while it is open; the windows behind it go
// on painting and take no input.
int32_t RunBox(MessageBoxWindow& box, const MessageBoxRequest& request)
{
    const MessageLoop::ScopedEventFilter boxEvents([&box](const SDL_Event& event) { return box.HandleEvent(event); });
    MessageLoop::RunModal(request.owner, [&box] { return !box.IsAnswered(); });
    // The modal loop can return without an answer, and the caller then gets 0.
    return box.IsAnswered() ? box.GetAnswer() : MessageBoxResult::kNone;
}

MessageBoxSink CurrentSink()
{
    std::lock_guard<std::mutex> hold(g_sinkLock);
    return g_sink;
}

} // namespace

int32_t ShowMessageBoxOnDisplay(const MessageBoxRequest& request)
{
    const std::unique_ptr<MessageBoxWindow> box = MessageBoxWindow::Open(request);
    if (!box)
        return WriteMessageBoxToStandardError(request);
    return RunBox(*box, request);
}

int32_t WriteMessageBoxToStandardError(const MessageBoxRequest& request)
{
    std::cerr << request.caption << ": " << request.text << std::endl;
    return MessageBoxResult::kNone;
}

int32_t ShowMessageBox(const MessageBoxRequest& request)
{
    // The lock is released before the sink runs, so a sink may itself show a box or replace the
    // sink without blocking on the mutex.
    const MessageBoxSink sink = CurrentSink();
    return sink ? sink(request) : DefaultSink(request);
}

int32_t ShowMessageBoxAndWriteToStandardError(const MessageBoxRequest& request)
{
    WriteMessageBoxToStandardError(request);
    if (const MessageBoxSink sink = CurrentSink())
        return sink(request);
    // The line is already written, so this path avoids DefaultSink and ShowMessageBoxOnDisplay,
    // whose fallbacks would write it a second time.
    if (!DisplayAvailable())
        return MessageBoxResult::kNone;
    const std::unique_ptr<MessageBoxWindow> box = MessageBoxWindow::Open(request);
    return box ? RunBox(*box, request) : MessageBoxResult::kNone;
}

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink)
{
    std::lock_guard<std::mutex> hold(g_sinkLock);
    MessageBoxSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

} // namespace KX::Platform
