#include "KXFramework/Platform/System/WindowsCommandLine.h"

#include <gtest/gtest.h>

namespace {

using Arguments = std::vector<std::string>;

TEST(WindowsCommandLine, SplitsByTheRunTimeLibraryRules)
{
    struct Case {
        const char* text;
        Arguments arguments;
    };
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"/q /norestart", {"/q", "/norestart"}},
        {"/i \"/home/a user/CorvaneInstaller.deb\" /quiet", {"/i", "/home/a user/CorvaneInstaller.deb", "/quiet"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        {"\"unclosed quote", {"unclosed quote"}},
        {"a\\\\b", {"a\\\\b"}},                 // backslashes before no quote are literal
        {"a\\\"b", {"a\"b"}},                   // 2n+1 backslashes: n and a literal quote
        {"\"a\\\\\" b", {"a\\", "b"}},          // 2n backslashes: n, and the quote ends quoting
        {"\"a\"\"b\"", {"a\"b"}},               // two quotes inside quotes give one
        {"x\ty", {"x", "y"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KX::Platform::SplitCommandLine(c.text), c.arguments) << c.text;
}

TEST(WindowsCommandLine, JoinsArgumentsQuotingThoseWithBlanks)
{
    const char* argv[] = {"stelvane", "-msiargs", "/i $MSIPATH /qn", "tab\there", "", "-quiet"};
    EXPECT_EQ(KX::Platform::JoinCommandLine(6, argv), "-msiargs \"/i $MSIPATH /qn\" \"tab\there\" \"\" -quiet");
    EXPECT_EQ(KX::Platform::JoinCommandLine(1, argv), "");
}

} // namespace
