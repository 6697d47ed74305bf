#pragma once
// The bridge between the framework's wide strings and the UTF-8 std::string that file names,
// archive entries, sockets and the system clipboard take.

#include "KXFramework/Utilities/Storage/StringT.h"

#include <string>

namespace KX {

inline std::string ToUtf8(const WideString& text)
{
    const NarrowString narrow = text.ToNarrow();
    return std::string(narrow.GetConstBuffer(), narrow.GetLength());
}

inline WideString FromUtf8(const std::string& text)
{
    WideString wide;
    wide.AssignNarrow(text.c_str(), static_cast<int32_t>(text.size()));
    return wide;
}

} // namespace KX
