#include "KXFramework/Platform/System/UserLocale.h"

#include <cstdlib>

namespace KX::Platform {

std::string GetUserLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != 0)
            return value;
    }
    return "";
}

} // namespace KX::Platform
