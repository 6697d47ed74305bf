/*
 * Answers questions about other programs' windows through Xlib: a walk of the window tree picks
 * out viewable windows by process id or by title, and screen pixels are copied into an RgbImage
 * that can be written as a PNG. Searches share one path, in which ForEachWindow visits, Viewable
 * fills a FoundWindow and LargestFirst sorts the result. Xlib's error handler is state of the
 * whole process, so the searches and CaptureWindow swap it only for a short stretch and put the
 * earlier one back.
 */
#include "XWindowQueries.h"

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace KXTest {

namespace {

// Leaves pid untouched when it returns false. The property must be exactly one 32-bit CARDINAL;
// one of another type or format counts as not found.
bool ProcessOf(Display* display, Window window, Atom pidAtom, unsigned long& pid)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) != Success)
        return false;
    const bool found = data != nullptr && type == XA_CARDINAL && format == 32 && count == 1;
    // Xlib hands over format 32 items as an array of longs, even where a long has 64 bits, hence
    // the cast to unsigned long and not to a 32-bit type.
    if (found)
        pid = *reinterpret_cast<unsigned long*>(data);
    // Xlib may allocate the buffer even when the property is empty or of another type, so it is
    // freed whether or not the checks passed.
    if (data != nullptr)
        XFree(data);
    return found;
}

std::vector<Window> ChildrenOf(Display* display, Window window)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> found;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && children != nullptr) {
        found.assign(children, children + count);
        XFree(children);
    }
    return found;
}

std::string TitleOf(Display* display, Window window)
{
    const Atom utf8Name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    // The UTF-8 name wins; WM_NAME, taken in whatever type it has, is tried when the first is
    // absent, empty or not in 8-bit items. The length 1024 counts 32-bit units, so a title is cut
    // at 4096 bytes.
    for (const auto& [property, type] : {std::pair{utf8Name, utf8}, std::pair{Atom(XA_WM_NAME), Atom(AnyPropertyType)}}) {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool read = XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual, &format, &count,
                                             &after, &data) == Success && data != nullptr && format == 8;
        std::string title = read ? std::string(reinterpret_cast<char*>(data), count) : std::string();
        if (data != nullptr)
            XFree(data);
        if (!title.empty())
            return title;
    }
    return {};
}

bool Viewable(Display* display, Window window, FoundWindow& found)
{
    XWindowAttributes attributes{};
    // IsViewable also requires every ancestor to be mapped, so a mapped window inside an unmapped
    // frame is turned down.
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent. Translating the window's own (0, 0)
    // to the root gives the screen position: at (4, 24) in a borderless frame at (100, 50), it is
    // (104, 74).
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    found = {window, x, y, unsigned(attributes.width), unsigned(attributes.height), TitleOf(display, window)};
    return true;
}

// Top-level windows and, under a window manager, the programs' windows inside its frames.
template <class Visit>
void ForEachWindow(Display* display, Visit visit)
{
    // Goes three levels below the root and no deeper, visiting a window before its children.
    for (const Window top : ChildrenOf(display, DefaultRootWindow(display))) {
        visit(top);
        for (const Window inner : ChildrenOf(display, top)) {
            visit(inner);
            for (const Window innermost : ChildrenOf(display, inner))
                visit(innermost);
        }
    }
}

// Sorts by area, so 800x600 comes before 900x400. The stable sort keeps windows of equal area in
// the order they were visited.
void LargestFirst(std::vector<FoundWindow>& windows)
{
    std::stable_sort(windows.begin(), windows.end(), [](const FoundWindow& a, const FoundWindow& b) {
        return a.width * a.height > b.width * b.height;
    });
}

// Errors from windows that vanish while the tree is walked are expected, not fatal.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

} // namespace

