// The number field's arrow buttons and the dialogs' push buttons: their frames, which way the
// arrows point, and a sheet of both drawn large in build/screenshots/std-3/up-down-art.png.

#include "ArtFixture.h"
#include "CairoImage.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

int Brightness(const ArtTest::DecodedPng& image, int x, int y)
{
    const uint8_t* pixel = image.At(x, y);
    return pixel[0] + pixel[1] + pixel[2];
}

TEST(UpDownArt, EightFramesUpThenDownEachPointingItsWay)
{
    const ArtTest::DecodedPng image = ArtTest::DecodePng(ArtTest::BuiltFolder() + "/upDown.png");
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 8 * 12);
    // Near the arrow's wide end the up arrow is filled low in its frame, the down arrow high.
    for (int state = 0; state < 3; ++state) {
        const int up = state * 12, down = (4 + state) * 12;
        EXPECT_GT(Brightness(image, 6, up + 7), Brightness(image, 6, down + 7) + 100) << "state " << state;
        EXPECT_GT(Brightness(image, 6, down + 4), Brightness(image, 6, up + 4) + 100) << "state " << state;
    }
    EXPECT_LT(Brightness(image, 6, 3 * 12 + 7), Brightness(image, 6, 7)) << "the disabled arrow is dimmer";
}

TEST(UpDownArt, SheetOfTheArrowsAndTheDialogButton)
{
    const std::filesystem::path folder = std::filesystem::path(KXTest::BuildPaths::screenshotFolder) / "std-3";
    std::filesystem::create_directories(folder);
    cairo_surface_t* arrows = cairo_image_surface_create_from_png((ArtTest::BuiltFolder() + "/upDown.png").c_str());
    cairo_surface_t* buttons = cairo_image_surface_create_from_png((ArtTest::BuiltFolder() + "/buttonDialog.png").c_str());
    ASSERT_EQ(cairo_surface_status(arrows), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_status(buttons), CAIRO_STATUS_SUCCESS);
    ArtGen::CairoImage sheet(480, 320);
    {
        ArtGen::CairoContext cr(sheet.Surface());
        cairo_set_source_rgb(cr, 0x1B / 255.0, 0x1D / 255.0, 0x21 / 255.0);
        cairo_paint(cr);
        // The arrows six times their size, one column per arrow, states top to bottom.
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(arrows);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        for (int column = 0; column < 2; ++column) {
            cairo_save(cr);
            cairo_translate(cr, 20 + column * 120, 10);
            cairo_scale(cr, 6, 6);
            cairo_translate(cr, 0, -column * 48);
            cairo_rectangle(cr, 0, column * 48, 16, 48);
            cairo_set_source(cr, pattern);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        cairo_pattern_destroy(pattern);
        // The dialog button's four states at twice their size.
        cairo_save(cr);
        cairo_translate(cr, 270, 20);
        cairo_scale(cr, 2, 2);
        cairo_set_source_surface(cr, buttons, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(arrows);
    cairo_surface_destroy(buttons);
    EXPECT_EQ(cairo_surface_write_to_png(sheet.Surface(), (folder / "up-down-art.png").string().c_str()), CAIRO_STATUS_SUCCESS);
}

} // namespace
