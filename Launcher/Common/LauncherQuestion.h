#pragma once
// The one question box the launcher may show (the uninstall branch).

#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX::Launcher {

// A Yes/No box with no icon and no owner; true only for Yes. A box that cannot be shown is No.
bool AskYesNo(const WideString& text, const WideString& caption);

} // namespace KX::Launcher
