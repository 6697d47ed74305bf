/*
 * Checks the string operations that edit, trim, split, change case, search and compare, mostly
 * through tables of input and expected result. Delete, Remove, Replace, ReplaceChars and
 * SplitToken change the string they are called on, while the trims and case conversions return a
 * new one. Edits also have to work on a locked string without ending its lock.
 */
#include "KXFramework/Utilities/Storage/CaseMapping.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include "tests/support/StringPrinter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KX::NarrowString;
using KX::WideString;

std::string U8(const WideString& s)
{
    return s.ToNarrow().GetConstBuffer();
}

TEST(StringEditing, Delete)
{
    // The position must lie inside the text and the whole range must fit, or nothing is deleted.
    // Position 4 with count 3 needs 7 units of 6 and fails; position 6 fails even with count 0,
    // while count 0 at a valid position succeeds.
    const struct { const char16_t* text; uint32_t position, count; bool result; const char* after; } cases[] = {
        { u"abcdef", 1, 2, true, "adef" }, { u"abcdef", 0, 6, true, "" }, { u"abcdef", 5, 1, true, "abcde" },
        { u"abcdef", 4, 3, false, "abcdef" }, { u"abcdef", 6, 0, false, "abcdef" }, { u"abc", 1, 0, true, "abc" },
    };
    for (const auto& c : cases) {
        WideString s(c.text);
        EXPECT_EQ(s.Delete(c.position, c.count), c.result);
        EXPECT_EQ(U8(s), c.after);
    }
}

TEST(StringEditing, RemoveAndReplaceTables)
{
    // Text that closes up after a removal is not searched again: "aabb" loses its middle "ab" and
    // keeps the "ab" that this forms.
    const struct { const char16_t* text; const char16_t* what; int32_t count; const char* after; } removals[] = {
        { u"abab", u"ab", 2, "" }, { u"aabb", u"ab", 1, "ab" }, { u"hello", u"", 0, "hello" },
        { u"hello", u"xyz", 0, "hello" }, { u"a.b.c", u".", 2, "abc" },
    };
    for (const auto& c : removals) {
        WideString s(c.text);
        EXPECT_EQ(s.Remove(c.what), c.count) << U8(c.text);
        EXPECT_EQ(U8(s), c.after);
    }
    // A limit of -1 means no limit, and 0 replaces nothing. An empty search text or an empty
    // replacement leaves the string as it was with count 0. Inserted text is not searched again,
    // so "xx" with x to "yx" ends as "yxyx" after 2 replacements.
    const struct { const char16_t* text; const char16_t* from; const char16_t* to; int32_t limit; int32_t count; const char* after; } replacements[] = {
        { u"a-b-c", u"-", u"+", 1, 1, "a+b-c" }, { u"a-b-c", u"-", u"+", -1, 2, "a+b+c" },
        { u"a-b-c", u"-", u"", -1, 0, "a-b-c" }, { u"a-b-c", u"", u"+", -1, 0, "a-b-c" },
        { u"a-b-c", u"-", u"+", 0, 0, "a-b-c" }, { u"aaa", u"a", u"aa", -1, 3, "aaaaaa" },
        { u"xx", u"x", u"yx", -1, 2, "yxyx" }, { u"abc", u"abc", u"d", -1, 1, "d" },
    };
    for (const auto& c : replacements) {
        WideString s(c.text);
        EXPECT_EQ(s.Replace(c.from, c.to, c.limit), c.count) << U8(c.text);
        EXPECT_EQ(U8(s), c.after);
    }
}

TEST(StringEditing, EditsKeepALockedStringLocked)
{
    WideString s(u"a-b");
    s.Lock(2);
    // Five units do not fit the locked size of 2, so the buffer has to grow while the lock stays
    // in place.
    s.Assign(u"a-b-c");
    EXPECT_EQ(s.Replace(u"-", u"+", -1), 2);
    EXPECT_TRUE(s.IsLocked());
    EXPECT_EQ(U8(s), "a+b+c");
    EXPECT_TRUE(s.Delete(0, 2));
    EXPECT_TRUE(s.IsLocked());
    EXPECT_EQ(s.Unlock(), 0);
    EXPECT_EQ(U8(s), "b+c");
}

