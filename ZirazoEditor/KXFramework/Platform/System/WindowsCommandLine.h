#pragma once
// Command lines as Windows programs read them: one text that the program splits into arguments.
// The launcher joins its argv into such a text and splits installer parameters out of one.

#include <string>
#include <vector>

namespace KX::Platform {

// argv[1..argc-1] joined by blanks; an argument holding a blank or a tab, or an empty one, is put
// in double quotes.
std::string JoinCommandLine(int argc, const char* const* argv);

// The arguments of a command-line text by the run-time library's rules: blanks and tabs separate
// arguments outside double quotes; 2n backslashes before a double quote give n backslashes and
// the quote toggles quoting, 2n+1 give n backslashes and a literal quote; inside quotes two
// double quotes give one literal quote; other backslashes are literal.
std::vector<std::string> SplitCommandLine(const std::string& text);

} // namespace KX::Platform
