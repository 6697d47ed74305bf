/*
 * Tests the OpenGL renderer by drawing into real contexts and reading back pixels, GL state and
 * error texts. Most tests build a GLFrame, which opens a frame on an offscreen context, so drawing
 * calls and pixel reads follow at once and the frame closes when the object leaves scope. The
 * purge and window tests make their own renderer and pair RenderStart with RenderFinish by hand.
 * Failure tests force one platform step to fail, collect message boxes through a sink and turn a
 * thrown error into text. Tests that need a context first run KX_REQUIRE_GL_DISPLAY, which skips
 * them where there is no display; the tile position table runs without one.
 */
#include "KXFramework/Renderer/OpenGL/GLRenderer.h"

#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Renderer/FontRenderer/FreetypeFontRenderer.h"
#include "KXFramework/Renderer/OpenGL/GLGlyphRenderer.h"
#include "KXFramework/Renderer/OpenGL/GLDisplayList.h"
#include "KXFramework/Utilities/Graphics/Bitmap.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "KXFramework/Platform/Drawing/PixelImage.h"
#include "tests/ZirazoEditor/KXFramework/Renderer/OpenGL/GLTestFrame.h"
#include "tests/support/ErrorText.h"
#include "tests/support/SamplerScene.h"
#include "tests/support/Screenshot.h"
#include "tests/support/JudgedPicture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace KX;
using KX::Testing::GLFrame;

namespace {

// The channel order is 0xAARRGGBB, the same as GLFrame::Pixel returns, so an opaque colour can be
// compared directly with the pixel read back.
ColorF GlArgb(uint32_t argb) { return ColorF().SetARGB(argb); }

using Testing::ErrorText;

// Full alpha matters: blending it over anything leaves exactly this value, and the ink checks look
// at alpha alone.
constexpr uint32_t kGlRed = 0xFFFF0000;
constexpr uint32_t kGlOpaqueWhite = 0xFFFFFFFF;

// A bitmap of one colour.
ConstRCPtr<LBitmap> GlFilled(int32_t width, int32_t height, uint32_t argb)
{
    return LBitmap::CreateFilledBitmap({width, height}, GlArgb(argb));
}

// The columns (or rows) of a row (or column) that hold ink.
std::vector<int32_t> GlInkedAlongRow(const GLFrame& frame, int32_t y)
{
    // Ink means alpha above zero, whatever the colour, so this is useful only on a background that
    // is still transparent. The x values come out ascending, which lets a caller take front() as
    // the leftmost column.
    std::vector<int32_t> inked;
    // Each step costs a glFinish and a glReadPixels of one pixel. That is bearable for one row;
    // for a whole image use Pixels, which reads once.
    for (int32_t x = 0; x < frame.width; ++x)
        if ((frame.Pixel(x, y) >> 24) != 0)
            inked.push_back(x);
    return inked;
}

// A renderer whose clock a test sets.
class ClockedGLRenderer : public LGLRenderer {
public:
    // The clock is borrowed, not copied: the renderer sees the test's variable change, and that
    // variable must outlive the renderer.
    ClockedGLRenderer(const RCPtr<LFontRenderer>& fonts, uint32_t* clock) : LGLRenderer(fonts, nullptr), m_clock(clock)
    {
        // While the base constructor runs, the virtual GetTimeMs is not yet this class's override,
        // so a time taken there would not be the test's. Restarting here, with m_clock set, makes
        // the purge interval count from the test's clock.
        RestartPurgeClock();
    }

protected:
    uint32_t GetTimeMs() const override { return *m_clock; }

private:
    uint32_t* m_clock;
};

} // namespace

TEST(GLRenderer, CreateWithTypeZeroMakesItOverItsGlyphAndFontRenderers)
{
    KX_REQUIRE_GL_DISPLAY();
    RCPtr<LRenderer> renderer;
    ASSERT_EQ(LRenderer::Create(renderer, 0, {0, 0, 10, 10}, nullptr), S_OK);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->GetRendererType(), 0);
    // The cast is unchecked and relies on type 0 having been asked for above, since Create hands
    // back only the base type.
    auto* gl = static_cast<LGLRenderer*>(renderer.Get());
    ASSERT_TRUE(gl->GetFontRenderer());
    EXPECT_TRUE(gl->GetFontRenderer()->GetGlyphProcessor());
}

