// The images artgen draws: their sizes as the manifest gives them, equal bytes on every run, the
// art budget, the resources they become, and pixels of regions whose colour is known.
#include "ArtFixture.h"
#include "ArtWriter.h"
#include "StyleTable.h"
#include "TableText.h"

#include "KXFramework/Platform/Files/ResourceTable.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iostream>

namespace {

using ArtTest::BuiltFolder;
using ArtTest::BuiltManifest;
using ArtTest::DecodePng;

// Holds the built art folder against its manifest, the compiled-in resources, the style table and
// a fresh run of the generator. The manifest is the link between them: it gives the file names,
// the frame grids and the identifiers that the checks look up. One test runs WriteArt, into two
// temporary folders, and compares those files with each other and with the built ones. The pixel
// tests decode a PNG, find a point through the manifest or a fixed grid, and judge its colour with
// Distance or its alpha directly.
constexpr uint64_t kArtBudgetBytes = 48ull * 1024 * 1024;

TEST(ArtOutput, EveryImageDecodesToItsManifestSize)
{
    const ArtGen::Manifest manifest = BuiltManifest();
    // An empty manifest would let the loop below pass without having checked an image.
    ASSERT_FALSE(manifest.images.empty());
    for (const ArtGen::ManifestImage& image : manifest.images) {
        // A file that cannot be decoded comes back with width 0, so the size comparison reports it
        // too.
        const ArtTest::DecodedPng png = DecodePng(BuiltFolder() + "/" + image.file);
        EXPECT_EQ(png.width, image.width) << image.file;
        EXPECT_EQ(png.height, image.height) << image.file;
        // Rounds up so that a partly filled last row counts: 14 frames in 7 columns give 20 / 7 =
        // 2 rows, 15 frames give 3. The column count must not be zero.
        const int rows = (image.frames + image.columns - 1) / image.columns;
        EXPECT_EQ(image.columns * image.frameWidth, image.width) << image.file;
        EXPECT_EQ(rows * image.frameHeight, image.height) << image.file;
    }
}

TEST(ArtOutput, TwoRunsGiveEqualBytesAndEqualTheBuiltArt)
{
    KXTest::TempFolder first;
    KXTest::TempFolder second;
    const auto start = std::chrono::steady_clock::now();
    const ArtGen::Manifest manifest = ArtGen::WriteArt(KXTest::BuildPaths::styleTable, first.Path().string());
    // The time covers the first run and is printed for information; no expectation depends on it.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ArtGen::WriteArt(KXTest::BuildPaths::styleTable, second.Path().string());
    std::cout << "artgen: " << manifest.images.size() << " images in " << seconds << " s\n";
    // The manifest file is compared as well as the images it lists.
    std::vector<std::string> files{ArtGen::kManifestName};
    for (const ArtGen::ManifestImage& image : manifest.images)
        files.push_back(image.file);
    for (const std::string& file : files) {
        const std::string bytes = ToolText::ReadFileText(first.Path().string() + "/" + file);
        EXPECT_EQ(bytes, ToolText::ReadFileText(second.Path().string() + "/" + file)) << file;
        // Ties the built folder to the current style table: art built from an older table fails
        // here even when both fresh runs agree.
        EXPECT_EQ(bytes, ToolText::ReadFileText(BuiltFolder() + "/" + file)) << file;
    }
}

TEST(ArtOutput, AllDecodedArtStaysWithinTheBudget)
{
    const uint64_t bytes = BuiltManifest().DecodedBytes();
    std::cout << "decoded art: " << bytes << " bytes (" << bytes / (1024.0 * 1024.0) << " MB of 48 MB)\n";
    // Art of exactly the budget still passes.
    EXPECT_LE(bytes, kArtBudgetBytes);
}

TEST(ArtOutput, KnobStripsHaveOneHundredTwentyEightFrames)
{
    int strips = 0;
    // Binding to the data member keeps the temporary manifest alive for the whole loop. Calling
    // rfind with position 0 tests for a prefix, as it looks for a match at the start alone.
    for (const ArtGen::ManifestImage& image : BuiltManifest().images)
        if (image.file.rfind("knob", 0) == 0) {
            ++strips;
            EXPECT_EQ(image.frames, 128) << image.file;
        }
    // Without a knob image the loop would have checked nothing, so at least one is required.
    EXPECT_GE(strips, 1);
}

TEST(ArtOutput, EveryImageIsAGdiplusResourceOfItsDataName)
{
    for (const ArtGen::ManifestImage& image : BuiltManifest().images) {
        // Builds the resource name from the file name: knobMedium.png becomes KNOBMEDIUM_PNG. The
        // cast to unsigned char matters because toupper is undefined for negative values.
        std::u16string name;
        for (const char c : image.file)
            name += c == '.' || c == ' ' ? u'_' : static_cast<char16_t>(std::toupper(static_cast<unsigned char>(c)));
        KX::Platform::ResourceEntry entry{};
        ASSERT_TRUE(KX::Platform::FindResource(u"GDIPLUS", name.c_str(), entry)) << image.file;
        const std::string file = ToolText::ReadFileText(BuiltFolder() + "/" + image.file);
        // The string is built from pointer and size, so zero bytes inside the PNG are compared
        // instead of ending it.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.data), entry.size), file) << image.file;
    }
}

TEST(ArtOutput, CursorsCarryTheirIdsAndHotSpotsAndTheIconItsNumber)
{
    const ArtGen::Manifest manifest = BuiltManifest();
    // Stops the test here because entries 0 and 1 are indexed next.
    ASSERT_EQ(manifest.cursors.size(), 2u);
    EXPECT_EQ(manifest.cursors[0].id, "UI_CURSOR_DROP_MOVE");
    EXPECT_EQ(manifest.cursors[1].id, "UI_CURSOR_DROP_COPY");
    for (const ArtGen::ManifestCursor& cursor : manifest.cursors) {
        const ArtTest::DecodedPng png = DecodePng(BuiltFolder() + "/" + cursor.file);
        // Also stops on a failed decode, whose width of 0 comes with an empty pixel buffer.
        ASSERT_GT(png.width, cursor.hotX);
        EXPECT_GT(png.At(cursor.hotX, cursor.hotY)[3], 128) << "the arrow's tip is at the hot spot";
        EXPECT_EQ(png.At(png.width - 1, 0)[3], 0) << "the corner away from the arrow stays clear";
    }
    ASSERT_EQ(manifest.icons.size(), 1u);
    EXPECT_EQ(manifest.icons[0].id, 128);
    const ArtGen::ManifestImage* icon = manifest.FindImage(manifest.icons[0].file);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 128);
}

