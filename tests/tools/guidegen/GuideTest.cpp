// The user guide: its text's blocks, the pages it is set on, the PDF's bytes, and a look at page 1.
#include "GuideLayout.h"
#include "TableText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>

namespace GuideGen {
// Lives in GuideGen, beside GuideBlock, so that argument-dependent lookup finds it when vectors of
// blocks are compared inside EXPECT_EQ. Two blocks are equal when kind and text agree.
bool operator==(const GuideBlock& a, const GuideBlock& b)
{
    return a.kind == b.kind && a.text == b.text;
}
} // namespace GuideGen

namespace {

using GuideGen::BlockKind;

struct ParseCase {
    const char* text;
    std::vector<GuideGen::GuideBlock> blocks;
};

// The cases fix how lines become blocks. A line break inside a paragraph or list item becomes one
// space, and the indent of a continued item is dropped. A heading ends at its own line even
// without a blank line after it, several blank lines separate like one, and a "#" with no space
// after it is ordinary text.
const ParseCase kParseCases[] = {
    {"# Title\n\nOne\ntwo lines.\n", {{BlockKind::Title, "Title"}, {BlockKind::Paragraph, "One two lines."}}},
    {"## Heading\nText right under it.\n", {{BlockKind::Heading, "Heading"}, {BlockKind::Paragraph, "Text right under it."}}},
    {"- first\n  goes on\n- second\n\nAfter.\n",
     {{BlockKind::ListItem, "first goes on"}, {BlockKind::ListItem, "second"}, {BlockKind::Paragraph, "After."}}},
    {"Para one.\n\n\nPara two.\n", {{BlockKind::Paragraph, "Para one."}, {BlockKind::Paragraph, "Para two."}}},
    {"#NoSpace stays text\n", {{BlockKind::Paragraph, "#NoSpace stays text"}}},
};

TEST(GuideText, BlocksOfTheSourceText)
{
    for (const ParseCase& c : kParseCases)
        EXPECT_EQ(GuideGen::ParseGuideText(c.text), c.blocks) << c.text;
}

// Runs the real guide text through parsing and layout on each call, so the layout tests judge the
// shipped text and not a sample.
std::vector<GuideGen::SetPage> ShippedPages()
{
    return GuideGen::LayOutGuide(GuideGen::ParseGuideText(ToolText::ReadFileText(KXTest::BuildPaths::guideText)));
}

TEST(GuideLayout, TheGuideStartsWithItsTitleAndKeepsEveryLineInsideThePage)
{
    const auto pages = ShippedPages();
    ASSERT_GE(pages.size(), 2u);
    ASSERT_FALSE(pages[0].lines.empty());
    EXPECT_EQ(pages[0].lines[0].role, GuideGen::FaceRole::Title);
    EXPECT_EQ(pages[0].lines[0].text, "Velmora User Guide");
    for (const auto& page : pages)
        for (const auto& line : page.lines) {
            // The limits are 60 units from the left, top and bottom edges. The vertical ones apply
            // to the baseline, not to the full height of the letters.
            EXPECT_GE(line.x, 60.0);
            EXPECT_GT(line.baseline, 60.0);
            EXPECT_LT(line.baseline, GuideGen::kPageHeight - 60.0) << line.text;
        }
}

TEST(GuideLayout, AHeadingNeverEndsAPage)
{
    // A page without lines is skipped, since back() on an empty vector is undefined.
    for (const auto& page : ShippedPages())
        if (!page.lines.empty())
            EXPECT_NE(page.lines.back().role, GuideGen::FaceRole::Heading) << page.lines.back().text;
}

TEST(GuidePdf, BuiltGuideIsAPdfAndTwoRunsGiveEqualBytes)
{
    const std::string built = ToolText::ReadFileText(KXTest::BuildPaths::builtGuide);
    ASSERT_EQ(built.rfind("%PDF-", 0), 0u);
    const KXTest::TempFolder folder;
    std::string runs[2];
    for (int i = 0; i < 2; ++i) {
        const std::string out = folder / ("run" + std::to_string(i) + ".pdf");
        // The single quotes keep the shell from splitting paths that contain spaces.
        const std::string command = std::string("'") + KXTest::BuildPaths::guidegenProgram + "' '" + KXTest::BuildPaths::guideText + "' '" + out + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        runs[i] = ToolText::ReadFileText(out);
    }
    EXPECT_EQ(runs[0], runs[1]);
    // The two fresh runs must also match the guide made by the build, so anything that varies from
    // run to run, such as a creation time written into the file, would fail here.
    EXPECT_EQ(runs[0], built);
    // In a PDF, parentheses enclose a literal string, so the title must stand in the file as
    // plain, uncompressed text.
    EXPECT_NE(built.find("(Velmora User Guide)"), std::string::npos);
}

TEST(GuidePdf, PageOneOnAnImage)
{
    const auto pages = ShippedPages();
    constexpr double kScale = 1.5;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(GuideGen::kPageWidth * kScale),
                                                          int(GuideGen::kPageHeight * kScale));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    GuideGen::DrawPage(cr, pages[0], 1, int(pages.size()));
    cairo_destroy(cr);
    // Pending drawing must be flushed before the pixel memory is read directly. The surface
    // outlives the context destroyed above, because it holds its own reference.
    cairo_surface_flush(surface);
    // The margin stays paper-white; the title's rule carries the heading colour.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Takes page units and scales them to pixels: (20, 400) becomes column 30, row 600, at byte
    // 600 * stride + 120. Rows are stepped by the stride, which may be larger than four bytes
    // times the width.
    auto pixel = [&](double x, double y) {
        return *reinterpret_cast<const uint32_t*>(data + int(y * kScale) * stride + int(x * kScale) * 4);
    };
    // A new ARGB32 surface is fully transparent, so opaque white here shows that DrawPage painted
    // the background.
    EXPECT_EQ(pixel(20, 400), 0xFFFFFFFFu);
    // The rule is looked for 10 units below the title's baseline, so moving it in DrawPage means
    // changing this number too.
    const double rule = pages[0].lines[0].baseline + 10;
    EXPECT_NE(pixel(300, rule), 0xFFFFFFFFu);
    // Cairo does not create folders, so this must come before the PNG is written. An existing
    // folder is no error.
    std::filesystem::create_directories(KXTest::BuildPaths::screenshotFolder);
    EXPECT_EQ(cairo_surface_write_to_png(surface, (std::string(KXTest::BuildPaths::screenshotFolder) + "/guide-page-1.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

} // namespace
