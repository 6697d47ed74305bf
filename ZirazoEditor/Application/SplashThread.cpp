/*
 * Shows the splash picture with a progress bar from a thread of its own, so the bar moves while
 * the UI thread is busy starting up. The UI thread sets the image, starts the thread and posts
 * messages into a queue; the splash thread opens the window, then loops over messages, bar ticks
 * and window events until the quit message. Both sides meet in one shared block with a mutex and a
 * condition variable. The image must be set before the start, because the splash thread reads it
 * without the lock.
 */
#include "Application/SplashThread.h"

#include "KXFramework/Platform/System/DebugOutput.h"
#include "KXFramework/Platform/Drawing/PixelImage.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace KX {

// --------------------------------------------------------------- the bar's arithmetic

void SplashProgress::SetPosition(int32_t position) { m_position = std::clamp(position, kMinimum, kMaximum); }

// Prepares a timed run and returns whether ticks are needed. A time of zero or less jumps to the
// end at once, which also keeps the divisor below from being zero.
bool SplashProgress::Run(int32_t start, int32_t end, int32_t seconds)
{
    SetPosition(start);
    if (seconds <= 0) {
        SetPosition(end);
        m_ticks = 0;
        return false;
    }
    m_step = (end - start) / (kTicksPerSecond * seconds);
    m_ticks = kTicksPerSecond * seconds;
    return true;
}

// Moves one step and returns true while ticks remain. A position past the maximum wraps: in a
// range of 0 to 100, 104 becomes 0 + 104 % 100 = 4, while exactly 100 stays. A position below the
// minimum is clamped by SetPosition.
bool SplashProgress::Tick()
{
    int32_t position = m_position + m_step;
    if (position > kMaximum)
        position = kMinimum + (position - kMinimum) % (kMaximum - kMinimum);
    SetPosition(position);
    if (m_ticks > 0)
        --m_ticks;
    return m_ticks > 0;
}

// Right and bottom are exclusive edges. In a work area from 0 to 1920, a width of 400 gives left
// (0 + 1920 - 400) / 2 = 760 and right 1160. A picture larger than the area sticks out on both
// sides.
Platform::EdgeRect CentreSplash(const Platform::ScreenRect& workArea, int32_t width, int32_t height)
{
    const int32_t workRight = workArea.x + workArea.width;
    const int32_t workBottom = workArea.y + workArea.height;
    Platform::EdgeRect rect;
    rect.left = (workArea.x + workRight - width) / 2;
    rect.top = (workArea.y + workBottom - height) / 2;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect;
}

// A picture of 500 by 300 gets an inset of 20, so the bar is 460 wide and starts at y 280; its
// height of 16 leaves 4 pixels below it.
Platform::SplashBar SplashBarFor(int32_t width, int32_t height)
{
    const int32_t inset = width / 25;
    Platform::SplashBar bar;
    bar.x = inset;
    bar.y = height - 20;
    bar.width = width - 2 * inset;
    bar.height = 16;
    bar.minimum = SplashProgress::kMinimum;
    bar.maximum = SplashProgress::kMaximum;
    return bar;
}

// --------------------------------------------------------------- the shared block

// Named rather than file-local: a unity batch includes this file, and a type of the class's
// own (its shared state) may not hold a file-local type of an included file.
namespace SplashThreadMessages {
// The state only moves forward, from Pending to Shown to Ended, or straight to Ended when no
// window opens.
enum class SplashState { Pending, Shown, Ended };
constexpr uint32_t kCaptureMessage = 0x0400 + 100; // the tests' read of the window
struct ThreadMessage {
    uint32_t message;
    uint32_t wParam;
    int32_t lParam;
};
} // namespace SplashThreadMessages
using namespace SplashThreadMessages;

// Owned jointly by the SplashThread object and the running thread, so it outlives whichever goes
// first. The mutex guards the queue, state, rect and capture fields. One condition variable serves
// every change, so each waiter checks its own condition and each change wakes all.
struct SplashThread::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<ThreadMessage> queue;
    SplashState state = SplashState::Pending;
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    Platform::EdgeRect rect;
    // Atomic so that it can be read without the mutex; -1 until the bar is first shown.
    std::atomic<int32_t> shownPosition{-1};
    // The last capture, for CaptureWindow.
    bool captured = false;
    std::vector<uint32_t> capture;
    int32_t captureWidth = 0, captureHeight = 0;
};

