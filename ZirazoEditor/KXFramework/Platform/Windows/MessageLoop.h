#pragma once
// The UI thread's message loop in place of MFC's: it waits on SDL's event queue with a 33 ms
// tick, the tick standing for the OS window's timer message. After every message, and after every
// tick, the idle handler runs with the counts 0, 1, 2, ... for as long as it asks for more and no
// message is waiting, as MFC's idle processing does, and then the windows paint: what the idle
// passes changed (a received preset's values) reaches the screen in the same wake. The loop ends
// with the quit message.
//
// Another thread that queues work for the idle passes (a notification posted from the MIDI
// thread) wakes the loop through WakeForIdle instead of leaving it to the next tick.
//
// The end signals (SIGTERM, SIGINT, SIGHUP: a log-out, Ctrl+C, a closed terminal) and SDL's quit
// request leave a quit request pending. The outermost loop hands it, once, to its quit-request
// handler at its next wake (the shell posts its exit request, which it may refuse) instead of
// ending by itself; the request stays pending until the application answers it
// (AnswerQuitRequest). A nested loop (a box, a file chooser) ends at once while one is pending and
// leaves it to the outer loop: the exit then runs from the main loop, as a close does, never
// under an open box, nor behind a box raised before the exit request is answered. A signal that comes before the loop is ready ends the program at once with
// success, as nothing is open yet.

#include <cstdint>
#include <functional>

union SDL_Event;

namespace KX::Platform {

class MessageLoop {
public:
    static constexpr uint32_t kTickMs = 33;

    using IdleHandler = std::function<bool(int32_t count)>;
    using QuitRequestHandler = std::function<void()>;
    // Every event that is not the loop's own goes here (the OS windows take theirs).
    using EventHandler = std::function<void(const SDL_Event& event)>;
    // Runs whenever the queue is empty: the windows paint what is invalid, as WM_PAINT comes only
    // when no other message waits. The loop paints once on entry, and after the idle passes of
    // every wake.
    using PaintHandler = std::function<void()>;
    // Sees an event before the event handler; true when it took the event (a message box's own).
    using EventFilter = std::function<bool(const SDL_Event& event)>;
    // Runs a modal loop over the owner (an SDL_Window*, or null) until keepRunning answers false
    // or the quit message arrives; the framework's keeps the owner from input meanwhile.
    using ModalRunner = std::function<void(void* owner, const std::function<bool()>& keepRunning)>;

    struct Handlers {
        IdleHandler idle;
        QuitRequestHandler quitRequested;
    };

    // Takes the end signals from here on (Initialize does too); once the loop is ready they become
    // its quit request, before that they end the program at once with exit code 0.
    static void CatchEndSignals();
    // True while a quit request is pending: not yet answered.
    static bool IsQuitRequestPending();
    // The application has answered the exit request made of the pending quit request (it exits or
    // refuses): boxes run again, and a later signal is a new request.
    static void AnswerQuitRequest();

    // Starts SDL's event queue, which needs no display, and catches the end signals. False when
    // SDL cannot start it.
    static bool Initialize();
    static void Shutdown();

    // Runs until the quit message arrives and returns its code.
    static int32_t Run(const Handlers& handlers);

    // A loop inside a handler (a modal dialog's): the same messages, paints and idle, until
    // keepRunning answers false after a message, or the quit message arrives, or a quit request is
    // pending. A quit is posted again for the outer loop and its code given in quitCode; a quit
    // request stays pending for it (quitCode 0); the result is true for either. The handlers'
    // quitRequested is never called here.
    static bool RunNested(const Handlers& handlers, const std::function<bool()>& keepRunning, int32_t& quitCode);

    // Queues the quit message (any thread).
    static void PostQuitMessage(int32_t exitCode);

    // From a thread other than the one that initialized the loop: wakes the loop, whose idle
    // passes then run at once. Calls made before the loop takes the wake are one wake. Nothing on
    // the loop's own thread, whose idle passes follow its messages anyway, nor before Initialize.
    static void WakeForIdle();

    // The runner a message box's loop goes through; an empty runner restores the plain nested loop.
    static void SetModalRunner(ModalRunner runner);
    static void RunModal(void* owner, const std::function<bool()>& keepRunning);

    // A filter that sees every event while it lives, before older filters and the event handler.
    class ScopedEventFilter {
    public:
        explicit ScopedEventFilter(EventFilter filter);
        ~ScopedEventFilter();
        ScopedEventFilter(const ScopedEventFilter&) = delete;
        ScopedEventFilter& operator=(const ScopedEventFilter&) = delete;

    private:
        uint64_t m_id;
    };

    static void SetEventHandler(EventHandler handler);
    static void SetPaintHandler(PaintHandler handler);

    // How many messages and ticks the loop took since Initialize (for tests and benchmarks).
    static uint64_t GetMessageCount();
};

} // namespace KX::Platform
