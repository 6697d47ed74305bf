/*
 * Checks KX::Utf16ToUtf8 and KX::Utf8ToUtf16 on well-formed, malformed and truncated text, and on
 * output too small for the result. Two helpers run a converter over a string and hand back its
 * result code, the text written and the number of source units consumed, which the tests then
 * compare. The directions differ in strictness: a stray surrogate in UTF-16 is encoded on its own,
 * while its three-byte form is refused on the way back. The legality check for a single sequence
 * is also tested directly.
 */
#include "KXFramework/Utilities/Storage/UtfConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Narrowed {
    uint32_t result;
    std::string text;
    size_t consumed;
};

struct Widened {
    uint32_t result;
    std::u16string text;
    size_t consumed;
};

// The converter advances both pointers it is given, so the distance from each start tells how much
// was read and written. The room argument limits the output in bytes; small values provoke
// TargetExhausted.
Narrowed ToUtf8(const std::u16string& input, size_t room = 64)
{
    std::string out(room, '\0');
    const char16_t* source = input.data();
    char* target = out.data();
    const uint32_t result = KX::Utf16ToUtf8(source, input.data() + input.size(), target, out.data() + room);
    out.resize(static_cast<size_t>(target - out.data()));
    return { result, out, static_cast<size_t>(source - input.data()) };
}

Widened ToUtf16(const std::string& input, size_t room = 64)
{
    std::u16string out(room, u'\0');
    const char* source = input.data();
    char16_t* target = out.data();
    const uint32_t result = KX::Utf8ToUtf16(source, input.data() + input.size(), target, out.data() + room);
    out.resize(static_cast<size_t>(target - out.data()));
    return { result, out, static_cast<size_t>(source - input.data()) };
}

TEST(UtfConversion, SurrogatePairRoundTrips)
{
    // U+1F3B9 lies above U+FFFF, so it takes two UTF-16 units (D83C DFB9) and four UTF-8 bytes.
    const std::u16string wide = u"a\U0001F3B9b";
    const Narrowed narrow = ToUtf8(wide);
    EXPECT_EQ(narrow.result, KX::ConversionOK);
    // The literal is split because "\xB9b" would be read as one longer hex escape.
    EXPECT_EQ(narrow.text, "a\xF0\x9F\x8E\xB9" "b");
    const Widened back = ToUtf16(narrow.text);
    EXPECT_EQ(back.result, KX::ConversionOK);
    EXPECT_EQ(back.text, wide);
}

TEST(UtfConversion, ByteCountsByRange)
{
    // The first seven rows sit on the edges where the encoded length changes: U+007F takes one
    // byte and U+0080 two, U+07FF two and U+0800 three, U+FFFF three and U+10000 four.
    const struct { std::u16string wide; std::string narrow; } cases[] = {
        { u"\u007F", "\x7F" },
        { u"\u0080", "\xC2\x80" },
        { u"\u07FF", "\xDF\xBF" },
        { u"\u0800", "\xE0\xA0\x80" },
        { u"\uFFFF", "\xEF\xBF\xBF" },
        { u"\U00010000", "\xF0\x90\x80\x80" },
        { u"\U0010FFFF", "\xF4\x8F\xBF\xBF" },
        { u"Gr\u00FC\u00DFe \u20AC", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf8(c.wide).text, c.narrow);
        EXPECT_EQ(ToUtf16(c.narrow).text, c.wide);
    }
}

TEST(UtfConversion, UnpairedHighSurrogateIsWrittenAloneAndRejectedBack)
{
    // 'A' is no low surrogate, so D800 has no partner. It goes out as ED A0 80 and the conversion
    // carries on, but the strict reverse direction stops after the 'x'.
    const std::u16string wide = { u'x', char16_t(0xD800), u'A' };
    const Narrowed narrow = ToUtf8(wide);
    EXPECT_EQ(narrow.result, KX::ConversionOK);
    EXPECT_EQ(narrow.text, "x\xED\xA0\x80" "A");
    const Widened back = ToUtf16(narrow.text);
    EXPECT_EQ(back.result, KX::SourceIllegal);
    EXPECT_EQ(back.text, u"x");
    EXPECT_EQ(back.consumed, 1u);
}

TEST(UtfConversion, HighSurrogateAtTheEndStops)
{
    // A high surrogate in last place may be half of a pair whose rest has yet to arrive. The
    // result is therefore SourceExhausted, and the source pointer stays in front of it.
    const std::u16string wide = { u'a', char16_t(0xDBFF) };
    const Narrowed narrow = ToUtf8(wide);
    EXPECT_EQ(narrow.result, KX::SourceExhausted);
    EXPECT_EQ(narrow.text, "a");
    EXPECT_EQ(narrow.consumed, 1u);
}

TEST(UtfConversion, LoneLowSurrogateIsWrittenAlone)
{
    const std::u16string wide = { char16_t(0xDC00) };
    EXPECT_EQ(ToUtf8(wide).text, "\xED\xB0\x80");
}