TEST(GLRenderer, TheFormatIsDoubleBufferedWithoutCopyingSwapAndTheFirstContextStays)
{
    KX_REQUIRE_GL_DISPLAY();
    GLFrame frame;
    EXPECT_TRUE(frame.renderer->IsDoubleBuffered());
    EXPECT_FALSE(frame.renderer->SwapsByCopy());
    EXPECT_EQ(frame.renderer->GetPixelFormatFlags(), 0x25u);
    EXPECT_GT(frame.context->GetMaxBitmapSize().x, 0);
}

TEST(GLRenderer, ExtensionNamesMatchOnlyAsWholeWords)
{
    KX_REQUIRE_GL_DISPLAY();
    GLFrame frame;
    EXPECT_TRUE(frame.renderer->HasWglExtension(nullptr, "WGL_ARB_pixel_format"));
    // This name is the start of one that is present and the next is the end of one; a plain
    // substring search would accept both.
    EXPECT_FALSE(frame.renderer->HasWglExtension(nullptr, "WGL_ARB_pixel"));
    EXPECT_FALSE(frame.renderer->HasWglExtension(nullptr, "ARB_pixel_format"));
    EXPECT_FALSE(frame.renderer->HasWglExtension(nullptr, ""));
    EXPECT_FALSE(frame.renderer->HasWglExtension(nullptr, "WGL_ARB_pixel_format WGL_ARB_extensions_string"));
}

TEST(GLRenderer, ConstructionFailuresShowTheirTextsThenThrowWithTheirLines)
{
    KX_REQUIRE_GL_DISPLAY();
    struct Case {
        Platform::GLStep step;
        const char* message; // empty: no box
        // The number that ends the error text. Each failing step has its own, so the text tells
        // which step threw.
        int32_t line;
    };
    const Case cases[] = {
        {Platform::GLStep::ChoosePixelFormat, "ChoosePixelFormat failed.", 146},
        {Platform::GLStep::CreateWindow, "", 152},
        {Platform::GLStep::SetPixelFormat, "SetPixelFormat failed.", 163},
        {Platform::GLStep::CreateContext, "wglCreateContext failed.", 173},
    };
    // Joined to the step's message with no space between, so a box reads "ChoosePixelFormat
    // failed.Updating your video card driver, ...".
    const std::string updateDriver =
        "Updating your video card driver, with the latest driver from the manufacturer of your video card, may solve this issue.";
    for (const Case& c : cases) {
        // Fresh for each case, so the count below belongs to one failure. It is declared before
        // the sink, whose lambda writes to it by reference, and so is destroyed after it.
        std::vector<Platform::MessageBoxRequest> boxes;
        Platform::ScopedMessageBoxSink sink([&](const Platform::MessageBoxRequest& r) {
            boxes.push_back(r);
            return 1;
        });
        Platform::ForceGLFailure(c.step);
        RCPtr<LRenderer> renderer;
        const std::string error = ErrorText([&] { LRenderer::Create(renderer, 0, {}, nullptr); });
        // Reset before any check. ErrorText turns the throw into a string, so this line is
        // reached, and an ASSERT that ends the test further down cannot leave the failure set for
        // later tests.
        Platform::ForceGLFailure(Platform::GLStep::None);
        EXPECT_EQ(error, "Runtime Error : KX::LGLRenderer::LGLRenderer : ZirazoEditor/KXFramework/Renderer/OpenGL/GLRenderer : Line " +
                             std::to_string(c.line));
        if (*c.message == 0) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        // Must stop the test rather than just record a failure, because boxes[0] is read next.
        ASSERT_EQ(boxes.size(), 1u) << c.line;
        EXPECT_EQ(boxes[0].caption, "OpenGL Error");
        EXPECT_EQ(boxes[0].text, c.message + updateDriver);
        EXPECT_EQ(boxes[0].type, 0x30u);
    }
}

TEST(GLRenderer, AnExtensionQueryThatCannotBeMadeIsReportedAndAnswersFalse)
{
    KX_REQUIRE_GL_DISPLAY();
    GLFrame frame;
    std::vector<Platform::MessageBoxRequest> boxes;
    Platform::ScopedMessageBoxSink sink([&](const Platform::MessageBoxRequest& r) {
        boxes.push_back(r);
        return 1;
    });
    // Set only once GLFrame is built, so the failure meets the query alone. No ErrorText is
    // needed: this failure is reported in a box and answered with false, not thrown.
    Platform::ForceGLFailure(Platform::GLStep::ExtensionsString);
    const bool found = frame.renderer->HasWglExtension(nullptr, "WGL_ARB_pixel_format");
    Platform::ForceGLFailure(Platform::GLStep::None);
    EXPECT_FALSE(found);
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 compares only the start of the text. What follows the error number is
    // left open, apart from the length limit below.
    EXPECT_EQ(boxes[0].text.rfind("wglGetProcAddress(\"wglGetExtensionsStringARB\") failed with error 1: ", 0), 0u);
    EXPECT_LE(boxes[0].text.size(), 179u);
    EXPECT_EQ(boxes[0].type, 0u);
}

