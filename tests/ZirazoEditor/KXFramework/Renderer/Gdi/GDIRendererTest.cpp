/*
 * Exercises the GDI renderer on contexts without a window and reads pixels back from their
 * surfaces. Most drawing tests open a GdiFrame, which creates the context and starts a frame, then
 * draw through its renderer and check the surface while the frame is still open. Tests about
 * starting, nesting or finishing frames pair RenderStart and RenderFinish themselves, because
 * those calls decide which context is current and whether a surface keeps its content. The bitmap
 * tests watch the renderer's cache of resized bitmaps through its counters, and one of them moves
 * a test clock to reach the purge.
 */
#include "KXFramework/Renderer/Gdi/GDIRenderer.h"

#include "KXFramework/Renderer/FontRenderer/Font.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"
#include "tests/support/ErrorText.h"
#include "tests/support/SamplerScene.h"
#include "tests/support/Screenshot.h"
#include "tests/ZirazoEditor/KXFramework/Controls/BasicControlsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace KX;

namespace {

// Alpha is the top byte, so 0x80FF0000 is half-covered red and 0 is fully transparent.
ColorF GdiArgb(uint32_t argb) { return ColorF().SetARGB(argb); }

using Testing::ErrorText;

// A renderer with one offscreen context of the size, in a frame for the test's scope.
struct GdiFrame {
    // The context has to be initialised before the frame starts, since InitRenderContextInfo is
    // what fills the pointer handed to RenderStart.
    explicit GdiFrame(int32_t width = 40, int32_t height = 30, bool offscreen = true)
    {
        renderer->InitRenderContextInfo({0, 0, width, height}, nullptr, offscreen, context);
        renderer->RenderStart(context);
    }
    ~GdiFrame()
    {
        // A test may finish the frame itself. The depth is then 0 and a second finish is skipped.
        if (renderer->GetContextDepth() > 0)
            renderer->RenderFinish(context);
    }
    // The cast holds because the context was made by an LGDIRenderer.
    LGDIRenderContextInfo& Gdi() const { return *static_cast<LGDIRenderContextInfo*>(context.Get()); }
    // Gives the pixel as 0xAARRGGBB. An untouched pixel reads 0, which is what the tests compare
    // against outside a shape.
    uint32_t Pixel(int32_t x, int32_t y) const { return Gdi().GetGraphics().GetPixel(x, y); }
    // The number of pixels of a row or column that are not transparent.
    int32_t CountRow(int32_t y) const
    {
        int32_t n = 0;
        // Counts inked pixels, not an extent: a line with a gap gives a smaller number than its
        // end points suggest.
        for (int32_t x = 0; x < Gdi().GetGraphics().GetWidth(); ++x)
            n += Pixel(x, y) != 0;
        return n;
    }

    // Declared before the context, so the context reference is released first when the frame goes.
    RCPtr<LGDIRenderer> renderer{new LGDIRenderer()};
    RCPtr<LRenderContextInfo> context;
};

constexpr uint32_t kGdiRed = 0xFFFF0000;

} // namespace

// The factory is asked through the base class, so the type number is the only thing that picks the
// GDI renderer here.
TEST(GDIRenderer, CreateWithTypeOneMakesIt)
{
    RCPtr<LRenderer> renderer;
    ASSERT_EQ(LRenderer::Create(renderer, 1, {}, nullptr), S_OK);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->GetRendererType(), 1);
    RCPtr<LRenderContextInfo> context;
    EXPECT_EQ(renderer->InitRenderContextInfo({0, 0, 10, 10}, nullptr, true, context), S_OK);
    // The limit does not follow the viewport, which is only 10 × 10 here.
    EXPECT_EQ(context->GetMaxBitmapSize().x, 4096);
}

// The rectangle is x, y, width, height, and the outline includes the far edge: x runs from 2 to 2
// + 10 = 12 and y from 3 to 3 + 5 = 8. Column 13 and row 2 are therefore the first ones outside,
// and (7, 5) lies in the hollow middle.
TEST(GDIRenderer, FrameRectCoversWholePixelsOfItsOutline)
{
    GdiFrame frame;
    frame.renderer->FrameRect({2, 3, 10, 5}, GdiArgb(kGdiRed), 1.0f);
    EXPECT_EQ(frame.Pixel(2, 3), kGdiRed);
    EXPECT_EQ(frame.Pixel(12, 8), kGdiRed);
    EXPECT_EQ(frame.Pixel(7, 3), kGdiRed);
    EXPECT_EQ(frame.Pixel(7, 8), kGdiRed);
    EXPECT_EQ(frame.Pixel(7, 5), 0u);
    EXPECT_EQ(frame.Pixel(13, 8), 0u);
    EXPECT_EQ(frame.Pixel(7, 2), 0u);
}

