#pragma once
// A window manager that reads no size hints, as tiling and kiosk window managers do: it maps each
// window that asks, lets a window it has not sized yet take whatever size and place it asks for,
// and once it has given a window a size (as a maximise or a tiling does), keeps it there,
// refusing the window's own requests to take another. It runs on a connection and a thread of
// its own, on a desktop that has no other window manager.

#include "XWindowQueries.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace KXAcceptance {

class HintBlindWindowManager
{
public:
    HintBlindWindowManager() = default;
    ~HintBlindWindowManager();
    HintBlindWindowManager(const HintBlindWindowManager&) = delete;
    HintBlindWindowManager& operator=(const HintBlindWindowManager&) = delete;

    // Manages the display's screen; false with the reason when another window manager does.
    bool Start(const std::string& displayName, std::string& error);
    void Stop();

    // Gives the window this place and size and keeps it there.
    void GiveRect(KXTest::XWindowId window, int x, int y, int width, int height);
    // Lets the window take the size it asks for again.
    void Release(KXTest::XWindowId window);

private:
    struct Given
    {
        KXTest::XWindowId window = 0;
        int x = 0, y = 0, width = 0, height = 0;
        bool release = false;
    };

    void Run();
    void TakeEvents();
    void CarryOutGiven();
    void Wake();

    KXTest::XDisplay* m_display = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    int m_wake[2] = {-1, -1};
    std::mutex m_lock;
    std::vector<Given> m_given;   // asked by the suite, carried out on the manager's thread
    std::set<KXTest::XWindowId> m_kept;   // the manager's thread only
};

} // namespace KXAcceptance
