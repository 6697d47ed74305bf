/*
 * Reads the user's locale name from the environment and moves the process's LC_CTYPE to a UTF-8
 * locale where one can be had. A candidate must be accepted by setlocale and then report a UTF-8
 * codeset; the first to pass both wins.
 */
#include "KXFramework/Platform/System/UserLocale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

namespace KX::Platform {

namespace {

bool CharactersAreUtf8()
{
    // Answers for the LC_CTYPE locale now in force, so the candidate has to be set before it can
    // be checked.
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

std::string CurrentCharacterLocale()
{
    const char* name = std::setlocale(LC_CTYPE, nullptr);
    return name != nullptr ? name : "C";
}

} // namespace

std::string GetUserLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != 0)
            return value;
    }
    return "";
}

std::string TakeUserCharacterClassification()
{
    if (std::setlocale(LC_CTYPE, "") != nullptr && CharactersAreUtf8())
        return CurrentCharacterLocale();
    for (const char* fallback : {"C.UTF-8", "C.utf8"}) {
        if (std::setlocale(LC_CTYPE, fallback) != nullptr && CharactersAreUtf8())
            return CurrentCharacterLocale();
    }
    std::setlocale(LC_CTYPE, "C");
    return "C";
}

} // namespace KX::Platform
