#pragma once
// Screenshots of real windows under Xvfb, written to build/screenshots/<folder>/<name>.png. Each
// window gives its own pixels, which the server keeps while another window lies over it: tests
// that run side by side on one display cannot hide each other's pictures. A dialog over its owner
// is put together from both windows' pixels, the owner first.

#include "KXFramework/Platform/Drawing/DrawingSurface.h"
#include "KXFramework/Platform/Windows/SurfaceWindow.h"
#include "KXFramework/Utilities/Storage/RectT.h"
#include "tests/support/JudgedPicture.h"
#include "tests/support/BuildPaths.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace KX::Testing {

// Pixels as 0x00RRGGBB, rows top to bottom.
struct WindowPicture {
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    bool IsEmpty() const { return pixels.empty(); }
};

inline RectT<int32_t> CommonPart(const RectT<int32_t>& a, const RectT<int32_t>& b)
{
    const int32_t left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int32_t right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top)
        return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

// The window's own pixels of the rectangle (in its client coordinates), cut to the part that can
// be read (inside the window and on the screen); empty when none can.
inline WindowPicture ReadWindowPicture(void* window, const RectT<int32_t>& rect)
{
    const Platform::ShownRect shown = Platform::GetShownRect(window);
    const RectT<int32_t> part = CommonPart(rect, {shown.x, shown.y, shown.width, shown.height});
    WindowPicture picture;
    picture.pixels = Platform::ReadShownPixels(window, part.x, part.y, part.width, part.height);
    if (!picture.IsEmpty())
        picture.width = part.width, picture.height = part.height;
    return picture;
}

// The rectangle of the screen as the windows show it, each from its own pixels, later windows
// over earlier ones; black where none of them lies.
inline WindowPicture ReadWindowsPicture(std::initializer_list<void*> windows, const RectT<int32_t>& screenRect)
{
    WindowPicture picture{std::vector<uint32_t>(size_t(std::max(screenRect.width, 0)) * size_t(std::max(screenRect.height, 0))),
                          screenRect.width, screenRect.height};
    for (void* window : windows) {
        const Platform::ShownRect shown = Platform::GetShownRect(window);
        const RectT<int32_t> onScreen =
            CommonPart(screenRect, {shown.screenX + shown.x, shown.screenY + shown.y, shown.width, shown.height});
        const std::vector<uint32_t> pixels = Platform::ReadShownPixels(
            window, onScreen.x - shown.screenX, onScreen.y - shown.screenY, onScreen.width, onScreen.height);
        if (pixels.empty())
            continue;
        for (int32_t row = 0; row < onScreen.height; ++row)
            std::copy_n(pixels.begin() + ptrdiff_t(row) * onScreen.width, onScreen.width,
                        picture.pixels.begin() + ptrdiff_t(onScreen.y - screenRect.y + row) * screenRect.width +
                            (onScreen.x - screenRect.x));
    }
    return picture;
}

// Writes build/screenshots/<folder>/<name>.png (an empty folder: build/screenshots/<name>.png);
// nothing when the pixels do not fill the size.
inline void WriteScreenshot(const std::vector<uint32_t>& pixels, int32_t width, int32_t height, const char* name,
                            const char* folderName)
{
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height))
        return;
    const std::filesystem::path folder = std::filesystem::path(KXTest::BuildPaths::screenshotFolder) / folderName;
    std::filesystem::create_directories(folder);
    Platform::DrawingSurface image(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image.SetPixel(x, y, 0xFF000000 | pixels[size_t(y) * size_t(width) + size_t(x)]);
    WriteJudgedPng(image, (folder / (std::string(name) + ".png")).string());
}

inline void WriteScreenshot(const WindowPicture& picture, const char* name, const char* folderName)
{
    WriteScreenshot(picture.pixels, picture.width, picture.height, name, folderName);
}

} // namespace KX::Testing
