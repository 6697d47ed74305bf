#pragma once
// Operations over any IArray.

#include "KXFramework/ObjectBase/Exception.h"
#include "KXFramework/Utilities/Storage/IArray.h"

#include <algorithm>

namespace KX {

// The index of the first element equal to value, or -1.
template <class T>
int32_t FindPointer(const IArray<T>& array, const T& value)
{
    static_assert(sizeof(T) == sizeof(void*), "FindPointer compares pointer-sized elements");
    const uint32_t count = array.GetCount();
    ConstIterator<T> at = array.Begin();
    for (uint32_t index = 0; index < count; ++index, ++at) {
        if (*at == value)
            return static_cast<int32_t>(index);
    }
    return -1;
}

namespace ArrayUtils {

// Sorts the first count elements in place (not stable).
template <class T, class Less>
void Sort(IArray<T>& array, uint32_t count, Less less)
{
    if (count <= 1)
        return;
    if (array.GetCount() < count)
        ThrowOutOfRange("Out of Range" KX_ERROR_TAIL("KX::ArrayUtils::Sort", "ZirazoEditor/KXFramework/Utilities/Storage/ArrayUtils"));
    std::sort(array.At(0), array.At(0) + count, less);
}

// Fills indexes with 0 .. count - 1 ordered by the elements they name; the array is unchanged.
template <class T, class Index, class Less>
void SortIndecies(const IArray<T>& array, uint32_t count, IArray<Index>& indexes, Less less)
{
    if (array.GetCount() < count)
        ThrowOutOfRange("Out of Range" KX_ERROR_TAIL("KX::ArrayUtils::SortIndecies", "ZirazoEditor/KXFramework/Utilities/Storage/ArrayUtils"));
    indexes.SetCount(count);
    for (uint32_t index = 0; index < count; ++index)
        *indexes.At(index) = static_cast<Index>(index);
    if (count > 1) {
        const T* elements = array.At(0);
        std::sort(indexes.At(0), indexes.At(0) + count,
                  [&](Index left, Index right) { return less(elements[left], elements[right]); });
    }
}

} // namespace ArrayUtils
} // namespace KX