TEST(GLRenderer, FillRectWithoutBlendClearsToTransparentWhateverTheColour)
{
    KX_REQUIRE_GL_DISPLAY();
    GLFrame frame;
    // A red ground makes a cleared pixel distinguishable from one that was never touched.
    frame.renderer->FillRect({0, 0, 40, 30}, GlArgb(kGlRed), true);
    frame.renderer->Translate({5, 5});
    frame.renderer->FillRect({0, 0, 10, 10}, GlArgb(0xFF00FF00), false);
    // Moved by 5, the rectangle covers 5 to 14 in both directions, so (14, 14) is its last pixel
    // and (15, 15) is just outside. The expected value is 0 in all four channels: the green passed
    // in leaves no trace.
    EXPECT_EQ(frame.Pixel(5, 5), 0u);
    EXPECT_EQ(frame.Pixel(14, 14), 0u);
    EXPECT_EQ(frame.Pixel(15, 15), kGlRed);
    EXPECT_EQ(frame.Pixel(4, 4), kGlRed);
}

TEST(GLRenderer, AZeroHeightClipScissorsToABoxOutsideTheViewport)
{
    KX_REQUIRE_GL_DISPLAY();
    GLFrame frame;
    frame.renderer->SetClipRect({0, 10, 40, 0});
    // GL fills the box in the order x, y, width, height, with y counted from the bottom row.
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // The last column of the frame is 39, so a box starting at x 40 lies wholly to its right. A
    // one pixel box inside the frame would let a pixel through although the clip is empty.
    EXPECT_EQ(box[0], 40);
    EXPECT_EQ(box[1], 0);
    EXPECT_EQ(box[2], 1);
    EXPECT_EQ(box[3], 1);
    // Covers the whole frame, so a single pixel let through anywhere would show in the count.
    frame.renderer->FillRect({0, 0, 40, 30}, GlArgb(kGlRed), true);
    EXPECT_EQ(frame.CountInked(), 0);
}

TEST(GLRenderer, TheScissorBoxIsTheClipMovedByTheOriginInGLRows)
{
    KX_REQUIRE_GL_DISPLAY();
    GLFrame frame;
    frame.renderer->Translate({3, 4});
    frame.renderer->SetClipRect({2, 1, 10, 5});
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // x 5, top 5 and bottom 10 in window rows, so GL row 30 - 10 = 20.
    EXPECT_EQ(box[0], 5);
    EXPECT_EQ(box[1], 20);
    EXPECT_EQ(box[2], 10);
    EXPECT_EQ(box[3], 5);
    // Off the left and the bottom: shortened to what is inside.
    frame.renderer->SetClipRect({-13, 20, 20, 20});
    // With the origin at (3, 4) the clip spans x -10 to 10 and y 24 to 44. Cut to the 40 by 30
    // frame, that leaves x 0 to 10 and y 24 to 30: 10 wide, 6 high, and resting on GL row 0. The
    // new clip replaces the earlier one; an intersection of the two would be empty.
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 0);
    EXPECT_EQ(box[1], 0);
    EXPECT_EQ(box[2], 10);
    EXPECT_EQ(box[3], 6);
}

TEST(GLRenderer, CenterPlacesTheSourceAtHalfTheDifferenceTruncated)
{
    KX_REQUIRE_GL_DISPLAY();
    struct Case {
        int32_t destinationWidth;
        int32_t firstInked;
    };
    // +2 into 15 (2.5 truncated), -2 into 5 (-2.5 truncated), from x 10.
    for (const Case c : {Case{15, 12}, Case{5, 8}}) {
        GLFrame frame;
        frame.renderer->DrawBitmap(GlFilled(10, 10, kGlRed), {10, 0, c.destinationWidth, 10}, ResizeType::Center);
        const std::vector<int32_t> inked = GlInkedAlongRow(frame, 5);
        // All ten columns of the source are drawn even when the destination is only 5 wide:
        // centring does not cut the image to the destination. The ASSERT also guards front()
        // below.
        ASSERT_EQ(inked.size(), 10u) << c.destinationWidth;
        // The narrow case tells truncation from rounding down: -2.5 truncates to -2 and gives 8,
        // while rounding down would give -3 and 7.
        EXPECT_EQ(inked.front(), c.firstInked);
        EXPECT_EQ(frame.Pixel(c.firstInked, 5), kGlRed);
    }
}

