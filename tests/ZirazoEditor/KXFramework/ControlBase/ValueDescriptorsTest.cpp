// Layout, font and look-text descriptors: defaults, equality, order and the text forms that the
// skin documents carry.

#include "KXFramework/ControlBase/Text/FontDescriptor.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Looks/LookTextDescriptor.h"
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KX {
namespace {

// Sets just these three fields. Style, decoration and the overflow modes stay as Create leaves
// them, so an expected text below differs from the default one only where the family, size or flag
// does.
RCPtr<LFontDescriptor> Font(const char16_t* family, float size, bool relative)
{
    RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
    font->family = WideString(family);
    font->size = size;
    font->sizeIsRelative = relative;
    return font;
}

// Deriving lets a test build a part from nothing but a name, without a colorizer or image and
// without the factory functions of the base class.
class NamedPart : public LVisualPartDescriptor {
public:
    explicit NamedPart(const char16_t* name) : LVisualPartDescriptor(WideString(name)) {}
};

TEST(LayoutDescriptor, DefaultsAreAClientPlacedSixteenByFortyTabStop)
{
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    EXPECT_EQ(layout->xPosition.reference, kPositionClient);
    EXPECT_EQ(layout->xSize.reference, kSizeSelf);
    EXPECT_DOUBLE_EQ(layout->xSize.absOffset, 16.0);
    EXPECT_DOUBLE_EQ(layout->ySize.absOffset, 40.0);
    EXPECT_EQ(layout->tabStop, 0);
    EXPECT_TRUE(layout->clip && layout->visible && layout->enabled);
}

TEST(LayoutDescriptor, CloneIsEqualAndEveryFieldCounts)
{
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    RCPtr<LLayoutDescriptor> copy = layout->Clone();
    EXPECT_NE(copy.Get(), layout.Get());
    EXPECT_TRUE(copy->IsEqual(*layout));
    // One name inside one of the nested sizes has to be enough to break equality, so the
    // comparison must reach into the members of each position and size.
    copy->yMaxSize.referenceName = WideString(u"Children");
    EXPECT_FALSE(copy->IsEqual(*layout));
    copy = layout->Clone();
    // NaN differs from itself, so the copy is unequal even to itself. This holds only while
    // IsEqual compares values and takes no shortcut for two equal addresses.
    copy->xPosition.anchor = NAN;
    EXPECT_FALSE(copy->IsEqual(*copy));
}

TEST(FontDescriptor, TextFormsOfDefaultAndFamilyFonts)
{
    EXPECT_EQ(LFontDescriptor::Create()->ToString(), WideString(u":-1:0:0::-1:-1"));
    EXPECT_EQ(Font(u"DejaVu Sans", 11.0f, false)->ToString(), WideString(u"DejaVu Sans:-1:11:0::-1:-1"));
    EXPECT_EQ(Font(u"A", 1.5f, true)->ToString(), WideString(u"A:-1:1.5:1::-1:-1"));
}

// At size 0 there is nothing for the flag to scale, so both fonts are equal and neither is less.
// At 12 the flag decides: the absolute font comes before the relative one, and the reverse
// comparison is false.
TEST(FontDescriptor, RelativeFlagCountsOnlyForNonZeroSizes)
{
    struct Case {
        float size;
        bool equal;
    } cases[] = {{0.0f, true}, {12.0f, false}};
    for (const Case& c : cases) {
        RCPtr<LFontDescriptor> plain = Font(u"X", c.size, false), relative = Font(u"X", c.size, true);
        EXPECT_EQ(plain->IsEqual(relative.Get()), c.equal) << c.size;
        EXPECT_EQ(plain->IsLess(relative.Get()), !c.equal) << c.size;
        EXPECT_FALSE(relative->IsLess(plain.Get())) << c.size;
    }
    // A null argument is answered with false in both comparisons, so a caller can't read "not
    // equal and not less" as "greater" without checking for null first.
    EXPECT_FALSE(Font(u"X", 0.0f, false)->IsEqual(nullptr));
    EXPECT_FALSE(Font(u"X", 0.0f, false)->IsLess(nullptr));
}

TEST(FontDescriptor, FamiliesOrderByCodeUnitBeforeSize)
{
    // The capital D is 0x44 and the small d is 0x64, so the capitalised family comes first
    // although its size of 30 is larger than 8.
    EXPECT_TRUE(Font(u"DejaVu Sans", 30.0f, false)->IsLess(Font(u"dejavu sans", 8.0f, false).Get()));
    EXPECT_FALSE(Font(u"dejavu sans", 8.0f, false)->IsLess(Font(u"DejaVu Sans", 30.0f, false).Get()));
    EXPECT_FALSE(Font(u"A", 8.0f, false)->IsLess(Font(u"A", 8.0f, false).Get()));
}

TEST(FontDescriptor, CloneCopiesEveryField)
{
    RCPtr<LFontDescriptor> font = Font(u"DejaVu Serif", 2.0f, true);
    // Each value set here differs from the default, so a field that Clone missed would show up in
    // the text or in the comparison.
    font->style = 3;
    font->textDecoration = WideString(u"underline");
    font->xOverflow = LFontDescriptor::kOverflowWrap;
    font->yOverflow = LFontDescriptor::kOverflowClip;
    EXPECT_EQ(font->Clone()->ToString(), font->ToString());
    EXPECT_TRUE(font->Clone()->IsEqual(font.Get()));
}

TextPlacement ExamplePlacement()
{
    TextPlacement placement;
    placement.x = {0.0f, 8, 1.0f, -8, 0.5f};
    placement.y = {0.15f, 0, 0.85f, 0, 0.5f};
    return placement;
}

TEST(LookTextDescriptor, PlacementBlocksInBase64)
{
    EXPECT_EQ(ExamplePlacement().ToBase64(), WideString(u"AAAAAAgAAAAAAIA/+P///wAAAD+amRk+AAAAAJqZWT8AAAAAAAAAPw=="));
    EXPECT_EQ(TextPlacement().ToBase64(), WideString(u"AAAAAAAAAAAAAIA/AAAAAAAAAD8AAAAAAAAAAAAAgD8AAAAAAAAAPw=="));
    const TextPlacement back = TextPlacement::FromBlock(ExamplePlacement().ToBlock());
    EXPECT_EQ(back.x.absOffset1, -8);
    EXPECT_FLOAT_EQ(back.y.relOffset1, 0.85f);
}

TEST(LookTextDescriptor, TextFormSpellsOutOnlyAFontOtherThanTheDefault)
{
    const ConstRCPtr<LVisualPartDescriptor> part(new NamedPart(u"labelText"));
    RCPtr<LLookTextDescriptor> plain(new LLookTextDescriptor(ExamplePlacement(), part, nullptr));
    EXPECT_EQ(plain->ToString(),
        WideString(u"AAAAAAgAAAAAAIA/+P///wAAAD+amRk+AAAAAJqZWT8AAAAAAAAAPw==:labelText"));
    const RCPtr<LFontDescriptor> font = Font(u"Instrument Sans", 0.0f, false);
    RCPtr<LLookTextDescriptor> styled(new LLookTextDescriptor(ExamplePlacement(), part, font));
    EXPECT_EQ(styled->ToString(), plain->ToString() + WideString(u":Instrument Sans:-1:0:0::-1:-1"));
    // The descriptor hands out a different font object from the one it was given, so callers must
    // compare fonts by value and not by address.
    EXPECT_NE(styled->GetFont().Get(), font.Get());
}

} // namespace
} // namespace KX
