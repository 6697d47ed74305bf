#pragma once
// Insertion into a sorted array of strings without repeats (code-unit order), for the
// process-wide lists of ids that editors offer as choices.

#include "KXFramework/Utilities/Storage/Array.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

// Inserts the text after the last element not greater than it, unless that element equals it.
void InsertSortedUnique(Array<StringT<char16_t, char>>& sorted, const StringT<char16_t, char>& text);

} // namespace KX