TEST(GLRenderer, TileStepsBySourceAndLeavesTheLastTilesUncut)
{
    KX_REQUIRE_GL_DISPLAY();
    GLFrame frame(40, 30);
    // Two colours a tile, so each tile's start shows: red left half, white right half.
    const ConstRCPtr<LBitmap> image = GlFilled(10, 10, kGlRed);
    // The clip is the whole frame, larger than the destination, so the part of the last tiles that
    // reaches past 25 and 15 stays visible and can be counted.
    frame.renderer->SetClipRect({0, 0, 40, 30});
    frame.renderer->DrawBitmap(image, {0, 0, 25, 15}, ResizeType::Tile);
    // Six tiles: x 0, 10, 20 and y 0, 10, the last column and row drawn whole (to 30 and 20).
    EXPECT_EQ(GlInkedAlongRow(frame, 0).size(), 30u);
    EXPECT_EQ(GlInkedAlongRow(frame, 19).size(), 30u);
    EXPECT_EQ(GlInkedAlongRow(frame, 20).size(), 0u);
    EXPECT_EQ(frame.Pixel(29, 19), kGlRed);
}

TEST(GLRendererTiles, PositionsStepBySourceWhileInsideTheDestination)
{
    struct Case {
        RectT<int32_t> destination;
        float sourceWidth, sourceHeight;
        std::vector<std::pair<float, float>> expected;
    };
    // Order counts, as the lists are compared whole: down one column, then on to the next. The far
    // edge is exclusive: in the second case the next start would be 5 + 10 = 15, which is the edge
    // itself, so there is only one tile.
    const Case cases[] = {
        {{0, 0, 25, 15}, 10, 10, {{0, 0}, {0, 10}, {10, 0}, {10, 10}, {20, 0}, {20, 10}}},
        {{5, 5, 10, 10}, 10, 10, {{5, 5}}},
        {{0, 0, 0, 10}, 10, 10, {}},
        // A source without width or height never steps: nothing is tiled.
        {{0, 0, 20, 20}, 0, 10, {}},
        {{0, 0, 20, 20}, 10, 0, {}},
        {{0, 0, 20, 20}, -1, 10, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<float, float>> got;
        for (const PointT<float>& at : LGLRenderer::TilePositions(c.destination, c.sourceWidth, c.sourceHeight))
            got.emplace_back(at.x, at.y);
        EXPECT_EQ(got, c.expected) << c.destination.width << " x " << c.destination.height;
    }
}

TEST(GLRenderer, BitmapsCutFromOneImageShareOneTexture)
{
    KX_REQUIRE_GL_DISPLAY();
    GLFrame frame;
    const ConstRCPtr<LBitmap> strip = GlFilled(20, 10, kGlRed);
    frame.renderer->DrawBitmap(strip->GetSubBitmap(0, 0, 10, 10), {0, 0, 10, 10}, ResizeType::Stretch);
    frame.renderer->DrawBitmap(strip->GetSubBitmap(10, 0, 10, 10), {10, 0, 10, 10}, ResizeType::Stretch);
    // Two bitmap objects but one texture: the cache goes by the image both pieces are cut from.
    EXPECT_EQ(frame.renderer->GetBitmapTextureCount(), 1);
    // Same size and colour as the pieces, yet it gets its own texture, because equal content does
    // not make images shared.
    frame.renderer->DrawBitmap(GlFilled(10, 10, kGlRed), {20, 0, 10, 10}, ResizeType::Stretch);
    EXPECT_EQ(frame.renderer->GetBitmapTextureCount(), 2);
    EXPECT_EQ(frame.Pixel(15, 5), kGlRed);
}

TEST(GLRenderer, DrawBitmapErrors)
{
    KX_REQUIRE_GL_DISPLAY();
    GLFrame frame;
    EXPECT_EQ(ErrorText([&] { frame.renderer->DrawBitmap(ConstRCPtr<LBitmap>(), {0, 0, 5, 5}, ResizeType::Stretch); }),
        "Failed Result : KXRESULT = 80070057 : KX::LGLRenderer::DrawBitmap : "
        "ZirazoEditor/KXFramework/Renderer/OpenGL/GLRenderer : Line 1104");
    const ConstRCPtr<LBitmap> image = GlFilled(10, 10, kGlRed);
    // The source's own size is a stretch, whatever the type.
    EXPECT_EQ(ErrorText([&] { frame.renderer->DrawBitmap(image, {0, 0, 10, 10}, ResizeType(7)); }), "");
    // Two columns wider than the image, so this is no longer a plain stretch and the type decides;
    // 7 matches no known type and the call throws.
    EXPECT_EQ(ErrorText([&] { frame.renderer->DrawBitmap(image, {0, 0, 12, 10}, ResizeType(7)); }),
        "Logic Error : Invalid ResizeType passed to DrawBitmap! : KX::LGLRenderer::DrawBitmap : "
        "ZirazoEditor/KXFramework/Renderer/OpenGL/GLRenderer : Line 1154");
}

TEST(GLRenderer, TheOutermostFrameAfterAPurgeDoesNotPurgeAMillisecondLater)
{
    KX_REQUIRE_GL_DISPLAY();
    // Starts above zero so that the 1000 expected below is recognisably the time taken when the
    // purge clock was restarted.
    uint32_t clock = 1000;
    const ConstRCPtr<LGlyphProcessor> glyphs(new LGLGlyphRenderer());
    RCPtr<ClockedGLRenderer> renderer(new ClockedGLRenderer(RCPtr<LFontRenderer>(new LFreetypeFontRenderer(glyphs)), &clock));
    RCPtr<LRenderContextInfo> context;
    renderer->InitRenderContextInfo({0, 0, 20, 20}, nullptr, true, context);
    // One complete outermost frame with nothing drawn, which is enough to give a purge its chance.
    auto frame = [&] {
        renderer->RenderStart(context);
        renderer->RenderFinish(context);
    };
    clock += LGLRenderer::kPurgeIntervalMs;
    frame();
    EXPECT_EQ(renderer->GetLastPurgeTime(), 1000u) << "exactly the interval is not more than it";
    clock += 1;
    frame();
    // 1000 plus the interval plus 1 is more than one interval after the last purge, so the purge
    // runs and records the current clock.
    EXPECT_EQ(renderer->GetLastPurgeTime(), 1000u + LGLRenderer::kPurgeIntervalMs + 1);
    // Just 1 ms has passed since that purge, so the recorded time must stay where it is.
    clock += 1;
    frame();
    EXPECT_EQ(renderer->GetLastPurgeTime(), 1000u + LGLRenderer::kPurgeIntervalMs + 1);
}

TEST(GLRenderer, APurgeReleasesTexturesNotUsedSinceThePreviousOne)
{
    KX_REQUIRE_GL_DISPLAY();
    uint32_t clock = 0;
    const ConstRCPtr<LGlyphProcessor> glyphs(new LGLGlyphRenderer());
    RCPtr<ClockedGLRenderer> renderer(new ClockedGLRenderer(RCPtr<LFontRenderer>(new LFreetypeFontRenderer(glyphs)), &clock));
    RCPtr<LRenderContextInfo> context;
    renderer->InitRenderContextInfo({0, 0, 20, 20}, nullptr, true, context);
    // The test holds the bitmap to the end, so its texture cannot go merely because the bitmap
    // did.
    const ConstRCPtr<LBitmap> image = GlFilled(4, 4, kGlRed);
    for (int32_t i = 0; i < 3; ++i) {
        renderer->RenderStart(context);
        if (i == 0)
            renderer->DrawBitmap(image, {0, 0, 4, 4}, ResizeType::Stretch);
        // Moves the clock past the interval while the frame is open, once per turn. Only the first
        // turn draws the image, so the later turns leave its texture unused.
        clock += LGLRenderer::kPurgeIntervalMs + 1;
        renderer->RenderFinish(context);
    }
    // Drawn before the first purge, not since: the second purge released it, and it is remade.
    renderer->RenderStart(context);
    renderer->DrawBitmap(image, {0, 0, 4, 4}, ResizeType::Stretch);
    GLint box[4] = {};
    // The viewport is read inside the reopened frame; its width must still be the 20 of the
    // context after the purges.
    glGetIntegerv(GL_VIEWPORT, box);
    EXPECT_EQ(box[2], 20);
    renderer->RenderFinish(context);
    EXPECT_EQ(renderer->GetBitmapTextureCount(), 1);
}

TEST(GLRenderer, DisplayListsOfABlock)
{
    KX_REQUIRE_GL_DISPLAY();
    // Display lists belong to a current GL context, which the frame provides. The list is declared
    // later and so is released first, while that context is still there.
    GLFrame frame;
    RCPtr<LGLDisplayList> list(new LGLDisplayList(1));
    EXPECT_EQ(list->CallLists(0, 1), E_FAIL) << "no lists yet";
    EXPECT_EQ(list->EndList(), E_FAIL);
    ASSERT_EQ(list->BeginList(0), S_OK);
    EXPECT_EQ(list->EndList(), S_OK);
    // The block holds one list, index 0. Two lists from 0 run past its end, and one list from 1
    // starts there; both are refused as bad arguments.
    EXPECT_EQ(list->CallLists(0, 2), E_INVALIDARG);
    EXPECT_EQ(list->CallLists(1, 1), E_INVALIDARG);
    EXPECT_EQ(list->CallLists(0, 1), S_OK);
}

TEST(GLRenderer, CachedGeometryReplaysUntilThePolylineChanges)
{
    KX_REQUIRE_GL_DISPLAY();
    GLFrame frame(30, 30);
    PolylineT<float> square;
    square.points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    frame.renderer->FillPolygon(square, GlArgb(kGlRed), {0, 0}, {1, 1}, true);
    EXPECT_EQ(frame.Pixel(5, 5), kGlRed);
    // The points move without the flag: the recorded list is replayed, in this call's colour.
    square.points = {{20, 20}, {30, 20}, {30, 30}, {20, 30}};
    // Filling without blend clears to transparent, so what the next checks find can come only from
    // the polygon drawn after it.
    frame.renderer->FillRect({0, 0, 30, 30}, GlArgb(0), false);
    frame.renderer->FillPolygon(square, GlArgb(0xFF0000FF), {0, 0}, {1, 1}, true);
    EXPECT_EQ(frame.Pixel(5, 5), 0xFF0000FFu);
    EXPECT_EQ(frame.Pixel(25, 25), 0u);
    // Whoever edits the points in place has to call this, or the shape recorded earlier goes on
    // being drawn at its old place.
    square.MarkChanged();
    frame.renderer->FillRect({0, 0, 30, 30}, GlArgb(0), false);
    frame.renderer->FillPolygon(square, GlArgb(kGlRed), {0, 0}, {1, 1}, true);
    EXPECT_EQ(frame.Pixel(5, 5), 0u);
    EXPECT_EQ(frame.Pixel(25, 25), kGlRed);
}

TEST(GLRenderer, ColourRectanglesDrawFromTheLastSoTheFirstIsOnTop)
{
    KX_REQUIRE_GL_DISPLAY();
    GLFrame frame(30, 30);
    ColorRectListT<float> list;
    list.rects = {{0, 0, 10, 10}, {5, 5, 10, 10}};
    // Matched to the rectangles by index: the first is red, the second green.
    list.colors = {kGlRed, 0xFF00FF00};
    list.scale = {1.5f, 1.5f};
    // After scaling and moving, red covers 2 to 16 and green 10 to 24. (12, 12) lies in both and
    // so shows which one ended on top, (20, 20) lies in green alone, and (1, 1) is before the
    // offset.
    frame.renderer->DrawColorRectList(list, {2, 2}, true);
    // Scaled to (0, 0, 15, 15) and (8, 8, 15, 15) (7.5 rounds away from zero), moved by 2.
    EXPECT_EQ(frame.Pixel(12, 12), kGlRed);
    EXPECT_EQ(frame.Pixel(20, 20), 0xFF00FF00u);
    EXPECT_EQ(frame.Pixel(1, 1), 0u);
}

TEST(GLRenderer, TextIsDrawnFromTheTopOfItsLineAndMeasuredWhole)
{
    KX_REQUIRE_GL_DISPLAY();
    GLFrame frame(120, 30);
    const ConstRCPtr<LFont> font = LFont::GetFont(FromUtf8("DejaVu Sans"), 12.0f, 0);
    frame.renderer->DrawText(WideString(), font, {0, 0}, GlArgb(kGlRed));
    EXPECT_EQ(frame.CountInked(), 0);
    const WideString text = FromUtf8("Brevandel");
    frame.renderer->DrawText(text, font, {4, 2}, GlArgb(0xFF000000));
    // Each starts beyond the frame on its far side, so the first inked pixel replaces them all. If
    // nothing were drawn, bottom would stay -1 and fail its check.
    int32_t top = 30, bottom = -1, left = 120;
    // Read once for the scan below; asking Pixel 3600 times would mean as many round trips to GL.
    const std::vector<uint32_t> pixels = frame.Pixels();
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 120; ++x)
            if ((pixels[size_t(y) * 120 + size_t(x)] >> 24) != 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
            }
    // The B's top at the ascent below the line's top, its foot on the baseline.
    const int32_t baseline = 2 - font->GetTop();
    EXPECT_GE(top, 2);
    EXPECT_EQ(bottom, baseline - 1);
    // A small range, not an exact column, leaves room for the blank space a glyph may have at its
    // left.
    EXPECT_GE(left, 4);
    EXPECT_LE(left, 6);
    const RectT<float> whole = frame.renderer->MeasureText(text, font, 0, 9);
    // Asking for two characters from the fifth on gives the same width as asking for all nine: the
    // range does not narrow the result.
    EXPECT_EQ(frame.renderer->MeasureText(text, font, 4, 2).width, whole.width);
    EXPECT_GT(whole.width, 60.0f);
}

