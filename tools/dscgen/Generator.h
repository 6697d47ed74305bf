#pragma once
// The whole generation: the art manifest's colours become colorizers, the fragments are merged,
// Repeats.table is expanded, every document is checked and written.

#include "ArtManifest.h"
#include "TableText.h"

#include <string>
#include <utility>
#include <vector>

namespace DscGen {

struct GeneratedDocuments {
    std::string application;  // Application.dsc
    std::string editorSkin;   // Framework.Skinning.appskin; empty while no fragment names it
};

// A fragment by its origin (file name) and text.
using FragmentText = std::pair<std::string, std::string>;

GeneratedDocuments Generate(const ArtGen::Manifest& manifest, const std::vector<FragmentText>& fragments,
                            const std::string& repeatsName, const std::string& repeatsText);

// Reads the manifest, the fragments (files, or folders whose *.json files are taken in name
// order) and the repeats table from disk.
GeneratedDocuments GenerateFromFiles(const std::string& manifestPath, const std::string& repeatsPath,
                                     const std::vector<std::string>& fragmentPaths);

} // namespace DscGen
