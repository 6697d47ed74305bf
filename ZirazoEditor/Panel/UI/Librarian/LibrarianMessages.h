#pragma once
// The librarian's message boxes: a literal text and caption through the application, with the
// platform's message-box types and answers.

#include "KXFramework/Platform/Windows/MessageBox.h"
#include "Panel/Engine/EngineApplication.h"

namespace KX {

// The answer; 0 without an application.
inline int32_t ShowLibrarianMessage(const WideString& text, const WideString& caption, uint32_t flags)
{
    IEngineApplication* application = GetEngineApplication();
    return application != nullptr ? application->ShowMessageBox(text, caption, flags) : 0;
}

// A change of a preset that its file did not take (a read-only library folder, a full disk): the
// player learns which preset kept its old state; the file is left as it was.
inline void TellZirazoNotSaved(const WideString& name)
{
    ShowLibrarianMessage(WideString::Format(u"The changes to the Zirazo %s could not be saved: its file cannot be written. "
                                            u"The Zirazo is left as it was.",
                                            name.GetConstBuffer()),
                         u"Error Saving Zirazo", Platform::MessageBoxType::kIconError);
}

} // namespace KX
