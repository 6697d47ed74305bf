// The descriptor parse that shares long arrays out to worker threads gives what one parse of the
// whole document gives, and fails as that parse fails.
#include "KXFramework/ControlBase/JsonSplitParse.h"
#include "KXFramework/Platform/ResourceTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KX::JsonValues::Json;

Json ParseWhole(const std::string& text) { return Json::parse(text, nullptr, true, false); }

Json ParseSplit(const std::string& text)
{
    return KX::ParseJsonSplit(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// A top-level object whose arrays are long enough to be cut, with elements whose strings hold
// brackets, braces, commas, escaped quotes and backslashes, and numbers of every form.
std::string LongDocument(const std::string& brokenElement = {})
{
    std::string text = "{\n  \"version\": 1, \"name\" : \"A \\\"quoted\\\" name\",\n  \"records\": [";
    for (int i = 0; i < 4000; ++i) {
        if (i > 0)
            text += ",\n    ";
        if (i == 2500 && !brokenElement.empty()) {
            text += brokenElement;
            continue;
        }
        text += "{\"class\": \"k" + std::to_string(i) + "\", \"text\": \"] } [ { , \\\\\\\" \\u00e9\", \"n\": [" +
                std::to_string(i) + ", -1.5e3, 0.25, true, false, null], \"sub\": {\"a\": [[], {}]}}";
    }
    text += "],\n  \"small\": [1, 2, 3],\n  \"more\": [";
    for (int i = 0; i < 3000; ++i)
        text += (i > 0 ? ", \"" : "\"") + std::string(30, char('a' + i % 26)) + "\"";
    text += "]\n}\n";
    return text;
}

TEST(JsonSplitParse, GivesTheWholeParseOfTheShippedDescriptor)
{
    KX::Platform::ResourceEntry entry{};
    ASSERT_TRUE(KX::Platform::FindResource(u"KXJSON", u"APPLICATION_DSC", entry));
    const Json whole = Json::parse(entry.data, entry.data + entry.size, nullptr, true, false);
    EXPECT_EQ(KX::ParseJsonSplit(entry.data, entry.size), whole);
}

TEST(JsonSplitParse, GivesTheWholeParseOfLongArraysWithAwkwardStrings)
{
    const std::string text = LongDocument();
    const Json split = ParseSplit(text);
    EXPECT_EQ(split, ParseWhole(text));
    ASSERT_EQ(split["records"].size(), 4000u);
    EXPECT_EQ(split["records"][3999]["class"], "k3999");
}

TEST(JsonSplitParse, ALaterDuplicateKeyWinsAsInTheWholeParse)
{
    const std::string text = LongDocument() + "";
    std::string doubled = text.substr(0, text.rfind('}')) + ", \"version\": 2, \"records\": [0]}";
    const Json split = ParseSplit(doubled);
    EXPECT_EQ(split, ParseWhole(doubled));
    EXPECT_EQ(split["version"], 2);
}

TEST(JsonSplitParse, FailsAsTheWholeParseFails)
{
    const std::string broken[] = {
        LongDocument("{\"class\": \"x\",}"),        // a trailing comma inside one element
        LongDocument("{\"class\": \"x\"} {\"b\": 1}"), // two elements without a comma
        LongDocument("[1, 2}"),                      // brackets that do not match
        LongDocument("\"\\q\""),                     // an escape JSON does not know
        LongDocument() + "trailing",
        LongDocument().substr(0, 100000),            // cut short
    };
    for (const std::string& text : broken) {
        std::string wholeError, splitError;
        try {
            ParseWhole(text);
        } catch (const Json::exception& error) {
            wholeError = error.what();
        }
        try {
            ParseSplit(text);
        } catch (const Json::exception& error) {
            splitError = error.what();
        }
        EXPECT_FALSE(wholeError.empty());
        EXPECT_EQ(splitError, wholeError);
    }
}

} // namespace
