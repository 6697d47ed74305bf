/*
 * Pins down how visual part descriptors are shared, named and found through one table that lasts
 * for the whole process. Requests with equal values give the same object, whether it is anonymous
 * or named, and a name bound to other values is refused. The table doesn't keep a part alive, so a
 * test has to hold its handle for as long as it expects to find the part. Because the tests share
 * the table, each uses names and sizes of its own.
 */
#include "KXFramework/ControlBase/Looks/VisualPartDescriptor.h"

#include <gtest/gtest.h>

using KX::ColorF;
using KX::ImageReference;
using KX::LColorizer;
using KX::LVisualPartDescriptor;
using KX::ResizeType;
using KX::WideString;

namespace {

KX::ConstRCPtr<LColorizer> Grey()
{
    ColorF color;
    color.SetARGB(0xFF222222);
    return LColorizer::GetAnonymousColorizer(color, LColorizer::kSolid);
}

} // namespace

// The first handle is still held when the second request comes, so the request has to find the
// existing entry instead of adding an equal one.
TEST(VisualPartDescriptor, AnonymousColorPartIsOneObjectWithItsCompactName)
{
    const auto first = LVisualPartDescriptor::GetAnonymousColorPart(Grey(), {10, 10}, ResizeType::Stretch, 1.0f, {});
    const auto second = LVisualPartDescriptor::GetAnonymousColorPart(Grey(), {10, 10}, ResizeType::Stretch, 1.0f, {});
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(WideString(u"*:0:0:0:0:10:10:0:*0:0xff222222:1::0:0:0:0"), first->GetName());
    const auto faint = LVisualPartDescriptor::GetAnonymousColorPart(Grey(), {10, 10}, ResizeType::Stretch, 0.01f, {});
    // No float is exactly 0.01, and the text carries the value the float really has. ToString also
    // leaves out the star with which the name of an anonymous part begins.
    EXPECT_EQ(WideString(u":0:0:0:0:10:10:0:*0:0xff222222:0.0099999997764825820923::0:0:0:0"), faint->ToString());
}

TEST(VisualPartDescriptor, ImagePartTextAndNamedRules)
{
    ColorF smoke;
    smoke.SetARGB(0xFFF5F5F5);
    const auto colorizer = LColorizer::GetColorizer(u"WhiteSmoke", smoke, LColorizer::kSolid);
    const ImageReference image{u"Skins/Images/CE.png", 53, 200, 4, 7};
    const auto anonymous = LVisualPartDescriptor::GetAnonymousImagePart(image, ResizeType::Stretch, colorizer, 1.0f, {});
    // The name keeps the file without its folders. The rectangle is written as top, left, bottom,
    // right: with x 53, y 200, width 4 and height 7 that is 200, 53, 200 + 7 = 207 and 53 + 4 =
    // 57, followed by the size 4:7.
    EXPECT_EQ(WideString(u"*CE.png:200:53:207:57:4:7:0:WhiteSmoke:1::0:0:0:0"), anonymous->GetName());
    // A named request takes over the anonymous entry and keeps its object.
    const auto named = LVisualPartDescriptor::CreateImagePart(u"Edge", image, ResizeType::Stretch, colorizer, 1.0f, {});
    EXPECT_EQ(anonymous.Get(), named.Get());
    EXPECT_EQ(WideString(u"Edge"), anonymous->GetName());
    // An anonymous request finds the named equal; a name bound to other values is refused.
    EXPECT_EQ(named.Get(),
        LVisualPartDescriptor::GetAnonymousImagePart(image, ResizeType::Stretch, colorizer, 1.0f, {}).Get());
    const ImageReference other{u"CE.png", 0, 0, 4, 7};
    EXPECT_FALSE(LVisualPartDescriptor::CreateImagePart(u"Edge", other, ResizeType::Stretch, colorizer, 1.0f, {}));
    // A leading star is reserved for anonymous names, so a named request can't use it even when
    // its values match an existing part.
    EXPECT_FALSE(LVisualPartDescriptor::CreateImagePart(u"*Edge", image, ResizeType::Stretch, colorizer, 1.0f, {}));
    // The empty braces pass a null colorizer, and a colour part can't be made without one.
    EXPECT_FALSE(LVisualPartDescriptor::CreateColorPart(u"Fill", {}, {2, 2}, ResizeType::Stretch, 1.0f, {}));
    EXPECT_EQ(named.Get(), LVisualPartDescriptor::FindPart(u"Edge", true).Get());
}

