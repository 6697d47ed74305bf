#pragma once
// KX::SplashThread: the splash picture with a progress bar that advances by itself, shown by a
// thread of its own while the UI thread starts the program. The UI thread talks to it only by
// thread messages through a small locked queue; the bar belongs to the splash thread.
//
// Everything the thread uses (its copy of the picture's pixels, the queue, the window) lives in
// a shared block that the thread holds until it ends, so nothing it uses is freed under it.

#include "KXFramework/Platform/Windows/Desktop.h"
#include "KXFramework/Platform/Drawing/ScreenGeometry.h"
#include "KXFramework/Platform/Windows/SplashWindow.h"
#include "KXFramework/Utilities/Graphics/Bitmap.h"

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace KX {

// The thread messages (their Windows numbers).
inline constexpr uint32_t kSplashSetProgressMessage = 0x0400 + 2; // wParam: the position
inline constexpr uint32_t kSplashRunProgressMessage = 0x0400 + 4; // wParam: end << 16 | start; lParam: seconds
inline constexpr uint32_t kSplashQuitMessage = 0x0012;

// The bar's arithmetic: a position within 0 to 100, a step, and the ticks left of a run.
class SplashProgress {
public:
    static constexpr int32_t kMinimum = 0;
    static constexpr int32_t kMaximum = 100;
    static constexpr int32_t kTicksPerSecond = 4; // one tick each 250 ms

    // Kept within the range.
    void SetPosition(int32_t position);
    // The bar goes to start and then by (end - start) / (4 x seconds), truncated, on each of 4 x
    // seconds ticks. A run of no time goes to end at once. True while ticks are left.
    bool Run(int32_t start, int32_t end, int32_t seconds);
    // One step; a position past the maximum starts over from the minimum. True while ticks are
    // left.
    bool Tick();

    int32_t GetPosition() const noexcept { return m_position; }
    int32_t GetStep() const noexcept { return m_step; }
    int32_t GetTicksLeft() const noexcept { return m_ticks; }

private:
    int32_t m_position = 0;
    int32_t m_step = 10;
    int32_t m_ticks = 0;
};

// Where the picture goes: centred in the work area (integer halving), as left, top, right, bottom.
Platform::EdgeRect CentreSplash(const Platform::ScreenRect& workArea, int32_t width, int32_t height);
// The bar of a window of that size: 16 pixels high, its top 20 above the bottom edge, inset on both
// sides by width / 25.
Platform::SplashBar SplashBarFor(int32_t width, int32_t height);

class SplashThread {
public:
    static constexpr int32_t kStartWaitMs = 5000;
    static constexpr int32_t kStopWaitMs = 1000;
    static constexpr int32_t kTickMs = 250;

    SplashThread();
    // Stops the thread (WM_QUIT, at most 1 s of waiting); a thread that does not end in time is let
    // go with its shared block and ends on its own.
    ~SplashThread();
    SplashThread(const SplashThread&) = delete;
    SplashThread& operator=(const SplashThread&) = delete;

    // The picture's image (its own, or the first up its chain of sources); before Start.
    void SetImage(const ConstRCPtr<LBitmap>& picture);
    // Starts the thread and waits at most 5 s for its window; a thread that ends without one ends
    // the wait at once.
    void Start();
    void PostProgress(int32_t start, int32_t end, int32_t seconds);
    void SetProgress(int32_t position);

    bool IsStarted() const noexcept { return m_thread.joinable(); }
    // Whether the window is shown now.
    bool HasWindow() const;
    // The bar's position as last drawn; -1 before the bar exists.
    int32_t GetShownPosition() const;
    // The window's pixels, read by the splash thread; false without a window.
    bool CaptureWindow(std::vector<uint32_t>& argb, int32_t& width, int32_t& height, int32_t timeoutMs = 2000);
    // Where the window was placed.
    Platform::EdgeRect GetWindowRect() const;

    struct Shared;

private:
    void Post(uint32_t message, uint32_t wParam, int32_t lParam);

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
    ConstRCPtr<LBitmap> m_picture;
};

} // namespace KX
