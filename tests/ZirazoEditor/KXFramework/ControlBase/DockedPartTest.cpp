/*
 * Checks the text form, rectangle, sharing, order and lifetime of docked parts. The first two run
 * from tables of named cases, whose designated initialisers leave out each edge that isn't
 * anchored; an edge given as 0 is anchored. The remaining tests rely on equal placements of one
 * part sharing a single table entry, and each test names its own parts.
 */
#include "KXFramework/ControlBase/Looks/DockedPart.h"

#include "tests/ZirazoEditor/KXFramework/ControlBase/LookTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

using KX::DockedPartRect;
using KX::LDockedPart;
using KX::WideString;
using KXTest::ColorPart;
using KXTest::Docked;
using KXTest::Offsets;

namespace {

struct TextCase {
    const char* label;
    Offsets offsets;
    const char16_t* text;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside TextCase;
// failures then show the label.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.label; }

class DockedPartText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DockedPartText, IsThePlacementAndThePartName)
{
    const auto part = ColorPart(u"Docked.Text", 7, 5);
    // The text starts with the sum of the anchored edges: left adds 1, right 4, top and bottom
    // together 10, so left, top and bottom give 11. Four offsets follow, left first and right
    // third, then W and H only for sizes that are set, then the part's name. Sizes don't change
    // the sum.
    EXPECT_EQ(WideString(GetParam().text), Docked(part, GetParam().offsets)->ToString());
}

INSTANTIATE_TEST_SUITE_P(Table, DockedPartText,
    ::testing::Values(TextCase{"RightOnly", {.right = -3}, u"4:0:0:-3:0:Docked.Text"},
        TextCase{"RightWithSize", {.right = -8, .width = 14, .height = 14}, u"4:0:0:-8:0:W14:H14:Docked.Text"},
        TextCase{"LeftTopBottomWithWidth", {.left = 0, .top = 0, .bottom = 0, .width = 2}, u"11:0:0:0:0:W2:Docked.Text"},
        TextCase{"WidthZeroIsNoWidth", {.left = 1, .width = 0}, u"1:1:0:0:0:Docked.Text"},
        TextCase{"NothingAnchored", {}, u"0:0:0:0:0:Docked.Text"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.label); });

struct RectCase {
    const char* label;
    Offsets offsets;
    float scale;
    DockedPartRect rect;
};

void PrintTo(const RectCase& c, std::ostream* out) { *out << c.label; }

class PlacementRect : public ::testing::TestWithParam<RectCase> {};

// The part is 7 × 5 unless the placement gives a size; the control is 100 × 40.
TEST_P(PlacementRect, FollowsTheAnchorsOnTheControl)
{
    const auto docked = Docked(ColorPart(u"Docked.Rect", 7, 5), GetParam().offsets);
    const DockedPartRect rect = docked->GetPlacementRect(100, 40, GetParam().scale);
    EXPECT_EQ(GetParam().rect.x, rect.x);
    EXPECT_EQ(GetParam().rect.y, rect.y);
    EXPECT_EQ(GetParam().rect.width, rect.width);
    EXPECT_EQ(GetParam().rect.height, rect.height);
}

// An edge anchored alone keeps the size: right -3 gives x = 100 - 3 - 7 = 90. Without an anchor
// the part is centred and halves are dropped: (40 - 5) / 2 = 17. Opposite anchors stretch: 100 - 1
// - 3 = 96. Scale applies to offsets and sizes but not to the control, so x = 100 - 4 - 16 = 80 at
// 1.5. Crossed offsets give a negative width, 100 - 50 - 60 = -10, not zero.
INSTANTIATE_TEST_SUITE_P(Table, PlacementRect,
    ::testing::Values(RectCase{"CentredWithOwnSize", {.width = 11, .height = 14}, 1.0f, {44, 13, 11, 14}},
        RectCase{"RightKeepsItsWidth", {.right = -3}, 1.0f, {90, 17, 7, 5}},
        RectCase{"LeftStretchedVertically", {.left = 0, .top = 2, .bottom = -2, .width = 2}, 1.0f, {0, 2, 2, 36}},
        RectCase{"AllEdgesStretch", {.left = 1, .top = 2, .right = -3, .bottom = -4}, 1.0f, {1, 2, 96, 34}},
        RectCase{"BottomKeepsItsHeight", {.bottom = -1}, 1.0f, {46, 34, 7, 5}},
        // At 1.5 the offset -3 becomes -4 and the width 11 becomes 16, each truncated toward zero.
        RectCase{"ScaledTruncatesTowardZero", {.right = -3, .width = 11}, 1.5f, {80, 16, 16, 7}},
        RectCase{"ScaledCentred", {.width = 11, .height = 14}, 1.5f, {42, 9, 16, 21}},
        RectCase{"OutsideIsNotClipped", {.left = -5, .width = 120}, 1.0f, {-5, 17, 120, 5}},
        RectCase{"OffsetsPastEachOther", {.left = 60, .right = -50}, 1.0f, {60, 17, -10, 5}}),
    [](const ::testing::TestParamInfo<RectCase>& info) { return std::string(info.param.label); });

} // namespace

