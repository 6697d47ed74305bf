// x11-window-tool: what the scripted tests do to a running program's window from outside, as a
// user and a window manager would, on the display DISPLAY names.
//   x11-window-tool find PID          the largest mapped top-level window of process PID:
//                                     "ID X Y WIDTH HEIGHT" (exit 1 when it has none)
//   x11-window-tool close ID          the window manager's close request (WM_DELETE_WINDOW), as
//                                     the title bar's close button sends it
//   x11-window-tool shot ID FILE.png  the window's pixels as the screen shows them; prints
//                                     "colours N", the number of different colours in them
// Exit 2 for bad arguments or no display.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

struct Found {
    Window window = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
};

bool ProcessOf(Display* display, Window window, Atom pidAtom, unsigned long& pid)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) != Success)
        return false;
    const bool found = data != nullptr && type == XA_CARDINAL && format == 32 && count == 1;
    if (found)
        pid = *reinterpret_cast<unsigned long*>(data);
    if (data != nullptr)
        XFree(data);
    return found;
}

int Find(Display* display, unsigned long pid)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return 1;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 1;
    Found best;
    for (unsigned i = 0; i < count; ++i) {
        unsigned long owner = 0;
        XWindowAttributes attributes{};
        if (!ProcessOf(display, children[i], pidAtom, owner) || owner != pid)
            continue;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (unsigned(attributes.width) * unsigned(attributes.height) <= best.width * best.height)
            continue;
        best = {children[i], attributes.x, attributes.y, unsigned(attributes.width), unsigned(attributes.height)};
    }
    if (children != nullptr)
        XFree(children);
    if (best.window == 0)
        return 1;
    std::printf("%lu %d %d %u %u\n", best.window, best.x, best.y, best.width, best.height);
    return 0;
}

int Close(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(display, window, False, NoEventMask, &event))
        return 1;
    XSync(display, False);
    return 0;
}

int Shot(Display* display, Window window, const char* path)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return 1;
    // Read from the root, so whatever covers the window shows as the user sees it.
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return 1;
    const int width = attributes.width, height = attributes.height;
    std::vector<unsigned char> rows(size_t(width) * size_t(height) * 3);
    std::unordered_set<unsigned long> colours;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row) & 0xFFFFFFul;
            colours.insert(pixel);
            unsigned char* out = &rows[(size_t(row) * size_t(width) + size_t(column)) * 3];
            out[0] = (pixel >> 16) & 0xFF;
            out[1] = (pixel >> 8) & 0xFF;
            out[2] = pixel & 0xFF;
        }
    XDestroyImage(image);

    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return 1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return 1;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < height; ++row)
        png_write_row(png, &rows[size_t(row) * size_t(width) * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0)
        return 1;
    std::printf("colours %zu\n", colours.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    const bool known = (command == "find" && argc == 3) || (command == "close" && argc == 3) || (command == "shot" && argc == 4);
    if (!known) {
        std::fputs("usage: x11-window-tool find PID | close ID | shot ID FILE.png\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("x11-window-tool: no display\n", stderr);
        return 2;
    }
    const unsigned long value = std::strtoul(argv[2], nullptr, 10);
    int result = 1;
    if (command == "find")
        result = Find(display, value);
    else if (command == "close")
        result = Close(display, Window(value));
    else
        result = Shot(display, Window(value), argv[3]);
    XCloseDisplay(display);
    return result;
}
