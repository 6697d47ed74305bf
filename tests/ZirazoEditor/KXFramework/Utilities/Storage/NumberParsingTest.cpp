#include "KXFramework/Utilities/Storage/NumberParsing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(NumberParsing, IntegersFollowTheCRules)
{
    const struct { const char16_t* text; int32_t value; } cases[] = {
        { u"42", 42 }, { u"  -17abc", -17 }, { u"\t+8", 8 }, { u"", 0 }, { u"abc", 0 },
        { u"- 5", 0 }, { u"3.9", 3 }, { u"2147483647", 2147483647 }, { u"-2147483648", INT32_MIN },
        { u"99999999999", INT32_MAX }, { u"-99999999999", INT32_MIN }, { u"0x1A", 0 },
        { u"\u0661", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(KX::ParseIntC(c.text), c.value);
    EXPECT_EQ(KX::ParseIntC(static_cast<const char16_t*>(nullptr)), 0);
    EXPECT_EQ(KX::ParseIntC(" 12x"), 12);
}

TEST(NumberParsing, DoublesFollowTheCRules)
{
    const struct { const char16_t* text; double value; } cases[] = {
        { u"1.5", 1.5 }, { u"  -2.25e2xyz", -225.0 }, { u".5", 0.5 }, { u"5.", 5.0 }, { u"1e", 1.0 },
        { u"+3", 3.0 }, { u"abc", 0.0 }, { u"", 0.0 }, { u"0x10", 16.0 }, { u"0x", 0.0 },
        { u"1e-400", 0.0 }, { u"1,5", 1.0 }, { u"--1", 0.0 }, { u"7\u00B2", 7.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(KX::ParseDoubleC(c.text), c.value);
    EXPECT_TRUE(std::isinf(KX::ParseDoubleC(u"1e400")));
    EXPECT_LT(KX::ParseDoubleC(u"-1e400"), 0.0);
    EXPECT_TRUE(std::isinf(KX::ParseDoubleC(u"INF")));
    EXPECT_TRUE(std::isnan(KX::ParseDoubleC(u"nan")));
}

} // namespace