// Sums the differences of red, green and blue on the 0 to 255 scale, ignoring alpha. The style
// colour's channels run from 0 to 1, hence the factor 255. A pixel one step off in all three
// channels gives 3; black against white gives 765.
double Distance(const uint8_t* pixel, const ArtGen::Rgba& colour)
{
    return std::abs(pixel[0] - colour.r * 255) + std::abs(pixel[1] - colour.g * 255) + std::abs(pixel[2] - colour.b * 255);
}

TEST(ArtOutput, TheValueRingFillsFromTheFirstFrameToTheLast)
{
    const ArtGen::StyleTable style = ArtGen::StyleTable::Read(KXTest::BuildPaths::styleTable);
    const ArtGen::Manifest manifest = BuiltManifest();
    const ArtGen::ManifestImage* knob = manifest.FindImage("knobMedium.png");
    ASSERT_NE(knob, nullptr);
    const ArtTest::DecodedPng png = DecodePng(BuiltFolder() + "/knobMedium.png");
    ArtGen::Rgba accent;
    ASSERT_TRUE(ArtGen::ParseRgba("#EE9338FF", accent));
    // The ring's end, down and to the right of the centre at 405 degrees.
    const int side = knob->frameWidth;
    // The ring's radius is 0.42 of the frame side and y grows downward, so 405 degrees (45 past a
    // full turn) lies about 0.297 of the side right of and below the centre. A side of 100 would
    // give 50 + 29.7, cut to 79.
    const int endX = int(side / 2.0 + std::cos(2.25 * M_PI) * side * 0.42);
    const int endY = int(side / 2.0 + std::sin(2.25 * M_PI) * side * 0.42);
    const uint8_t* first = png.At(knob->FrameX(0) + endX, knob->FrameY(0) + endY);
    // Frame 127 is the last one because knob strips have 128 frames.
    const uint8_t* last = png.At(knob->FrameX(127) + endX, knob->FrameY(127) + endY);
    EXPECT_LT(Distance(last, accent), 60) << "the last frame's ring reaches its end in the accent";
    EXPECT_LT(Distance(first, style.Color("KnobTrack")), 60) << "the first frame shows only the track there";
}

TEST(ArtOutput, ThePanelTextureStaysCloseToThePanelColour)
{
    const ArtGen::StyleTable style = ArtGen::StyleTable::Read(KXTest::BuildPaths::styleTable);
    const ArtTest::DecodedPng png = DecodePng(BuiltFolder() + "/panel.png");
    // With width 0 the sampling loops would run no checks and the test would pass.
    ASSERT_GT(png.width, 0);
    // Samples a sparse grid, every fifth column of every seventh row, instead of all pixels.
    for (int y = 0; y < png.height; y += 7)
        for (int x = 0; x < png.width; x += 5) {
            // The limit is on the sum over three channels, so a texture 2 steps off in each of
            // them just passes.
            EXPECT_LE(Distance(png.At(x, y), style.Color("Panel")), 6);
            EXPECT_EQ(png.At(x, y)[3], 255);
        }
}

} // namespace