TEST(StringEditing, ReplaceChars)
{
    WideString s(u"a,b;c");
    s.ReplaceChars(u",;", u' ');
    EXPECT_EQ(U8(s), "a b c");
    // A replacement of 0 changes nothing; writing it would end the text at the first blank.
    s.ReplaceChars(u" ", 0);
    EXPECT_EQ(U8(s), "a b c");
}

TEST(StringEditing, TrimTable)
{
    // A text of blanks alone comes back whole from TrimLeft but empty from TrimRight and Trim.
    const struct { const char16_t* text; const char* left; const char* right; const char* both; } cases[] = {
        { u"  ab  ", "ab  ", "  ab", "ab" }, { u"\t\r\nab", "ab", "\t\r\nab", "ab" }, { u"   ", "   ", "", "" },
        { u"", "", "", "" }, { u"ab", "ab", "ab", "ab" }, { u" a b ", "a b ", " a b", "a b" },
    };
    for (const auto& c : cases) {
        const WideString s(c.text);
        EXPECT_EQ(U8(s.TrimLeft()), c.left);
        EXPECT_EQ(U8(s.TrimRight(u" \t\r\n")), c.right);
        EXPECT_EQ(U8(s.Trim()), c.both);
    }
    EXPECT_EQ(U8(WideString(u"path//\\").TrimRight(u"\\/")), "path");
    // An empty set names no characters to trim, so the blank stays.
    EXPECT_EQ(U8(WideString(u"ab ").TrimRight(WideString())), "ab ");
}

TEST(StringEditing, SplitTokenTable)
{
    // The string keeps the first token and the call returns the rest. Separators in front are
    // skipped, but just one is consumed after the token, so "a,,b" leaves ",b".
    const struct { const char16_t* text; const char* token; const char* rest; } cases[] = {
        { u",,a,b", "a", "b" }, { u"a,b,c", "a", "b,c" }, { u"a,,b", "a", ",b" }, { u",,,", "", "" },
        { u"abc", "abc", "" }, { u"", "", "" }, { u"abc,", "abc", "" },
    };
    for (const auto& c : cases) {
        WideString s(c.text);
        const WideString rest = s.SplitToken(u",");
        EXPECT_EQ(U8(s), c.token) << U8(c.text);
        EXPECT_EQ(U8(rest), c.rest) << U8(c.text);
    }
}

TEST(StringEditing, CaseConversionIgnoresTheLocale)
{
    const WideString s(u"Stra\u00DFe \u00C9T\u00C9 \u0391\u03B2\u03B3 \u041C\u0438\u0440 \u0130\u0131 Z\u017E\u0106 \uFF21\uFF41");
    EXPECT_EQ(s.ToLower(), WideString(u"stra\u00DFe \u00E9t\u00E9 \u03B1\u03B2\u03B3 \u043C\u0438\u0440 i\u0131 z\u017E\u0107 \uFF41\uFF41"));
    EXPECT_EQ(s.ToUpper(), WideString(u"STRA\u00DFE \u00C9T\u00C9 \u0391\u0392\u0393 \u041C\u0418\u0420 \u0130I Z\u017D\u0106 \uFF21\uFF21"));
    EXPECT_EQ(KX::ToUpperUnit(u'\u00FF'), u'\u0178');
    EXPECT_EQ(KX::ToLowerUnit(u'\u0178'), u'\u00FF');
    // The division sign sits among the accented letters but has no case.
    EXPECT_EQ(KX::ToUpperUnit(u'\u00F7'), u'\u00F7');
    EXPECT_EQ(KX::ToUpperUnit(u'\u03C2'), u'\u03A3');
    // Half of a surrogate pair is not a letter and must pass through unchanged.
    EXPECT_EQ(KX::ToLowerUnit(char16_t(0xD83C)), char16_t(0xD83C));
    // In narrow strings only ASCII letters change; the two UTF-8 bytes of the accented letter must
    // survive.
    EXPECT_STREQ(NarrowString("ab\xC3\xA9z").ToUpper().GetConstBuffer(), "AB\xC3\xA9Z");
    // A lowered unit must not change when lowered again, or case-blind comparison would depend on
    // the number of passes. The loop stops before 0xFFFF because a char16_t would wrap to 0 and
    // never end it.
    for (char16_t unit = 0; unit < 0xFFFF; ++unit) {
        const char16_t lower = KX::ToLowerUnit(unit);
        if (lower != unit) {
            EXPECT_EQ(int(KX::ToLowerUnit(lower)), int(lower)) << int(unit);
        }
    }
}

