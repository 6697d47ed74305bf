#include "KXFramework/Platform/Windows/X11DisplayDpi.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>

namespace KX::Platform {

bool XftDpiOfResources(const std::string& resources, int32_t& dpi)
{
    if (resources.empty())
        return false;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources.c_str());
    if (database == nullptr)
        return false;
    char* type = nullptr;
    XrmValue value{};
    bool found = false;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
        char* end = nullptr;
        const double reading = std::strtod(value.addr, &end);
        found = end != value.addr && reading >= 1.0 && reading <= 10000.0;
        if (found)
            dpi = int32_t(std::lround(reading));
    }
    XrmDestroyDatabase(database);
    return found;
}

bool ReadXftDpi(void* window, int32_t& dpi)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    const char* resources = XResourceManagerString(info.info.x11.display);
    return resources != nullptr && XftDpiOfResources(resources, dpi);
}

} // namespace KX::Platform
