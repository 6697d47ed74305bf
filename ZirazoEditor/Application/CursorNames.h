#pragma once
// The framework's cursor names and the system cursors they stand for.

#include "KXFramework/Platform/Windows/Desktop.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

// The system cursor of a "UI_CURSOR_" name; the arrow for any other name.
Platform::SystemCursor SystemCursorForName(const WideString& name);

} // namespace KX
