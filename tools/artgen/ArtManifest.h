#pragma once
// The manifest artgen writes beside its images: every image's size and frame grid, the cursors'
// hot spots, the icon, the colours and the font families of the style. The descriptor generator
// takes filmstrip parts and colorizers from it; the tests take sizes and the art budget from it.

#include <cstdint>
#include <string>
#include <vector>

namespace ArtGen {

// An image and its frames, laid out row by row: frame k is at column k % columns, row k / columns.
struct ManifestImage {
    std::string file;
    int width = 0;
    int height = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int columns = 1;
    int frames = 1;

    int FrameX(int frame) const { return (frame % columns) * frameWidth; }
    int FrameY(int frame) const { return (frame / columns) * frameHeight; }
    uint64_t DecodedBytes() const { return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u; }
};

struct ManifestCursor {
    std::string file;
    std::string id;   // the framework's cursor identifier, "UI_CURSOR_DROP_MOVE"
    int hotX = 0;
    int hotY = 0;
};

struct ManifestIcon {
    std::string file;
    int id = 0;       // the program's icon resource number
};

// A named value of the style: kind "COLOR", "ACCENT" or "FONT"; value "#RRGGBBAA" or a family.
struct ManifestValue {
    std::string kind;
    std::string name;
    std::string value;
};

struct Manifest {
    std::vector<ManifestValue> values;
    std::vector<ManifestImage> images;
    std::vector<ManifestCursor> cursors;
    std::vector<ManifestIcon> icons;

    const ManifestImage* FindImage(const std::string& file) const;
    std::vector<std::string> ValuesOf(const std::string& kind) const;
    // Bytes of every image decoded to 32-bit pixels.
    uint64_t DecodedBytes() const;

    std::string ToText() const;
    // Reads a manifest file; a malformed line throws, naming the file and line.
    static Manifest Read(const std::string& path);
};

} // namespace ArtGen