TEST(GLRenderer, ScrollOffscreenMovesTheImage)
{
    KX_REQUIRE_GL_DISPLAY();
    GLFrame frame(20, 20);
    frame.renderer->FillRect({0, 0, 5, 5}, GlArgb(kGlRed), true);
    frame.renderer->FillRect({10, 10, 5, 5}, GlArgb(0xFF0000FF), true);
    frame.renderer->RenderFinish(frame.context);
    // Moved by 10, the red at 0 to 4 lands on 10 to 14, exactly over the blue.
    EXPECT_EQ(frame.renderer->ScrollOffscreenContext(frame.context, {10, 10}), S_OK);
    // The frame was finished before scrolling, so it is opened again for the pixel reads; GLFrame
    // closes it on destruction.
    frame.renderer->RenderStart(frame.context);
    // Copied, not blended: the moved red replaces the blue, and the moved transparency the rest.
    EXPECT_EQ(frame.Pixel(12, 12), kGlRed);
    EXPECT_EQ(frame.Pixel(17, 17), 0u);
    EXPECT_EQ(frame.Pixel(2, 2), kGlRed) << "what the moved image does not cover stays";
    RCPtr<LRenderContextInfo> window;
    // An empty context pointer is answered with an error code, not a throw.
    EXPECT_EQ(frame.renderer->ScrollOffscreenContext(window, {1, 1}), E_INVALIDARG);
}

