#include "Launcher/Common/LauncherQuestion.h"

namespace KX::Launcher {

bool AskYesNo(const WideString& text, const WideString& caption)
{
    // The message-box sink of the platform layer is not in this build yet, and no box that
    // cannot be shown may count as consent.
    (void)text;
    (void)caption;
    return false;
}

} // namespace KX::Launcher
