// Reaching the display at a program's start: the program draws on the driver its own environment
// names, even where an earlier program of the same process (a test's) left SDL's video running on
// another one.
#include "KXFramework/Platform/Windows/DisplayReach.h"

#include "KXFramework/Platform/Windows/Clipboard.h"
#include "tests/support/ScopedEnvironment.h"

#include <SDL.h>
#include <gtest/gtest.h>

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

} // namespace
