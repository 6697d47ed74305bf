// Writes the application descriptor from the hand-written fragments, Repeats.table and the art
// manifest, refusing whatever the descriptor reader would reject or misread.
//
//   dscgen Art.manifest Repeats.table Application.dsc EDITOR_SKIN_OUT FRAGMENT...
//
// A FRAGMENT is a JSON file or a folder of them (taken in name order). EDITOR_SKIN_OUT receives
// Framework.Skinning.appskin when a fragment belongs to it; otherwise it is removed.

#include "Generator.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::cerr << "Usage: dscgen Art.manifest Repeats.table Application.dsc EDITOR_SKIN_OUT FRAGMENT...\n";
        return 2;
    }
    try {
        const DscGen::GeneratedDocuments documents =
            DscGen::GenerateFromFiles(argv[1], argv[2], std::vector<std::string>(argv + 5, argv + argc));
        ToolText::WriteFileBytes(argv[3], documents.application);
        if (documents.editorSkin.empty())
            std::filesystem::remove(argv[4]);
        else
            ToolText::WriteFileBytes(argv[4], documents.editorSkin);
    } catch (const std::exception& error) {
        std::cerr << "dscgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
