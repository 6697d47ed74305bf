#pragma once
// Helpers of the art tests: the built art folder and PNG decoding with libpng.

#include "ArtManifest.h"
#include "tests/support/TempFolder.h"
#include "tests/support/BuildPaths.h"

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ArtTest {

inline std::string BuiltFolder()
{
    return std::filesystem::path(KXTest::BuildPaths::artManifest).parent_path().string();
}

inline ArtGen::Manifest BuiltManifest()
{
    return ArtGen::Manifest::Read(KXTest::BuildPaths::artManifest);
}

// A PNG decoded to straight RGBA, 4 bytes a pixel; width 0 when it cannot be decoded.
struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

inline DecodedPng DecodePng(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    DecodedPng out;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return out;
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return out;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}


} // namespace ArtTest
