/*
 * Checks that the two number parsers follow the C library functions: leading blanks are skipped,
 * the longest valid start is read, and the rest is ignored. Text without a number gives 0. Each
 * test walks a table of inputs and expected values. The last test aims at exponents too long for
 * an integer and runs every input through both the narrow and the wide overload, which must agree.
 */
#include "KXFramework/Utilities/Storage/NumberParsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(NumberParsing, IntegersFollowTheCRules)
{
    // The integer parser is decimal only, so 0x1A stops at the x and gives 0. Values out of range
    // clamp to the nearest limit, and the Arabic-Indic digit U+0661 does not count as a digit.
    const struct { const char16_t* text; int32_t value; } cases[] = {
        { u"42", 42 }, { u"  -17abc", -17 }, { u"\t+8", 8 }, { u"", 0 }, { u"abc", 0 },
        { u"- 5", 0 }, { u"3.9", 3 }, { u"2147483647", 2147483647 }, { u"-2147483648", INT32_MIN },
        { u"99999999999", INT32_MAX }, { u"-99999999999", INT32_MIN }, { u"0x1A", 0 },
        { u"\u0661", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(KX::ParseIntC(c.text), c.value);
    // The cast picks the wide overload, since a bare nullptr would fit either one. A null text
    // reads as 0.
    EXPECT_EQ(KX::ParseIntC(static_cast<const char16_t*>(nullptr)), 0);
    EXPECT_EQ(KX::ParseIntC(" 12x"), 12);
}

TEST(NumberParsing, DoublesFollowTheCRules)
{
    // Hexadecimal is accepted here, so 0x10 is 16, while 0x without digits reads just the zero. An
    // exponent without digits is dropped, so 1e is 1, and a comma always ends the number.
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

TEST(NumberParsing, ExponentsOfAnyLengthSaturate)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const std::string ones(1000, '1');
    // With these 399 zeros the 1 stands at decimal place 400, so the text means 1e-400 * 1e400 =
    // 1. An exponent judged before the digits are counted would give infinity.
    const std::string zeros(399, '0');
    const struct { std::string text; double value; } cases[] = {
        { "10e99999999999999999999", kInf },
        { "-10e99999999999999999999", -kInf },
        { "1e+999999999999999999999999999999999999999", kInf },
        { "0.01e-9999999999999999999999", 0.0 },
        { "-0.01e-9999999999999999999999", -0.0 },
        { "1e-99999999999999999999999999999999999999", 0.0 },
        { "1e309", kInf },
        { "2e-324", 0.0 },
        { "1e0000000000000000000000000000005", 1e5 },
        { "0000000000000000000000000000001e5", 1e5 },
        { "0." + zeros + "1e400", 1.0 },
        { "1e+5", 1e5 }, { "1e-5", 1e-5 }, { "+1E+0005", 1e5 }, { "-1e-0", -1.0 },
        { "1e", 1.0 }, { "1e+", 1.0 }, { "1e-", 1.0 }, { "2.5e+x", 2.5 }, { "3e--4", 3.0 },
        { "0x1p99999999999999999999", kInf },
        { "0x1p-99999999999999999999", 0.0 },
        { "0x" + ones + "p-1000", kInf }, // 2^3996 before the exponent
        { "0x1p-1080", 0.0 },
    };
    for (const auto& c : cases) {
        const double parsed = KX::ParseDoubleC(c.text.c_str());
        // Infinity and zero need the exact comparison: EXPECT_DOUBLE_EQ allows a few representable
        // steps, so it would take the largest finite double for infinity, or a tiny denormal for
        // zero.
        if (std::isinf(c.value) || c.value == 0.0) {
            EXPECT_EQ(parsed, c.value) << c.text.substr(0, 40);
            // -0.0 equals 0.0, so the sign has to be checked on its own.
            EXPECT_EQ(std::signbit(parsed), std::signbit(c.value)) << c.text.substr(0, 40);
        } else {
            EXPECT_DOUBLE_EQ(parsed, c.value) << c.text.substr(0, 40);
        }
        // Copying character by character is a correct widening only because the table is plain
        // ASCII.
        const std::u16string wide(c.text.begin(), c.text.end());
        EXPECT_EQ(std::signbit(KX::ParseDoubleC(wide.c_str())), std::signbit(parsed)) << c.text.substr(0, 40);
        EXPECT_DOUBLE_EQ(KX::ParseDoubleC(wide.c_str()), parsed) << c.text.substr(0, 40);
    }
}

} // namespace