TEST(StringEditing, Searches)
{
    const WideString s(u"abcabc");
    EXPECT_EQ(s.Find(u"bc"), 1);
    EXPECT_EQ(s.Find(u"bc", 2), 4);
    EXPECT_EQ(s.Find(u"x"), -1);
    EXPECT_EQ(s.Find(u'c', 3), 5);
    // A start beyond the length of 6 is allowed and finds nothing.
    EXPECT_EQ(s.Find(u"a", 7), -1);
    EXPECT_EQ(s.ReverseFind('b'), 4);
    EXPECT_EQ(s.ReverseFind('z'), -1);
    // The second argument is the start: the "=" at 3 is the first hit from 0, the ";" at 9 the
    // first from 4.
    EXPECT_EQ(NarrowString("key=value;x").FindOneOf(";=", 0), 3);
    EXPECT_EQ(NarrowString("key=value;x").FindOneOf(";=", 4), 9);
    EXPECT_EQ(NarrowString("key").FindOneOf(";=", 0), -1);
    EXPECT_EQ(NarrowString("a.b.c").Find(NarrowString("."), 2), 3);
}

TEST(StringEditing, Comparisons)
{
    const WideString abc(u"ABC");
    EXPECT_EQ(abc.Compare(u"abc", false), 0);
    // Capitals have the smaller unit values, so "ABC" sorts before "abc".
    EXPECT_EQ(abc.Compare(u"abc", true), -1);
    EXPECT_EQ(WideString(u"abc").Compare(abc, true), 1);
    EXPECT_EQ(abc.Compare(abc, true), 0);
    EXPECT_LT(WideString(u"\u00C9a").Compare(u"\u00E9B", false), 0);
    EXPECT_TRUE(WideString(u"a") < WideString(u"b"));
    EXPECT_TRUE(WideString(u"Z") < WideString(u"a"));
    // Units must compare as unsigned: read as a signed 16-bit value, 0xFFFF would be -1 and sort
    // first.
    EXPECT_TRUE(WideString(u"a") < WideString(u"\uFFFF"));
    EXPECT_FALSE(abc < abc);
    // A null pointer counts as the empty text; the cast gives the null its pointer type for the
    // overload choice.
    EXPECT_TRUE(WideString() == static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(WideString(), u"");
    EXPECT_FALSE(abc == u"");
    EXPECT_TRUE(abc != WideString(u"ABD"));
    EXPECT_TRUE(abc.StartsWith(u"AB"));
    EXPECT_TRUE(abc.StartsWith(WideString()));
    EXPECT_FALSE(abc.StartsWith(u"ABCD"));
    EXPECT_TRUE(abc.EndsWith(u"BC"));
    EXPECT_TRUE(abc.EndsWith(u"ABC"));
    EXPECT_FALSE(abc.EndsWith(u"XABC"));
    EXPECT_FALSE(abc.EndsWith(u"bc"));
}

} // namespace
