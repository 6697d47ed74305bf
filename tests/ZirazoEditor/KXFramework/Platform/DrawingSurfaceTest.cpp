// The drawing surface's own rectangle fills and its clip, compared with what cairo draws for the
// same rectangle given as a path.
#include "KXFramework/Platform/Drawing/DrawingSurface.h"
#include "KXFramework/Platform/Drawing/PixelImage.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include <optional>
#include <string>

using namespace KX::Platform;

namespace {

constexpr int32_t kSize = 24;
constexpr uint32_t kGround = 0xFF336699;

struct Box {
    double x, y, width, height;
};

struct FillCase {
    std::string name;
    double tx, ty;
    std::optional<Box> clip;
    Box rect;
    uint32_t argb;
    bool highSpeed;
};

SurfacePath RectanglePath(const Box& r)
{
    SurfacePath path;
    path.figures.push_back({{{float(r.x), float(r.y)}, {float(r.x + r.width), float(r.y)},
                                {float(r.x + r.width), float(r.y + r.height)}, {float(r.x), float(r.y + r.height)}},
        true});
    return path;
}

void Prepare(DrawingSurface& surface, const FillCase& c)
{
    surface.FillPixels(0, 0, kSize, kSize, kGround);
    surface.FillPixels(0, 0, kSize / 2, kSize / 2, 0x80FF0000);
    if (c.highSpeed)
        surface.SetHighSpeedQuality();
    surface.SetTranslation(c.tx, c.ty);
    if (c.clip)
        surface.SetClip(c.clip->x, c.clip->y, c.clip->width, c.clip->height);
}

} // namespace

TEST(DrawingSurface, RectangleFillsMatchCairoPathFills)
{
    const FillCase cases[] = {
        {"opaque whole pixels", 0, 0, std::nullopt, {2, 3, 10, 6}, 0xFF20C040, true},
        {"translated into a clip", 5, 3, Box{-2, 0, 8, 8}, {-4, -4, 12, 30}, 0xFFFFFFFF, true},
        {"beyond every edge", 0, 0, std::nullopt, {-5, -5, 1000, 1000}, 0xFF000000, true},
        {"clip beyond the surface", 0, 0, Box{-50, 10, 500, 5}, {0, 0, kSize, kSize}, 0xFF0000FF, true},
        {"fractional rectangle", 0, 0, std::nullopt, {2.5, 1.5, 4, 4.25}, 0xFF00FF00, true},
        {"fractional clip", 0, 0, Box{1.5, 2.25, 9, 7.5}, {0, 0, 20, 20}, 0xFF00FF00, true},
        {"fractional translation", 0.5, 0, Box{0, 0, 10, 10}, {1, 1, 6, 6}, 0xFFFF00FF, true},
        {"antialiased fractional clip", 0, 0, Box{1.5, 2.5, 9, 7}, {0, 0, 20, 20}, 0xFF00FF00, false},
        {"half transparent", 2, 2, Box{0, 0, 9, 9}, {1, 1, 12, 12}, 0x8000FF00, true},
        {"empty clip", 0, 0, Box{4, 4, 0, 5}, {0, 0, 20, 20}, 0xFF00FF00, true},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingSurface direct(kSize, kSize), path(kSize, kSize);
        Prepare(direct, c);
        Prepare(path, c);
        direct.FillRect(c.rect.x, c.rect.y, c.rect.width, c.rect.height, c.argb);
        path.FillPath(RectanglePath(c.rect), c.argb, 1.0f, 1.0f);
        const std::vector<uint32_t> a = direct.ReadRows(0, 0, kSize, kSize), b = path.ReadRows(0, 0, kSize, kSize);
        int32_t differing = 0;
        for (size_t i = 0; i < a.size(); ++i)
            differing += a[i] != b[i];
        EXPECT_EQ(differing, 0);
    }
}

