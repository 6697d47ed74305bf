/*
 * Checks what a visual part draws, which colour it reports at a point and how long it lives. Parts
 * come either straight from Create or from their descriptor, which caches the one it hands out.
 * Drawing goes to a recording renderer, so the tests read back the calls and their rectangles
 * instead of pixels. Colours at a point are read as ARGB, with transparent white for a point
 * outside the part.
 */
#include "KXFramework/ControlBase/Looks/VisualPart.h"

#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

using KX::ColorF;
using KX::ConstRCPtr;
using KX::LColorizer;
using KX::LVisualPart;
using KX::LVisualPartDescriptor;
using KX::ResizeType;

namespace {

// Create gives a part that its descriptor doesn't know of, so two calls with equal arguments still
// give two parts.
ConstRCPtr<LVisualPart> SolidPart(KX::BitmapSize size, ResizeType resize, float alpha)
{
    const auto blue = LColorizer::GetAnonymousColorizer(ColorF{0, 0, 1, 1}, LColorizer::kSolid);
    return LVisualPart::Create(LVisualPartDescriptor::GetAnonymousColorPart(blue, size, resize, alpha, {}));
}

// A 4 × 4 transparent bitmap whose pixel (2, 2) alone is opaque red.
ConstRCPtr<KX::LBitmap> MarkedBitmap()
{
    const auto bitmap = KX::LBitmap::CreateFilledBitmap({4, 4}, ColorF{0, 0, 0, 0});
    *bitmap->LockBitmapData()->GetPixelAddress(2, 2) = 0xFFFF0000u;
    return bitmap;
}

} // namespace

TEST(VisualPart, SolidPartsFillOrDrawNothing)
{
    auto renderer = KXTest::RecordingRenderer::Make();
    // With alpha 0 not even an empty call is recorded, so the fill checked below is the first
    // entry.
    SolidPart({8, 7}, ResizeType::Stretch, 0.0f)->Draw(*renderer, 20, 20);
    EXPECT_TRUE(renderer->calls.empty());
    SolidPart({8, 7}, ResizeType::Center, 1.0f)->Draw(*renderer, 20, 20);
    ASSERT_EQ(1u, renderer->calls.size());
    const auto& fill = renderer->calls[0];
    EXPECT_EQ("FillRect", fill.operation);
    // Centring keeps the part's own 8 × 7 size: (20 - 8) / 2 is 6 across, and (20 - 7) / 2 = 6.5
    // down comes out as 6.
    EXPECT_EQ(6, fill.rect.x);
    EXPECT_EQ(6, fill.rect.y);
    EXPECT_EQ(8, fill.rect.width);
    EXPECT_EQ(7, fill.rect.height);
    EXPECT_TRUE(fill.flag);
}

TEST(VisualPart, BitmapPartsDrawTheirBitmap)
{
    const auto part = LVisualPart::Create(LVisualPartDescriptor::GetAnonymousBitmapPart(MarkedBitmap(), ResizeType::Tile, 1.0f, {}));
    auto renderer = KXTest::RecordingRenderer::Make();
    part->Draw(*renderer, 19.5f, 20.4f);
    ASSERT_EQ(1u, renderer->calls.size());
    EXPECT_EQ("DrawBitmap", renderer->calls[0].operation);
    // The size is rounded to whole pixels, 19.5 up and 20.4 down, so both sides are 20.
    EXPECT_EQ(20, renderer->calls[0].rect.width);
    EXPECT_EQ(20, renderer->calls[0].rect.height);
    EXPECT_EQ(ResizeType::Tile, renderer->calls[0].resize);
}

TEST(VisualPart, ColorAtPoint)
{
    const auto tiled = LVisualPart::Create(LVisualPartDescriptor::GetAnonymousBitmapPart(MarkedBitmap(), ResizeType::Tile, 1.0f, {}));
    // 9.6 rounds to column 10, and 10 mod 4 is 2, so the point falls on the marked pixel of the
    // third tile.
    EXPECT_EQ(0xFFFF0000u, tiled->GetColorAtPoint(9.6f, 2.0f, 20, 20));
    EXPECT_EQ(0x00FFFFFFu, tiled->GetColorAtPoint(-1, 0));
    EXPECT_EQ(0x00FFFFFFu, tiled->GetColorAtPoint(4, 0));
    // The right edge is exclusive: column 20 is already outside a width of 20 and must not wrap
    // round to the next tile.
    EXPECT_EQ(0x00FFFFFFu, tiled->GetColorAtPoint(20.0f, 2.0f, 20, 20));
    // Drawn smaller, the block under a point still finds the one opaque pixel.
    const auto shrunk = LVisualPart::Create(LVisualPartDescriptor::GetAnonymousBitmapPart(MarkedBitmap(), ResizeType::Stretch, 1.0f, {}));
    // At half size each drawn point stands for a 2 × 2 block. Point (1, 1) covers columns and rows
    // 2 to 3, which include the marked pixel.
    EXPECT_EQ(0xFFFF0000u, shrunk->GetColorAtPoint(1.0f, 1.0f, 2, 2));
    EXPECT_EQ(0xFF0000FFu, SolidPart({5, 5}, ResizeType::Stretch, 1.0f)->GetColorAtPoint(3, 3));
    // A tiled part without extent answers transparent white instead of dividing by zero.
    EXPECT_EQ(0x00FFFFFFu, SolidPart({0, 4}, ResizeType::Tile, 1.0f)->GetColorAtPoint(3.0f, 1.0f, 10, 10));
}

TEST(VisualPart, DescriptorKeepsItsVisualPartWhileAnyoneHoldsIt)
{
    const auto blue = LColorizer::GetAnonymousColorizer(ColorF{0, 0, 1, 1}, LColorizer::kSolid);
    const auto descriptor = LVisualPartDescriptor::GetAnonymousColorPart(blue, {5, 6}, ResizeType::Tile, 1.0f, {});
    // Taken as a baseline, because the checks below are about the one reference the part adds.
    const int32_t descriptorHolders = descriptor->GetReferenceCount();
    {
        const auto part = descriptor->GetVisualPart();
        ASSERT_TRUE(part);
        EXPECT_EQ(part.Get(), descriptor->GetVisualPart().Get());
        // Of the two references one is the cache's, counted as internal, and one is this handle.
        // The part also holds its descriptor, so the two hold each other until the last outside
        // handle goes and the cache lets go too.
        EXPECT_EQ(1, part->GetInternalReferenceCount());
        EXPECT_EQ(2, part->GetReferenceCount());
        EXPECT_EQ(descriptor.Get(), part->GetDescriptor().Get());
        EXPECT_EQ(descriptorHolders + 1, descriptor->GetReferenceCount());
    }
    // The last holder let go: the cache dropped the part, and with it the part's hold on the descriptor.
    EXPECT_EQ(descriptorHolders, descriptor->GetReferenceCount());
    // After the drop the descriptor builds a part anew from its own values and caches it again,
    // hence the count of 2.
    const auto fresh = descriptor->GetVisualPart();
    EXPECT_EQ(2, fresh->GetReferenceCount());
    EXPECT_EQ(5, fresh->GetSize().width);
}

TEST(VisualPart, APartMadeDirectlyIsNotCached)
{
    const auto part = SolidPart({3, 3}, ResizeType::Stretch, 1.0f);
    // S_FALSE says there was no internal reference to give up. The cast is needed because Create
    // returns a pointer to const.
    EXPECT_EQ(KX::S_FALSE, const_cast<LVisualPart&>(*part).ReleaseInternalReferences());
    EXPECT_NE(part.Get(), part->GetDescriptor()->GetVisualPart().Get());
}
