/*
 * Reads a rectangle of a drawable from the X server and converts it to 8-bit channels by the
 * image's colour masks. ReadX11Pixels swaps in its own error handler around XGetImage, and that
 * handler leaves word in a thread-local flag, which is checked once the former handler is back.
 */
#include "KXFramework/Platform/Drawing/X11PixelRead.h"

#include <X11/Xutil.h>

namespace KX::Platform {
namespace {

// Set by an error of the read being made (the handler is swapped in for that read only).
thread_local bool t_requestFailed = false;

int NoteRequestFailed(Display*, XErrorEvent*)
{
    t_requestFailed = true;
    return 0;
}

// Moves the masked bits down to bit 0 and stretches them to 0..255, rounding down: mask 0xF800
// with a field value of 16 gives 16 * 255 / 31 = 131. A zero mask has no set bit for the shift
// loop to stop at.
uint32_t Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

std::vector<uint32_t> PixelsOf(XImage& image, int32_t width, int32_t height)
{
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(width) * size_t(height));
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c) {
            const unsigned long pixel = XGetPixel(&image, c, r);
            pixels.push_back(Channel(pixel, image.red_mask) << 16 | Channel(pixel, image.green_mask) << 8 |
                             Channel(pixel, image.blue_mask));
        }
    return pixels;
}

} // namespace

bool X11RectInside(const X11Rect& rect, const X11Rect& bounds)
{
    // The sums are 64-bit, since x + width can pass the 32-bit range.
    return rect.width > 0 && rect.height > 0 && rect.x >= bounds.x && rect.y >= bounds.y &&
           int64_t(rect.x) + rect.width <= int64_t(bounds.x) + bounds.width &&
           int64_t(rect.y) + rect.height <= int64_t(bounds.y) + bounds.height;
}

std::vector<uint32_t> ReadX11Pixels(Display* display, Drawable drawable, const X11Rect& rect)
{
    if (display == nullptr || rect.width <= 0 || rect.height <= 0)
        return {};
    // Errors of earlier requests belong to their own handler, not to this read.
    XSync(display, False);
    t_requestFailed = false;
    const auto previous = XSetErrorHandler(&NoteRequestFailed);
    XImage* image = XGetImage(display, drawable, rect.x, rect.y, unsigned(rect.width), unsigned(rect.height), AllPlanes,
                              ZPixmap);
    // Errors of this read must arrive before the former handler returns.
    XSync(display, False);
    XSetErrorHandler(previous);
    if (image == nullptr || t_requestFailed) {
        if (image != nullptr)
            XDestroyImage(image);
        return {};
    }
    std::vector<uint32_t> pixels = PixelsOf(*image, rect.width, rect.height);
    XDestroyImage(image);
    return pixels;
}

} // namespace KX::Platform
