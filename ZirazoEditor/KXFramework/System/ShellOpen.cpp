/*
 * Decides whether a text is an address or a local path and hands it to the desktop opener,
 * refusing empty text and paths that do not exist. Also casts counted objects to counted text.
 */
#include "KXFramework/System/ShellOpen.h"

#include "KXFramework/Platform/Processes/DesktopOpener.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <cctype>

namespace KX {

namespace {
// Addresses ("https://...", "mailto:...") go to the opener as they are; anything else is a path.
bool IsAddress(const std::string& text)
{
    const size_t colon = text.find(':');
    // At least two characters must precede the colon, so a drive path such as "C:\a.txt", with its
    // colon at index 1, counts as a path.
    if (colon == std::string::npos || colon < 2)
        return false;
    for (size_t i = 0; i < colon; ++i)
        if (!std::isalnum(static_cast<unsigned char>(text[i])) && text[i] != '+' && text[i] != '-' && text[i] != '.')
            return false;
    return true;
}
} // namespace

HRESULT ShellOpen(const WideString& pathOrAddress)
{
    const std::string target = ToUtf8(pathOrAddress);
    if (target.empty() || (!IsAddress(target) && !Platform::LocalPathExists(target)))
        return E_FAIL;
    return Platform::StartDesktopOpener(target) ? S_OK : E_FAIL;
}

ConstRCPtr<WrappedString> AsWrapperStringable(const ConstRCPtr<LRefCountedObject>& object)
{
    // A failed dynamic_cast gives null, so an object of another type yields an empty pointer.
    return ConstRCPtr<WrappedString>(dynamic_cast<const WrappedString*>(object.Get()));
}

} // namespace KX
