#pragma once
// The user's locale in place of the Windows default locale: the name the C library would take for
// messages.

#include <string>

namespace KX::Platform {

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty ("de_DE.UTF-8"); empty when
// none is.
std::string GetUserLocaleName();

} // namespace KX::Platform
