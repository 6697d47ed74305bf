#include "KXFramework/Platform/Windows/MessageLoop.h"

#include "KXFramework/Platform/System/SdlAllocations.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <unistd.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace KX::Platform {
namespace {

std::atomic<uint32_t> g_quitEvent{0};
std::atomic<uint32_t> g_wakeEvent{0};
// Set while a wake event is queued, so that a burst of posts queues one.
std::atomic<bool> g_wakeQueued{false};
std::atomic<std::thread::id> g_loopThread{};
std::atomic<uint64_t> g_messages{0};
// Set by an end signal or SDL's quit request; it stays set until the application has answered
// the exit request the outermost loop made of it, so that a box raised in between (from a queued
// notification ahead of the exit request) ends at once instead of holding the exit up behind it.
// A signal handler may only touch lock-free atomics.
std::atomic<bool> g_quitRequestPending{false};
// Set once the outermost loop has handed the pending request on.
std::atomic<bool> g_quitRequestHandedOn{false};
std::atomic<bool> g_loopReady{false};
static_assert(std::atomic<bool>::is_always_lock_free);
std::mutex g_handlerLock;
MessageLoop::EventHandler g_eventHandler;
MessageLoop::PaintHandler g_paintHandler;
MessageLoop::ModalRunner g_modalRunner;
std::vector<std::pair<uint64_t, MessageLoop::EventFilter>> g_filters;
uint64_t g_nextFilterId = 1;

std::mutex g_wakeLock;
std::condition_variable g_wake;
bool g_wakePending = false;

void OnEndSignal(int)
{
    // Before the loop runs nothing is open that a close would write, and nothing would take the
    // request: the program ends here, as it would after a close.
    if (!g_loopReady.load())
        ::_exit(0);
    g_quitRequestPending.store(true);
}

// The pending request, once: true for the loop that hands it on. Without a handler to answer it
// the request is dropped here.
bool TakeQuitRequest(bool answered)
{
    if (!g_quitRequestPending.load())
        return false;
    if (!answered)
        return g_quitRequestPending.exchange(false);
    return !g_quitRequestHandedOn.exchange(true);
}

bool MessageWaiting() { return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE; }

// The loop's own wait without a window does not see SDL's queue: it is told.
void NotifyWindowlessWait()
{
    std::lock_guard<std::mutex> hold(g_wakeLock);
    g_wakePending = true;
    g_wake.notify_all();
}

// A registered event type of the loop's own, made once for the process.
bool RegisterOwnEvent(std::atomic<uint32_t>& type)
{
    if (type.load() != 0)
        return true;
    const uint32_t registered = SDL_RegisterEvents(1);
    if (registered == static_cast<uint32_t>(-1))
        return false;
    type = registered;
    return true;
}

// With a window, SDL waits on the display connection. Without one SDL would look every
// millisecond, so the loop sleeps the tick itself; the quit message wakes it at once, other
// events (a signal's quit request) are seen within the tick.
bool WaitForEvent(SDL_Event& event, uint32_t timeoutMs)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return SDL_WaitEventTimeout(&event, static_cast<int>(timeoutMs)) == 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (SDL_PollEvent(&event) == 1)
            return true;
        std::unique_lock<std::mutex> hold(g_wakeLock);
        if (!g_wakePending && g_wake.wait_until(hold, deadline) == std::cv_status::timeout)
            return SDL_PollEvent(&event) == 1;
        g_wakePending = false;
    }
}

void RunPaint()
{
    MessageLoop::PaintHandler paint;
    {
        std::lock_guard<std::mutex> hold(g_handlerLock);
        paint = g_paintHandler;
    }
    if (paint && !MessageWaiting())
        paint();
}

// The idle passes, then the paint of what they changed.
void RunIdle(const MessageLoop::Handlers& handlers)
{
    if (handlers.idle)
        for (int32_t count = 0; !MessageWaiting() && handlers.idle(count); ++count) {
        }
    RunPaint();
}

// True when a filter took the event, the newest filter first.
bool Filtered(const SDL_Event& event)
{
    std::vector<std::pair<uint64_t, MessageLoop::EventFilter>> filters;
    {
        std::lock_guard<std::mutex> hold(g_handlerLock);
        if (g_filters.empty())
            return false;
        filters = g_filters;
    }
    for (auto filter = filters.rbegin(); filter != filters.rend(); ++filter)
        if (filter->second(event))
            return true;
    return false;
}

// True when the event is the quit message; its code goes to exitCode.
bool Dispatch(const SDL_Event& event, const MessageLoop::Handlers& handlers, int32_t& exitCode)
{
    ++g_messages;
    if (event.type == g_quitEvent.load()) {
        exitCode = event.user.code;
        return true;
    }
    if (event.type == g_wakeEvent.load()) {
        // Taken before the idle passes drain, so a post from now on queues a wake of its own.
        g_wakeQueued.exchange(false, std::memory_order_acq_rel);
        return false;
    }
    if (event.type == SDL_QUIT) {
        g_quitRequestPending.store(true);
        return false;
    }
    if (Filtered(event))
        return false;
    MessageLoop::EventHandler handler;
    {
        std::lock_guard<std::mutex> hold(g_handlerLock);
        handler = g_eventHandler;
    }
    if (handler)
        handler(event);
    return false;
}

} // namespace

