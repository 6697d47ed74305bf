// The push button's looks and the scroll bars' pieces: the pieces the descriptor stretches stay
// the same along their axis, the on row stands apart from the off row, the step buttons point
// their ways, and rows whose axis or cap cannot be drawn are refused naming their line.

#include "ArtFixture.h"
#include "ArtPainter.h"
#include "StyleTable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Samples the built strips for buttons and scroll bars and compares looks with one another instead
// of with fixed colours. Brightness adds red, green and blue, 0 to 765, and ignores alpha;
// SamePixel covers the cases where pixels must match exactly. Frames are found by hand from the
// expected frame size and column count, so the tests first assert the image's size. The last test
// needs no built art: it writes small style tables to a temporary folder and expects PaintImage to
// throw.
int Brightness(const ArtTest::DecodedPng& image, int x, int y)
{
    const uint8_t* pixel = image.At(x, y);
    return pixel[0] + pixel[1] + pixel[2];
}

// Compares all four channels, alpha included, with no tolerance: one step of difference would show
// as a seam or gradient once the piece is stretched.
bool SamePixel(const ArtTest::DecodedPng& image, int x0, int y0, int x1, int y1)
{
    for (int c = 0; c < 4; ++c)
        if (image.At(x0, y0)[c] != image.At(x1, y1)[c])
            return false;
    return true;
}

// One strip and the part of its frame that gets stretched. The span includes its start and
// excludes its end: 7 to 23 in a 30-pixel thumb leaves a cap of 7 pixels at either end, while the
// channels stretch over all 32.
struct StretchCase {
    const char* file;
    bool vertical;
    int frameWidth, frameHeight, frames, columns;
    int from, to; // the stretched span along the axis, within a frame
};

TEST(ButtonsScrollBarsArt, StretchedPiecesStayTheSameAlongTheirAxis)
{
    const StretchCase cases[] = {
        {"scrollChannelV.png", true, 17, 32, 2, 2, 0, 32},
        {"scrollChannelH.png", false, 32, 17, 2, 2, 0, 32},
        {"scrollThumbV.png", true, 17, 30, 7, 7, 7, 23},
        {"scrollThumbH.png", false, 30, 17, 7, 7, 7, 23},
    };
    for (const StretchCase& c : cases) {
        const ArtTest::DecodedPng image = ArtTest::DecodePng(ArtTest::BuiltFolder() + "/" + c.file);
        ASSERT_EQ(image.width, c.frameWidth * c.columns) << c.file;
        for (int frame = 0; frame < c.frames; ++frame) {
            // Frames run left to right, then down: the remainder picks the column, the quotient
            // the row.
            const int x0 = (frame % c.columns) * c.frameWidth, y0 = (frame / c.columns) * c.frameHeight;
            const int across = c.vertical ? c.frameWidth : c.frameHeight;
            // For each line along the axis, the pixels of the span are compared with the one at
            // its start, so equal results mean the whole line is constant.
            for (int a = 0; a < across; ++a)
                for (int along = c.from + 1; along < c.to; ++along) {
                    const bool same = c.vertical ? SamePixel(image, x0 + a, y0 + c.from, x0 + a, y0 + along)
                                                 : SamePixel(image, x0 + c.from, y0 + a, x0 + along, y0 + a);
                    // Asserting stops at the first mismatch instead of reporting a long run of
                    // pixels.
                    ASSERT_TRUE(same) << c.file << " frame " << frame << " at " << a << ", " << along;
                }
        }
    }
    // The whole thumb frame takes the pointer, the margins beside the pill included.
    const ArtTest::DecodedPng thumb = ArtTest::DecodePng(ArtTest::BuiltFolder() + "/scrollThumbV.png");
    // Any alpha above zero is enough here; the points are the left margin at mid-length and the
    // top right corner.
    EXPECT_GT(thumb.At(0, 15)[3], 0);
    EXPECT_GT(thumb.At(16, 0)[3], 0);
    // The channel's paging look is lighter than its plain look.
    const ArtTest::DecodedPng channel = ArtTest::DecodePng(ArtTest::BuiltFolder() + "/scrollChannelV.png");
    // The second look begins at x = 17, so 17 + 8 and 8 are the same point of the two frames. The
    // margin of 30 is a sum over three channels.
    EXPECT_GT(Brightness(channel, 17 + 8, 10), Brightness(channel, 8, 10) + 30);
}

