#include "KXFramework/Platform/Windows/X11DisplayDpi.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace KX::Platform {

namespace {

// Set once the desktop changed its resources: the string the connection was given is old then.
std::atomic<bool> g_resourcesChanged{false};

// The longest resource string read, in 32-bit units: far more than any desktop sets.
constexpr long kLongestResources = 1L << 20;

// The root window's RESOURCE_MANAGER as the server holds it now; empty when there is none.
std::string CurrentResources(Display* display)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, 0, kLongestResources,
        False, XA_STRING, &type, &format, &count, &after, &data);
    std::string resources;
    if (status == Success && data != nullptr && type == XA_STRING && format == 8)
        resources.assign(reinterpret_cast<const char*>(data), count);
    if (data != nullptr)
        XFree(data);
    return resources;
}

} // namespace

namespace {

bool IsResourcesChange(const SDL_Event& event)
{
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return x.type == PropertyNotify && x.xproperty.atom == XA_RESOURCE_MANAGER
        && x.xproperty.window == DefaultRootWindow(x.xproperty.display);
}

// Of the X events SDL hands over, only a change of the desktop's resources is queued: every other
// would wake the message loop for nothing. Every other kind of event passes.
int KeepOnlyResourceChanges(void*, SDL_Event* event)
{
    return event->type != SDL_SYSWMEVENT || IsResourcesChange(*event) ? 1 : 0;
}

} // namespace

void WatchDesktopResources()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string(driver) != "x11")
        return;
    SDL_SetEventFilter(&KeepOnlyResourceChanges, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool IsDesktopResourcesChange(const SDL_Event& event)
{
    if (!IsResourcesChange(event))
        return false;
    g_resourcesChanged = true;
    return true;
}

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
    if (g_resourcesChanged)
        return XftDpiOfResources(CurrentResources(info.info.x11.display), dpi);
    const char* resources = XResourceManagerString(info.info.x11.display);
    return resources != nullptr && XftDpiOfResources(resources, dpi);
}

} // namespace KX::Platform
