#pragma once
// The librarian's message boxes: a literal text and caption through the application's services
// the view at hand was handed, with the platform's message-box types and answers.

#include "KXFramework/Platform/Windows/MessageBox.h"
#include "Panel/Engine/ApplicationServices.h"

namespace KX {

// The answer.
inline int32_t ShowLibrarianMessage(IApplicationServices& services, const WideString& text, const WideString& caption,
                                    uint32_t flags)
{
    return services.ShowMessageBox(text, caption, flags);
}

// A change of a preset that its file did not take (a read-only library folder, a full disk): the
// player learns which preset kept its old state; the file is left as it was.
inline void TellZirazoNotSaved(IApplicationServices& services, const WideString& name)
{
    ShowLibrarianMessage(services, WideString::Format(u"The changes to the Zirazo %s could not be saved: its file cannot be written. "
                                            u"The Zirazo is left as it was.",
                                            name.GetConstBuffer()),
                         u"Error Saving Zirazo", Platform::MessageBoxType::kIconError);
}

} // namespace KX
