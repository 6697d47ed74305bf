#pragma once
// Sets the guide's blocks on A4 pages: word-wrapped lines in DejaVu faces, headings kept with
// the text that follows, a footer with the page number. The pages are then drawn onto any cairo
// surface: the PDF of the guide, or an image for a look at a page.

#include "GuideText.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace GuideGen {

constexpr double kPageWidth = 595.2756;  // A4 in points
constexpr double kPageHeight = 841.8898;

enum class FaceRole { Title, Heading, Body, Footer };

struct SetLine {
    FaceRole role = FaceRole::Body;
    double x = 0;
    double baseline = 0;
    std::string text;
    bool bullet = false;      // a list item's first line carries the bullet
};

struct SetPage {
    std::vector<SetLine> lines;
    std::vector<std::string> headings; // headings that start on this page, for the outline
};

std::vector<SetPage> LayOutGuide(const std::vector<GuideBlock>& blocks);

// Draws one page at the context's current scale (1 unit = 1 point).
void DrawPage(cairo_t* cr, const SetPage& page, int pageNumber, int pageCount);

// The family of each role; all are Debian DejaVu families.
const char* FamilyOf(FaceRole role);

// The guide as PDF bytes, with fixed metadata so that the same text gives the same bytes.
std::string WriteGuidePdf(const std::vector<SetPage>& pages);

} // namespace GuideGen
