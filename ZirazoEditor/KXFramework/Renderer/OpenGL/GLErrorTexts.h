#pragma once
// The OpenGL error texts: the application's string table when it has them, else the
// framework's built-in English ones.

#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

WideString GetGLErrorText(const char16_t* id);

} // namespace KX
