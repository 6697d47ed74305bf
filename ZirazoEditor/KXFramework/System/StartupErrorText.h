#pragma once
// The text shown when the program cannot start.

#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

// The application's "EXCEPTION_ID" format once its string table exists; until then the fixed
// text. Never fails.
StringT<char16_t, char> GetStartupErrorText(int32_t errorCode);

// The framework application lies above this library: it installs the lookup of its string
// table's format while it lives. The lookup gives false when it has no format; it must not throw.
using StartupErrorTextLookup = bool (*)(int32_t errorCode, StringT<char16_t, char>& text);
void SetStartupErrorTextLookup(StartupErrorTextLookup lookup);

// A format's first "%d" replaced by the code and "%%" by "%"; every other "%" stays as written,
// so a translated text can never read arguments that are not there.
StringT<char16_t, char> FormatErrorCode(const StringT<char16_t, char>& format, int32_t errorCode);

} // namespace KX
