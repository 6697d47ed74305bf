#pragma once
// The user's locale in place of the Windows default locale: the name the C library would take for
// messages, and the character classification the program takes from it.

#include <string>

namespace KX::Platform {

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty ("de_DE.UTF-8"); empty when
// none is.
std::string GetUserLocaleName();

// Takes the user's character classification (LC_CTYPE from the environment) for the whole
// process, so that his letters count as printable and the input method speaks UTF-8; where the
// user's locale is missing or not UTF-8, "C.UTF-8" instead, since every text inside the program
// is UTF-8 or UTF-16. Numbers are left to the "C" locale: their formats are the program's own,
// and files written in one language read the same in every other. Returns the locale taken
// ("C" when not even C.UTF-8 is there). Called once, first thing, before the display is opened.
std::string TakeUserCharacterClassification();

} // namespace KX::Platform
