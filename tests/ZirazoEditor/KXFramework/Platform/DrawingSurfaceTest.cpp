// The drawing surface's own rectangle fills and its clip, compared with what cairo draws for the
// same rectangle given as a path.
#include "KXFramework/Platform/DrawingSurface.h"

#include <gtest/gtest.h>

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
