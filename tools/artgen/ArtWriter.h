#pragma once
// Draws every image row of a style table into a folder and writes the manifest beside them.

#include "ArtManifest.h"

#include <string>

namespace ArtGen {

constexpr const char* kManifestName = "Art.manifest";

// Writes OUTPUT_FOLDER/<file>.png for every image row and OUTPUT_FOLDER/Art.manifest; returns the
// manifest. Faults of the table throw, naming its line.
Manifest WriteArt(const std::string& stylePath, const std::string& outputFolder);

} // namespace ArtGen
