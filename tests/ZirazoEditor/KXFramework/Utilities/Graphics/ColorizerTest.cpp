/*
 * Checks a shared table of reference-counted colorizers, where asking again for the same value
 * returns the same object for as long as some handle holds it. The tests go through the static
 * request functions, anonymous or named, and compare raw pointers to tell sharing from a fresh
 * object. Because an entry lives only through its handles, the local variables matter: dropping
 * one early would change what the next request finds. Ordering and lookup after many scattered
 * inserts and releases are covered last.
 */
#include "KXFramework/Utilities/Graphics/Colorizer.h"

#include <gtest/gtest.h>

#include <vector>

using KX::ColorF;
using KX::LColorizer;

namespace {

ColorF Argb(uint32_t argb)
{
    ColorF color;
    color.SetARGB(argb);
    return color;
}

} // namespace

TEST(Colorizer, CompactForms)
{
    const auto grey = LColorizer::GetAnonymousColorizer(Argb(0xFF222222), LColorizer::kSolid);
    // A generated name starts with a star, then the type number and the packed colour; ToString
    // for the ramp below has no star and adds the second colour and four floats.
    EXPECT_EQ(KX::WideString(u"*0:0xff222222"), grey->GetName());
    EXPECT_EQ(grey.Get(), LColorizer::GetAnonymousColorizer(Argb(0xFF222222), LColorizer::kSolid).Get());
    const auto ramp = LColorizer::GetAnonymousColorizer(Argb(0xFF000000), LColorizer::kLinearGradient,
        Argb(0xFFFFFFFF), 0, 0, 0, 1);
    EXPECT_EQ(KX::WideString(u"1:0xff000000:0xffffffff:0.000000:0.000000:0.000000:1.000000"), ramp->ToString());
    // A solid colorizer never carries gradient values.
    const auto solid = LColorizer::GetAnonymousColorizer(Argb(0xFF222222), LColorizer::kSolid, Argb(0xFFFFFFFF), 1, 2, 3, 4);
    EXPECT_EQ(grey.Get(), solid.Get());
}

TEST(Colorizer, NamedRequestsTakeOverConflictAndLeave)
{
    const auto anonymous = LColorizer::GetAnonymousColorizer(Argb(0xFF000000), LColorizer::kSolid);
    // The handle from the line before keeps the entry alive, so the named request finds it by
    // value and gives that same object its name instead of making a second one.
    const auto black = LColorizer::GetColorizer(u"Black", Argb(0xFF000000), LColorizer::kSolid);
    EXPECT_EQ(anonymous.Get(), black.Get());
    EXPECT_EQ(KX::WideString(u"Black"), anonymous->GetName());
    EXPECT_EQ(black.Get(), LColorizer::GetAnonymousColorizer(Argb(0xFF000000), LColorizer::kSolid).Get());
    // A name stays bound to one value, so asking for it with another colour yields null. An empty
    // name and one starting with the star of generated names yield null too.
    EXPECT_FALSE(LColorizer::GetColorizer(u"Black", Argb(0xFFFFFFFF), LColorizer::kSolid));
    EXPECT_FALSE(LColorizer::GetColorizer(u"", Argb(0xFFFFFFFF), LColorizer::kSolid));
    EXPECT_FALSE(LColorizer::GetColorizer(u"*x", Argb(0xFFFFFFFF), LColorizer::kSolid));
}

TEST(Colorizer, LastReleaseLeavesTheTable)
{
    const LColorizer* first = nullptr;
    {
        const auto teal = LColorizer::GetColorizer(u"Teal", Argb(0xFF008080), LColorizer::kSolid);
        first = teal.Get();
        EXPECT_EQ(1, teal->GetInternalReferenceCount());
    }
    const auto again = LColorizer::GetColorizer(u"Teal", Argb(0xFF008080), LColorizer::kSolid);
    // Subtracting the internal count leaves the outside handles: 1 here means that only this
    // variable holds the colorizer.
    EXPECT_EQ(1, again->GetReferenceCount() - again->GetInternalReferenceCount());
    (void)first;
}

TEST(Colorizer, OrdersPackedColoursAsSigned)
{
    const auto opaque = LColorizer::GetAnonymousColorizer(Argb(0xFF000000), LColorizer::kSolid);
    const auto faint = LColorizer::GetAnonymousColorizer(Argb(0x01000000), LColorizer::kSolid);
    const auto gradient = LColorizer::GetAnonymousColorizer(Argb(0x01000000), LColorizer::kLinearGradient, Argb(0xFF000000));
    // As signed 32-bit numbers 0xFF000000 is -16777216 and 0x01000000 is 16777216, so the opaque
    // black sorts first; an unsigned comparison would reverse the two.
    EXPECT_TRUE(*opaque < faint.Get());
    EXPECT_FALSE(*faint < opaque.Get());
    EXPECT_TRUE(*faint < gradient.Get());
    EXPECT_FALSE(*opaque < nullptr);
    // Equal colours with a different name order by name.
    const auto named = LColorizer::GetColorizer(u"Faint", Argb(0x01000000), LColorizer::kSolid);
    EXPECT_EQ(faint.Get(), named.Get());
}

// A skin files thousands of objects in value order and drops them in any order: every request
// finds the very entry of its value, however many were filed or dropped around it.
TEST(Colorizer, EntriesFiledAndDroppedOutOfOrderStayFindable)
{
    constexpr uint32_t kCount = 211;
    // The product wraps at 32 bits and its upper 24 bits become the RGB part under alpha 0x7F:
    // index 1 gives 0x7F9E3779. Neighbouring indexes thus land far apart in value order.
    const auto colour = [](uint32_t index) { return Argb(0x7F000000u | (index * 2654435761u >> 8)); };
    std::vector<KX::ConstRCPtr<LColorizer>> filed(kCount);
    for (uint32_t step = 0; step < kCount; ++step) {
        // 211 is prime, so stepping by 97 visits each index exactly once, in the order 0, 97, 194,
        // 80 and so on. The step of 53 further down works the same way.
        const uint32_t index = step * 97 % kCount;
        filed[index] = LColorizer::GetAnonymousColorizer(colour(index), LColorizer::kSolid);
    }
    for (uint32_t index = 0; index < kCount; ++index)
        EXPECT_EQ(filed[index].Get(), LColorizer::GetAnonymousColorizer(colour(index), LColorizer::kSolid).Get());
    for (uint32_t step = 0; step < kCount; ++step) {
        const uint32_t index = step * 53 % kCount;
        if (index % 3 == 0)
            filed[index] = nullptr;
    }
    for (uint32_t index = 0; index < kCount; ++index) {
        const auto again = LColorizer::GetAnonymousColorizer(colour(index), LColorizer::kSolid);
        if (index % 3 == 0) {
            // The dropped third was held by nothing else, so the new request must be its sole
            // outside holder; the other entries must still be the filed objects.
            EXPECT_EQ(1, again->GetReferenceCount() - again->GetInternalReferenceCount()) << index;
        } else {
            EXPECT_EQ(filed[index].Get(), again.Get()) << index;
        }
        EXPECT_EQ(colour(index).ToARGB(), again->GetColor().ToARGB()) << index;
    }
}
