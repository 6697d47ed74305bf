#pragma once
// Draws every image row of a style table into a folder and writes the manifest beside them.

#include "ArtManifest.h"

#include <string>

namespace ArtGen {

constexpr const char* kManifestName = "Art.manifest";

// Writes OUTPUT_FOLDER/<file>.png for every image row and OUTPUT_FOLDER/Art.manifest; returns the
// manifest. Faults of the table throw, naming its line.
Manifest WriteArt(const std::string& stylePath, const std::string& outputFolder);

// Draws the table's program icon (its ICON row) at side x side pixels into the file: the icons
// of the desktop's icon theme, one per size, from the one drawing.
void WriteIcon(const std::string& stylePath, int side, const std::string& outputFile);

} // namespace ArtGen
