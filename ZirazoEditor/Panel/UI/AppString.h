#pragma once
// KX::GetAppString: a text of the application's string table by its identifier, for code that
// has no control to ask (message boxes, file dialogs, shell opens).

#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

// A new string with the text for the identifier in the current language: the active skin's
// table of the running application first (where the descriptor's texts are), then the
// framework's own table; empty when neither has it or no application runs.
WideString GetAppString(const WideString& identifier);

} // namespace KX
