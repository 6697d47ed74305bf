/*
 * Turns the manifest's text into lists of values, images, cursors and icons, and writes those
 * lists back as text. Read passes each table line to ReadLine, which chooses the list by the
 * line's first word and field count, so the kinds may come in any order. ToText writes the same
 * fields in the same order, grouped by kind; a change to a line's layout has to be made in both.
 * The remaining methods only search or add up the filled lists.
 */
#include "ArtManifest.h"

#include "TableText.h"

#include <sstream>

namespace ArtGen {

namespace {

// Does not return on bad text: the failure carries the manifest's name and the line number.
int ToInt(const std::string& text, const std::string& where, int line)
{
    int value = 0;
    if (!ToolText::ParseWholeNumber(text, value))
        ToolText::FailAt(where, line, "\"" + text + "\" is not a whole number");
    return value;
}

// The sizes compared here include the leading word, so an IMAGE line has the word and seven
// values. A known word with the wrong number of fields falls through to the last branch and is
// reported as an unknown line.
void ReadLine(Manifest& manifest, const ToolText::TableLine& line, const std::string& where)
{
    const std::vector<std::string>& f = line.fields;
    auto number = [&](size_t index) { return ToInt(f[index], where, line.number); };
    if ((f[0] == "COLOR" || f[0] == "ACCENT" || f[0] == "FONT") && f.size() == 3) {
        manifest.values.push_back({f[0], f[1], f[2]});
    } else if (f[0] == "IMAGE" && f.size() == 8) {
        manifest.images.push_back({f[1], number(2), number(3), number(4), number(5), number(6), number(7)});
        // FrameX and FrameY divide by columns, so a zero must not get into a manifest that was
        // read.
        if (manifest.images.back().columns < 1 || manifest.images.back().frames < 1)
            ToolText::FailAt(where, line.number, "an image needs at least one column and one frame");
    } else if (f[0] == "CURSOR" && f.size() == 5) {
        manifest.cursors.push_back({f[1], f[2], number(3), number(4)});
    } else if (f[0] == "ICON" && f.size() == 3) {
        manifest.icons.push_back({f[1], number(2)});
    } else {
        ToolText::FailAt(where, line.number, "unknown manifest line \"" + line.text + "\"");
    }
}

} // namespace

// Gives the first image with exactly this file name, or null. The pointer goes into the images
// vector, so adding images can invalidate it.
const ManifestImage* Manifest::FindImage(const std::string& file) const
{
    for (const ManifestImage& image : images)
        if (image.file == file)
            return &image;
    return nullptr;
}

// Keeps the manifest's order and any repeated values; a kind that does not occur gives an empty
// list.
std::vector<std::string> Manifest::ValuesOf(const std::string& kind) const
{
    std::vector<std::string> found;
    for (const ManifestValue& value : values)
        if (value.kind == kind)
            found.push_back(value.value);
    return found;
}

// Summed in 64 bits. An image of 1000 by 500 pixels adds 2,000,000 bytes, four for each pixel.
uint64_t Manifest::DecodedBytes() const
{
    uint64_t total = 0;
    for (const ManifestImage& image : images)
        total += image.DecodedBytes();
    return total;
}

std::string Manifest::ToText() const
{
    std::ostringstream out;
    out << "# Written by artgen from the style table.\n"
           "#   COLOR | name | #RRGGBBAA     ACCENT | section | #RRGGBBAA     FONT | role | family\n"
           "#   IMAGE | file | width | height | frame width | frame height | columns | frames\n"
           "#   CURSOR | file | id | hot x | hot y     ICON | file | resource id\n";
    for (const ManifestValue& value : values)
        out << value.kind << " | " << value.name << " | " << value.value << "\n";
    for (const ManifestImage& i : images)
        out << "IMAGE | " << i.file << " | " << i.width << " | " << i.height << " | " << i.frameWidth << " | "
            << i.frameHeight << " | " << i.columns << " | " << i.frames << "\n";
    for (const ManifestCursor& c : cursors)
        out << "CURSOR | " << c.file << " | " << c.id << " | " << c.hotX << " | " << c.hotY << "\n";
    for (const ManifestIcon& icon : icons)
        out << "ICON | " << icon.file << " | " << icon.id << "\n";
    return out.str();
}

// The first bad line ends the reading with an exception, so a caller never receives a partly
// filled manifest.
Manifest Manifest::Read(const std::string& path)
{
    Manifest manifest;
    const std::string where = ToolText::FileName(path);
    for (const ToolText::TableLine& line : ToolText::ReadTable(path))
        ReadLine(manifest, line, where);
    return manifest;
}

} // namespace ArtGen
