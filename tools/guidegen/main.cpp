// Sets the user guide's text on A4 pages and writes it as PDF.
//
//   guidegen UserGuide.txt OUTPUT.pdf
//
// The PDF carries fixed dates, so the same text always gives the same bytes.

#include "GuideLayout.h"
#include "TableText.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "Usage: guidegen UserGuide.txt OUTPUT.pdf\n";
        return 2;
    }
    try {
        const auto pages = GuideGen::LayOutGuide(GuideGen::ParseGuideText(ToolText::ReadFileText(argv[1])));
        ToolText::WriteFileBytes(argv[2], GuideGen::WriteGuidePdf(pages));
    } catch (const std::exception& error) {
        std::cerr << "guidegen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
