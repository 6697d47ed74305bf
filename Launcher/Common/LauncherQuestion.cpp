#include "Launcher/Common/LauncherQuestion.h"

#include "KXFramework/Platform/MessageBox.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

namespace KX::Launcher {

bool AskYesNo(const WideString& text, const WideString& caption)
{
    Platform::MessageBoxRequest request;
    request.text = ToUtf8(text);
    request.caption = ToUtf8(caption);
    request.type = Platform::MessageBoxType::kYesNo;
    // A box that cannot be shown answers none, which is never consent.
    return Platform::ShowMessageBox(request) == Platform::MessageBoxResult::kYes;
}

} // namespace KX::Launcher
