#pragma once
// Lets GoogleTest print the framework's strings, so that EXPECT_EQ on them shows both texts
// (as UTF-8, quoted) when they differ. Found by argument-dependent lookup in namespace KX.

#include "KXFramework/Utilities/Storage/StringT.h"

#include <ostream>

namespace KX {

inline void PrintTo(const WideString& text, std::ostream* out)
{
    const NarrowString narrow = text.ToNarrow();
    *out << "u\"" << std::string(narrow.GetConstBuffer(), narrow.GetLength()) << '"';
}

inline void PrintTo(const NarrowString& text, std::ostream* out)
{
    *out << '"' << std::string(text.GetConstBuffer(), text.GetLength()) << '"';
}

} // namespace KX
