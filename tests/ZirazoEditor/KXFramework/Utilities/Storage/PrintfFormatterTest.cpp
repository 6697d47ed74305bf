/*
 * Pins the output of a printf formatter whose size prefixes and string conversions follow the
 * Microsoft dialect on every platform. Fmt sends a format and its arguments through the formatter,
 * and ExpectBoth does so twice, with narrow and with wide characters, expecting the same text.
 * String and character conversions are tested apart for each width, because there the meaning of a
 * conversion depends on the width of the format.
 */
#include "KXFramework/Utilities/Storage/PrintfFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Being a C variadic function, it passes its arguments with the usual promotions, so each must fit
// its conversion in size: a 64-bit conversion needs a 64-bit argument. The result is built from
// pointer and size, not from a terminator.
template <class C>
std::basic_string<C> Fmt(const C* format, ...)
{
    KX::FormatOutput<C> out;
    va_list args;
    va_start(args, format);
    KX::FormatAppendV(out, format, args);
    va_end(args);
    return std::basic_string<C>(out.Data(), out.Size());
}

// Widens one character at a time, which is right for ASCII only; formats and expected texts with
// other characters need their own test.
std::u16string Widen(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// The same ASCII format and arguments give the same text in both widths.
template <class... Args>
void ExpectBoth(const std::string& format, const std::string& expected, Args... args)
{
    EXPECT_EQ(Fmt(format.c_str(), args...), expected) << "narrow " << format;
    EXPECT_EQ(Fmt(Widen(format).c_str(), args...), Widen(expected)) << "wide " << format;
}

TEST(PrintfFormatter, IntegerSizesOfTheDialect)
{
    ExpectBoth("%d|%i", "-5|7", -5, 7);
    ExpectBoth("%I32d", "-2147483648", INT32_MIN);
    ExpectBoth("%I64d", "-9223372036854775807", static_cast<int64_t>(-9223372036854775807LL));
    ExpectBoth("%I64X", "FEDCBA9876543210", static_cast<uint64_t>(0xFEDCBA9876543210ULL));
    ExpectBoth("%I64u", "18446744073709551615", UINT64_MAX);
    ExpectBoth("%lld|%llu", "-3|3", -3LL, 3ULL);
    // l means 32 bits here, even where the platform's long has 64, so plain int arguments are the
    // right ones.
    ExpectBoth("%ld|%lu", "-1|4294967295", -1, 0xFFFFFFFFu);
    // The prefixes cut the promoted argument: 0xFFFF keeps 16 bits, which is -1 signed and 65535
    // unsigned.
    ExpectBoth("%hd|%hu|%hhd", "-1|65535|-1", 0xFFFF, 0xFFFF, 0xFF);
    ExpectBoth("%zu|%Iu", "12|13", size_t { 12 }, size_t { 13 });
    ExpectBoth("%x|%X|%o", "ff|FF|17", 255, 255, 15);
}

TEST(PrintfFormatter, IntegerFlagsWidthAndPrecision)
{
    // The width includes the sign, so -5 in width 3 gets a single zero.
    ExpectBoth("%0*lld", "-05", 3, -5LL);
    ExpectBoth("%0*lld", "12345", 3, 12345LL);
    ExpectBoth("%5d|%-5d|%05d", "   42|42   |00042", 42, 42, 42);
    ExpectBoth("%+d|% d|%+d", "+4| 4|-4", 4, 4, -4);
    // Precision sets the least number of digits, and with precision 0 the value 0 prints nothing
    // at all.
    ExpectBoth("%.3d|%8.3d|%.0d|", "007|     007||", 7, 7, 0);
    ExpectBoth("%#x|%#X|%#o|%#x", "0x1f|0X1F|017|0", 31, 31, 15, 0);
    // A negative width taken from the arguments means left-aligned, as the minus flag does.
    ExpectBoth("%-*d|", "7  |", -3, 7);
    // A precision switches the zero flag off, so the padding is blanks.
    ExpectBoth("%08.3d", "     007", 7);
}

TEST(PrintfFormatter, FloatingPointWithoutLocale)
{
    ExpectBoth("%f|%Lf", "1.500000|-0.250000", 1.5, -0.25);
    // L reads an ordinary double here, so no long double may be passed. Ties round to the even
    // digit: 1.5 gives 2 and 0.5 gives 0.
    ExpectBoth("%.*Lf|%.*Lf", "2|0", 0, 1.5, 0, 0.5);
    ExpectBoth("%.2f|%8.2f|%-8.2f|%08.2f", "3.14|    3.14|3.14    |00003.14", 3.14159, 3.14159, 3.14159, 3.14159);
    ExpectBoth("%e|%E", "1.234500e+02|1.234500E+02", 123.45, 123.45);
    ExpectBoth("%g|%g|%G", "0.0001|1e-05|1E+20", 0.0001, 0.00001, 1e20);
    ExpectBoth("%+.1f|% .1f", "+1.0| 1.0", 1.0, 1.0);
    ExpectBoth("%#.0f|%#g", "2.|1.00000", 2.0, 1.0);
    ExpectBoth("%f|%F|%5f", "inf|-INF|  nan", HUGE_VAL, -HUGE_VAL, NAN);
    ExpectBoth("%a", "0x1.8p+0", 1.5);
}

TEST(PrintfFormatter, WideFormatStringsAndCharacters)
{
    // In a wide format %s takes wide text; %hs and %S take narrow text, which is decoded as UTF-8.
    EXPECT_EQ(Fmt(u"[%s]", u"wide \u00E9"), u"[wide \u00E9]");
    EXPECT_EQ(Fmt(u"[%hs]", "narrow \xC3\xA9"), u"[narrow \u00E9]");
    EXPECT_EQ(Fmt(u"[%ls|%ws|%S]", u"l", u"w", "S"), u"[l|w|S]");
    EXPECT_EQ(Fmt(u"[%5s|%-4s|%.2s]", u"ab", u"ab", u"abcdef"), u"[   ab|ab  |ab]");
    EXPECT_EQ(Fmt(u"[%.3hs]", "abcdef"), u"[abc]");
    EXPECT_EQ(Fmt(u"[%c%hc%C]", u'\u20AC', 'x', 'y'), u"[\u20ACxy]");
    EXPECT_EQ(Fmt(u"[%s]", static_cast<const char16_t*>(nullptr)), u"[(null)]");
    // C0 80 is not valid UTF-8. The argument ends there, but the rest of the format is still
    // printed.
    EXPECT_EQ(Fmt(u"[%hs]", "ok\xC0\x80lost"), u"[ok]");
}

TEST(PrintfFormatter, NarrowFormatStringsAndCharacters)
{
    EXPECT_EQ(Fmt("[%s]", "narrow"), "[narrow]");
    EXPECT_EQ(Fmt("[%hs]", "h"), "[h]");
    // In a narrow format %S turns round and takes wide text. U+1F600 is a surrogate pair in UTF-16
    // and must come out as one four-byte sequence.
    EXPECT_EQ(Fmt("[%ls|%ws|%S]", u"\u00E9", u"\U0001F600", u"S"), "[\xC3\xA9|\xF0\x9F\x98\x80|S]");
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the escape \xA9.
    EXPECT_EQ(Fmt("[%c%lc%C]", 'a', u'\u00E9', u'b'), "[a\xC3\xA9" "b]");
    EXPECT_EQ(Fmt("[%s]", static_cast<const char*>(nullptr)), "[(null)]");
}

TEST(PrintfFormatter, LiteralsPercentAndOddSpecs)
{
    ExpectBoth("100%%", "100%");
    ExpectBoth("", "");
    // An unknown conversion is copied as it stands, and so is a lone percent sign at the end.
    ExpectBoth("%y|", "%y|");
    ExpectBoth("end%", "end%");
    int count = 0;
    // %n prints nothing and does not write through its pointer, so the count stays 0.
    ExpectBoth("a%nb", "ab", &count);
    EXPECT_EQ(count, 0);
    const void* pointer = reinterpret_cast<const void*>(uintptr_t { 0xABC });
    // A pointer prints as 16 uppercase digits without a 0x prefix.
    ExpectBoth("%p", "0000000000000ABC", pointer);
}

TEST(PrintfFormatter, LongResultsAreNeverCut)
{
    const std::u16string piece(1000, u'x');
    std::u16string format;
    for (int i = 0; i < 20; ++i)
        format += u"%s";
    // The number of arguments must match the twenty conversions joined above; 20 times 1000
    // characters make the 20000 expected.
    const std::u16string result = Fmt(format.c_str(), piece.c_str(), piece.c_str(), piece.c_str(),
        piece.c_str(), piece.c_str(), piece.c_str(), piece.c_str(), piece.c_str(), piece.c_str(),
        piece.c_str(), piece.c_str(), piece.c_str(), piece.c_str(), piece.c_str(), piece.c_str(),
        piece.c_str(), piece.c_str(), piece.c_str(), piece.c_str(), piece.c_str());
    EXPECT_EQ(result.size(), 20000u);
    EXPECT_EQ(Fmt("%*d", 40000, 1).size(), 40000u);
}

} // namespace
