#include "Launcher/Common/Stelvane.h"

#include "Launcher/Common/StelvaneResources.h"

#include <algorithm>
#include <string_view>

using KX::WideString;

namespace {

WideString ToWideString(std::u16string_view text)
{
    WideString result;
    result.Assign(text.data(), static_cast<int32_t>(text.size()));
    return result;
}

// The value of "msiargs": after blanks, a delimiter character (with at least one character after
// it) and the text up to its next occurrence. On success rest moves past the closing delimiter.
bool TakeDelimitedValue(std::u16string_view& rest, WideString& value)
{
    const size_t start = rest.find_first_not_of(u" \t");
    if (start == std::u16string_view::npos || start + 1 >= rest.size())
        return false;
    const size_t close = rest.find(rest[start], start + 1);
    if (close == std::u16string_view::npos)
        return false;
    value = ToWideString(rest.substr(start + 1, close - start - 1));
    rest.remove_prefix(close + 1);
    return true;
}

} // namespace

// Every "-" or "/" starts a switch, even inside a word or a path, so that the switches keep
// working however an installer front end quotes the command line; only a delimited msiargs value
// is taken whole.
void CStelvane::ParseCommandLine()
{
    std::u16string_view rest(m_commandLine.GetConstBuffer(), m_commandLine.GetLength());
    for (;;) {
        const size_t introducer = rest.find_first_of(u"-/");
        if (introducer == std::u16string_view::npos)
            return;
        rest.remove_prefix(introducer + 1);
        const size_t nameLength = std::min(rest.find_first_of(u"-/\" "), rest.size());
        const WideString name = ToWideString(rest.substr(0, nameLength)).ToLower();
        rest.remove_prefix(nameLength);
        WideString value;
        if (name == u"quiet")
            m_msiArguments = kQuietArguments;
        else if (name == u"msiargs" && TakeDelimitedValue(rest, value))
            m_msiArguments = value;
    }
}