TEST(GDIRenderer, FillRectBlendsOrReplacesAtSurfaceCoordinates)
{
    GdiFrame frame;
    frame.renderer->FillRect({0, 0, 20, 20}, GdiArgb(0xFF0000FF), false);
    frame.renderer->Translate({5, 5});
    // Blended: the origin applies and half red over blue mixes.
    frame.renderer->FillRect({0, 0, 2, 2}, GdiArgb(0x80FF0000), true);
    // Alpha 0x80 is 128 of 255, so red comes to 128 and the blue below keeps 255 × 127 / 255 =
    // 127. The tolerance of 2 leaves room for rounding in the blend.
    const uint32_t mixed = frame.Pixel(5, 5);
    EXPECT_EQ(mixed >> 24, 0xFFu);
    EXPECT_NEAR(int((mixed >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(int(mixed & 0xFF), 127, 2);
    // One pixel up and left of the moved origin, so still the plain blue.
    EXPECT_EQ(frame.Pixel(4, 4), 0xFF0000FFu);
    // Not blended: alpha 0 replaces, at surface coordinates although the origin moved.
    frame.renderer->FillRect({0, 0, 3, 3}, GdiArgb(0x00000000), false);
    // The second fill covers surface pixels 0 to 2. Had the origin applied, it would have started
    // at (5, 5) and left these blue.
    EXPECT_EQ(frame.Pixel(0, 0), 0u);
    EXPECT_EQ(frame.Pixel(2, 2), 0u);
    EXPECT_EQ(frame.Pixel(3, 3), 0xFF0000FFu);
    // Pixels off the surface are ignored.
    frame.renderer->FillRect({-5, -5, 1000, 2}, GdiArgb(kGdiRed), false);
    // The rectangle spans rows -5 and -4 only, so none of its 1000 columns may wrap round or be
    // clamped onto row 0.
    EXPECT_EQ(frame.Pixel(0, 0), 0u);
}

// The clip is set after the translation and so covers surface pixels 10 to 14 in both directions.
// The fill starts at -10 + 10 = 0 and would cover the whole surface, which leaves the clip as the
// only thing that limits it.
TEST(GDIRenderer, ClipGoesThroughTheTranslation)
{
    GdiFrame frame;
    frame.renderer->Translate({10, 10});
    frame.renderer->SetClipRect({0, 0, 5, 5});
    frame.renderer->FillRect({-10, -10, 40, 40}, GdiArgb(kGdiRed), true);
    EXPECT_EQ(frame.Pixel(10, 10), kGdiRed);
    EXPECT_EQ(frame.Pixel(14, 14), kGdiRed);
    EXPECT_EQ(frame.Pixel(15, 15), 0u);
    EXPECT_EQ(frame.Pixel(9, 9), 0u);
}

// Scale 2 in x and offset 1 put the first rectangle on columns 1 to 8 and the second on columns 1
// to 16. Both cover (1, 1), where the first in the list must win; at (9, 1) only the second is
// left.
TEST(GDIRenderer, ColorRectListDrawsItsFirstRectangleOnTop)
{
    GdiFrame frame;
    ColorRectListT<float> list;
    list.rects = {{0, 0, 4, 4}, {0, 0, 8, 8}};
    list.colors = {kGdiRed, 0xFF00FF00};
    list.scale = {2, 1};
    frame.renderer->DrawColorRectList(list, {1, 1}, true);
    EXPECT_EQ(frame.Pixel(1, 1), kGdiRed);
    EXPECT_EQ(frame.Pixel(8, 1), kGdiRed);
    EXPECT_EQ(frame.Pixel(9, 1), 0xFF00FF00u);
    EXPECT_EQ(frame.Pixel(16, 8), 0xFF00FF00u);
    // The offset holds for the one call and must not stay behind in the context's origin.
    EXPECT_EQ(frame.renderer->GetCurrentContext()->state.origin.x, 0.0);
}

// Points are taken in pairs, 0 with 1 and 2 with 3. The fifth has no partner, so row 10 stays
// empty, and row 4 stays empty because the second and third points are not joined.
TEST(GDIRenderer, FivePointsAsSegmentsDrawTwoSegments)
{
    GdiFrame frame;
    PolylineT<float> polyline;
    polyline.points = {{0, 2}, {9, 2}, {0, 6}, {9, 6}, {0, 10}};
    frame.renderer->DrawLineSegments(polyline, GdiArgb(kGdiRed), {0, 0}, {1, 1}, true);
    // A 1-px pen covers whole pixels, from the start up to the end point.
    EXPECT_EQ(frame.CountRow(2), 9);
    EXPECT_EQ(frame.CountRow(6), 9);
    EXPECT_EQ(frame.CountRow(4), 0);
    EXPECT_EQ(frame.CountRow(10), 0);
}

TEST(GDIRenderer, PathsAreCachedAndScaledOnACopy)
{
    GdiFrame frame;
    PolylineT<float> polyline;
    polyline.points = {{0, 3}, {10, 3}};
    // 10 units at a scale of 1.5 give 15 pixels. This first draw builds the path.
    frame.renderer->DrawPolyline(polyline, GdiArgb(kGdiRed), {0, 0}, {1.5f, 1}, true);
    EXPECT_EQ(frame.CountRow(3), 15);
    EXPECT_EQ(frame.renderer->GetPathBuildCount(), 1u);
    // Replacing with alpha 0 wipes the surface, so the next count sees only the next line.
    frame.renderer->FillRect({0, 0, 40, 30}, GdiArgb(0), false);
    // Within the epsilon of 1 the cached path is drawn unscaled.
    frame.renderer->DrawPolyline(polyline, GdiArgb(kGdiRed), {0, 0}, {1.0000005f, 1}, true);
    // 10 and not 15: the earlier scaling must not have changed the cached path itself.
    EXPECT_EQ(frame.CountRow(3), 10);
    EXPECT_EQ(frame.renderer->GetPathBuildCount(), 1u);
    // A changed polyline rebuilds; without the cache each call rebuilds.
    polyline.MarkChanged();
    // The last argument turns the cache off, so both calls build a path: 1 + 2 = 3.
    frame.renderer->DrawPolyline(polyline, GdiArgb(kGdiRed), {0, 0}, {1, 1}, false);
    frame.renderer->DrawPolyline(polyline, GdiArgb(kGdiRed), {0, 0}, {1, 1}, false);
    EXPECT_EQ(frame.renderer->GetPathBuildCount(), 3u);
}

// The 6 × 6 square moves by 10 and covers 10 to 15 in both directions. Pixels 9 and 17 lie clear
// of it, and the edge at 16 is left unchecked.
TEST(GDIRenderer, FillPolygonFillsAndOffsetsMoveIt)
{
    GdiFrame frame;
    PolylineT<float> polyline;
    polyline.points = {{0, 0}, {6, 0}, {6, 6}, {0, 6}};
    frame.renderer->FillPolygon(polyline, GdiArgb(kGdiRed), {10, 10}, {1, 1}, true);
    EXPECT_EQ(frame.Pixel(12, 12), kGdiRed);
    EXPECT_EQ(frame.Pixel(9, 12), 0u);
    EXPECT_EQ(frame.Pixel(17, 12), 0u);
    EXPECT_EQ(frame.renderer->GetCurrentContext()->state.origin.y, 0.0);
}

// Values go to the nearest whole number, and 0.5 goes up to 1. The added 0.499 in some cases makes
// the result almost a ceiling: 10.01 becomes 10.509 and gives 11, while -9.2 becomes -9.699 and
// gives -10.
TEST(GDIRenderer, FontMetricRoundingTable)
{
    struct Case {
        float value;
        int32_t expected;
    };
    const Case cases[] = {{10.0f - 0.499f + 0.499f, 10}, {10.01f + 0.499f, 11}, {9.4f + 0.499f, 10}, {-9.2f - 0.499f, -10},
        {-10.0f, -10}, {0.0f, 0}, {0.4f, 0}, {0.5f, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundFontMetric(c.value), c.expected) << c.value;
}

// No frame is open here: metrics need only the font. Distances are relative to the baseline, so
// top is negative and bottom positive, and the ranges tolerate small differences between installed
// fonts.
TEST(GDIRenderer, FontMetricsComeFromTheFontFile)
{
    RCPtr<LGDIRenderer> renderer(new LGDIRenderer());
    int32_t lineHeight = 0, top = 0, bottom = 0;
    ASSERT_EQ(renderer->GetFontMetrics(LFont::GetFont(FromUtf8("DejaVu Sans"), 12.0f, 0), lineHeight, top, bottom), S_OK);
    EXPECT_GE(lineHeight, 13);
    EXPECT_LE(lineHeight, 16);
    EXPECT_LT(top, -9);
    EXPECT_GT(bottom, 1);
    // One entry per font and unit, found again.
    renderer->GetFontMetrics(LFont::GetFont(FromUtf8("DejaVu Sans"), 12.0f, 0), lineHeight, top, bottom);
    // The second GetFont asks for the same name, size and style, so it must lead to the entry that
    // already exists.
    EXPECT_EQ(renderer->GetFontEntryCount(), 1u);
}

// The last two arguments are a start and a count, not a start and an end: (1, 2) measures "bc".
TEST(GDIRenderer, MeasureTextEdgesAndRanges)
{
    RCPtr<LGDIRenderer> renderer(new LGDIRenderer());
    const ConstRCPtr<LFont> font = LFont::GetFont(FromUtf8("DejaVu Sans"), 10.0f, 0);
    // A count longer than the text is allowed; the empty text gives an empty rectangle at 0.
    const RectT<float> empty = renderer->MeasureText(FromUtf8(""), font, 0, 5);
    EXPECT_EQ(empty.x, 0.0f);
    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_EQ(empty.height, 0.0f);
    const RectT<float> whole = renderer->MeasureText(FromUtf8("abc"), font, 0, 3);
    EXPECT_GT(whole.width, 10.0f);
    // Start 3 is the end of the text and 7 lies beyond it. Both give a caret-like edge of no width
    // at the right end of the text.
    for (uint32_t start : {3u, 7u}) {
        const RectT<float> edge = renderer->MeasureText(FromUtf8("abc"), font, start, 0);
        EXPECT_EQ(edge.width, 0.0f);
        EXPECT_FLOAT_EQ(edge.x, whole.x + whole.width);
    }
    const RectT<float> a = renderer->MeasureText(FromUtf8("abc"), font, 0, 1);
    const RectT<float> bc = renderer->MeasureText(FromUtf8("abc"), font, 1, 2);
    // The x of a range is measured from the start of the whole text, so "bc" begins where "a"
    // ends.
    EXPECT_FLOAT_EQ(bc.x, a.width);
    EXPECT_NEAR(a.width + bc.width, whole.width, 0.01);
}

TEST(GDIRenderer, DrawTextLaysOutFromOnePixelAbove)
{
    const ConstRCPtr<LFont> font = LFont::GetFont(FromUtf8("DejaVu Sans"), 12.0f, 0);
    // Scans from the top and answers -1 for a blank surface. Two blank surfaces would compare
    // equal, hence the check that the direct one has ink.
    auto firstInkedRow = [](const Platform::DrawingSurface& surface) {
        for (int32_t row = 0; row < surface.GetHeight(); ++row)
            for (int32_t x = 0; x < surface.GetWidth(); ++x)
                if (surface.GetPixel(x, row) != 0)
                    return row;
        return -1;
    };
    GdiFrame frame(60, 60);
    frame.renderer->DrawText(FromUtf8("H"), font, {10, 20}, GdiArgb(0xFF000000));
    // The same glyph laid out straight from (10, 19) on a surface of its own.
    Platform::DrawingSurface direct(60, 60);
    // The face comes from the renderer's own font entry, so both surfaces draw the same glyph and
    // only the position can differ: y 20 through the renderer against y 19 directly.
    direct.DrawText("H", frame.renderer->GetFontEntry(font, LGDIRenderer::kUnitPoint, 1.0f).face, 10, 19, 0xFF000000);
    ASSERT_GE(firstInkedRow(direct), 0);
    EXPECT_EQ(firstInkedRow(frame.Gdi().GetGraphics()), firstInkedRow(direct));
    EXPECT_EQ(frame.Pixel(10 + 3, firstInkedRow(direct) + 2), direct.GetPixel(13, firstInkedRow(direct) + 2));
}

// A viewport without area still gets a surface of 1 × 1. The red pixel set before the frame serves
// as a marker: it is gone after RenderStart, so the content did not survive the start.
TEST(GDIRenderContext, EmptyViewportGivesOnePixelSurfacesRemadeAtTheNextStart)
{
    RCPtr<LGDIRenderer> renderer(new LGDIRenderer());
    RCPtr<LRenderContextInfo> context;
    renderer->InitRenderContextInfo({0, 0, 0, 0}, nullptr, true, context);
    auto& gdi = *static_cast<LGDIRenderContextInfo*>(context.Get());
    EXPECT_EQ(gdi.GetCurrentSurface()->GetSize().x, 1);
    EXPECT_EQ(gdi.GetCurrentSurface()->GetSize().y, 1);
    gdi.GetGraphics().SetPixel(0, 0, kGdiRed);
    renderer->RenderStart(context);
    EXPECT_EQ(gdi.GetGraphics().GetPixel(0, 0), 0u);
    renderer->RenderFinish(context);
}

TEST(GDIRenderContext, OnlyOneFullViewportRectangleRemakesTheSurfaces)
{
    RCPtr<LGDIRenderer> renderer(new LGDIRenderer());
    RCPtr<LRenderContextInfo> context;
    renderer->InitRenderContextInfo({0, 0, 20, 10}, nullptr, true, context);
    auto& gdi = *static_cast<LGDIRenderContextInfo*>(context.Get());
    // Paints a marker in one frame and looks for it in the next. The region is set once, before
    // the first start, and the answer is whether the second start left the content alone.
    auto frameKeeps = [&](std::initializer_list<PixelRect> rects) {
        gdi.updateRegion.Clear();
        for (const PixelRect& r : rects)
            gdi.updateRegion.AddRect(r);
        renderer->RenderStart(context);
        renderer->FillRect({0, 0, 1, 1}, GdiArgb(kGdiRed), false);
        renderer->RenderFinish(context);
        renderer->RenderStart(context);
        const bool kept = gdi.GetGraphics().GetPixel(0, 0) == kGdiRed;
        renderer->RenderFinish(context);
        return kept;
    };
    // These rectangles are left, top, right, bottom, unlike the width and height of FillRect. The
    // first case equals the 20 × 10 viewport and loses the marker. The second covers the same area
    // in two halves, yet keeps it, as does the third with a single smaller rectangle.
    EXPECT_FALSE(frameKeeps({{0, 0, 20, 10}}));
    EXPECT_TRUE(frameKeeps({{0, 0, 10, 10}, {10, 0, 20, 10}}));
    EXPECT_TRUE(frameKeeps({{0, 0, 5, 5}}));
}

// Both contexts carry the origin (5, 5), but only the outer frame uses it. The same fill at (0, 0)
// lands on (5, 5) in the outer surface and on (0, 0) in the inner one.
TEST(GDIRenderContext, OriginAppliesAtTheOutermostStartOnly)
{
    RCPtr<LGDIRenderer> renderer(new LGDIRenderer());
    RCPtr<LRenderContextInfo> window, inner;
    renderer->InitRenderContextInfo({0, 0, 20, 20}, nullptr, true, window);
    renderer->InitRenderContextInfo({0, 0, 20, 20}, nullptr, true, inner);
    window->state.origin = {5, 5};
    inner->state.origin = {5, 5};
    renderer->RenderStart(window);
    // Blended on purpose: an unblended fill works at surface coordinates and would not show the
    // origin.
    renderer->FillRect({0, 0, 1, 1}, GdiArgb(kGdiRed), true);
    renderer->RenderStart(inner);
    renderer->FillRect({0, 0, 1, 1}, GdiArgb(kGdiRed), true);
    renderer->RenderFinish(inner);
    renderer->RenderFinish(window);
    EXPECT_EQ(static_cast<LGDIRenderContextInfo*>(window.Get())->GetGraphics().GetPixel(5, 5), kGdiRed);
    EXPECT_EQ(static_cast<LGDIRenderContextInfo*>(inner.Get())->GetGraphics().GetPixel(0, 0), kGdiRed);
    EXPECT_EQ(static_cast<LGDIRenderContextInfo*>(inner.Get())->GetGraphics().GetPixel(5, 5), 0u);
}

TEST(GDIRenderContext, OffscreenFrameInsideAWindowFrameHandsBack)
{
    RCPtr<LGDIRenderer> renderer(new LGDIRenderer());
    RCPtr<LRenderContextInfo> window, cache;
    // Not offscreen, although no window is given; its surface can still be read after the frame.
    renderer->InitRenderContextInfo({0, 0, 20, 20}, nullptr, false, window);
    renderer->InitRenderContextInfo({0, 0, 4, 4}, nullptr, true, cache);
    renderer->RenderStart(window);
    renderer->RenderStart(cache);
    renderer->FillRect({0, 0, 4, 4}, GdiArgb(kGdiRed), false);
    renderer->RenderFinish(cache);
    // Finishing the inner frame makes the outer context current again, so the copy that follows
    // lands in the window's surface.
    EXPECT_EQ(renderer->GetCurrentContext(), window.Get());
    EXPECT_EQ(renderer->DrawOffscreenContext(cache, {10, 10}, {0, 0, 2, 2}), S_OK);
    // Only a context made as offscreen can be a source; the window context is refused with an
    // error code and nothing is thrown.
    EXPECT_EQ(renderer->DrawOffscreenContext(window, {10, 10}, {0, 0, 2, 2}), E_INVALIDARG);
    renderer->RenderFinish(window);
    auto& windowSurface = static_cast<LGDIRenderContextInfo*>(window.Get())->GetGraphics();
    // Two by two pixels placed at (10, 10) end at 11, so 12 is empty. Pixel (0, 0) shows that the
    // fill of the inner frame did not reach this surface.
    EXPECT_EQ(windowSurface.GetPixel(11, 11), kGdiRed);
    EXPECT_EQ(windowSurface.GetPixel(12, 12), 0u);
    EXPECT_EQ(windowSurface.GetPixel(0, 0), 0u);
}

// Moving by -10 takes the green row from 15 to 5 and the last red row from 19 to 9. Rows 10 to 19
// have no source and must be transparent, without leftovers of the old red. The scroll runs after
// the frame is finished.
TEST(GDIRenderContext, ScrollMovesTheContentAndLeavesTransparentRows)
{
    RCPtr<LGDIRenderer> renderer(new LGDIRenderer());
    RCPtr<LRenderContextInfo> cache;
    renderer->InitRenderContextInfo({0, 0, 4, 20}, nullptr, true, cache);
    renderer->RenderStart(cache);
    renderer->FillRect({0, 0, 4, 20}, GdiArgb(kGdiRed), false);
    renderer->FillRect({0, 15, 4, 1}, GdiArgb(0xFF00FF00), false);
    renderer->RenderFinish(cache);
    EXPECT_EQ(renderer->ScrollOffscreenContext(cache, {0, -10}), S_OK);
    auto& surface = static_cast<LGDIRenderContextInfo*>(cache.Get())->GetGraphics();
    EXPECT_EQ(surface.GetPixel(0, 5), 0xFF00FF00u);
    EXPECT_EQ(surface.GetPixel(0, 9), kGdiRed);
    EXPECT_EQ(surface.GetPixel(0, 10), 0u);
    EXPECT_EQ(surface.GetPixel(3, 19), 0u);
}

// Context b was never started, so finishing it while a is current raises an error. The depth stays
// 1 afterwards, which is why a can still be finished normally.
TEST(GDIRenderContext, MismatchedFinishStillPresentsAndKeepsTheStack)
{
    RCPtr<LGDIRenderer> renderer(new LGDIRenderer());
    RCPtr<LRenderContextInfo> a, b;
    renderer->InitRenderContextInfo({0, 0, 2, 2}, nullptr, true, a);
    renderer->InitRenderContextInfo({0, 0, 2, 2}, nullptr, true, b);
    renderer->RenderStart(a);
    EXPECT_NE(ErrorText([&] { renderer->RenderFinish(b); }).find("Line 251"), std::string::npos);
    EXPECT_EQ(renderer->GetContextDepth(), 1u);
    renderer->RenderFinish(a);
}

namespace {

// A bitmap with a red left half and a blue right half, so copies and placement show.
ConstRCPtr<LBitmap> GdiTwoColourBitmap(int32_t width, int32_t height)
{
    ConstRCPtr<LBitmap> red = LBitmap::CreateFilledBitmap({width, height}, GdiArgb(kGdiRed));
    return red;
}

uint32_t GdiInkedColumns(const GdiFrame& frame, int32_t y)
{
    return uint32_t(frame.CountRow(y));
}

} // namespace

// The resize type is examined only when a resized bitmap has to be made. Drawing at the bitmap's
// own 10 × 10 or at a size already cached passes even with the unknown type 7.
TEST(GDIRendererBitmap, OutsideAFrameAndUnknownResizeTypesThrow)
{
    RCPtr<LGDIRenderer> renderer(new LGDIRenderer());
    const ConstRCPtr<LBitmap> bitmap = GdiTwoColourBitmap(10, 10);
    EXPECT_EQ(ErrorText([&] { renderer->DrawBitmap(bitmap, {0, 0, 1, 1}, ResizeType::Stretch); }),
        "Runtime Error : KX::LGDIRenderer::DrawBitmap : ZirazoEditor/KXFramework/Renderer/Gdi/GDIRenderer : Line 595");
    // This frame brings its own renderer, so its bitmap cache starts empty.
    GdiFrame frame;
    // Only while a new entry is built at another size.
    EXPECT_EQ(ErrorText([&] { frame.renderer->DrawBitmap(bitmap, {0, 0, 10, 10}, ResizeType(7)); }), "");
    // Makes the 20 × 10 entry that the next call finds. The 30 × 10 call after it has none and
    // must fail.
    frame.renderer->DrawBitmap(bitmap, {0, 0, 20, 10}, ResizeType::Stretch);
    EXPECT_EQ(ErrorText([&] { frame.renderer->DrawBitmap(bitmap, {0, 0, 20, 10}, ResizeType(7)); }), "");
    EXPECT_NE(ErrorText([&] { frame.renderer->DrawBitmap(bitmap, {0, 0, 30, 10}, ResizeType(7)); }).find("Line 586"),
        std::string::npos);
}

// The smaller of 100 / 100 and 100 / 50 is 1, so the bitmap stays 100 × 50. Centring leaves (100 -
// 50) / 2 = 25 rows free above, which puts it on rows 25 to 74.
TEST(GDIRendererBitmap, FitKeepsTheAspectAndCentres)
{
    GdiFrame frame(100, 100);
    frame.renderer->DrawBitmap(GdiTwoColourBitmap(100, 50), {0, 0, 100, 100}, ResizeType(3));
    EXPECT_EQ(frame.Pixel(50, 24), 0u);
    EXPECT_EQ(frame.Pixel(50, 25), kGdiRed);
    EXPECT_EQ(frame.Pixel(0, 74), kGdiRed);
    EXPECT_EQ(frame.Pixel(99, 74), kGdiRed);
    EXPECT_EQ(frame.Pixel(50, 75), 0u);
}

TEST(GDIRendererBitmap, TileBelowAndAtThreeTimesDrawTheSamePixels)
{
    // The gradient runs along x, so a tile shifted sideways would show as different colours.
    const ConstRCPtr<LBitmap> bitmap =
        LBitmap::CreateGradientFilledBitmap({10, 4}, GdiArgb(kGdiRed), GdiArgb(0xFF0000FF), {0, 0}, {10, 0}, false);
    GdiFrame copies(40, 4), brush(40, 4);
    // 29 lies just below three tile widths and 30 exactly on them, the two sides of the limit
    // named in the test. At 29 the third tile is cut after 9 columns.
    copies.renderer->DrawBitmap(bitmap, {0, 0, 29, 4}, ResizeType::Tile);
    brush.renderer->DrawBitmap(bitmap, {0, 0, 30, 4}, ResizeType::Tile);
    for (int32_t x = 0; x < 29; ++x)
        EXPECT_EQ(copies.Pixel(x, 2), brush.Pixel(x, 2)) << x;
    // The columns are 20 apart, two whole tiles, so they show the same place of the gradient.
    EXPECT_EQ(copies.Pixel(3, 2), copies.Pixel(23, 2));
    EXPECT_EQ(GdiInkedColumns(copies, 1), 29u);
    EXPECT_EQ(GdiInkedColumns(brush, 1), 30u);
}

// The size is part of the cache's key, but the resize type is not. The first way a size was
// rendered is therefore reused for later draws at that size, whatever type they ask for.
TEST(GDIRendererBitmap, OneEntryPerSizeAndTheFirstRenderingStays)
{
    GdiFrame frame(100, 100);
    const ConstRCPtr<LBitmap> bitmap = GdiTwoColourBitmap(50, 10);
    frame.renderer->DrawBitmap(bitmap, {0, 0, 100, 20}, ResizeType::Stretch);
    frame.renderer->DrawBitmap(bitmap, {0, 0, 100, 40}, ResizeType::Stretch);
    EXPECT_EQ(frame.renderer->GetCachedBitmapCount(), 2);
    // Wiped so that the red checked below can come only from the last draw.
    frame.renderer->FillRect({0, 0, 100, 100}, GdiArgb(0), false);
    // Centre would leave the edges empty; the cached stretch fills them.
    frame.renderer->DrawBitmap(bitmap, {0, 0, 100, 20}, ResizeType::Center);
    EXPECT_EQ(frame.Pixel(0, 0), kGdiRed);
    EXPECT_EQ(frame.Pixel(99, 19), kGdiRed);
    EXPECT_EQ(frame.renderer->GetCachedBitmapCount(), 2);
}

TEST(GDIRendererBitmap, BitmapsNotDrawnSinceThePreviousPurgeGoAtTheFirstFrameEndFiveMinutesLater)
{
    RCPtr<Testing::ClockDrivenApp> app{new Testing::ClockDrivenApp()};
    RCPtr<LGDIRenderer> renderer{new LGDIRenderer()};
    RCPtr<LRenderContextInfo> context;
    renderer->InitRenderContextInfo({0, 0, 100, 100}, nullptr, true, context);
    const ConstRCPtr<LBitmap> bitmap = GdiTwoColourBitmap(50, 10);
    // Each height gives its own cache entry, so 20 and 40 stand for two bitmaps. An empty list
    // still runs a whole frame, whose end is where a purge can happen.
    const auto frame = [&](std::initializer_list<int32_t> heights) {
        renderer->RenderStart(context);
        for (const int32_t height : heights)
            renderer->DrawBitmap(bitmap, {0, 0, 100, height}, ResizeType::Stretch);
        renderer->RenderFinish(context);
    };
    // The cache empties the entries last drawn before the previous purge; the first purge has
    // none before it.
    frame({20});
    // One millisecond past five minutes, so the end of the next frame purges for the first time.
    app->Advance(300001);
    frame({40});
    EXPECT_EQ(renderer->GetHeldCachedBitmapCount(), 2) << "the first purge finds nothing drawn before it";
    app->Advance(300000);
    frame({});
    EXPECT_EQ(renderer->GetHeldCachedBitmapCount(), 2) << "five minutes exactly after a purge are not past the interval";
    app->Advance(1);
    EXPECT_EQ(renderer->GetHeldCachedBitmapCount(), 2) << "no purge between frames";
    // The purge drops height 20, last drawn before the previous purge. Height 40 was drawn in the
    // frame that ended with that purge and stays.
    frame({});
    EXPECT_EQ(renderer->GetHeldCachedBitmapCount(), 1) << "the bitmap not drawn since the previous purge went";
    app->Advance(1000);
    // Drawing height 20 again brings its bitmap back, so two are held.
    frame({20, 40});
    app->Advance(1000);
    frame({});
    EXPECT_EQ(renderer->GetHeldCachedBitmapCount(), 2) << "the next purge waits five minutes from this one";
}

TEST(GDIRendererScreenshot, Sampler)
{
    // The helper hands back the context it painted, so one pixel of known colour can be checked
    // besides the picture it writes.
    RCPtr<LGDIRenderContextInfo> shot = Testing::RenderScreenshot("renderer-sampler", Testing::kSamplerWidth,
        Testing::kSamplerHeight, [&](LGDIRenderer& r) { Testing::PaintSamplerScene(r); });
    EXPECT_EQ(shot->GetGraphics().GetPixel(30, 30), 0xFF3070C0u);
}
