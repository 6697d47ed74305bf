// Draws the editor's images from the style table and writes their manifest.
//
//   artgen Style.table OUTPUT_FOLDER
//
// Every image row becomes OUTPUT_FOLDER/<file>; Art.manifest lists sizes, frame grids, hot spots,
// colours and fonts. The same table always gives the same bytes.

#include "ArtWriter.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "Usage: artgen Style.table OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        ArtGen::WriteArt(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "artgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
