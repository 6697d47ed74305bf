#include "KXFramework/Platform/Windows/DisplayReach.h"

#include "KXFramework/Platform/Drawing/GLContext.h"

#include <SDL.h>

#include <cstdlib>
#include <strings.h>

namespace KX::Platform {
namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// Why no display was reached, from what the environment named.
std::string DescribeMissingDisplay()
{
    const std::string x11 = Variable("DISPLAY");
    const std::string wayland = Variable("WAYLAND_DISPLAY");
    if (x11.empty() && wayland.empty())
        return "DISPLAY and WAYLAND_DISPLAY are not set";
    if (x11.empty())
        return "the Wayland display \"" + wayland + "\" has no X server beside it (DISPLAY is not set), and the editor "
               "draws only through X11: start it where Xwayland runs";
    const std::string x11Part = "the X display \"" + x11 + "\"";
    const std::string waylandPart = wayland.empty() ? "" : "the Wayland display \"" + wayland + "\"";
    return "cannot connect to " + x11Part + (x11Part.empty() || waylandPart.empty() ? "" : " nor to ") +
           waylandPart;
}

// SDL's video keeps the driver it started on for as long as it runs. A program that starts in a
// process where an earlier one (a test's, on the offscreen driver) left video running would draw
// on that driver whatever its own environment names: video started on a driver not named now is
// stopped, so that it starts again on the one named. The program's windows are not made yet.
void LeaveVideoOfAnotherDriver()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    const char* running = SDL_GetCurrentVideoDriver();
    if (running != nullptr && IsDriverRequested(running, SDL_GetHint(SDL_HINT_VIDEODRIVER)))
        return;
    // Each start of the subsystem counts; it stops at the last.
    for (int starts = 0; starts < 16 && SDL_WasInit(SDL_INIT_VIDEO) != 0; ++starts)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace

bool IsDriverWithoutDisplay(const std::string& driver)
{
    return strcasecmp(driver.c_str(), "offscreen") == 0 || strcasecmp(driver.c_str(), "dummy") == 0;
}

bool IsDriverRequested(const std::string& driver, const char* requestedDrivers)
{
    if (requestedDrivers == nullptr)
        return false;
    const std::string list = requestedDrivers;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        if (strcasecmp(list.substr(start, end - start).c_str(), driver.c_str()) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool ReachDisplay(std::string& reason)
{
    // The editor's windows, its drops, its splash and its reading of the screen stand on X11;
    // under SDL's Wayland driver its window would get no surface and show nothing. Only X11 is
    // tried, unless a driver was asked for by name (the offscreen one, for drawing off screen).
    if (Variable("SDL_VIDEODRIVER").empty())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    LeaveVideoOfAnotherDriver();
    if (!StartSdlVideoForProcess()) {
        reason = DescribeMissingDisplay() + " (" + SDL_GetError() + ")";
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver != nullptr ? driver : "";
    if (!IsDriverWithoutDisplay(name) || IsDriverRequested(name, SDL_GetHint(SDL_HINT_VIDEODRIVER)))
        return true;
    reason = DescribeMissingDisplay();
    return false;
}

} // namespace KX::Platform