TEST(ButtonsScrollBarsArt, TheOnRowIsTintedTheDisabledLooksFaded)
{
    const ArtTest::DecodedPng image = ArtTest::DecodePng(ArtTest::BuiltFolder() + "/pushButton.png");
    ASSERT_EQ(image.width, 7 * 96);
    ASSERT_EQ(image.height, 2 * 28);
    // Look 6 is the disabled one and is left out, as its fading would weaken the tint.
    for (int look = 0; look < 6; ++look) {
        const uint8_t* off = image.At(look * 96 + 48, 14);
        const uint8_t* on = image.At(look * 96 + 48, 28 + 14);
        // Compares how far blue exceeds red, so the lightness changes between looks matter less
        // than the tint. If off is 40 red and 50 blue, the difference is 10 and on needs more than
        // 30. The bytes promote to int, so a negative difference does not wrap.
        EXPECT_GT(on[2] - on[0], off[2] - off[0] + 20) << "look " << look << ": the on face takes the blue accent";
    }
    EXPECT_GT(Brightness(image, 48, 14), Brightness(image, 6 * 96 + 48, 14)) << "the disabled off face is dimmer";
    EXPECT_GT(Brightness(image, 96 + 48, 14), Brightness(image, 48, 14)) << "the hovered face is lighter";
    EXPECT_LT(Brightness(image, 2 * 96 + 48, 14), Brightness(image, 48, 14)) << "the pressed face is sunk";
}

TEST(ButtonsScrollBarsArt, TheStepButtonsPointTowardTheirEnds)
{
    for (const char* file : {"scrollStepV.png", "scrollStepH.png"}) {
        // Compares as a string, since comparing the two character pointers would test addresses
        // and not text.
        const bool vertical = std::string(file) == "scrollStepV.png";
        const ArtTest::DecodedPng image = ArtTest::DecodePng(ArtTest::BuiltFolder() + "/" + file);
        ASSERT_EQ(image.width, 7 * 17) << file;
        ASSERT_EQ(image.height, 2 * 17) << file;
        // Near the arrow's wide end: toward the start the base lies late on the axis, toward the end early.
        auto at = [&](int row, int along, int across) {
            // Swaps the coordinates so one pair of checks serves both files. The row offset goes
            // into y either way, because both files stack their two rows vertically.
            return vertical ? Brightness(image, across, row * 17 + along) : Brightness(image, along, row * 17 + across);
        };
        // The frame's middle is 8, so 10 and 6 mirror each other. At 10 the arrow in row 0 is at
        // its wide base while the one in row 1 has narrowed off this line; the next check is the
        // reverse.
        EXPECT_GT(at(0, 10, 6), at(1, 10, 6) + 100) << file << ": dec";
        EXPECT_GT(at(1, 6, 6), at(0, 6, 6) + 100) << file << ": inc";
    }
}

// A style table row and a part of the message its refusal must contain.
struct RefusedRow {
    const char* row;
    const char* fault;
};

TEST(ButtonsScrollBarsArt, RowsThatCannotBeDrawnAreRefusedNamingTheirLine)
{
    // A cap of 15 at both ends uses up the whole 30-pixel length and leaves nothing to stretch;
    // the cap of 3 tries the small side.
    const RefusedRow cases[] = {
        {"CHANNEL | c.png | accent=A size=17x32 axis=diagonal", "axis=diagonal is neither vertical nor horizontal"},
        {"SCROLLTHUMB | t.png | accent=A size=17x30 axis=vertical cap=15", "cap=15 must hold a rounded end"},
        {"SCROLLTHUMB | t.png | accent=A size=17x30 axis=vertical cap=3", "cap=3 must hold a rounded end"},
        {"STEP | s.png | accent=A size=17x17", "needs axis="},
    };
    const KXTest::TempFolder folder;
    for (const RefusedRow& c : cases) {
        folder.WriteFile("Style.table", std::string(
            "COLOR | Panel | #1B1D21FF\nCOLOR | PanelRaised | #25282EFF\nCOLOR | PanelSunken | #131417FF\n"
            "COLOR | PanelEdge | #0B0C0EFF\nCOLOR | Text | #DCE0E6FF\nCOLOR | TextDim | #8C939DFF\n"
            "COLOR | KnobTrack | #3C414AFF\nCOLOR | Black | #000000FF\nCOLOR | White | #FFFFFFFF\n"
            "ACCENT | A | #4E8EEBFF\n") + c.row + "\n");
        // Reading stands outside the try block: the row must parse, and the refusal must come from
        // painting.
        const ArtGen::StyleTable style = ArtGen::StyleTable::Read(folder / "Style.table");
        ASSERT_EQ(style.Images().size(), 1u) << c.row;
        try {
            ArtGen::PaintImage(style, style.Images().front());
            // Reached when painting did not throw; the failure is recorded and the remaining rows
            // still run.
            ADD_FAILURE() << c.row << " was drawn";
        } catch (const std::exception& error) {
            const std::string what = error.what();
            EXPECT_NE(what.find("Style.table:11"), std::string::npos) << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        }
    }
}

} // namespace
