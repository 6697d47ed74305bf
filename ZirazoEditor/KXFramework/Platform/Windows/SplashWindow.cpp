/*
 * Paints a splash picture and a progress bar into an override-redirect X11 window through cairo.
 * Open makes the connection, Show turns the pixels into an opaque cairo picture and maps the
 * window, and SetBar and Pump lead to Paint. Paint redraws the whole window from State, so callers
 * change State first and no drawing step depends on what was drawn before. A zero window id stands
 * for "not shown yet" throughout.
 */
#include "KXFramework/Platform/Windows/SplashWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <algorithm>
#include <cstdlib>

namespace KX::Platform {

// What Paint needs to rebuild the window at any time. The window id stays 0 until Show succeeds in
// creating it; Paint and ReadPixels do nothing while it is 0.
struct SplashWindow::State {
    Display* display = nullptr;
    Window window = 0;
    cairo_surface_t* picture = nullptr;  // opaque, premultiplied
    int32_t width = 0, height = 0;
    bool barShown = false;
    SplashBar bar;
    int32_t position = 0;
};

namespace {

// Straight ARGB over opaque black: every pixel opaque, so the premultiplied form is the blend.
cairo_surface_t* MakeOpaquePicture(const std::vector<uint32_t>& argb, int32_t width, int32_t height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo wants a flush before its pixel memory is touched directly and mark_dirty afterwards;
    // without the second it may go on using stale contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int32_t y = 0; y < height; ++y) {
        // The row start is found in bytes because cairo's stride may be larger than width * 4.
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t pixel = argb[size_t(y) * size_t(width) + size_t(x)];
            const uint32_t alpha = pixel >> 24;
            // Scales one channel by alpha and leaves it at its own bit position; adding 127 rounds
            // to the nearest value. A channel of 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            auto channel = [&](int shift) { return ((((pixel >> shift) & 0xFFu) * alpha + 127u) / 255u) << shift; };
            row[x] = 0xFF000000u | channel(16) | channel(8) | channel(0);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace

SplashWindow::SplashWindow(std::unique_ptr<State> state) : m_state(std::move(state)) {}

std::unique_ptr<SplashWindow> SplashWindow::Open(std::string* error)
{
    const char* name = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset, so both cases report the same reason.
    if (name == nullptr || *name == 0) {
        if (error)
            *error = "no display";
        return nullptr;
    }
    Display* display = XOpenDisplay(name);
    if (display == nullptr) {
        if (error)
            *error = std::string("cannot open display ") + name;
        return nullptr;
    }
    // State is made only once the connection is open, so the destructor can close the display
    // without testing it.
    auto state = std::make_unique<State>();
    state->display = display;
    return std::unique_ptr<SplashWindow>(new SplashWindow(std::move(state)));
}

SplashWindow::~SplashWindow()
{
    // The picture and the window are absent if Show was never called or failed, hence the tests.
    // The connection closes last because destroying the window still needs it.
    if (m_state->picture)
        cairo_surface_destroy(m_state->picture);
    if (m_state->window)
        XDestroyWindow(m_state->display, m_state->window);
    XCloseDisplay(m_state->display);
}

ScreenRect SplashWindow::GetPrimaryWorkArea() const
{
    Display* display = m_state->display;
    const int screen = DefaultScreen(display);
    // The fallback, returned unchanged when the property is missing or malformed.
    ScreenRect area{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    // True means the atom is looked up but not created; None then tells that nobody on this
    // display has ever named it.
    const Atom workArea = XInternAtom(display, "_NET_WORKAREA", True);
    if (workArea == None)
        return area;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for the first four values, which are x, y, width and height of the first desktop when
    // the property lists several.
    if (XGetWindowProperty(display, RootWindow(display, screen), workArea, 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32 && count >= 4) {
        // Xlib delivers format 32 data as an array of long, even where long has 64 bits, so
        // reading it as int32_t would pick up wrong values.
        const auto* values = reinterpret_cast<const long*>(data);
        area = {int32_t(values[0]), int32_t(values[1]), int32_t(values[2]), int32_t(values[3])};
    }
    // Freed outside the test above, since Xlib may return data that fails the format or count
    // check.
    if (data)
        XFree(data);
    return area;
}

bool SplashWindow::Show(const std::vector<uint32_t>& argb, int32_t width, int32_t height, int32_t x, int32_t y,
                        std::string* error)
{
    // A window can be shown once per object. The pixel count must match exactly, as
    // MakeOpaquePicture indexes without checks: a 400 x 300 picture needs 120000 entries.
    if (m_state->window != 0 || width <= 0 || height <= 0 || argb.size() != size_t(width) * size_t(height)) {
        if (error)
            *error = "no picture to show";
        return false;
    }
    m_state->picture = MakeOpaquePicture(argb, width, height);
    if (m_state->picture == nullptr) {
        if (error)
            *error = "picture surface";
        return false;
    }
    Display* display = m_state->display;
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    // Keeps the window manager from framing, placing or focusing the window, so x and y hold as
    // given.
    attributes.override_redirect = True;
    // The server fills uncovered areas with black until Paint has drawn over them.
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.event_mask = ExposureMask | StructureNotifyMask;
    // Like every window of ours the splash keeps what it shows while another window covers it, so
    // the picture never shows foreign pixels when it comes back or is read back.
    attributes.backing_store = Always;
    // The mask has to name each attribute set above; the server ignores those not named. Visual
    // and depth are copied from the root window, which Paint relies on.
    m_state->window = XCreateWindow(display, RootWindow(display, screen), x, y, unsigned(width), unsigned(height), 0,
                                    CopyFromParent, InputOutput, CopyFromParent,
                                    CWOverrideRedirect | CWBackPixel | CWEventMask | CWBackingStore, &attributes);
    if (m_state->window == 0) {
        if (error)
            *error = "window";
        return false;
    }
    // Paint and ReadPixels take the size from State, so it is stored before the first Paint.
    m_state->width = width;
    m_state->height = height;
    XStoreName(display, m_state->window, "");
    XMapRaised(display, m_state->window);
    // Waits until the server has handled the creation and the mapping, so that the first Paint
    // draws into a mapped window.
    XSync(display, False);
    Paint();
    return true;
}

// May come before Show: the values are kept, Paint returns at once, and the Paint inside Show then
// draws the bar.
void SplashWindow::SetBar(const SplashBar& bar, int32_t position)
{
    m_state->bar = bar;
    m_state->barShown = true;
    m_state->position = position;
    Paint();
}

void SplashWindow::Pump()
{
    Display* display = m_state->display;
    bool exposed = false;
    // Takes what is already queued and does not wait for more. Several exposures in one batch lead
    // to a single repaint.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose || event.type == MapNotify)
            exposed = true;
    }
    if (exposed)
        Paint();
}

void SplashWindow::Paint()
{
    State& s = *m_state;
    if (s.window == 0)
        return;
    Display* display = s.display;
    const int screen = DefaultScreen(display);
    // The visual has to match the window's, which was copied from the root window. The size is
    // passed in because cairo does not ask the server for it.
    cairo_surface_t* target = cairo_xlib_surface_create(display, s.window, DefaultVisual(display, screen), s.width, s.height);
    cairo_t* cr = cairo_create(target);
    // The picture goes down first and covers the old bar, so a bar that shrinks or moves leaves no
    // traces.
    cairo_set_source_surface(cr, s.picture, 0, 0);
    cairo_paint(cr);
    if (s.barShown && s.bar.width > 0 && s.bar.height > 0) {
        const double x = s.bar.x, y = s.bar.y, w = s.bar.width, h = s.bar.height;
        // The trough: a light frame around a pale well.
        cairo_set_source_rgb(cr, 0.74, 0.74, 0.74);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.90, 0.90, 0.90);
        cairo_rectangle(cr, x + 1, y + 1, w - 2, h - 2);
        cairo_fill(cr);
        // At least 1, so an empty or reversed range does not divide by zero below.
        const int32_t span = std::max(1, s.bar.maximum - s.bar.minimum);
        // The position is clamped here, not in SetBar, so values outside the range show an empty
        // or a full bar.
        const int32_t done = std::clamp(s.position - s.bar.minimum, 0, span);
        // The fill stays inside the one-pixel frame. With w = 202, range 0 to 100 and position 25
        // it is 200 * 25 / 100 = 50 pixels wide.
        const double filled = (w - 2) * double(done) / double(span);
        if (filled > 0) {
            cairo_set_source_rgb(cr, 0.02, 0.69, 0.15);
            cairo_rectangle(cr, x + 1, y + 1, filled, h - 2);
            cairo_fill(cr);
        }
    }
    cairo_destroy(cr);
    // Cairo's pending drawing must reach Xlib before the surface goes; XFlush then sends it to the
    // server without waiting for the next Pump.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    XFlush(display);
}

bool SplashWindow::ReadPixels(std::vector<uint32_t>& argb, int32_t& width, int32_t& height)
{
    State& s = *m_state;
    if (s.window == 0)
        return false;
    XSync(s.display, False);
    XImage* image = XGetImage(s.display, s.window, 0, 0, unsigned(s.width), unsigned(s.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    // The outputs are written only once the image is in hand, so a false return leaves them
    // untouched.
    width = s.width;
    height = s.height;
    argb.assign(size_t(width) * size_t(height), 0);
    // XGetPixel takes care of the image's byte order and row padding. The top byte is set to
    // opaque, since the low 24 bits carry the colour.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            argb[size_t(y) * size_t(width) + size_t(x)] = 0xFF000000u | uint32_t(XGetPixel(image, x, y) & 0xFFFFFFu);
    XDestroyImage(image);
    return true;
}

} // namespace KX::Platform
