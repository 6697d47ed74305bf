/*
 * Orders control-skin keys with nothing but the less-than of strings, as std::map and std::set
 * require.
 */
#include "KXFramework/ControlBase/Descriptors/ControlSkinKey.h"

#include <algorithm>

namespace KX {

bool ControlSkinKey::operator<(const ControlSkinKey& other) const
{
    if (className < other.className)
        return true;
    if (other.className < className)
        return false;
    if (skinName < other.skinName)
        return true;
    if (other.skinName < skinName)
        return false;
    // Stops at the shorter list. For suffixes (a, b) and (a, b, c) both common entries tie, and 2
    // < 3 puts the shorter first.
    const uint32_t common = std::min(suffixes.GetCount(), other.suffixes.GetCount());
    for (uint32_t index = 0; index < common; ++index) {
        if (*suffixes.GetAt(index) < *other.suffixes.GetAt(index))
            return true;
        if (*other.suffixes.GetAt(index) < *suffixes.GetAt(index))
            return false;
    }
    return suffixes.GetCount() < other.suffixes.GetCount();
}

} // namespace KX
