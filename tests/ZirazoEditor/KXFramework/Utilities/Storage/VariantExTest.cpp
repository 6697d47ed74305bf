/*
 * Covers what VariantEx adds to the plain variant: a readable text form, texts that parse as
 * numbers, and buffers shared between copies. Scalars and texts are ordered by extended rules, but
 * elements inside arrays keep the base ordering. The text form is checked narrow, wide and
 * indented, nested arrays included. Later tests cover LVariantEx, the reference-counted form whose
 * memory comes from a pool, and confirm that the blob of a text equals the one VariantBase writes.
 */
#include "KXFramework/Utilities/Storage/VariantEx.h"

#include "tests/support/StringPrinter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Utilities/Storage/LVariantEx.h"
#include "KXFramework/Utilities/Storage/ReuseAllocator.h"

using namespace KX;

namespace {

VariantEx MakeEx(auto value)
{
    VariantEx v;
    v.Set(value);
    return v;
}

// An initializer_list stores its items contiguously, so begin() can be passed as a plain array of
// variants.
VariantEx ArrayOf(std::initializer_list<VariantEx> items)
{
    VariantEx array;
    array.SetArray(items.begin(), static_cast<uint32_t>(items.size()));
    return array;
}

} // namespace

TEST(VariantEx, TextForms)
{
    VariantEx empty, none;
    // SetArray takes an array of variants or an array of pointers to them; the cast tells which
    // one the null stands for.
    none.SetArray(static_cast<const VariantEx*>(nullptr), 0);
    // Signed 8-bit and 16-bit values show their hex part widened to 32 bits, so int8 -1 gives
    // 0xFFFFFFFF, while unsigned ones keep their own width, as in 0xC8. An unsigned 64-bit value
    // is printed as bare hex without a decimal part.
    struct Case { VariantEx value; const char* text; } cases[] = {
        {MakeEx(int32_t(255)), "255 (0x000000FF)"},
        {MakeEx(int8_t(-1)), "-1 (0xFFFFFFFF)"},
        {MakeEx(uint8_t(200)), "200 (0xC8)"},
        {MakeEx(int16_t(-2)), "-2 (0xFFFFFFFE)"},
        {MakeEx(uint16_t(513)), "513 (0x0201)"},
        {MakeEx(uint32_t(7)), "7 (0x00000007)"},
        {MakeEx(2.5), "2.500000"},
        {MakeEx(0.25f), "0.250000"},
        {MakeEx(true), "true"},
        {MakeEx(false), "false"},
        {MakeEx(uint64_t(255)), "FF"},
        {MakeEx(int64_t(-5)), "-5 (0xFFFFFFFFFFFFFFFB)"},
        {MakeEx("abc"), "abc"},
        {empty, "<empty>"},
        {none, "<empty array>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.ToText(), c.text) << c.text;
}

TEST(VariantEx, NestedArrayText)
{
    VariantEx one = MakeEx(int32_t(1)), t = MakeEx(true), inner;
    inner.SetArray(&t, 1);
    const VariantEx* items[] = {&one, &inner};
    VariantEx outer;
    outer.SetArray(items, 2);
    EXPECT_EQ(outer.ToText(), "array(2):\n  [0] 1 (0x00000001)\n  [1] array(1):\n    [0] true");
}

TEST(VariantEx, TextsReadAsNumbers)
{
    EXPECT_EQ(MakeEx("12").GetInt32(), 12);
    EXPECT_EQ(MakeEx("12").GetDouble(), 12.0);
    // Leading blanks are skipped and parsing stops at the first character that does not fit, so "
    // -7x" gives -7 and "abc" gives 0.
    EXPECT_EQ(MakeEx(" -7x").GetInt32(), -7);
    EXPECT_EQ(MakeEx("abc").GetInt32(), 0);
    EXPECT_EQ(MakeEx("-2.5e1z").GetDouble(), -25.0);
    EXPECT_EQ(MakeEx("9999999999").GetInt64(), 9999999999);
    // The 32-bit read keeps the low bits, 9999999999 - 2 * 4294967296 = 1410065407, whereas the
    // 64-bit read below clamps at INT64_MAX.
    EXPECT_EQ(MakeEx("9999999999").GetUInt32(), uint32_t(9999999999ull));
    EXPECT_EQ(MakeEx("99999999999999999999999").GetInt64(), INT64_MAX);
    // Case is ignored, but the whole word has to match; "1" and "trueish" are both false.
    EXPECT_TRUE(MakeEx("TRUE").GetBool());
    EXPECT_TRUE(MakeEx("true").GetBool());
    EXPECT_FALSE(MakeEx("1").GetBool());
    EXPECT_FALSE(MakeEx("trueish").GetBool());
}

TEST(VariantEx, CopiesShareTheBuffer)
{
    VariantEx source;
    source.SetBuffer("abcd", 4);
    VariantEx copy(source);
    uint32_t a = 0, b = 0;
    EXPECT_EQ(copy.GetData(a), source.GetData(b));
    EXPECT_EQ(copy.GetBuffer().Get(), source.GetBuffer().Get());
    // Setting new data gives the copy a buffer of its own; writing into the shared one would
    // change the source as well.
    copy.SetBuffer("wxyz", 4);
    EXPECT_EQ(std::string(static_cast<const char*>(source.GetData(a)), 4), "abcd");
}

TEST(VariantEx, GetBufferOfAScalarThrows)
{
    try {
        MakeEx(int32_t(6)).GetBuffer();
        FAIL();
    } catch (const std::exception& e) {
        // The full message is compared, so the method name, the path and the line number in it are
        // part of what must stay the same.
        EXPECT_STREQ(e.what(), "Runtime Error : KX::VariantEx::GetBuffer : "
                               "ZirazoEditor/KXFramework/Utilities/Storage/VariantEx : Line 483");
    }
}

TEST(VariantEx, Ordering)
{
    // A number against a text compares by numeric value: 10 is not below 9, although "10" sorts
    // before "9" as text.
    EXPECT_FALSE(MakeEx("10") < MakeEx(int32_t(9)));
    EXPECT_TRUE(MakeEx(int32_t(9)) < MakeEx("10"));
    EXPECT_TRUE(MakeEx("ab") < MakeEx("b"));
    EXPECT_TRUE(MakeEx("ab") < MakeEx("abc"));
    EXPECT_EQ(MakeEx(int16_t(-3)).Compare(MakeEx(int16_t(2))), -1);
    EXPECT_EQ(MakeEx(uint32_t(3)).Compare(MakeEx(uint32_t(3))), 0);
}

TEST(VariantEx, ArraysOrderTheirElementsAsTheBaseVariantDoes)
{
    // Inside an array a shorter text is less, and a number against a text compares as bytes with
    // the sizes first; outside an array the extended rules hold.
    const struct { VariantEx a, b; bool less; const char* what; } cases[] = {
        {ArrayOf({MakeEx("ab")}), ArrayOf({MakeEx("b")}), false, "[ab] < [b]"},
        {ArrayOf({MakeEx("b")}), ArrayOf({MakeEx("ab")}), true, "[b] < [ab]"},
        {ArrayOf({MakeEx(int32_t(9))}), ArrayOf({MakeEx("10")}), false, "[9] < ['10']"},
        {ArrayOf({MakeEx("10")}), ArrayOf({MakeEx(int32_t(9))}), true, "['10'] < [9]"},
        {ArrayOf({MakeEx(int32_t(2))}), ArrayOf({MakeEx(2.5)}), true, "[2] < [2.5]"},
        {ArrayOf({MakeEx(int32_t(1)), MakeEx(int32_t(2))}), ArrayOf({MakeEx(int32_t(1)), MakeEx(int32_t(2)), MakeEx(int32_t(0))}), true,
         "[1, 2] < [1, 2, 0]"},
        {MakeEx("ab"), MakeEx("b"), true, "ab < b"},
        {MakeEx(int32_t(9)), MakeEx("10"), true, "9 < '10'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a < c.b, c.less) << c.what;
        // No row holds equal values, so a false "less" must come with a Compare result of 1.
        EXPECT_EQ(c.a.Compare(c.b), c.less ? -1 : 1) << c.what;
    }
}

TEST(VariantEx, TheTextFormOfATextSharesItsStorage)
{
    const VariantEx text = MakeEx("shared");
    StringT<char, char16_t> receiver;
    text.ToStringA(receiver);
    EXPECT_EQ(std::string(receiver.GetConstBuffer()), "shared");
    // Equal addresses prove that no characters were copied. Appending must therefore detach the
    // receiver first, or the variant's own text would change with it.
    EXPECT_EQ(static_cast<const void*>(receiver.GetConstBuffer()), static_cast<const void*>(text.GetStringA()));
    receiver += "!";
    EXPECT_EQ(std::string(receiver.GetConstBuffer()), "shared!");
    EXPECT_STREQ(text.GetStringA(), "shared");
}

TEST(VariantEx, IndentedTextStartsAtTheGivenDepth)
{
    const VariantEx nested = ArrayOf({MakeEx(int32_t(1)), ArrayOf({MakeEx(true)})});
    // The depth shifts the element lines by two spaces per level but not the opening line: at
    // depth 2 the outer elements start after 2 * (2 + 1) = 6 spaces and the inner one after 8.
    // Scalars, texts and empty arrays ignore it.
    const struct { VariantEx value; uint32_t depth; const char* text; } cases[] = {
        {nested, 0, "array(2):\n  [0] 1 (0x00000001)\n  [1] array(1):\n    [0] true"},
        {nested, 2, "array(2):\n      [0] 1 (0x00000001)\n      [1] array(1):\n        [0] true"},
        {ArrayOf({}), 3, "<empty array>"},
        {MakeEx(uint8_t(200)), 4, "200 (0xC8)"},
        {MakeEx("abc"), 1, "abc"},
    };
    for (const auto& c : cases) {
        StringT<char, char16_t> receiver;
        c.value.ToStringIndented(receiver, c.depth);
        EXPECT_EQ(std::string(receiver.GetConstBuffer()), c.text) << c.depth;
    }
}

using WideText = StringT<char16_t, char>;

TEST(VariantEx, TheWideTextFormIsTheNarrowOneWidened)
{
    EXPECT_EQ(MakeEx("abc").ToString(), WideText(u"abc"));
    // The narrow text is decoded as UTF-8, so the two bytes C3 A9 become the single unit U+00E9.
    EXPECT_EQ(MakeEx("\xC3\xA9t\xC3\xA9").ToString(), WideText(u"\u00E9t\u00E9"));
    EXPECT_EQ(MakeEx(int16_t(-2)).ToString(), WideText(u"-2 (0xFFFFFFFE)"));
    EXPECT_EQ(ArrayOf({MakeEx(false)}).ToString(), WideText(u"array(1):\n  [0] false"));
}

TEST(VariantEx, CountedValuesComeFromTheirPoolAndGoBackToIt)
{
    ConstRCPtr<LVariantEx> first(new LVariantEx(MakeEx(int32_t(5))));
    // The address is taken while the object is alive, because clearing the one reference below
    // destroys it and returns its block.
    const auto* block = reinterpret_cast<const unsigned char*>(first.Get());
    first = nullptr;
    // The pool keeps the block and marks it freed, so a stale pointer reads the fill, not a value.
    for (size_t i = 0; i < sizeof(LVariantEx); ++i)
        ASSERT_EQ(block[i], (ReuseAllocator<LVariantEx, 2048>::kFreedFill)) << i;
    // The next allocation must receive the block just freed, and the new value must fully replace
    // the fill.
    ConstRCPtr<LVariantEx> second(new LVariantEx(MakeEx("again")));
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(second.Get()), block);
    EXPECT_STREQ(second->GetStringA(), "again");
    EXPECT_EQ(second->ToString(), WideText(u"again"));
}

TEST(VariantEx, BlobMatchesVariantBase)
{
    VariantEx text = MakeEx("abc");
    VariantBase base;
    base.Set("abc");
    uint8_t a[16], b[16];
    // The 16 bytes are a 12-byte header plus "abc" with its NUL. The assertion stops the test
    // before memcmp could read arrays that were not filled.
    ASSERT_EQ(text.Serialize(a, 16), 16);
    ASSERT_EQ(base.Serialize(b, 16), 16);
    EXPECT_EQ(0, std::memcmp(a, b, 16));
    VariantEx back;
    ASSERT_EQ(back.Deserialize(a, 16), S_OK);
    EXPECT_EQ(back, text);
}
