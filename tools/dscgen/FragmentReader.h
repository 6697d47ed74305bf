#pragma once
// Reads the hand-written fragments, one JSON object per area, and merges them into the
// generation. A fragment may hold the document sections ("colorizers", "parts",
// "nonClientLists", "looks", "controls"), "skins" (merged by name with those of other
// fragments), "application" (name and locales, in one fragment only), "templates" (sub-control
// templates for Repeats.table) and "document" (the document it belongs to, Application.dsc when
// absent; Framework.Skinning.appskin for the editors' skin). Anything else is refused.

#include "DescriptorModel.h"

#include <string>

namespace DscGen {

void ReadFragmentFile(Generation& generation, const std::string& path);
void ReadFragmentText(Generation& generation, const std::string& origin, const std::string& text);

} // namespace DscGen
