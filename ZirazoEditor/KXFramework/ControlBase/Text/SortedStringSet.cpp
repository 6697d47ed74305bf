/*
 * Finds the insertion point by binary search, so the array must already be sorted.
 */
#include "KXFramework/ControlBase/Text/SortedStringSet.h"

namespace KX {

void InsertSortedUnique(Array<WideString>& sorted, const WideString& text)
{
    uint32_t low = 0, high = sorted.GetCount();
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (text < *sorted.GetAt(middle))
            high = middle;
        else
            low = middle + 1;
    }
    // low stands past any equal element, so a duplicate can only be at low - 1.
    if (low > 0 && *sorted.GetAt(low - 1) == text)
        return;
    sorted.InsertAt(low, text);
}

} // namespace KX