std::vector<FoundWindow> FindWindowsOfProcess(XDisplay* display, unsigned long pid)
{
    std::vector<FoundWindow> windows;
    // True asks only for an existing atom. None means that no client has ever named the property,
    // so no window can carry it.
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return windows;
    const auto previous = XSetErrorHandler(IgnoreErrors);
    ForEachWindow(display, [&](Window window) {
        unsigned long owner = 0;
        FoundWindow found;
        // The cheap process check comes first, so geometry and title are fetched only for windows
        // of this process.
        if (ProcessOf(display, window, pidAtom, owner) && owner == pid && Viewable(display, window, found))
            windows.push_back(found);
    });
    // Errors arrive asynchronously. The sync brings in those still under way while IgnoreErrors is
    // installed; otherwise they would reach the previous handler, and Xlib's default one ends the
    // program.
    XSync(display, False);
    XSetErrorHandler(previous);
    LargestFirst(windows);
    return windows;
}

FoundWindow FindWindowOfProcess(XDisplay* display, unsigned long pid)
{
    const std::vector<FoundWindow> windows = FindWindowsOfProcess(display, pid);
    return windows.empty() ? FoundWindow{} : windows.front();
}

std::vector<FoundWindow> FindWindowsTitled(XDisplay* display, const std::string& text)
{
    std::vector<FoundWindow> windows;
    const auto previous = XSetErrorHandler(IgnoreErrors);
    ForEachWindow(display, [&](Window window) {
        FoundWindow found;
        // The match is a case-sensitive substring search. An empty text matches every titled
        // window, but never an untitled one.
        if (Viewable(display, window, found) && !found.title.empty() && found.title.find(text) != std::string::npos)
            windows.push_back(found);
    });
    XSync(display, False);
    XSetErrorHandler(previous);
    LargestFirst(windows);
    return windows;
}

size_t RgbImage::ColourCount() const
{
    return std::unordered_set<uint32_t>(pixels.begin(), pixels.end()).size();
}

namespace {

// The area must lie inside the screen, or the server answers with an error that goes to the
// handler then installed.
RgbImage CaptureRootArea(Display* display, int x, int y, int width, int height)
{
    RgbImage image;
    XImage* shot = XGetImage(display, DefaultRootWindow(display), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (shot == nullptr)
        return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height));
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            image.pixels[size_t(row) * size_t(width) + size_t(column)] = uint32_t(XGetPixel(shot, column, row) & 0xFFFFFFul);
    XDestroyImage(shot);
    return image;
}

} // namespace

RgbImage CaptureWindow(XDisplay* display, XWindowId window)
{
    const auto previous = XSetErrorHandler(IgnoreErrors);
    FoundWindow found;
    const bool viewable = Viewable(display, window, found);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!viewable)
        return {};
    // Read from the root, so whatever covers the window shows as the user sees it; a part of the
    // window off the screen is left out.
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    // Cuts the window to the screen: with x = -20 and width 100, x becomes 0 and width 80.
    const int x = std::max(0, found.x), y = std::max(0, found.y);
    const int width = std::min(found.x + int(found.width), screenWidth) - x;
    const int height = std::min(found.y + int(found.height), screenHeight) - y;
    if (width <= 0 || height <= 0)
        return {};
    return CaptureRootArea(display, x, y, width, height);
}

RgbImage CaptureScreen(XDisplay* display)
{
    return CaptureRootArea(display, 0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display)));
}

bool WritePng(const RgbImage& image, const std::string& path)
{
    if (image.width <= 0 || image.height <= 0)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::vector<unsigned char> row(size_t(image.width) * 3);
    // A libpng error in the calls below jumps back to this setjmp, which then returns nonzero and
    // leads into the cleanup. The row buffer is built before it, so the jump does not skip its
    // construction or destruction.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t pixel = image.At(x, y);
            row[size_t(x) * 3] = (pixel >> 16) & 0xFF;
            row[size_t(x) * 3 + 1] = (pixel >> 8) & 0xFF;
            row[size_t(x) * 3 + 2] = pixel & 0xFF;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show only here.
    return std::fclose(file) == 0;
}

bool SendCloseRequest(XDisplay* display, XWindowId window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the server delivers the event to the client that created the
    // window.
    if (!XSendEvent(display, window, False, NoEventMask, &event))
        return false;
    // Makes sure the server has processed the request before returning. True means it was sent,
    // not that the window has closed.
    XSync(display, False);
    return true;
}

} // namespace KXTest