void MessageLoop::CatchEndSignals()
{
    // SDL would put its own handlers on SIGINT and SIGTERM (and none on SIGHUP); the loop's
    // handle all three alike.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = &OnEndSignal;
    sigemptyset(&action.sa_mask);
    // A save or a send under way goes on: the signal only marks the request.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool MessageLoop::IsQuitRequestPending() { return g_quitRequestPending.load(); }

void MessageLoop::AnswerQuitRequest()
{
    // Cleared before the hand-on mark: a signal in between is a new request, handed on again.
    g_quitRequestPending.store(false);
    g_quitRequestHandedOn.store(false);
}

bool MessageLoop::Initialize()
{
    CatchEndSignals();
    PadSdlAllocations();
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return false;
    if (!RegisterOwnEvent(g_quitEvent) || !RegisterOwnEvent(g_wakeEvent))
        return false;
    g_messages = 0;
    g_wakeQueued = false;
    g_loopThread = std::this_thread::get_id();
    g_quitRequestPending = false;
    g_quitRequestHandedOn = false;
    g_loopReady = true;
    return true;
}

void MessageLoop::Shutdown()
{
    g_loopThread = std::thread::id();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

int32_t MessageLoop::Run(const Handlers& handlers)
{
    RunPaint();
    for (;;) {
        if (TakeQuitRequest(static_cast<bool>(handlers.quitRequested)))
            handlers.quitRequested();
        RunIdle(handlers);
        SDL_Event event;
        if (!WaitForEvent(event, kTickMs)) {
            ++g_messages; // the tick
            continue;
        }
        int32_t exitCode = 0;
        do {
            if (Dispatch(event, handlers, exitCode))
                return exitCode;
        } while (SDL_PollEvent(&event) == 1);
    }
}

bool MessageLoop::RunNested(const Handlers& handlers, const std::function<bool()>& keepRunning, int32_t& quitCode)
{
    quitCode = 0;
    RunPaint();
    while (keepRunning()) {
        if (g_quitRequestPending.load())
            return true;
        RunIdle(handlers);
        SDL_Event event;
        if (!WaitForEvent(event, kTickMs)) {
            ++g_messages;
            continue;
        }
        do {
            if (Dispatch(event, handlers, quitCode)) {
                PostQuitMessage(quitCode);
                return true;
            }
        } while (keepRunning() && !g_quitRequestPending.load() && SDL_PollEvent(&event) == 1);
    }
    return false;
}

void MessageLoop::PostQuitMessage(int32_t exitCode)
{
    SDL_Event event{};
    event.type = g_quitEvent.load();
    event.user.code = exitCode;
    SDL_PushEvent(&event);
    NotifyWindowlessWait();
}

void MessageLoop::WakeForIdle()
{
    const std::thread::id loopThread = g_loopThread.load();
    if (loopThread == std::thread::id() || loopThread == std::this_thread::get_id())
        return;
    if (g_wakeQueued.exchange(true, std::memory_order_acq_rel))
        return;
    SDL_Event event{};
    event.type = g_wakeEvent.load();
    if (SDL_PushEvent(&event) != 1) {
        g_wakeQueued.store(false);
        return;
    }
    NotifyWindowlessWait();
}

void MessageLoop::SetModalRunner(ModalRunner runner)
{
    std::lock_guard<std::mutex> hold(g_handlerLock);
    g_modalRunner = std::move(runner);
}

void MessageLoop::RunModal(void* owner, const std::function<bool()>& keepRunning)
{
    ModalRunner runner;
    {
        std::lock_guard<std::mutex> hold(g_handlerLock);
        runner = g_modalRunner;
    }
    if (runner) {
        runner(owner, keepRunning);
        return;
    }
    int32_t quitCode = 0;
    RunNested(Handlers(), keepRunning, quitCode);
}

MessageLoop::ScopedEventFilter::ScopedEventFilter(EventFilter filter)
{
    std::lock_guard<std::mutex> hold(g_handlerLock);
    m_id = g_nextFilterId++;
    g_filters.emplace_back(m_id, std::move(filter));
}

MessageLoop::ScopedEventFilter::~ScopedEventFilter()
{
    std::lock_guard<std::mutex> hold(g_handlerLock);
    std::erase_if(g_filters, [this](const auto& entry) { return entry.first == m_id; });
}

void MessageLoop::SetEventHandler(EventHandler handler)
{
    std::lock_guard<std::mutex> hold(g_handlerLock);
    g_eventHandler = std::move(handler);
}

void MessageLoop::SetPaintHandler(PaintHandler handler)
{
    std::lock_guard<std::mutex> hold(g_handlerLock);
    g_paintHandler = std::move(handler);
}

uint64_t MessageLoop::GetMessageCount() { return g_messages.load(); }

} // namespace KX::Platform
