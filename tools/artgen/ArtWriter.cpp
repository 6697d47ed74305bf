/*
 * Turns a style table into PNG files and a manifest. WriteArt copies the named values first, then
 * paints, encodes and saves one image row at a time while gathering its manifest entries;
 * WriteIcon takes the same painting path for a single icon at a requested size.
 */
#include "ArtWriter.h"

#include "ArtPainter.h"
#include "StyleTable.h"
#include "TableText.h"

#include <stdexcept>

namespace ArtGen {

namespace {

void AddValues(Manifest& manifest, const char* kind, const std::vector<NamedText>& values)
{
    for (const NamedText& value : values)
        manifest.values.push_back({kind, value.name, value.text});
}

} // namespace

Manifest WriteArt(const std::string& stylePath, const std::string& outputFolder)
{
    const StyleTable style = StyleTable::Read(stylePath);
    Manifest manifest;
    AddValues(manifest, "COLOR", style.Colors());
    AddValues(manifest, "ACCENT", style.Accents());
    AddValues(manifest, "FONT", style.Fonts());
    for (const ImageRow& row : style.Images()) {
        PaintedImage painted = PaintImage(style, row);
        ToolText::WriteFileBytes(outputFolder + "/" + row.file, painted.image.ToPng());
        manifest.images.push_back(painted.entry);
        if (painted.cursor)
            manifest.cursors.push_back(*painted.cursor);
        if (painted.icon)
            manifest.icons.push_back(*painted.icon);
    }
    // Written last, so a row that throws while painting leaves this manifest unwritten.
    ToolText::WriteFileBytes(outputFolder + "/" + kManifestName, manifest.ToText());
    return manifest;
}

void WriteIcon(const std::string& stylePath, int side, const std::string& outputFile)
{
    const StyleTable style = StyleTable::Read(stylePath);
    // A copy of the row, since its size is replaced below; the first ICON row ends the search.
    for (ImageRow row : style.Images()) {
        if (row.kind != "ICON")
            continue;
        // Side 48 gives "48 x 48", which overrides the table's size for this drawing.
        row.keys["size"] = std::to_string(side) + " x " + std::to_string(side);
        ToolText::WriteFileBytes(outputFile, PaintImage(style, row).image.ToPng());
        return;
    }
    throw std::runtime_error(stylePath + " has no ICON row");
}

} // namespace ArtGen
