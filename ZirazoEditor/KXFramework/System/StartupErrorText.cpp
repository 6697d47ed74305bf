#include "KXFramework/System/StartupErrorText.h"

namespace KX {

StringT<char16_t, char> GetStartupErrorText(int32_t errorCode)
{
    // The application object and its string table are created later in start-up; before they
    // exist only the fixed text can be given.
    return StringT<char16_t, char>::Format(
        u"The application encountered problems during startup and will now close.  (Error code = %d)", errorCode);
}

} // namespace KX