namespace {

using Clock = std::chrono::steady_clock;

// Wakes the destructor, and also Start when no window was ever shown.
void EndThread(SplashThread::Shared& shared)
{
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.state = SplashState::Ended;
    shared.changed.notify_all();
}

// The splash window shown centred in the work area and the shared block told so; null, with the
// thread ended, when there is nothing to show or nowhere to show it.
std::unique_ptr<Platform::SplashWindow> OpenShownSplash(SplashThread::Shared& shared)
{
    if (shared.pixels.empty())
        return nullptr;
    std::string error;
    std::unique_ptr<Platform::SplashWindow> window = Platform::SplashWindow::Open(&error);
    if (!window)
        return nullptr; // no display: no splash
    const Platform::EdgeRect rect = CentreSplash(window->GetPrimaryWorkArea(), shared.width, shared.height);
    if (!window->Show(shared.pixels, shared.width, shared.height, rect.left, rect.top, &error)) {
        Platform::WriteDebuggerOutput("Unable to create SplashWnd\n");
        return nullptr;
    }
    // The lock comes after the window work, so opening the window does not block the UI thread's
    // posts. The rect is set together with the state: whoever sees Shown finds the rect filled.
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.rect = rect;
    shared.state = SplashState::Shown;
    shared.changed.notify_all();
    return window;
}

// The splash thread's loop over a shown window: the messages the UI thread posts, the running
// bar's ticks, and the window's own events.
class SplashLoop {
public:
    SplashLoop(SplashThread::Shared& shared, Platform::SplashWindow& window)
        : m_shared(shared), m_window(window), m_bar(SplashBarFor(shared.width, shared.height))
    {
    }

    void Run()
    {
        for (;;) {
            // Messages come before the tick, so a quit ends the loop without another step of the
            // bar.
            if (!HandleAll(TakeMessages()))
                return;
            TickWhenDue();
            m_window.Pump();
        }
    }

private:
    std::deque<ThreadMessage> TakeMessages()
    {
        std::deque<ThreadMessage> messages;
        std::unique_lock<std::mutex> lock(m_shared.mutex);
        // The display is looked at every 50 ms at the latest.
        Clock::time_point wake = Clock::now() + std::chrono::milliseconds(50);
        // A tick that is due sooner shortens the wait; one already overdue ends it at once.
        if (m_timerRunning)
            wake = std::min(wake, m_nextTick);
        m_shared.changed.wait_until(lock, wake, [&] { return !m_shared.queue.empty(); });
        // Takes the whole queue in one swap, so the handlers run without the mutex and the UI
        // thread can go on posting. After a timeout the result is empty.
        messages.swap(m_shared.queue);
        return messages;
    }

    // False once the quit message came; the messages behind it are dropped.
    bool HandleAll(const std::deque<ThreadMessage>& messages)
    {
        for (const ThreadMessage& m : messages) {
            if (m.message == kSplashQuitMessage)
                return false;
            if (m.message == kSplashSetProgressMessage)
                ShowPosition(int32_t(m.wParam));
            else if (m.message == kSplashRunProgressMessage)
                RunProgress(int32_t(m.wParam & 0xFFFFu), int32_t(m.wParam >> 16), m.lParam);
            else if (m.message == kCaptureMessage)
                Capture();
        }
        return true;
    }

    // The position is read back after SetPosition, so the window and the published value both get
    // the clamped one.
    void ShowPosition(int32_t position)
    {
        m_progress.SetPosition(position);
        m_barMade = true;
        m_window.SetBar(m_bar, m_progress.GetPosition());
        m_shared.shownPosition = m_progress.GetPosition();
    }

    // Showing the start first makes the bar, which the later ticks need in order to draw. When Run
    // needs no ticks, the progress already stands at the end and is shown at once.
    void RunProgress(int32_t start, int32_t end, int32_t seconds)
    {
        ShowPosition(start);
        m_timerRunning = m_progress.Run(start, end, seconds);
        if (!m_timerRunning)
            ShowPosition(m_progress.GetPosition());
        m_nextTick = Clock::now() + std::chrono::milliseconds(SplashThread::kTickMs);
    }

    void Capture()
    {
        // Handles waiting window events before the pixels are read.
        m_window.Pump();
        std::vector<uint32_t> pixels;
        int32_t width = 0, height = 0;
        const bool read = m_window.ReadPixels(pixels, width, height);
        std::lock_guard<std::mutex> lock(m_shared.mutex);
        m_shared.capture = read ? std::move(pixels) : std::vector<uint32_t>();
        m_shared.captureWidth = width;
        m_shared.captureHeight = height;
        // Set even when the read failed, so the waiting caller returns at once and sees the
        // failure as an empty capture.
        m_shared.captured = true;
        m_shared.changed.notify_all();
    }

    void TickWhenDue()
    {
        if (!m_timerRunning || Clock::now() < m_nextTick)
            return;
        m_timerRunning = m_progress.Tick();
        if (m_barMade)
            ShowPosition(m_progress.GetPosition());
        // Counted from the due time, not from now, so a late wake does not push back the later
        // ticks; missed ones are caught up one per pass of the loop.
        m_nextTick += std::chrono::milliseconds(SplashThread::kTickMs);
    }

