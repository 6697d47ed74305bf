// Reaching the display at a program's start: the program draws on the driver its own environment
// names, even where an earlier program of the same process (a test's) left SDL's video running on
// another one.
#include "KXFramework/Platform/Windows/DisplayReach.h"

#include "KXFramework/Platform/Windows/Clipboard.h"
#include "KXFramework/Platform/Windows/Desktop.h"
#include "tests/support/ScopedEnvironment.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace KX::Platform;

namespace {

std::string RunningDriver()
{
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver != nullptr ? driver : "";
}

// Both drivers need no display, so the case runs anywhere.
TEST(DisplayReach, AProgramStartedAfterAnotherDrawsOnTheDriverItsEnvironmentNames)
{
    KXTest::ScopedEnvironment environment;
    struct StopVideoAtEnd {
        ~StopVideoAtEnd() { StopSdlVideo(); }
    } stopAtEnd;
    for (const char* driver : {"offscreen", "dummy", "offscreen"}) {
        environment.Set("SDL_VIDEODRIVER", driver);
        std::string reason;
        ASSERT_TRUE(ReachDisplay(reason)) << driver << ": " << reason;
        EXPECT_EQ(RunningDriver(), driver) << "video kept the driver an earlier start chose";
    }
    // Reached again under the same environment, video goes on running: a window made on it stays.
    SDL_Window* window = SDL_CreateWindow("kept", 0, 0, 20, 20, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const Uint32 id = SDL_GetWindowID(window);
    std::string reason;
    ASSERT_TRUE(ReachDisplay(reason)) << reason;
    EXPECT_EQ(SDL_GetWindowFromID(id), window) << "video was started again under the same environment";
    if (SDL_GetWindowFromID(id) == window)
        SDL_DestroyWindow(window);
}

// A program after one that ended its video on another driver takes a system cursor SDL knows:
// the cursors of the earlier video went with it.
TEST(DisplayReach, SystemCursorsAreMadeAgainOnVideoStartedAgain)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0)
        GTEST_SKIP() << "needs a display (scripts/with-display.sh)";
    KXTest::ScopedEnvironment environment;
    struct StopVideoAtEnd {
        ~StopVideoAtEnd() { StopSdlVideo(); }
    } stopAtEnd;
    for (const char* driver : {"x11", "offscreen", "x11"}) {
        environment.Set("SDL_VIDEODRIVER", driver);
        std::string reason;
        ASSERT_TRUE(ReachDisplay(reason)) << driver << ": " << reason;
        if (std::string(driver) != "x11")
            continue;
        SDL_Cursor* hand = static_cast<SDL_Cursor*>(GetSystemCursor(SystemCursor::Hand));
        ASSERT_NE(hand, nullptr);
        // SDL takes only a cursor of its running video.
        SDL_SetCursor(hand);
        EXPECT_EQ(SDL_GetCursor(), hand) << "a cursor of the video that stopped was handed out";
    }
}

} // namespace
