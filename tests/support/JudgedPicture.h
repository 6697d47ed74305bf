#pragma once
// A screenshot is judged before it is written: a picture of one flat colour shows nothing (the
// window was covered or not yet presented, or nothing was painted), so it fails the running test
// instead of passing with an empty file.

#include "KXFramework/Platform/Drawing/DrawingSurface.h"
#include "KXFramework/Platform/Drawing/PixelImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KX::Testing {

// True for a picture with no pixels or with every pixel the same.
inline bool IsOneColour(const std::vector<uint32_t>& pixels)
{
    for (const uint32_t pixel : pixels)
        if (pixel != pixels.front())
            return false;
    return true;
}

inline std::vector<uint32_t> PixelsOf(const Platform::DrawingSurface& surface)
{
    return surface.ReadRows(0, 0, surface.GetWidth(), surface.GetHeight());
}

inline std::vector<uint32_t> PixelsOf(const Platform::PixelImage& image)
{
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(image.GetWidth()) * size_t(image.GetHeight()));
    uint32_t argb = 0;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        for (int32_t x = 0; x < image.GetWidth(); ++x)
            if (image.GetPixel(x, y, argb))
                pixels.push_back(argb);
    return pixels;
}

// Fails the test when the picture is one flat colour; writes it either way, so that the file
// shows what went wrong. True when it was written.
template <class Picture>
bool WriteJudgedPng(const Picture& picture, const std::string& path)
{
    EXPECT_FALSE(IsOneColour(PixelsOf(picture))) << path << " is one flat colour: the picture shows nothing";
    const bool written = picture.WritePng(path);
    EXPECT_TRUE(written) << path << " was not written";
    return written;
}

} // namespace KX::Testing
