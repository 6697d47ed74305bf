/*
 * Checks the string array's two ways of being filled, by splitting a text at separator characters
 * and by copying a range, and then its search. Elements are compared as narrow strings, except
 * where the test needs the buffer address itself.
 */
#include "KXFramework/Utilities/Storage/StringArrayT.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KX::WideString;
using KX::WideStringArray;

std::vector<std::string> Items(const WideStringArray& array)
{
    std::vector<std::string> items;
    for (uint32_t i = 0; i < array.GetCount(); ++i)
        items.push_back(array.GetAt(i)->ToNarrow().GetConstBuffer());
    return items;
}

TEST(StringArrayT, TokeniserTable)
{
    using V = std::vector<std::string>;
    // Empty items at the front and in the middle stay; one after a final separator stays only with
    // keep set. So "," gives one empty item without keep and two with it, and an empty text still
    // gives one.
    const struct { const char16_t* text; bool keep; V expected; } cases[] = {
        { u"a,b", false, { "a", "b" } }, { u"a,,b", false, { "a", "", "b" } }, { u",a", false, { "", "a" } },
        { u"a,", false, { "a" } }, { u"a,", true, { "a", "" } }, { u"abc", false, { "abc" } },
        { u"", false, { "" } }, { u",", false, { "" } }, { u",", true, { "", "" } }, { u"a;b,c", false, { "a", "b", "c" } },
    };
    for (const auto& c : cases) {
        const WideStringArray array(WideString(c.text), WideString(u",;"), c.keep);
        EXPECT_EQ(Items(array), c.expected) << WideString(c.text).ToNarrow().GetConstBuffer() << " keep " << c.keep;
    }
}

TEST(StringArrayT, CopiesShareElementBuffersAndFindMatches)
{
    const WideString items[] = { WideString(u"One"), WideString(u"two"), WideString(u"Three") };
    const WideStringArray array(items, items + 3);
    const WideStringArray copy(array);
    EXPECT_EQ(copy.GetAt(1)->GetConstBuffer(), items[1].GetConstBuffer());
    EXPECT_EQ(array.Find(WideString(u"two"), true), 1);
    EXPECT_EQ(array.Find(WideString(u"TWO"), true), -1);
    EXPECT_EQ(array.Find(WideString(u"TWO"), false), 1);
    // The third argument is the index to start from; starting at 3, the count, finds nothing.
    EXPECT_EQ(array.Find(WideString(u"One"), true, 1), -1);
    EXPECT_EQ(array.Find(WideString(u"One"), true, 3), -1);
    EXPECT_EQ(WideStringArray().Find(WideString(u"One"), true), -1);
}

} // namespace
