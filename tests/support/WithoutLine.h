#pragma once
// Exception and error texts end with the line of the throw site, which tests never pin: the text
// before " : Line ", or the whole text when it has none.

#include <string>

namespace KXTest {

inline std::string WithoutLine(const std::string& text)
{
    const size_t at = text.rfind(" : Line ");
    return at == std::string::npos ? text : text.substr(0, at);
}

} // namespace KXTest
