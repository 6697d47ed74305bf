#include "KXFramework/Utilities/Storage/VariantEx.h"

#include "tests/support/StringPrinter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "KXFramework/ObjectBase/Exception.h"

using namespace KX;

namespace {

VariantEx Make(auto value)
{
    VariantEx v;
    v.Set(value);
    return v;
}

} // namespace

TEST(VariantEx, TextForms)
{
    VariantEx empty, none;
    none.SetArray(static_cast<const VariantEx*>(nullptr), 0);
    struct Case { VariantEx value; const char* text; } cases[] = {
        {Make(int32_t(255)), "255 (0x000000FF)"},
        {Make(int8_t(-1)), "-1 (0xFFFFFFFF)"},
        {Make(uint8_t(200)), "200 (0xC8)"},
        {Make(int16_t(-2)), "-2 (0xFFFFFFFE)"},
        {Make(uint16_t(513)), "513 (0x0201)"},
        {Make(uint32_t(7)), "7 (0x00000007)"},
        {Make(2.5), "2.500000"},
        {Make(0.25f), "0.250000"},
        {Make(true), "true"},
        {Make(false), "false"},
        {Make(uint64_t(255)), "FF"},
        {Make(int64_t(-5)), "-5 (0xFFFFFFFFFFFFFFFB)"},
        {Make("abc"), "abc"},
        {empty, "<empty>"},
        {none, "<empty array>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.ToText(), c.text) << c.text;
}

TEST(VariantEx, NestedArrayText)
{
    VariantEx one = Make(int32_t(1)), t = Make(true), inner;
    inner.SetArray(&t, 1);
    const VariantEx* items[] = {&one, &inner};
    VariantEx outer;
    outer.SetArray(items, 2);
    EXPECT_EQ(outer.ToText(), "array(2):\n  [0] 1 (0x00000001)\n  [1] array(1):\n    [0] true");
}

TEST(VariantEx, TextsReadAsNumbers)
{
    EXPECT_EQ(Make("12").GetInt32(), 12);
    EXPECT_EQ(Make("12").GetDouble(), 12.0);
    EXPECT_EQ(Make(" -7x").GetInt32(), -7);
    EXPECT_EQ(Make("abc").GetInt32(), 0);
    EXPECT_EQ(Make("-2.5e1z").GetDouble(), -25.0);
    EXPECT_EQ(Make("9999999999").GetInt64(), 9999999999);
    EXPECT_EQ(Make("9999999999").GetUInt32(), uint32_t(9999999999ull));
    EXPECT_EQ(Make("99999999999999999999999").GetInt64(), INT64_MAX);
    EXPECT_TRUE(Make("TRUE").GetBool());
    EXPECT_TRUE(Make("true").GetBool());
    EXPECT_FALSE(Make("1").GetBool());
    EXPECT_FALSE(Make("trueish").GetBool());
}

TEST(VariantEx, CopiesShareTheBuffer)
{
    VariantEx source;
    source.SetBuffer("abcd", 4);
    VariantEx copy(source);
    uint32_t a = 0, b = 0;
    EXPECT_EQ(copy.GetData(a), source.GetData(b));
    EXPECT_EQ(copy.GetBuffer().Get(), source.GetBuffer().Get());
    copy.SetBuffer("wxyz", 4);
    EXPECT_EQ(std::string(static_cast<const char*>(source.GetData(a)), 4), "abcd");
}

TEST(VariantEx, GetBufferOfAScalarThrows)
{
    try {
        Make(int32_t(6)).GetBuffer();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Runtime Error : KX::VariantEx::GetBuffer : "
                               "ZirazoEditor/KXFramework/Utilities/Storage/VariantEx : Line 483");
    }
}

TEST(VariantEx, Ordering)
{
    EXPECT_FALSE(Make("10") < Make(int32_t(9)));
    EXPECT_TRUE(Make(int32_t(9)) < Make("10"));
    EXPECT_TRUE(Make("ab") < Make("b"));
    EXPECT_TRUE(Make("ab") < Make("abc"));
    EXPECT_EQ(Make(int16_t(-3)).Compare(Make(int16_t(2))), -1);
    EXPECT_EQ(Make(uint32_t(3)).Compare(Make(uint32_t(3))), 0);
}

TEST(VariantEx, BlobMatchesVariantBase)
{
    VariantEx text = Make("abc");
    VariantBase base;
    base.Set("abc");
    uint8_t a[16], b[16];
    ASSERT_EQ(text.Serialize(a, 16), 16);
    ASSERT_EQ(base.Serialize(b, 16), 16);
    EXPECT_EQ(0, std::memcmp(a, b, 16));
    VariantEx back;
    ASSERT_EQ(back.Deserialize(a, 16), S_OK);
    EXPECT_EQ(back, text);
}
