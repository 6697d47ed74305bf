#pragma once
// The text shown when the program cannot start.

#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

// The application's "EXCEPTION_ID" format once its string table exists; until then the fixed
// text. Never fails.
StringT<char16_t, char> GetStartupErrorText(int32_t errorCode);

} // namespace KX
