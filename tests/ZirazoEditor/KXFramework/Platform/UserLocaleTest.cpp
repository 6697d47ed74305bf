/*
 * Checks which locale name is taken from the environment and how the C library treats characters
 * and numbers afterwards. Each case sets its variables in a ScopedEnvironment before calling the
 * platform code. The second test also changes the C locale of the whole process, so its cases look
 * at the result through plain library calls.
 */
#include "KXFramework/Platform/System/UserLocale.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwctype>

using KX::Platform::GetUserLocaleName;

TEST(UserLocale, FirstSetVariableWinsAndEmptyOnesAreSkipped)
{
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    } cases[] = {
        {"fr_FR.UTF-8", "de_DE.UTF-8", "it_IT", "fr_FR.UTF-8"},
        {nullptr, "de_DE.UTF-8", "it_IT", "de_DE.UTF-8"},
        {"", "", "it_IT", "it_IT"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        KXTest::ScopedEnvironment environment;
        const std::pair<const char*, const char*> variables[] = {
            {"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}};
        for (const auto& [name, value] : variables) {
            if (value == nullptr)
                environment.Unset(name);
            else
                environment.Set(name, value);
        }
        EXPECT_EQ(GetUserLocaleName(), c.expected) << c.expected;
    }
}

// Whatever the user's locale, the program classifies UTF-8 characters (a German one missing on the
// machine, a Latin-1 one, none at all) and reads and writes numbers with a point.
TEST(UserLocale, CharactersAreUtf8AndNumbersKeepThePoint)
{
    for (const char* lang : {"de_DE.UTF-8", "de_DE.ISO-8859-1", "C", ""}) {
        KXTest::ScopedEnvironment environment;
        // LC_ALL and LC_CTYPE rank above LANG, so a value left from the machine would hide the
        // case.
        environment.Unset("LC_ALL");
        environment.Unset("LC_CTYPE");
        environment.Unset("LC_NUMERIC");
        environment.Set("LANG", lang);
        const std::string taken = KX::Platform::TakeUserCharacterClassification();
        EXPECT_NE(taken, "C") << lang;
        EXPECT_NE(std::iswprint(L'\u00f6'), 0) << lang << " took " << taken;
        EXPECT_NE(std::iswprint(L'\u65e5'), 0) << lang;
        EXPECT_NE(std::iswprint(static_cast<wint_t>(0x1F3B9)), 0) << lang;
        // German writes a decimal comma: if LC_NUMERIC followed LANG, strtod would stop at the
        // point and give 0.
        EXPECT_EQ(std::strtod("0.5", nullptr), 0.5) << lang;
        char printed[16];
        std::snprintf(printed, sizeof printed, "%0.3f", 0.5);
        EXPECT_STREQ(printed, "0.500") << lang;
    }
    // The locale belongs to the process, so tests that run later get the C classification back.
    std::setlocale(LC_CTYPE, "C");
}