TEST(UtfConversion, IllegalUtf8StopsAtItsLeadByte)
{
    // Each input begins with "ab", so a stop at the offending lead byte means two bytes consumed.
    // Missing length is found before bad content: E2 followed by a lone NUL is SourceExhausted
    // because three bytes are needed, while E2 41 41 has its three bytes and is SourceIllegal.
    const struct { const char* name; std::string input; uint32_t result; std::u16string kept; } cases[] = {
        { "overlong NUL", "ab\xC0\x80z", KX::SourceIllegal, u"ab" },
        { "overlong slash", "ab\xE0\x80\xAFz", KX::SourceIllegal, u"ab" },
        { "lone continuation", "ab\x80z", KX::SourceIllegal, u"ab" },
        { "encoded surrogate", "ab\xED\xA0\x80z", KX::SourceIllegal, u"ab" },
        { "above U+10FFFF", "ab\xF4\x90\x80\x80z", KX::SourceIllegal, u"ab" },
        { "byte F5", "ab\xF5\x80\x80\x80z", KX::SourceIllegal, u"ab" },
        { "byte FF", "ab\xFF\x80\x80\x80\x80\x80z", KX::SourceIllegal, u"ab" },
        { "truncated at end", "ab\xE2\x82", KX::SourceExhausted, u"ab" },
        { "truncated before NUL", std::string("ab\xE2", 3) + '\0', KX::SourceExhausted, u"ab" },
        { "missing continuation", "ab\xE2\x41\x41", KX::SourceIllegal, u"ab" },
    };
    for (const auto& c : cases) {
        const Widened out = ToUtf16(c.input);
        EXPECT_EQ(out.result, c.result) << c.name;
        EXPECT_EQ(out.text, c.kept) << c.name;
        EXPECT_EQ(out.consumed, 2u) << c.name;
    }
}

TEST(UtfConversion, FullOutputStopsBeforeTheCharacter)
{
    // The euro sign needs three bytes and two of the four are left, so nothing of it is written
    // and it stays unread.
    const Narrowed narrow = ToUtf8(u"ab\u20AC", 4);
    EXPECT_EQ(narrow.result, KX::TargetExhausted);
    EXPECT_EQ(narrow.text, "ab");
    EXPECT_EQ(narrow.consumed, 2u);

    // After the 'a' one unit is free, too few for a surrogate pair; half a pair must not be
    // written.
    const Widened pair = ToUtf16("a\xF0\x9F\x8E\xB9", 2);
    EXPECT_EQ(pair.result, KX::TargetExhausted);
    EXPECT_EQ(pair.text, u"a");
    EXPECT_EQ(pair.consumed, 1u);

    const Widened ascii = ToUtf16("abcdefghijkl", 10);
    EXPECT_EQ(ascii.result, KX::TargetExhausted);
    EXPECT_EQ(ascii.text, u"abcdefghij");
}

TEST(UtfConversion, LongMixedTextRoundTrips)
{
    std::u16string wide;
    for (int i = 0; i < 200; ++i)
        wide += u"plain ascii run, then \u00E9\u4E2D\U0001F600 ";
    // Three bytes per UTF-16 unit is the upper bound: a single unit gives at most three, and a
    // surrogate pair gives four for its two units.
    const Narrowed narrow = ToUtf8(wide, wide.size() * 3);
    ASSERT_EQ(narrow.result, KX::ConversionOK);
    // The room matches the result exactly, so filling the output to its last unit must still count
    // as ConversionOK.
    const Widened back = ToUtf16(narrow.text, wide.size());
    EXPECT_EQ(back.result, KX::ConversionOK);
    EXPECT_EQ(back.text, wide);
}

TEST(UtfConversion, LegalityTable)
{
    // The illegal rows lie just outside the permitted ranges: C1 BF would be an overlong U+007F,
    // E0 9F BF an overlong U+07FF, F0 8F BF BF an overlong U+FFFF, and F4 90 80 80 would be
    // U+110000.
    const struct { std::string bytes; bool legal; } cases[] = {
        { "\x41", true }, { "\xC2\x80", true }, { "\xC1\xBF", false }, { "\xE0\xA0\x80", true },
        { "\xE0\x9F\xBF", false }, { "\xED\x9F\xBF", true }, { "\xED\xA0\x80", false },
        { "\xEE\x80\x80", true }, { "\xF0\x90\x80\x80", true }, { "\xF0\x8F\xBF\xBF", false },
        { "\xF4\x8F\xBF\xBF", true }, { "\xF4\x90\x80\x80", false }, { "\xF5\x80\x80\x80", false },
        { "\xE1\x80\xC0", false }, { "\x80", false },
    };
    for (const auto& c : cases) {
        const auto* lead = reinterpret_cast<const unsigned char*>(c.bytes.data());
        EXPECT_EQ(KX::IsLegalUtf8Sequence(lead, static_cast<int>(c.bytes.size())), c.legal)
            << testing::PrintToString(c.bytes);
    }
    // FC has the form of a six-byte lead, a length UTF-8 does not permit, so lengths five and six
    // must both fail.
    const unsigned char six[] = { 0xFC, 0x80, 0x80, 0x80, 0x80, 0x80 };
    EXPECT_FALSE(KX::IsLegalUtf8Sequence(six, 5));
    EXPECT_FALSE(KX::IsLegalUtf8Sequence(six, 6));
}

} // namespace