TEST(GLRenderer, AnOffscreenContextDrawsIntoTheFrameOfAnother)
{
    KX_REQUIRE_GL_DISPLAY();
    GLFrame frame(20, 20);
    RCPtr<LRenderContextInfo> offscreen;
    frame.renderer->InitRenderContextInfo({0, 0, 8, 8}, nullptr, true, offscreen);
    // Opened inside the frame GLFrame already began. Finishing it must hand drawing back to the
    // outer context, because the copy and the pixel reads below go there.
    frame.renderer->RenderStart(offscreen);
    frame.renderer->FillRect({0, 0, 8, 8}, GlArgb(0xFF0000FF), true);
    frame.renderer->RenderFinish(offscreen);
    EXPECT_EQ(frame.renderer->DrawOffscreenContext(offscreen, {10, 10}, {0, 0, 8, 8}), S_OK);
    // The 8 by 8 image placed at (10, 10) covers 10 to 17, so (13, 13) is inside and (9, 9) just
    // before its corner.
    EXPECT_EQ(frame.Pixel(13, 13), 0xFF0000FFu);
    EXPECT_EQ(frame.Pixel(9, 9), 0u);
    EXPECT_EQ(frame.renderer->DrawOffscreenContext(RCPtr<LRenderContextInfo>(), {0, 0}, {0, 0, 1, 1}), E_INVALIDARG);
}

