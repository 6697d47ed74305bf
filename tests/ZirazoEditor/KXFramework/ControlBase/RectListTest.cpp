/*
 * Checks a region kept as a linked list of rectangles that do not overlap. Adding, subtracting and
 * intersecting cut rectangles into pieces, and the early tests fix the exact pieces and their
 * order, newest at the front. The later ones compare random sequences of operations with a bitmap
 * painted in step, where only the covered area counts. The last test follows the nodes through the
 * pool that all lists share.
 */
#include "KXFramework/ControlBase/Regions/RectList.h"

#include <gtest/gtest.h>

#include <bitset>
#include <random>
#include <vector>

namespace {

using KX::PixelRect;
using KX::RectList;

// Copies the rectangles from front to back, so comparisons check the order of the nodes as well as
// their values.
std::vector<PixelRect> Rects(const RectList& list)
{
    std::vector<PixelRect> rects;
    for (const RectList::Node* node = list.GetFirst(); node; node = node->next)
        rects.push_back(node->rect);
    return rects;
}

void AddAll(RectList& list, std::initializer_list<PixelRect> rects)
{
    for (const PixelRect& rect : rects)
        list.AddRect(rect);
}

TEST(RectList, AddingSplitsTheOlderRectanglesNewestFirst)
{
    RectList list;
    AddAll(list, {{5, 5, 15, 15}, {0, 0, 10, 10}});
    // The older rectangle loses its overlap {5, 5, 10, 10}. Its lower piece {5, 10, 15, 15} is put
    // in front first, then its right piece {10, 5, 15, 10}, and the new rectangle goes before
    // both.
    const std::vector<PixelRect> expected{{0, 0, 10, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}};
    EXPECT_EQ(Rects(list), expected);
}

TEST(RectList, EmptyAndRepeatedRectanglesAddNothing)
{
    RectList list;
    // The first has no width, the second has its bottom above its top; both count as empty.
    AddAll(list, {{3, 3, 3, 9}, {4, 8, 9, 2}});
    EXPECT_TRUE(list.IsEmpty());
    AddAll(list, {{1, 2, 3, 4}, {1, 2, 3, 4}});
    EXPECT_EQ(Rects(list), (std::vector<PixelRect>{{1, 2, 3, 4}}));
}

TEST(RectList, SubtractingATouchingRectangleChangesNothing)
{
    RectList list;
    list.AddRect(PixelRect{0, 0, 10, 10});
    RectList removed;
    // Right and bottom edges are exclusive, so a shared edge, or the shared corner at 0, 0 in the
    // last case, is no overlap.
    for (const PixelRect& touching : {PixelRect{10, 0, 20, 10}, PixelRect{0, 10, 10, 20}, PixelRect{-5, -5, 0, 0}})
        list.SubtractRect(touching, &removed);
    EXPECT_EQ(Rects(list), (std::vector<PixelRect>{{0, 0, 10, 10}}));
    EXPECT_TRUE(removed.IsEmpty());
}

TEST(RectList, SubtractingAnEmptyRectangleChangesNothing)
{
    RectList list;
    list.AddRect(PixelRect{0, 0, 30, 30});
    // These two lie inside the rectangle but have no height or no width. Cutting along them would
    // keep the area and still split the rectangle, which the comparison of the exact list would
    // show.
    list.SubtractRect({10, 15, 20, 15});
    list.SubtractRect({10, 5, 10, 25});
    EXPECT_EQ(Rects(list), (std::vector<PixelRect>{{0, 0, 30, 30}}));
}

TEST(RectList, SubtractMovesTheOverlapToTheOutputList)
{
    RectList list;
    list.AddRect(PixelRect{0, 0, 30, 30});
    RectList removed;
    list.SubtractRect({10, 10, 20, 20}, &removed);
    EXPECT_EQ(Rects(removed), (std::vector<PixelRect>{{10, 10, 20, 20}}));
    // The pieces above and below take the full width from 0 to 30; those at the left and right
    // only span the rows 10 to 20, so no pixel is covered twice.
    const std::vector<PixelRect> pieces{{20, 10, 30, 20}, {0, 10, 10, 20}, {0, 20, 30, 30}, {0, 0, 30, 10}};
    EXPECT_EQ(Rects(list), pieces) << "above, below, left, right: each inserted at the front";
}

TEST(RectList, BoundsOffsetCopyAndIntersection)
{
    RectList list;
    // Starts with values other than zero, so that the reset by the failed call can be seen.
    PixelRect bounds{1, 1, 1, 1};
    EXPECT_FALSE(list.GetBounds(bounds));
    EXPECT_EQ(bounds, PixelRect{});

    AddAll(list, {{0, 0, 5, 5}, {10, 20, 15, 30}});
    list.Offset(0, 0);
    list.Offset(2, -3);
    ASSERT_TRUE(list.GetBounds(bounds));
    EXPECT_EQ(bounds, (PixelRect{2, -3, 17, 27}));

    RectList copy;
    // The source is walked from its front and each node is put at the front of the copy, so the
    // order comes out reversed.
    copy.AppendCopy(list);
    const std::vector<PixelRect> reversed{{2, -3, 7, 2}, {12, 17, 17, 27}};
    EXPECT_EQ(Rects(copy), reversed);

    RectList empty;
    copy.IntersectWith(empty);
    EXPECT_TRUE(copy.IsEmpty());

    // The window cuts {2, -3, 7, 2} at the top to {2, 0, 7, 2}, and {12, 17, 17, 27} at the right
    // and bottom to {12, 17, 14, 20}. The result is again in reversed order.
    RectList window;
    window.AddRect(PixelRect{0, 0, 14, 20});
    list.IntersectWith(window);
    const std::vector<PixelRect> inside{{2, 0, 7, 2}, {12, 17, 14, 20}};
    EXPECT_EQ(Rects(list), inside);
}

// The rectangle is given as position and size, not as edges, and the offset is added to it before
// the test.
struct IntersectsCase {
    KX::RectT<double> rect;
    KX::PointT<double> offset;
    bool expected;
};

TEST(RectList, IntersectsOnDoubles)
{
    RectList list;
    list.AddRect(PixelRect{0, 0, 10, 10});
    // The offset cases show its sign: {20, 20, 4, 4} moved by -15 lands on 5 to 9, inside the
    // list's rectangle. A zero width or height never intersects, even at a point inside.
    const IntersectsCase cases[] = {
        {{2, 2, 3, 3}, {0, 0}, true},
        {{2, 2, 0, 3}, {0, 0}, false},
        {{2, 2, 3, 0}, {0, 0}, false},
        {{-5, -5, 5.4, 5.4}, {0, 0}, false},  // cut at 0, the rest rounds to an empty edge
        {{-5, -5, 6, 6}, {0, 0}, true},
        {{-20, -20, 10, 10}, {0, 0}, false},
        {{0, 0, 4, 4}, {-10, 0}, false},
        {{20, 20, 4, 4}, {-15, -15}, true},
        {{10, 0, 5, 5}, {0, 0}, false},        // only touches
        {{9.6, 0, 5, 5}, {0, 0}, false},       // rounds to the touching edge
        {{9.4, 0, 5, 5}, {0, 0}, true},
        {{3, 3, 2.220446049250313e-16, 5}, {0, 0}, false},
    };
    for (const IntersectsCase& c : cases)
        EXPECT_EQ(list.Intersects(c.rect, c.offset), c.expected) << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
}

TEST(RectList, FloatRectanglesRoundByHalfAndTruncate)
{
    RectList list;
    list.AddRect(KX::RectT<float>{1.4f, 1.6f, 2.5f, 3.4f});
    list.AddRect(KX::RectT<float>{-3.7f, 20.0f, 2.0f, 2.0f});
    list.AddRect(KX::RectT<float>{5.0f, 5.0f, 0.4f, 9.0f});
    // Coordinates get 0.5 added and are then cut towards zero: 1.4 gives 1, 1.6 gives 2, and -3.7
    // gives -3, where rounding down would give -4. The third rectangle, 0.4 wide, ends up without
    // width and is not added.
    const std::vector<PixelRect> expected{{-3, 20, -1, 22}, {1, 2, 4, 5}};
    EXPECT_EQ(Rects(list), expected);
}

struct SortCase {
    std::vector<PixelRect> added;
    std::vector<PixelRect> sorted;
};

TEST(RectList, SortByTopMergesTouchingNeighbours)
{
    // Two rectangles join when they share a whole edge: side by side with equal top and bottom, or
    // stacked with equal left and right.
    const SortCase cases[] = {
        {{{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {{{0, 0, 10, 10}, {0, 10, 10, 20}}, {{0, 0, 10, 20}}},
        // cut into four bands, then stacked back together across them
        {{{0, 5, 10, 15}, {20, 0, 30, 10}}, {{20, 0, 30, 10}, {0, 5, 10, 15}}},
        {{{0, 0, 10, 10}, {20, 0, 30, 10}, {40, 0, 50, 10}, {10, 0, 20, 10}, {30, 0, 40, 10}}, {{0, 0, 50, 10}}},
        // a pass without swaps ends the merging, though its last merge made two rectangles touch
        {{{10, 0, 20, 10}, {20, 0, 30, 10}, {0, 0, 10, 10}}, {{0, 0, 10, 10}, {10, 0, 30, 10}}},
    };
    for (const SortCase& c : cases) {
        RectList list;
        for (const PixelRect& rect : c.added)
            list.AddRect(rect);
        list.SortByTop();
        EXPECT_EQ(Rects(list), c.sorted);
    }
}

// ---------------------------------------------------------------- against a bitmap

constexpr int kSide = 64;
using Bitmap = std::bitset<kSide * kSide>;

// Clips to the bitmap and treats right and bottom as exclusive, as the list does. An empty
// rectangle paints nothing.
void Paint(Bitmap& bitmap, const PixelRect& rect, bool on)
{
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, kSide); ++y)
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, kSide); ++x)
            bitmap[y * kSide + x] = on;
}

