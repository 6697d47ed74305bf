/*
 * Builds the message for a failed start. An installed lookup is asked first, and when there is
 * none or it gives false, a fixed English format is filled in with the code.
 */
#include "KXFramework/System/StartupErrorText.h"

#include <atomic>
#include <string>

namespace KX {
namespace {

std::atomic<StartupErrorTextLookup> g_lookup{nullptr};

} // namespace

StringT<char16_t, char> GetStartupErrorText(int32_t errorCode)
{
    StringT<char16_t, char> text;
    // The pointer is loaded once, so the null test and the call see the same lookup even if
    // another thread replaces it in between.
    if (const StartupErrorTextLookup lookup = g_lookup.load(); lookup != nullptr && lookup(errorCode, text))
        return text;
    return FormatErrorCode(
        u"The application encountered problems during startup and will now close.  (Error code = %d)", errorCode);
}

void SetStartupErrorTextLookup(StartupErrorTextLookup lookup) { g_lookup.store(lookup); }

StringT<char16_t, char> FormatErrorCode(const StringT<char16_t, char>& format, int32_t errorCode)
{
    const std::u16string source(format.GetConstBuffer(), format.GetLength());
    std::u16string result;
    bool codePlaced = false;
    for (size_t i = 0; i < source.size(); ++i) {
        // Testing "%%" before "%d" lets an escaped percent win: "%%d" gives "%d" with no code,
        // while "%d of %d" with code 5 gives "5 of %d".
        if (source[i] == u'%' && i + 1 < source.size() && source[i + 1] == u'%') {
            result += u'%';
            ++i;
        } else if (!codePlaced && source[i] == u'%' && i + 1 < source.size() && source[i + 1] == u'd') {
            for (char digit : std::to_string(errorCode))
                result += static_cast<char16_t>(digit);
            codePlaced = true;
            ++i;
        } else {
            result += source[i];
        }
    }
    StringT<char16_t, char> text(result.c_str());
    return text;
}

} // namespace KX
