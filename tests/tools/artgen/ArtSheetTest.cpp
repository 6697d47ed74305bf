// The art sheet: every image at scale 1 on the panel, the knob strip at five positions and the
// button in its four states, written to build/screenshots/art-sheet.png for people to look at.
#include "ArtFixture.h"
#include "CairoImage.h"
#include "StyleTable.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using ArtGen::CairoContext;
using ArtTest::BuiltFolder;

// Composes one large picture from the built art and writes it out as a PNG. PaintSheet lays out
// the columns and leaves the drawing to SheetPainter, which loads the images from the built folder
// and paints them through a shared cairo context. The panel has to be tiled first, since it covers
// the whole surface. The test then decodes the written file and checks its width and a few colour
// channels, so moving the first band also means moving the sampled points.
constexpr int kSheetWidth = 1280;
constexpr int kSheetHeight = 800;

// Borrows the cairo context and the style table, so both must outlive it. Images are loaded from
// disk again on each call; nothing is cached.
class SheetPainter {
public:
    SheetPainter(cairo_t* cr, const ArtGen::StyleTable& style) : m_cr(cr), m_style(style) {}

    void Label(double x, double y, const std::string& text)
    {
        const ArtGen::Rgba dim = m_style.Color("TextDim");
        cairo_set_source_rgb(m_cr, dim.r, dim.g, dim.b);
        cairo_select_font_face(m_cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(m_cr, 11);
        // The y given to cairo is the text's baseline, so the letters stand above it.
        cairo_move_to(m_cr, x, y);
        cairo_show_text(m_cr, text.c_str());
    }

    // One frame of an image at (x, y), at scale 1.
    void Frame(const ArtGen::ManifestImage& image, int frame, double x, double y)
    {
        cairo_surface_t* png = cairo_image_surface_create_from_png((BuiltFolder() + "/" + image.file).c_str());
        // Save and restore confine the clip to this frame; otherwise later drawing would be cut to
        // its rectangle.
        cairo_save(m_cr);
        cairo_rectangle(m_cr, x, y, image.frameWidth, image.frameHeight);
        cairo_clip(m_cr);
        // Shifts the whole strip so that the wanted frame's corner lands on (x, y): a frame
        // starting at 136 in the strip and drawn at 560 puts the strip's origin at 424. The clip
        // hides the neighbouring frames.
        cairo_set_source_surface(m_cr, png, x - image.FrameX(frame), y - image.FrameY(frame));
        cairo_paint(m_cr);
        cairo_restore(m_cr);
        cairo_surface_destroy(png);
    }

    void TilePanel(const ArtGen::ManifestImage& panel)
    {
        cairo_surface_t* png = cairo_image_surface_create_from_png((BuiltFolder() + "/" + panel.file).c_str());
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(png);
        // A surface pattern is transparent outside its image by default; repeating makes the small
        // texture fill the sheet.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_set_source(m_cr, pattern);
        cairo_paint(m_cr);
        // The context keeps its own reference to the pattern, and the pattern to the surface, so
        // these calls release just the references taken here.
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(png);
    }

private:
    cairo_t* m_cr;
    const ArtGen::StyleTable& m_style;
};

// The manifest must list the panel, knob and button images named here, the cursors' images and at
// least one icon, because the lookups are dereferenced directly.
void PaintSheet(cairo_t* cr, const ArtGen::Manifest& manifest, const ArtGen::StyleTable& style)
{
    SheetPainter sheet(cr, style);
    sheet.TilePanel(*manifest.FindImage("panel.png"));
    double bandY = 40;
    sheet.Label(40, 28, "section bands");
    for (const ArtGen::ManifestImage& image : manifest.images)
        if (image.file.rfind("band", 0) == 0) {
            sheet.Frame(image, 0, 40, bandY);
            sheet.Label(40 + image.width + 12, bandY + 16, image.file);
            // Bands stack downward by their own height plus a gap of 16, in manifest order.
            bandY += image.height + 16;
        }
    const ArtGen::ManifestImage& knob = *manifest.FindImage("knobMedium.png");
    sheet.Label(560, 28, "knobMedium.png at positions 0, 128, 256, 384, 511 of 512");
    for (int i = 0; i < 5; ++i) {
        // The fifth step would be 4 * 128 = 512, one past the last position, so 511 is used.
        const int position = i == 4 ? 511 : i * 128;
        // Multiplying before dividing keeps the integer arithmetic meaningful: with 128 frames the
        // positions give frames 0, 32, 64, 96 and 511 * 128 / 512 = 127.
        sheet.Frame(knob, position * knob.frames / 512, 560 + i * (knob.frameWidth + 24), 40);
    }
    const ArtGen::ManifestImage& button = *manifest.FindImage("button.png");
    const char* states[] = {"normal", "hover", "pressed", "disabled"};
    sheet.Label(560, 136, "button.png states");
    // The state names are indexed by frame, so the button may have at most four frames.
    for (int state = 0; state < button.frames; ++state) {
        sheet.Frame(button, state, 560 + state * (button.frameWidth + 16), 148);
        sheet.Label(560 + state * (button.frameWidth + 16), 196, states[state]);
    }
    sheet.Label(560, 240, "drop cursors (move, copy) and the icon 128");
    double x = 560;
    for (const ArtGen::ManifestCursor& cursor : manifest.cursors) {
        sheet.Frame(*manifest.FindImage(cursor.file), 0, x, 256);
        x += 56;
    }
    // After two cursors x is 560 + 2 * 56 = 672, which puts the icon at 688.
    sheet.Frame(*manifest.FindImage(manifest.icons[0].file), 0, x + 16, 256);
    sheet.Label(496, 396, "the whole knob strip, 128 frames");
    // Describes the strip as an image with a single frame of its full size, so Frame draws all of
    // it.
    sheet.Frame({knob.file, knob.width, knob.height, knob.width, knob.height, 1, 1}, 0, 496, 404);
}

TEST(ArtSheet, EveryImageOnThePanel)
{
    const ArtGen::Manifest manifest = ArtTest::BuiltManifest();
    const ArtGen::StyleTable style = ArtGen::StyleTable::Read(KXTest::BuildPaths::styleTable);
    ArtGen::CairoImage sheet(kSheetWidth, kSheetHeight);
    {
        // The inner scope ends the context before ToPng reads the surface.
        CairoContext cr(sheet.Surface());
        PaintSheet(cr, manifest, style);
    }
    std::filesystem::create_directories(KXTest::BuildPaths::screenshotFolder);
    const std::string path = std::string(KXTest::BuildPaths::screenshotFolder) + "/art-sheet.png";
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // DecodePng opens it.
    std::ofstream(path, std::ios::binary) << sheet.ToPng();
    const ArtTest::DecodedPng png = ArtTest::DecodePng(path);
    ASSERT_EQ(png.width, kSheetWidth);
    // A corner shows the panel; the first band's accent line is the oscillators' orange.
    EXPECT_LT(png.At(kSheetWidth - 2, kSheetHeight - 2)[0], 48);
    // The first band starts at (40, 40), so this point lies 60 pixels in and one row down, on its
    // accent line.
    EXPECT_GT(png.At(100, 41)[0], 200);
    EXPECT_LT(png.At(100, 41)[2], 100);
}

} // namespace
