#include "KXFramework/Platform/System/UserLocale.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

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