// Every pixel covered exactly once by the list and exactly where the bitmap is set.
::testing::AssertionResult CoversExactly(const RectList& list, const Bitmap& expected)
{
    std::vector<int> cover(kSide * kSide, 0);
    for (const PixelRect& rect : Rects(list)) {
        if (rect.IsEmpty())
            return ::testing::AssertionFailure() << "an empty rectangle stays in the list";
        // There is no clipping here, so the list must stay within 0 to kSide. The random
        // rectangles do, and cutting them only makes them smaller.
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (++cover[y * kSide + x] > 1)
                    return ::testing::AssertionFailure() << "overlap at " << x << "," << y;
    }
    for (int pixel = 0; pixel < kSide * kSide; ++pixel)
        if ((cover[pixel] == 1) != expected[pixel])
            return ::testing::AssertionFailure() << "pixel " << pixel % kSide << "," << pixel / kSide << " differs";
    return ::testing::AssertionSuccess();
}

// Runs of equal bottom, in increasing bottoms, each ordered by left.
::testing::AssertionResult IsBanded(const RectList& list)
{
    const std::vector<PixelRect> rects = Rects(list);
    for (size_t i = 1; i < rects.size(); ++i) {
        const PixelRect& a = rects[i - 1];
        const PixelRect& b = rects[i];
        if (b.bottom < a.bottom || (b.bottom == a.bottom && b.left < a.left))
            return ::testing::AssertionFailure() << "rectangle " << i << " breaks the bands";
    }
    return ::testing::AssertionSuccess();
}

