// A document parsed in pieces on several threads is the document one parse gives, and a broken
// one fails with one parse's own error, however small the pieces.

#include "KXFramework/ControlBase/SkinStorage/JsonDocumentParse.h"
#include "KXFramework/Utilities/Storage/ResourceLoading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX {
namespace {

using Json = JsonValues::Json;

// From every member and element in a piece of its own to pieces larger than the document.
const size_t kPieceSizesUnderTest[] = {1, 7, 64, kJsonPieceBytes};

// Passes the text as raw bytes with an explicit length, so an empty string arrives as a size of
// zero and control characters go through like any other byte.
Json ParseInPieces(const std::string& text, size_t pieceBytes)
{
    return ParseJsonDocument(reinterpret_cast<const uint8_t*>(text.data()), text.size(), pieceBytes);
}

TEST(JsonDocumentParse, SameValueAsOneParse)
{
    // The strings hold brackets, commas, colons and quotes that must not be taken for structure.
    // Runs of backslashes decide whether the quote after them ends the string: after an even run
    // it does, after an odd run it is escaped. Other entries repeat a key, start with a byte order
    // mark or have a root that is no object.
    const std::string documents[] = {
        R"({"a":[1,2,3,4,5],"b":{"c":[true,false,null]},"d":"x"})",
        R"({"s":["]","[","}","{","\"]\"","\\","\\\"","a,b",":"],"t":"\\","u":"{[\""})",
        R"({"e":["\\\\","\\\\\"x\\","\"\\","",["\\"]],"f":"\\\\"})",
        "{\"u\":[\"\\u00e9\",\"\xC3\xA9\",\"\\ud83d\\ude00\"],\"k\\u0041\":[1,2],\"k\\\"\":[3]}",
        R"({"n":[0,-0,1e3,-1.5E-2,12345678901234567890,-9223372036854775808,3.0,1E300]})",
        R"({"deep":[[[1],[2,[3]]],[],{},[{}],[[[[]]]]]})",
        "\t{\r\n \"a\" :\t[ 1 ,\n2 ,\r3 ] ,\"b\":[ ] , \"c\" : [ [ 1 ] , { } ] }\n ",
        R"({"a":[1,2,3],"b":1,"a":[4,5,6]})",
        R"({"a":[],"b":{},"c":"","d":[[]],"e":0})",
        R"({"only":[{"name":"x","lookList":[{"a":1},{"b":[2,3]}]},{"name":"y"}]})",
        "\xEF\xBB\xBF{\"a\":[1,2,3]}",
        R"([{"a":1},{"b":2},[3]])",
        R"("just a string")",
    };
    for (const std::string& document : documents) {
        // The expected value comes from one parse, so the test fixes agreement even for odd input
        // such as the repeated key "a" or 12345678901234567890, which is above the signed 64-bit
        // maximum but still fits an unsigned one.
        const Json expected = Json::parse(document);
        for (const size_t pieceBytes : kPieceSizesUnderTest)
            EXPECT_EQ(ParseInPieces(document, pieceBytes), expected) << document << " in pieces of " << pieceBytes;
    }
}

TEST(JsonDocumentParse, BrokenDocumentsFailAsOneParse)
{
    const std::string documents[] = {
        "",
        "   ",
        R"({"a":[1,2,})",
        R"({"a":[1,2,]})",
        R"({"a":[1,2]],"b":[3]})",
        R"({"a":[1,2},"b":[3]})",
        R"({"a" [1,2],"b":[3]})",
        R"({"a":[1 2],"b":[3]})",
        R"({"a":[1],"b":[tru]})",
        R"({"a":[1],"b":[3],})",
        R"({"a":[1],"b":[3]} x)",
        R"({"a":[1],"b":[3]}{})",
        R"({"a":[1],"b":[3])",
        R"({"a":[1],"b":"unterminated)",
        R"({"a\":[1],"b":[3]})",
        R"({"a":["\q"],"b":[3]})",
        "{\"a\":[\"x\x01y\"],\"b\":[3]}",
        R"({"a":[1],2:[3]})",
        R"({"a":[1],"b":[3]},)",
        R"({"a":[1],"b":[3],"c":[{"d":[1,}]})",
        R"({"a":[1],"b":[3,1E400]})",
    };
    for (const std::string& document : documents) {
        std::string expected;
        try {
            const Json taken = Json::parse(document);
            ADD_FAILURE() << "one parse takes " << document << " as " << taken.dump();
            // Without an error from one parse there is no message to compare the pieces with.
            continue;
        } catch (const Json::exception& error) {
            // The text of a syntax error holds its position, so comparing it also catches a piece
            // that counts from its own start. The base exception class is caught because 1E400 is
            // well formed and fails as out of range, not as a syntax error.
            expected = error.what();
        }
        for (const size_t pieceBytes : kPieceSizesUnderTest) {
            try {
                const Json taken = ParseInPieces(document, pieceBytes);
                ADD_FAILURE() << "pieces of " << pieceBytes << " take " << document << " as " << taken.dump();
            } catch (const Json::exception& error) {
                EXPECT_EQ(std::string(error.what()), expected) << document << " in pieces of " << pieceBytes;
            }
        }
    }
}

TEST(JsonDocumentParse, ShippedSkinDocumentsParseAsOne)
{
    for (const char* name : {"::Application.dsc", "::Framework.Skinning.appskin"}) {
        std::vector<uint8_t> bytes;
        ASSERT_EQ(LoadResourceOrFileBytes(WideString(name), WideString("KXJSON"), bytes), S_OK) << name;
        // A shorter document might be parsed whole, and the comparison below would then show
        // nothing about joining pieces.
        ASSERT_GE(bytes.size(), 2 * kJsonPieceBytes) << name << " is too small to be parsed in pieces";
        const Json expected = Json::parse(bytes.begin(), bytes.end(), nullptr, true, false);
        for (const size_t pieceBytes : {size_t(4096), kJsonPieceBytes})
            EXPECT_EQ(ParseJsonDocument(bytes.data(), bytes.size(), pieceBytes), expected) << name << " in pieces of " << pieceBytes;
    }
}

} // namespace
} // namespace KX