TEST(DrawingSurface, ClipStaysWhereItWasSetWhenTheTranslationMoves)
{
    DrawingSurface surface(kSize, kSize);
    surface.SetHighSpeedQuality();
    surface.SetTranslation(4, 4);
    surface.SetClip(0, 0, 4, 4);
    surface.SetTranslation(0, 0);
    // Drawn through cairo (half transparent) and directly (opaque): both stay inside (4, 4)-(8, 8).
    surface.FillRect(0, 0, kSize, kSize, 0x80FF0000);
    surface.FillRect(0, 0, 6, 6, 0xFF0000FF);
    EXPECT_EQ(surface.GetPixel(3, 3), 0u);
    EXPECT_EQ(surface.GetPixel(4, 4), 0xFF0000FFu);
    EXPECT_EQ(surface.GetPixel(5, 5), 0xFF0000FFu);
    EXPECT_EQ(surface.GetPixel(6, 6) >> 24, 0x80u);
    EXPECT_EQ(surface.GetPixel(7, 7) >> 24, 0x80u);
    EXPECT_EQ(surface.GetPixel(8, 8), 0u);
}

TEST(DrawingSurface, ClipsSetInTurnEachHoldForWhatIsDrawnUnderThem)
{
    DrawingSurface surface(kSize, kSize);
    surface.SetHighSpeedQuality();
    // A path goes through cairo, an opaque rectangle does not.
    surface.SetClip(0, 0, 4, kSize);
    surface.FillPath(RectanglePath({0, 0, kSize, kSize}), 0xFFFF0000, 1.0f, 1.0f);
    surface.SetClip(4, 0, 4, kSize);
    surface.FillRect(0, 0, kSize, kSize, 0xFF00FF00);
    // Back to the first clip, already held by cairo, then to none.
    surface.SetClip(0, 0, 4, kSize);
    surface.FillRect(0, 0, kSize, 2, 0xFF0000FF);
    surface.ResetClip();
    surface.FillRect(20, 20, 2, 2, 0x80FFFFFF);
    EXPECT_EQ(surface.GetPixel(1, 5), 0xFFFF0000u);
    EXPECT_EQ(surface.GetPixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(surface.GetPixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(surface.GetPixel(5, 1), 0xFF00FF00u);
    EXPECT_EQ(surface.GetPixel(9, 5), 0u);
    EXPECT_EQ(surface.GetPixel(21, 21) >> 24, 0x80u);
}

// A clip is handed on only when something is drawn under it; what comes between its call and the
// drawing must leave it as the call made it, or not at all.
struct ClipSettlingCase {
    const char* name;
    std::function<void(DrawingSurface&)> steps;
    // The alpha of (0, 5) and (9, 5) after an opaque path over the whole surface.
    uint32_t leftAlpha, rightAlpha;
};

TEST(DrawingSurface, AClipCountsAsItsCallLeftIt)
{
    const ClipSettlingCase cases[] = {
        {"a clip replaced before anything is drawn holds no more",
            [](DrawingSurface& s) {
                s.SetHighSpeedQuality();
                s.SetClip(0, 0, 4, kSize);
                s.SetClip(8, 0, 4, kSize);
            },
            0x00, 0xFF},
        {"a clip reset before anything is drawn holds no more",
            [](DrawingSurface& s) {
                s.SetHighSpeedQuality();
                s.SetClip(0, 0, 4, kSize);
                s.ResetClip();
            },
            0xFF, 0xFF},
        {"a clip keeps the smoothing in force at its call",
            [](DrawingSurface& s) {
                s.SetClip(0.5, 0, 4, kSize);
                s.SetHighSpeedQuality();
            },
            0x80, 0x00},
    };
    for (const ClipSettlingCase& c : cases) {
        DrawingSurface surface(kSize, kSize);
        c.steps(surface);
        surface.FillPath(RectanglePath({0, 0, kSize, kSize}), 0xFF00FF00, 1.0f, 1.0f);
        EXPECT_EQ(surface.GetPixel(0, 5) >> 24, c.leftAlpha) << c.name;
        EXPECT_EQ(surface.GetPixel(9, 5) >> 24, c.rightAlpha) << c.name;
    }
}

TEST(DrawingSurface, ResetGivesANewSurfacesPixelsAndState)
{
    DrawingSurface surface(kSize, kSize);
    surface.FillPixels(0, 0, kSize, kSize, 0xFFFF0000);
    surface.SetHighSpeedQuality();
    surface.SetTranslation(10, 10);
    surface.SetClip(0, 0, 2, 2);
    surface.FillPath(RectanglePath({0, 0, 4, 4}), 0x80FFFFFF, 1.0f, 1.0f);
    surface.Reset();
    EXPECT_EQ(surface.GetWidth(), kSize);
    EXPECT_EQ(surface.GetPixel(0, 0), 0u);
    EXPECT_EQ(surface.GetPixel(10, 10), 0u);
    // No translation and no clip are left.
    surface.FillPath(RectanglePath({0, 0, kSize, kSize}), 0xFF00FF00, 1.0f, 1.0f);
    EXPECT_EQ(surface.GetPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(surface.GetPixel(kSize - 1, kSize - 1), 0xFF00FF00u);
}

// Whatever comes first after a reset (a read, a fill of part or of all, a draw through cairo,
// a surface drawn over it or drawn from it) finds the pixels of a new surface.
TEST(DrawingSurface, AResetSurfaceIsClearToWhateverComesFirst)
{
    DrawingSurface stamp(4, 4);
    stamp.FillPixels(0, 0, 4, 4, 0x80FF8000);
    struct FirstUse {
        std::string name;
        std::function<void(DrawingSurface&)> use;
    };
    const FirstUse uses[] = {
        {"nothing", [](DrawingSurface&) {}},
        {"part filled", [](DrawingSurface& s) { s.FillPixels(2, 2, 5, 5, 0xFF00FF00); }},
        {"all filled", [](DrawingSurface& s) { s.FillPixels(0, 0, kSize, kSize, 0xFF00FF00); }},
        {"all filled, then a blend", [](DrawingSurface& s) {
             s.FillRect(0, 0, kSize, kSize, 0xFF0000FF);
             s.FillRect(1, 1, 6, 6, 0x40FFFFFF);
         }},
        {"blended through cairo", [](DrawingSurface& s) { s.FillRect(1.5, 1, 8, 8, 0x80FFFFFF); }},
        {"a surface drawn over it", [&](DrawingSurface& s) { s.DrawSurface(stamp, 3, 3, 0, 0, 4, 4); }},
        {"drawn into another", [](DrawingSurface& s) {
             DrawingSurface other(kSize, kSize);
             other.FillPixels(0, 0, kSize, kSize, 0xFF123456);
             other.DrawSurface(s, 0.5, 0, 0, 0, kSize, kSize);
             other.DrawSurface(s, 0, 0, 0, 0, kSize, kSize);
             s.FillPixels(0, 0, kSize, kSize, other.GetPixel(5, 5));
         }},
    };
    for (const FirstUse& u : uses) {
        SCOPED_TRACE(u.name);
        DrawingSurface reset(kSize, kSize), fresh(kSize, kSize);
        reset.FillPixels(0, 0, kSize, kSize, 0xFFFF0000);
        reset.FillRect(0.5, 0.5, 4, 4, 0x80FFFFFF);
        reset.Reset();
        u.use(reset);
        u.use(fresh);
        EXPECT_EQ(reset.ReadRows(0, 0, kSize, kSize), fresh.ReadRows(0, 0, kSize, kSize));
    }
}

namespace {

// A surface of white pixels made and dropped: the next surface of its size is likely given its
// memory.
void LeaveWhiteMemoryBehind()
{
    DrawingSurface used(kSize, kSize);
    used.FillPixels(0, 0, kSize, kSize, 0xFFFFFFFF);
}

} // namespace

// A new surface is clear to whatever reads it first, even where the memory it was given last held
// other pixels: read itself, drawn over another (on whole pixels and through cairo), or partly
// replaced by an image.
TEST(DrawingSurface, ANewSurfaceIsClearOnItsMemoryLastUse)
{
    const std::vector<uint32_t> clear(size_t(kSize * kSize), 0);
    LeaveWhiteMemoryBehind();
    {
        DrawingSurface fresh(kSize, kSize);
        EXPECT_EQ(fresh.ReadRows(0, 0, kSize, kSize), clear);
    }
    DrawingSurface ground(kSize, kSize);
    ground.FillPixels(0, 0, kSize, kSize, kGround);
    const std::vector<uint32_t> groundRows = ground.ReadRows(0, 0, kSize, kSize);
    LeaveWhiteMemoryBehind();
    {
        DrawingSurface fresh(kSize, kSize);
        ground.DrawSurface(fresh, 0, 0, 0, 0, kSize, kSize);
        ground.DrawSurface(fresh, 0.5, 0.25, 0, 0, kSize, kSize);
        EXPECT_EQ(ground.ReadRows(0, 0, kSize, kSize), groundRows) << "a new surface drawn over another changes nothing";
    }
    std::vector<uint32_t> words(4, 0xFF102030);
    const std::unique_ptr<PixelImage> image = PixelImage::WrapPixels(2, 2, 8, reinterpret_cast<uint8_t*>(words.data()));
    LeaveWhiteMemoryBehind();
    DrawingSurface partly(kSize, kSize);
    ASSERT_TRUE(partly.ReplaceWithImage(*image, 0, 0, 2, 2, 2, 2));
    EXPECT_EQ(partly.GetPixel(1, 1), 0xFF102030u);
    EXPECT_EQ(partly.GetPixel(2, 0), 0u) << "beside the image";
    EXPECT_EQ(partly.GetPixel(kSize - 1, kSize - 1), 0u);
}

TEST(DrawingSurface, OnlyTheLastTranslationBeforeADrawingCounts)
{
    DrawingSurface surface(kSize, kSize);
    surface.SetHighSpeedQuality();
    surface.SetTranslation(5, 5);
    surface.SetTranslation(2, 3);
    surface.FillPath(RectanglePath({0, 0, 1, 1}), 0x80FF0000, 1.0f, 1.0f);
    surface.SetTranslation(9, 9);
    surface.DrawLine({0, 0}, {2, 0}, 0xFF00FF00, 1.0f);
    EXPECT_EQ(surface.GetPixel(2, 3) >> 24, 0x80u);
    EXPECT_EQ(surface.GetPixel(5, 5), 0u);
    EXPECT_EQ(surface.GetPixel(9, 9), 0xFF00FF00u);
    EXPECT_EQ(surface.GetPixel(10, 9), 0xFF00FF00u);
    EXPECT_EQ(surface.GetPixel(9, 10), 0u);
}

namespace {

constexpr int32_t kSourceWidth = 10, kSourceHeight = 8;

// Straight ARGB words: a row of opaque pixels, a row of clear ones, then every kind of alpha
// beside each other (so that runs of four are mixed) over changing colours.
std::vector<uint32_t> SourceWords()
{
    const std::array<uint32_t, 8> alphas = {0x00, 0x01, 0x40, 0x7F, 0x80, 0xC0, 0xFE, 0xFF};
    std::vector<uint32_t> words(size_t(kSourceWidth * kSourceHeight));
    for (int32_t y = 0; y < kSourceHeight; ++y)
        for (int32_t x = 0; x < kSourceWidth; ++x) {
            const uint32_t colour = (uint32_t(x * 37 + y * 11) & 0xFF) << 16 | (uint32_t(x * 91 + 7) & 0xFF) << 8 | (uint32_t(y * 53 + 200) & 0xFF);
            const uint32_t alpha = y == 0 ? 0xFF : y == 1 ? 0x00 : alphas[size_t(x + y) % alphas.size()];
            words[size_t(y * kSourceWidth + x)] = alpha << 24 | (alpha == 0 ? 0 : colour);
        }
    return words;
}

struct SurfaceDrawCase {
    std::string name;
    double tx, ty;
    std::optional<Box> clip;
    double x, y;
    int32_t sourceX, sourceY, width, height;
};

void PrepareTarget(DrawingSurface& surface, const SurfaceDrawCase& c)
{
    surface.FillPixels(0, 0, kSize, kSize, kGround);
    surface.FillPixels(0, 0, kSize / 2, kSize / 2, 0x80FF0000);
    surface.FillPixels(kSize - 6, 0, 6, kSize, 0);
    surface.FillPixels(0, kSize - 5, kSize, 2, 0x3000FF00);
    surface.SetHighSpeedQuality();
    surface.SetTranslation(c.tx, c.ty);
    if (c.clip)
        surface.SetClip(c.clip->x, c.clip->y, c.clip->width, c.clip->height);
}

struct ReplaceCase {
    std::string name;
    int32_t sourceX, sourceY, sourceWidth, sourceHeight, width, height;
    bool taken;
};

// Replaces pixels of a surface whose clearing is still pending and compares them with the reference
// drawn at high speed onto a clear surface; a refused replacement leaves the surface clear.
template <class Replace, class Draw>
void ExpectReplacedAsDrawn(const ReplaceCase& c, Replace replace, Draw draw)
{
    SCOPED_TRACE(c.name);
    DrawingSurface replaced(kSize, kSize), reference(kSize, kSize);
    replaced.FillPixels(0, 0, kSize, kSize, kGround);
    replaced.Reset(); // the pixels are cleared on their next use
    EXPECT_EQ(replace(replaced), c.taken);
    reference.SetHighSpeedQuality();
    if (c.taken)
        draw(reference);
    EXPECT_EQ(replaced.ReadRows(0, 0, kSize, kSize), reference.ReadRows(0, 0, kSize, kSize));
}

} // namespace

// A surface drawn over another (the renderer's cached bitmaps) gives the pixels cairo gives for
// the same premultiplied image at the same place, wherever it lands and whatever clips it.
TEST(DrawingSurface, SurfaceDrawnOverAnotherMatchesCairosImageDraw)
{
    std::vector<uint32_t> words = SourceWords();
    const std::unique_ptr<PixelImage> image = PixelImage::WrapPixels(kSourceWidth, kSourceHeight, kSourceWidth * 4,
        reinterpret_cast<uint8_t*>(words.data()));
    ASSERT_TRUE(image);
    DrawingSurface source(kSourceWidth, kSourceHeight);
    for (int32_t y = 0; y < kSourceHeight; ++y)
        for (int32_t x = 0; x < kSourceWidth; ++x)
            source.SetPixel(x, y, words[size_t(y * kSourceWidth + x)]);
    const SurfaceDrawCase cases[] = {
        {"inside, unclipped", 0, 0, std::nullopt, 3, 4, 0, 0, kSourceWidth, kSourceHeight},
        {"translated under a clip", 2, 1, Box{1, 1, 6, 5}, 0, 0, 0, 0, kSourceWidth, kSourceHeight},
        {"off the top left", 0, 0, std::nullopt, -3, -2, 0, 0, kSourceWidth, kSourceHeight},
        {"off the bottom right", 0, 0, std::nullopt, 18, 20, 0, 0, kSourceWidth, kSourceHeight},
        {"part of the source", 1, 1, std::nullopt, 5, 5, 2, 1, 5, 4},
        {"clip beyond the surface", 0, 0, Box{-50, 3, 500, 6}, 12, 0, 0, 0, kSourceWidth, kSourceHeight},
        {"empty clip", 0, 0, Box{4, 4, 0, 5}, 3, 3, 0, 0, kSourceWidth, kSourceHeight},
        {"fractional clip", 0, 0, Box{1.5, 2.25, 9, 7.5}, 2, 2, 0, 0, kSourceWidth, kSourceHeight},
    };
    for (const SurfaceDrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingSurface drawn(kSize, kSize), reference(kSize, kSize);
        PrepareTarget(drawn, c);
        PrepareTarget(reference, c);
        drawn.DrawSurface(source, c.x, c.y, c.sourceX, c.sourceY, c.width, c.height);
        reference.DrawImage(*image, c.sourceX, c.sourceY, c.width, c.height, c.x, c.y, c.width, c.height);
        const std::vector<uint32_t> a = drawn.ReadRows(0, 0, kSize, kSize), b = reference.ReadRows(0, 0, kSize, kSize);
        int32_t differing = 0;
        for (size_t i = 0; i < a.size(); ++i)
            differing += a[i] != b[i];
        EXPECT_EQ(differing, 0);
        DrawingSurface untouched(kSize, kSize);
        PrepareTarget(untouched, c);
        EXPECT_EQ(a == untouched.ReadRows(0, 0, kSize, kSize), c.clip && c.clip->width == 0) << "what the draw changed";
    }
}

// An image put into a surface (the renderer's cache of an image shown whole) holds what drawing it
// at high speed onto a clear surface gives, at its own size or scaled, and on a surface whose
// clearing is still pending; a rectangle the image or the surface cannot hold changes nothing.
TEST(DrawingSurface, ImageReplacingPixelsMatchesDrawingItOntoAClearSurface)
{
    std::vector<uint32_t> words = SourceWords();
    const std::unique_ptr<PixelImage> image = PixelImage::WrapPixels(kSourceWidth, kSourceHeight, kSourceWidth * 4,
        reinterpret_cast<uint8_t*>(words.data()));
    ASSERT_TRUE(image);
    const ReplaceCase cases[] = {
        {"the whole image", 0, 0, kSourceWidth, kSourceHeight, kSourceWidth, kSourceHeight, true},
        {"a part off its corner", 3, 1, 6, 5, 6, 5, true},
        {"its last column", kSourceWidth - 1, 0, 1, kSourceHeight, 1, kSourceHeight, true},
        {"shrunk to two thirds", 0, 0, kSourceWidth, kSourceHeight, 7, 5, true},
        {"shrunk to a few pixels", 0, 0, kSourceWidth, kSourceHeight, 3, 2, true},
        {"grown", 0, 0, kSourceWidth, kSourceHeight, 23, 17, true},
        {"a part stretched one way", 2, 2, 5, 6, 20, 6, true},
        {"one pixel filling a square", 4, 3, 1, 1, 5, 5, true},
        {"leaving the image", 4, 0, kSourceWidth, kSourceHeight, kSourceWidth, kSourceHeight, false},
        {"an empty source", 0, 0, 0, 4, 3, 3, false},
        {"an empty destination", 0, 0, kSourceWidth, kSourceHeight, 5, 0, false},
        {"larger than the surface", 0, 0, kSourceWidth, kSourceHeight, kSize + 1, 4, false},
    };
    for (const ReplaceCase& c : cases)
        ExpectReplacedAsDrawn(
            c,
            [&](DrawingSurface& replaced) {
                return replaced.ReplaceWithImage(*image, c.sourceX, c.sourceY, c.sourceWidth, c.sourceHeight, c.width, c.height);
            },
            [&](DrawingSurface& reference) {
                reference.DrawImage(*image, c.sourceX, c.sourceY, c.sourceWidth, c.sourceHeight, 0, 0, c.width, c.height);
            });
    DrawingSurface untouched(4, 4);
    untouched.FillPixels(0, 0, 4, 4, kGround);
    EXPECT_FALSE(untouched.ReplaceWithImage(*image, 0, 0, kSourceWidth, kSourceHeight, 5, 4));
    EXPECT_EQ(untouched.GetPixel(3, 3), kGround) << "a refused image changes nothing";
}

// Tiles put into a surface are the pixels of each tile drawn at its place onto a clear surface.
TEST(DrawingSurface, TilesReplacingPixelsMatchDrawingEachTile)
{
    std::vector<uint32_t> words = SourceWords();
    const std::unique_ptr<PixelImage> image = PixelImage::WrapPixels(kSourceWidth, kSourceHeight, kSourceWidth * 4,
        reinterpret_cast<uint8_t*>(words.data()));
    ASSERT_TRUE(image);
    const ReplaceCase cases[] = {
        {"two and a half tiles each way", 0, 0, kSourceWidth, kSourceHeight, 25 * kSourceWidth / 10 - 1, 20, true},
        {"a part off its corner, many times", 3, 1, 4, 3, kSize, kSize, true},
        {"one pixel", 5, 4, 1, 1, 9, 7, true},
        {"a tile larger than the place", 0, 0, kSourceWidth, kSourceHeight, 6, 3, true},
        {"one column of tiles", 2, 0, 3, kSourceHeight, 3, kSize, true},
        {"leaving the image", 4, 0, kSourceWidth, kSourceHeight, 12, 12, false},
        {"an empty destination", 0, 0, 4, 4, 0, 5, false},
        {"larger than the surface", 0, 0, 4, 4, kSize, kSize + 1, false},
    };
    for (const ReplaceCase& c : cases)
        ExpectReplacedAsDrawn(
            c,
            [&](DrawingSurface& replaced) {
                return replaced.ReplaceWithTiles(*image, c.sourceX, c.sourceY, c.sourceWidth, c.sourceHeight, c.width, c.height);
            },
            [&](DrawingSurface& reference) {
                reference.SetClip(0, 0, c.width, c.height);
                for (int32_t x = 0; x < c.width; x += c.sourceWidth)
                    for (int32_t y = 0; y < c.height; y += c.sourceHeight)
                        reference.DrawImage(*image, c.sourceX, c.sourceY, c.sourceWidth, c.sourceHeight, x, y,
                            c.sourceWidth, c.sourceHeight);
            });
}

// Every alpha with every channel value is premultiplied as a pixel set on its own is, whichever
// way the image reaches the surface (its own pixels taken four at a time, mixed with opaque and
// clear neighbours).
TEST(DrawingSurface, ImagePixelsArePremultipliedAsSinglePixelsAre)
{
    constexpr int32_t kSide = 256;
    std::vector<uint32_t> words(size_t(kSide * kSide));
    for (int32_t a = 0; a < kSide; ++a)
        for (int32_t c = 0; c < kSide; ++c)
            words[size_t(a * kSide + c)] = uint32_t(a) << 24 | uint32_t(c) << 16 | uint32_t(255 - c) << 8 | uint32_t(c * 7 & 0xFF);
    const std::unique_ptr<PixelImage> image = PixelImage::WrapPixels(kSide, kSide, kSide * 4, reinterpret_cast<uint8_t*>(words.data()));
    ASSERT_TRUE(image);
    DrawingSurface replaced(kSide, kSide), drawn(kSide, kSide), single(kSide, kSide);
    ASSERT_TRUE(replaced.ReplaceWithImage(*image, 0, 0, kSide, kSide, kSide, kSide));
    drawn.DrawImage(*image, 0, 0, kSide, kSide, 0, 0, kSide, kSide);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            single.SetPixel(x, y, words[size_t(y * kSide + x)]);
    const std::vector<uint32_t> expected = single.ReadRows(0, 0, kSide, kSide);
    EXPECT_TRUE(replaced.ReadRows(0, 0, kSide, kSide) == expected);
    EXPECT_TRUE(drawn.ReadRows(0, 0, kSide, kSide) == expected);
}

// Every alpha over targets of every shade, in rows long enough to be taken many pixels at a time
// and with a tail: a surface drawn over another gives what cairo gives for the same image.
TEST(DrawingSurface, EveryAlphaDrawnOverAnotherMatchesCairo)
{
    constexpr int32_t kWidth = 67, kHeight = 4; // 268 pixels: every alpha, and a tail of three
    std::vector<uint32_t> words(size_t(kWidth * kHeight));
    for (size_t i = 0; i < words.size(); ++i) {
        const uint32_t alpha = uint32_t(i % 256), shade = uint32_t(i * 37 % 256);
        words[i] = alpha << 24 | (alpha == 0 ? 0 : shade << 16 | (255 - shade) << 8 | uint32_t(i * 11 % 256));
    }
    const std::unique_ptr<PixelImage> image = PixelImage::WrapPixels(kWidth, kHeight, kWidth * 4, reinterpret_cast<uint8_t*>(words.data()));
    ASSERT_TRUE(image);
    DrawingSurface source(kWidth, kHeight);
    ASSERT_TRUE(source.ReplaceWithImage(*image, 0, 0, kWidth, kHeight, kWidth, kHeight));
    DrawingSurface drawn(kWidth + 2, kHeight), reference(kWidth + 2, kHeight);
    for (DrawingSurface* target : {&drawn, &reference})
        for (int32_t x = 0; x < kWidth + 2; ++x)
            target->FillPixels(x, 0, 1, kHeight, 0xFF000000u | uint32_t(x * 3) << 16 | uint32_t(255 - x) << 8 | uint32_t(x * 7 % 256));
    drawn.DrawSurface(source, 1, 0, 0, 0, kWidth, kHeight);
    reference.DrawImage(*image, 0, 0, kWidth, kHeight, 1, 0, kWidth, kHeight);
    EXPECT_TRUE(drawn.ReadRows(0, 0, kWidth + 2, kHeight) == reference.ReadRows(0, 0, kWidth + 2, kHeight));
}

// Pixels beyond the source's edge are clear: they leave the target as it was.
TEST(DrawingSurface, SurfaceDrawnBeyondItsSourceLeavesTheRestAlone)
{
    DrawingSurface source(4, 4), drawn(kSize, kSize), reference(kSize, kSize);
    source.FillPixels(0, 0, 4, 4, 0xFF102030);
    for (DrawingSurface* target : {&drawn, &reference})
        target->FillPixels(0, 0, kSize, kSize, kGround);
    drawn.DrawSurface(source, 5, 6, 2, 1, 10, 10);
    reference.DrawSurface(source, 5, 6, 2, 1, 2, 3);
    EXPECT_EQ(drawn.ReadRows(0, 0, kSize, kSize), reference.ReadRows(0, 0, kSize, kSize));
    EXPECT_EQ(drawn.GetPixel(6, 8), 0xFF102030u);
    EXPECT_EQ(drawn.GetPixel(7, 8), kGround);
}

namespace {

// The first row of a 100 x 16 surface that text drawn at (2, 2) inks; -1 when none.
int32_t TopInkedRow(const std::string& text)
{
    DrawingSurface surface(100, 16);
    surface.SetHighSpeedQuality();
    surface.DrawText(text, {"DejaVu Sans", 8.0, 0}, 2, 2, 0xFFFFFFFF);
    const std::vector<uint32_t> pixels = surface.ReadRows(0, 0, 100, 16);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 100; ++x)
            if ((pixels[size_t(y) * 100 + size_t(x)] >> 24) > 0x40)
                return y;
    return -1;
}

} // namespace

// A caption's letters keep their top row in a small face: a run of capitals starts on the row its
// first letter drawn alone starts on ("CUTOFF" lost that row and read "CUIOFF").
TEST(DrawingSurface, ARunOfCapitalsInASmallFaceKeepsTheTopRowOfItsLetters)
{
    for (const char* caption : {"CUTOFF", "FB/EXT IN", "ATTACK", "EG AMOUNT"}) {
        SCOPED_TRACE(caption);
        const int32_t alone = TopInkedRow(std::string(1, caption[0]));
        ASSERT_GE(alone, 0);
        EXPECT_EQ(TopInkedRow(caption), alone);
    }
}

namespace {

// The pixels of a text drawn at (2, 2) in the skin's 12-pixel face on a 120 x 20 surface.
std::vector<uint32_t> TextPixels(const std::string& text)
{
    DrawingSurface surface(120, 20);
    surface.DrawText(text, {"DejaVu Sans", 12.0, 0}, 2, 2, 0xFFFFFFFF);
    return surface.ReadRows(0, 0, 120, 20);
}

// The last column the pixels ink; -1 when none.
int32_t RightmostInkedColumn(const std::vector<uint32_t>& pixels)
{
    int32_t rightmost = -1;
    for (size_t i = 0; i < pixels.size(); ++i)
        if ((pixels[i] >> 24) != 0)
            rightmost = std::max(rightmost, int32_t(i % 120));
    return rightmost;
}

} // namespace

// Japanese in an author's name and an emoji in a note are drawn in an installed face that has
// them, not as the skin face's box for a character it lacks (the box every face draws for a
// character no installed face has, U+10FFFD); what the skin's face has stays in it.
TEST(DrawingSurface, CharactersTheSkinFaceLacksAreDrawnInAFaceThatHasThem)
{
    const std::vector<uint32_t> box = TextPixels("\xF4\x8F\xBF\xBD");
    ASSERT_GT(RightmostInkedColumn(box), 0) << "no box drawn for a character no face has";
    for (const char* character : {"日", "語", "🎹"}) {
        SCOPED_TRACE(character);
        const std::vector<uint32_t> drawn = TextPixels(character);
        EXPECT_GT(RightmostInkedColumn(drawn), 0);
        EXPECT_TRUE(drawn != box) << "drawn as the box for a character no face has";
    }
    // "Jörg " keeps the skin's letters, and the whole name is measured as wide as it is drawn.
    const std::vector<uint32_t> latin = TextPixels("Jörg"), mixed = TextPixels("Jörg 日本語 🎹");
    for (size_t i = 0; i < latin.size(); ++i)
        if (int32_t(i % 120) <= RightmostInkedColumn(latin))
            ASSERT_EQ(mixed[i], latin[i]) << "column " << i % 120 << ", row " << i / 120;
    const TextRangeBounds measured = MeasureTextRange("Jörg 日本語 🎹", 0, std::string("Jörg 日本語 🎹").size(), {"DejaVu Sans", 12.0, 0});
    EXPECT_GE(2 + measured.width, RightmostInkedColumn(mixed));
    EXPECT_LE(2 + measured.width, RightmostInkedColumn(mixed) + 4);
}