TEST(VisualPartDescriptor, RenameAndNames)
{
    const auto a = LVisualPartDescriptor::CreateColorPart(u"RenameA", Grey(), {3, 3}, ResizeType::Tile, 1.0f, {});
    const auto b = LVisualPartDescriptor::CreateColorPart(u"RenameB", Grey(), {4, 3}, ResizeType::Tile, 1.0f, {});
    ASSERT_TRUE(a && b);
    // A leading star, an empty name and a name already taken are errors in the argument, while an
    // unknown source gives E_FAIL. The refused calls leave RenameA in place, which is why the last
    // rename can still find it.
    EXPECT_EQ(KX::E_INVALIDARG, LVisualPartDescriptor::RenamePart(u"RenameA", u"*x"));
    EXPECT_EQ(KX::E_INVALIDARG, LVisualPartDescriptor::RenamePart(u"RenameA", u""));
    EXPECT_EQ(KX::E_INVALIDARG, LVisualPartDescriptor::RenamePart(u"RenameA", u"RenameB"));
    EXPECT_EQ(KX::E_FAIL, LVisualPartDescriptor::RenamePart(u"NoSuchPart", u"RenameC"));
    EXPECT_EQ(KX::S_OK, LVisualPartDescriptor::RenamePart(u"RenameA", u"RenameC"));
    KX::StringArrayT<char16_t, char> names;
    LVisualPartDescriptor::GetPartNames(names, false);
    bool sawC = false;
    for (uint32_t i = 0; i < names.GetCount(); ++i) {
        EXPECT_FALSE(names.GetAt(i)->StartsWith(u"*"));
        sawC = sawC || *names.GetAt(i) == WideString(u"RenameC");
        if (i > 0) {
            // The comparison is strict, so the list is sorted and also holds no name twice.
            EXPECT_LT(names.GetAt(i - 1)->Compare(*names.GetAt(i), true), 0);
        }
    }
    EXPECT_TRUE(sawC);
}

// Finding by name follows every change of name: a rename, a named request taking over an
// anonymous entry, and a refused candidate that never entered the table.
TEST(VisualPartDescriptor, FoundByTheNameItHasNow)
{
    const auto a = LVisualPartDescriptor::CreateColorPart(u"IndexA", Grey(), {5, 7}, ResizeType::Tile, 1.0f, {});
    ASSERT_TRUE(a);
    ASSERT_EQ(KX::S_OK, LVisualPartDescriptor::RenamePart(u"IndexA", u"IndexB"));
    EXPECT_FALSE(LVisualPartDescriptor::FindPart(u"IndexA", false));
    EXPECT_EQ(a.Get(), LVisualPartDescriptor::FindPart(u"IndexB", false).Get());
    // The name is taken and the size differs, so this candidate is dropped. Dropping it must not
    // remove the entry of the part that owns the name, which the next lookup checks.
    EXPECT_FALSE(LVisualPartDescriptor::CreateColorPart(u"IndexB", Grey(), {6, 7}, ResizeType::Tile, 1.0f, {}));
    EXPECT_EQ(a.Get(), LVisualPartDescriptor::FindPart(u"IndexB", false).Get());

    const auto anonymous = LVisualPartDescriptor::GetAnonymousColorPart(Grey(), {5, 8}, ResizeType::Tile, 1.0f, {});
    // Taken into a string of its own before the named request below changes what GetName returns.
    const WideString compact = anonymous->GetName();
    EXPECT_EQ(anonymous.Get(), LVisualPartDescriptor::FindPart(compact, false).Get());
    const auto named = LVisualPartDescriptor::CreateColorPart(u"IndexC", Grey(), {5, 8}, ResizeType::Tile, 1.0f, {});
    EXPECT_EQ(anonymous.Get(), named.Get());
    EXPECT_FALSE(LVisualPartDescriptor::FindPart(compact, false));
    EXPECT_EQ(named.Get(), LVisualPartDescriptor::FindPart(u"IndexC", false).Get());
}

// The handle in the inner block is the only one. When the block ends the part goes, and its table
// entry has to go with it, or the lookup would return a dead object.
TEST(VisualPartDescriptor, LastReleaseLeavesTheTable)
{
    {
        const auto part = LVisualPartDescriptor::CreateColorPart(u"Passing", Grey(), {9, 9}, ResizeType::Center, 1.0f, {});
        ASSERT_TRUE(part);
    }
    EXPECT_FALSE(LVisualPartDescriptor::FindPart(u"Passing", false));
}

TEST(VisualPartDescriptor, ImageReferenceOrder)
{
    const ImageReference small{u"a.png", 9, 9, 2, 2}, wide{u"A.PNG", 0, 0, 4, 1}, left{u"a.png", 1, 5, 2, 2};
    EXPECT_TRUE(small < wide);    // smaller area first
    EXPECT_TRUE(left < small);    // same size: x decides
    // Without a file name the rectangle doesn't count, so any two empty references are equal.
    EXPECT_TRUE((ImageReference{} == ImageReference{u"", 1, 2, 3, 4}));
    // File names compare without regard to case.
    EXPECT_TRUE((ImageReference{u"x.png", 1, 1, 1, 1} == ImageReference{u"X.PNG", 1, 1, 1, 1}));
}