TEST(DockedPart, EqualValuesAreOneObject)
{
    const auto part = ColorPart(u"Docked.Shared", 3, 3);
    const auto other = ColorPart(u"Docked.Other", 3, 4);
    const auto first = Docked(part, {.left = 2, .width = 5});
    EXPECT_EQ(first.Get(), Docked(part, {.left = 2, .width = 5}).Get());
    // A width without its flag is ignored.
    EXPECT_EQ(Docked(part, {.left = 2}).Get(), Docked(part, {.left = 2, .width = 0}).Get());
    EXPECT_NE(first.Get(), Docked(part, {.left = 2, .width = 6}).Get());
    // A top of 0 still anchors that edge, so this placement differs from one without a top.
    EXPECT_NE(first.Get(), Docked(part, {.left = 2, .top = 0, .width = 5}).Get());
    EXPECT_NE(first.Get(), Docked(other, {.left = 2, .width = 5}).Get());
    // Repeated lookups of an equal value add no internal reference; the table's single one
    // remains.
    EXPECT_EQ(1, first->GetInternalReferenceCount());
}

TEST(DockedPart, OrderIsPartThenPlacement)
{
    const auto small = ColorPart(u"Docked.OrderSmall", 2, 2);
    const auto large = ColorPart(u"Docked.OrderLarge", 9, 9);
    const auto a = Docked(small, {.left = 9});
    const auto b = Docked(large, {.left = 0});
    const auto c = Docked(small, {.left = 9, .height = 3});
    // The part decides first, although the left offset of a, 9, is greater than that of b, 0.
    // Between a and c the part is the same, so the added height decides.
    EXPECT_TRUE(*a < b.Get());
    EXPECT_FALSE(*b < a.Get());
    EXPECT_TRUE(*a < c.Get());
    EXPECT_FALSE(*c < a.Get());
    EXPECT_FALSE(*a < a.Get());
    EXPECT_FALSE(*a < nullptr);
}

TEST(DockedPart, LastReleaseLeavesTheTable)
{
    const auto part = ColorPart(u"Docked.Leaving", 4, 4);
    {
        const auto docked = Docked(part, {.top = 7});
        // One reference is ours and the other is the table's, which is the one counted as
        // internal.
        EXPECT_EQ(2, docked->GetReferenceCount());
        EXPECT_EQ(1, docked->GetInternalReferenceCount());
    }
    // Made again: a fresh entry, held by the table and by us only.
    const auto again = Docked(part, {.top = 7});
    // Stale references would raise these counts. Comparing addresses would prove nothing, since a
    // new object may reuse the old memory.
    EXPECT_EQ(2, again->GetReferenceCount());
    EXPECT_EQ(1, again->GetInternalReferenceCount());
}