    SplashThread::Shared& m_shared;
    Platform::SplashWindow& m_window;
    const Platform::SplashBar m_bar;
    SplashProgress m_progress;
    bool m_barMade = false;
    bool m_timerRunning = false;
    Clock::time_point m_nextTick{};
};

// The pointer is taken by value: this copy keeps the block alive when the destructor has detached
// the thread.
void RunSplash(std::shared_ptr<SplashThread::Shared> sharedBlock)
{
    SplashThread::Shared& shared = *sharedBlock;
    if (std::unique_ptr<Platform::SplashWindow> window = OpenShownSplash(shared)) {
        SplashLoop(shared, *window).Run();
        // The window goes before the end is announced, so whoever waits for Ended finds it gone.
        window.reset();
    }
    EndThread(shared);
}

} // namespace

// --------------------------------------------------------------- the UI thread's side

SplashThread::SplashThread() : m_shared(std::make_shared<Shared>()) {}

// Asks the thread to quit and waits for a limited time, so a stuck display cannot hang the UI
// thread. If the thread has already ended, Post drops the message and the wait returns at once.
SplashThread::~SplashThread()
{
    if (!m_thread.joinable())
        return;
    Post(kSplashQuitMessage, 0, 0);
    bool ended = false;
    {
        std::unique_lock<std::mutex> lock(m_shared->mutex);
        ended = m_shared->changed.wait_for(lock, std::chrono::milliseconds(kStopWaitMs),
                                           [&] { return m_shared->state == SplashState::Ended; });
    }
    if (ended)
        m_thread.join();
    else
        m_thread.detach(); // it holds its shared block and ends on its own
}

// Copies the pixels so that the splash thread works without the bitmap object. A null or empty
// picture leaves no pixels, and the thread then ends without a window. Call it before Start, since
// no lock is taken here.
void SplashThread::SetImage(const ConstRCPtr<LBitmap>& picture)
{
    m_picture = picture;
    const Platform::PixelImage* image = picture ? picture->GetImage() : nullptr;
    m_shared->pixels.clear();
    m_shared->width = m_shared->height = 0;
    if (image == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return;
    m_shared->width = image->GetWidth();
    m_shared->height = image->GetHeight();
    m_shared->pixels.resize(size_t(m_shared->width) * size_t(m_shared->height));
    for (int32_t y = 0; y < m_shared->height; ++y)
        for (int32_t x = 0; x < m_shared->width; ++x)
            image->GetPixel(x, y, m_shared->pixels[size_t(y) * size_t(m_shared->width) + size_t(x)]);
}

// Waits until the window is shown or the thread has ended. After a timeout the thread keeps
// running and may still show the window later. A second call does nothing while a thread is held.
void SplashThread::Start()
{
    if (m_thread.joinable())
        return;
    m_thread = std::thread(RunSplash, m_shared);
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    const bool signalled = m_shared->changed.wait_for(lock, std::chrono::milliseconds(kStartWaitMs),
                                                      [&] { return m_shared->state != SplashState::Pending; });
    if (!signalled)
        Platform::WriteDebuggerOutput("Error starting SplashThread\n");
}

void SplashThread::Post(uint32_t message, uint32_t wParam, int32_t lParam)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    // Nobody reads the queue after the end; before the window is shown, messages stay queued until
    // the loop starts.
    if (m_shared->state == SplashState::Ended)
        return;
    m_shared->queue.push_back({message, wParam, lParam});
    m_shared->changed.notify_all();
}

// Packs the end into the high 16 bits and the start into the low 16: 0 to 100 gives 100 * 65536 +
// 0 = 6553600, which HandleAll splits again.
void SplashThread::PostProgress(int32_t start, int32_t end, int32_t seconds)
{
    Post(kSplashRunProgressMessage, uint32_t(end) * 65536u + uint32_t(start & 0xFFFF), seconds);
}

void SplashThread::SetProgress(int32_t position) { Post(kSplashSetProgressMessage, uint32_t(position), 0); }

bool SplashThread::HasWindow() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->state == SplashState::Shown;
}

int32_t SplashThread::GetShownPosition() const { return m_shared->shownPosition.load(); }

Platform::EdgeRect SplashThread::GetWindowRect() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->rect;
}

// Has the splash thread read its own window and waits for the answer. False means no shown window,
// no answer in time, or an empty read.
bool SplashThread::CaptureWindow(std::vector<uint32_t>& argb, int32_t& width, int32_t& height, int32_t timeoutMs)
{
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        if (m_shared->state != SplashState::Shown)
            return false;
        // Cleared before the request is posted, so an earlier capture is not taken for the answer.
        m_shared->captured = false;
    }
    Post(kCaptureMessage, 0, 0);
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    if (!m_shared->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_shared->captured; }))
        return false;
    argb = m_shared->capture;
    width = m_shared->captureWidth;
    height = m_shared->captureHeight;
    return !argb.empty();
}

} // namespace KX