TEST(GLRendererScreenshot, Sampler)
{
    KX_REQUIRE_GL_DISPLAY();
    // Declared outside the block so the pixels remain after the frame and its context are gone.
    std::vector<uint32_t> pixels;
    {
        GLFrame frame(Testing::kSamplerWidth, Testing::kSamplerHeight);
        // On white, as a window shows it: a clear cannot paint white (it clears to transparent).
        frame.renderer->FillRect({0, 0, Testing::kSamplerWidth, Testing::kSamplerHeight}, GlArgb(kGlOpaqueWhite), true);
        Testing::PaintSamplerScene(*frame.renderer);
        pixels = frame.Pixels();
    }
    // A window shows the colour channels; what blending left in alpha is not seen.
    for (uint32_t& pixel : pixels)
        pixel |= 0xFF000000u;
    EXPECT_EQ(pixels[size_t(30) * Testing::kSamplerWidth + 30], 0xFF3070C0u);
    // The rows are packed without padding, so the stride is four bytes times the width.
    const std::unique_ptr<Platform::PixelImage> image = Platform::PixelImage::WrapPixels(Testing::kSamplerWidth,
        Testing::kSamplerHeight, Testing::kSamplerWidth * 4, reinterpret_cast<uint8_t*>(pixels.data()));
    ASSERT_TRUE(image);
    Testing::WriteJudgedPng(*image, Testing::ScreenshotPath("renderer-sampler-gl"));
}

