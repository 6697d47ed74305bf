// Draws the editor's images from the style table and writes their manifest.
//
//   artgen Style.table OUTPUT_FOLDER
//   artgen --icon SIDE Style.table OUTPUT_FILE
//
// Every image row becomes OUTPUT_FOLDER/<file>; Art.manifest lists sizes, frame grids, hot spots,
// colours and fonts. With --icon, only the program icon, SIDE pixels square, into OUTPUT_FILE.
// The same table always gives the same bytes.

#include "ArtWriter.h"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const bool icon = argc == 5 && std::string(argv[1]) == "--icon";
    const int side = icon ? std::atoi(argv[2]) : 0;
    if (icon ? side <= 0 : argc != 3) {
        std::cerr << "Usage: artgen Style.table OUTPUT_FOLDER\n       artgen --icon SIDE Style.table OUTPUT_FILE\n";
        return 2;
    }
    try {
        if (icon)
            ArtGen::WriteIcon(argv[3], side, argv[4]);
        else
            ArtGen::WriteArt(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "artgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
