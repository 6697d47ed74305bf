/*
 * Finds an embedded resource by scanning the generated table in order; the first match wins, and
 * found stays untouched when there is none.
 */
#include "KXFramework/Platform/Files/ResourceTable.h"

#include <string_view>

namespace KX::Platform {

bool FindResource(const char16_t* type, const char16_t* name, ResourceEntry& found) noexcept
{
    if (!type || !name)
        return false;
    const std::u16string_view wantedType(type), wantedName(name);
    for (size_t i = 0, count = ResourceCount(); i < count; ++i) {
        ResourceEntry entry = ResourceAt(i);
        // The type is tested first because a string view cannot be compared with a null pointer.
        if (entry.type && wantedType == entry.type && wantedName == entry.name) {
            found = entry;
            return true;
        }
    }
    return false;
}

} // namespace KX::Platform