TEST(GLRenderer, AContourThatCrossesItselfFillsByTheOddRule)
{
    KX_REQUIRE_GL_DISPLAY();
    GLFrame frame(60, 40);
    PolylineT<float> star;
    // Listed so that each edge skips the neighbouring point of the outline, which makes the edges
    // cross and wind twice round the middle. A nonzero winding rule would fill that middle; the
    // odd rule does not.
    star.points = {{30, 0}, {40, 40}, {0, 15}, {60, 15}, {20, 40}};
    frame.renderer->FillPolygon(star, GlArgb(kGlRed), {0, 0}, {1, 1}, false);
    EXPECT_EQ(frame.Pixel(30, 8), kGlRed) << "a point of the star";
    EXPECT_EQ(frame.Pixel(30, 22), 0u) << "the centre is covered twice: odd rule leaves it empty";
    EXPECT_EQ(frame.Pixel(8, 17), kGlRed);
}

TEST(GLRenderer, AContextThatCannotTakeThePixelFormatIsReportedThenThrows)
{
    KX_REQUIRE_GL_DISPLAY();
    GLFrame frame;
    std::vector<Platform::MessageBoxRequest> boxes;
    Platform::ScopedMessageBoxSink sink([&](const Platform::MessageBoxRequest& r) {
        boxes.push_back(r);
        return 1;
    });
    RCPtr<LRenderContextInfo> context;
    // Set after GLFrame is complete, because making a renderer also sets a pixel format and would
    // fail at the same step.
    Platform::ForceGLFailure(Platform::GLStep::SetPixelFormat);
    const std::string error = ErrorText([&] { frame.renderer->InitRenderContextInfo({0, 0, 5, 5}, nullptr, true, context); });
    Platform::ForceGLFailure(Platform::GLStep::None);
    EXPECT_EQ(error, "Runtime Error : KX::LGLRenderer::InitRenderContextInfo : "
                     "ZirazoEditor/KXFramework/Renderer/OpenGL/GLRenderer : Line 336");
    EXPECT_TRUE(context) << "the context stays in the out pointer";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("SetPixelFormat failed.Updating your video card driver", 0), 0u);
}

TEST(GLRenderer, AWindowFrameDrawsIntoTheWindowAndReleasesTheContextAfterPresenting)
{
    KX_REQUIRE_GL_DISPLAY();
    NativeWindowHandle window = Platform::CreateGLWindow(40, 30, true);
    ASSERT_NE(window, nullptr);
    {
        // The inner scope lets go of the renderer and the context before the window they draw into
        // is destroyed.
        RCPtr<LRenderer> made;
        LRenderer::Create(made, 0, {0, 0, 40, 30}, window);
        RCPtr<LRenderContextInfo> context;
        made->InitRenderContextInfo({0, 0, 40, 30}, window, false, context);
        made->RenderStart(context);
        made->FillRect({0, 0, 40, 30}, GlArgb(kGlRed), true);
        glFinish();
        uint8_t back[4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Read before RenderFinish, which presents the frame and leaves no context current, so a
        // read after it would have nothing to read from. The bytes come as red, green, blue,
        // alpha: back[0] is red and back[2] blue.
        glReadPixels(30, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, back);
        // Starts at -1 so that the expected 0 can come only from GL's answer.
        GLint framebuffer = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        EXPECT_EQ(framebuffer, 0) << "the window's own buffers, no framebuffer object";
        EXPECT_EQ(back[0], 255);
        EXPECT_EQ(back[2], 0);
        made->RenderFinish(context);
        EXPECT_EQ(Platform::GetCurrentGLContext(), nullptr);
    }
    Platform::DestroyGLWindow(window);
}