// Both 0 and kSide can be drawn, so rectangles reach the borders. Equal draws give empty
// rectangles, which puts those through the random test too.
PixelRect RandomRect(std::mt19937& random)
{
    std::uniform_int_distribution<int> edge(0, kSide);
    int x0 = edge(random), x1 = edge(random), y0 = edge(random), y1 = edge(random);
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

TEST(RectList, RandomOperationsMatchABitmap)
{
    // A fixed seed, so that a failing round and step can be run again.
    std::mt19937 random(20261215);
    for (int round = 0; round < 60; ++round) {
        RectList list;
        Bitmap bitmap;
        for (int step = 0; step < 25; ++step) {
            const PixelRect rect = RandomRect(random);
            // 0 to 2 add, 3 and 4 subtract, 5 intersects. Intersections only shrink the region, so
            // they are kept the rarest.
            const int operation = static_cast<int>(random() % 6);
            if (operation < 3) {
                list.AddRect(rect);
                Paint(bitmap, rect, true);
            } else if (operation < 5) {
                list.SubtractRect(rect);
                Paint(bitmap, rect, false);
            } else {
                RectList window;
                Bitmap windowBits;
                for (int piece = 0; piece < 3; ++piece) {
                    const PixelRect part = RandomRect(random);
                    window.AddRect(part);
                    Paint(windowBits, part, true);
                }
                list.IntersectWith(window);
                bitmap &= windowBits;
            }
            // Checked after each step and fatal, since later steps would build on a list that is
            // already wrong.
            ASSERT_TRUE(CoversExactly(list, bitmap)) << "round " << round << " step " << step << " operation " << operation
                << " rect " << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
        }
        // Sorting may cut and join rectangles in other ways, but the covered pixels must stay the
        // same.
        list.SortByTop();
        EXPECT_TRUE(CoversExactly(list, bitmap)) << "round " << round << " after sorting";
        EXPECT_TRUE(IsBanded(list)) << "round " << round;
    }
}

TEST(RectList, NodesBeyondThePoolComeFromTheHeapAndGoBack)
{
    // The pool is shared by the lists of the process, so the counts below are compared with this
    // state and not with zero.
    const RectList::PoolStatistics before = RectList::GetPoolStatistics();
    {
        RectList list;
        for (int32_t i = 0; i < 600; ++i)
            list.AddRect(PixelRect{i * 2, 0, i * 2 + 1, 1});
        const RectList::PoolStatistics during = RectList::GetPoolStatistics();
        EXPECT_EQ(during.liveNodes, before.liveNodes + 600);
        EXPECT_GE(during.highWaterMark, during.liveNodes);
        EXPECT_EQ(during.freeSlots, 0u);
        uint32_t heapNodes = 0;
        for (const RectList::Node* node = list.GetFirst(); node; node = node->next)
            heapNodes += RectList::IsPoolNode(node) ? 0 : 1;
        // The slots still free at the start are used up first, and only the remaining nodes come
        // from the heap.
        EXPECT_EQ(heapNodes, 600 - (RectList::kPoolSlots - (before.liveNodes)));
    }
    const RectList::PoolStatistics after = RectList::GetPoolStatistics();
    // The list was destroyed at the end of the block, which gave back its pool slots and its heap
    // nodes alike.
    EXPECT_EQ(after.liveNodes, before.liveNodes);
    EXPECT_EQ(after.freeSlots, RectList::kPoolSlots - after.liveNodes);
}

} // namespace
