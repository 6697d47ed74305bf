/*
 * Runs the program's message loop on SDL's event queue. Initialize must come first, as it
 * registers the event type by which PostQuitMessage ends Run. Run alternates between idle work, a
 * wait of at most kTickMs and draining the queue through Dispatch. The handler and the message
 * counter are shared by the whole process, the first behind a lock and the second atomic.
 */
#include "KXFramework/Platform/MessageLoop.h"

#include <SDL.h>

#include <atomic>
#include <mutex>

namespace KX::Platform {
namespace {

// 0 means not yet registered; SDL hands out types from SDL_USEREVENT upwards.
std::atomic<uint32_t> g_quitEvent{0};
std::atomic<uint64_t> g_messages{0};
std::mutex g_handlerLock;
MessageLoop::EventHandler g_eventHandler;

bool MessageWaiting() { return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE; }

void RunIdle(const MessageLoop::Handlers& handlers)
{
    if (!handlers.idle)
        return;
    // Idle work goes on with a rising count until the handler returns false or an event waits, so
    // each idle call should be short.
    for (int32_t count = 0; !MessageWaiting() && handlers.idle(count); ++count) {
    }
}

// True when the event is the quit message; its code goes to exitCode.
bool Dispatch(const SDL_Event& event, const MessageLoop::Handlers& handlers, int32_t& exitCode)
{
    ++g_messages;
    if (event.type == g_quitEvent.load()) {
        exitCode = event.user.code;
        return true;
    }
    // A request to quit does not end the loop by itself; that takes a PostQuitMessage, which lets
    // quitRequested decide.
    if (event.type == SDL_QUIT) {
        if (handlers.quitRequested)
            handlers.quitRequested();
        return false;
    }
    MessageLoop::EventHandler handler;
    {
        std::lock_guard<std::mutex> hold(g_handlerLock);
        // Copied so that the handler runs without the lock and may replace itself through
        // SetEventHandler.
        handler = g_eventHandler;
    }
    if (handler)
        handler(event);
    return false;
}

} // namespace

bool MessageLoop::Initialize()
{
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return false;
    // SDL cannot give an event type back, so a second Initialize reuses the first one.
    if (g_quitEvent.load() == 0) {
        const uint32_t type = SDL_RegisterEvents(1);
        if (type == static_cast<uint32_t>(-1))
            return false;
        g_quitEvent = type;
    }
    g_messages = 0;
    return true;
}

void MessageLoop::Shutdown() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

int32_t MessageLoop::Run(const Handlers& handlers)
{
    for (;;) {
        RunIdle(handlers);
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(kTickMs)) == 0) {
            ++g_messages; // the tick
            // Going round again gives idle work a new turn, counted from 0.
            continue;
        }
        int32_t exitCode = 0;
        // Empties the queue before the next idle turn. Events behind a quit message stay queued
        // when Run returns.
        do {
            if (Dispatch(event, handlers, exitCode))
                return exitCode;
        } while (SDL_PollEvent(&event) == 1);
    }
}

// The message joins the end of the queue, so events already waiting are dispatched before Run
// returns exitCode.
void MessageLoop::PostQuitMessage(int32_t exitCode)
{
    SDL_Event event{};
    event.type = g_quitEvent.load();
    event.user.code = exitCode;
    SDL_PushEvent(&event);
}

void MessageLoop::SetEventHandler(EventHandler handler)
{
    std::lock_guard<std::mutex> hold(g_handlerLock);
    g_eventHandler = std::move(handler);
}

uint64_t MessageLoop::GetMessageCount() { return g_messages.load(); }

} // namespace KX::Platform
