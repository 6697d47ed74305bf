#pragma once
// The librarian's message boxes: a literal text and caption through the application's services
// the view at hand was handed, with the platform's message-box types and answers.

#include "KXFramework/Platform/Windows/MessageBox.h"
#include "Panel/Engine/ApplicationServices.h"
#include "Panel/Engine/Librarian/LibrarianEngine.h"

namespace KX {

// The answer.
inline int32_t ShowLibrarianMessage(IApplicationServices& services, const WideString& text, const WideString& caption,
                                    uint32_t flags)
{
    return services.ShowMessageBox(text, caption, flags);
}

// Why a change of the library was not kept, for the messages below: the document or the preset's
// own file.
inline WideString LibraryNotSavedCause(int32_t result)
{
    return result == kLibraryDocumentNotSaved
               ? WideString(u"the library document ZirazoLibrary.xml cannot be written (its folder is read-only or the disk is full)")
               : WideString(u"its file cannot be written");
}

// A change of a preset that was not stored (a read-only library folder, a full disk): the player
// learns which preset kept its old state, and why; the file is left as it was.
inline void TellZirazoNotSaved(IApplicationServices& services, const WideString& name, int32_t result = E_FAIL)
{
    ShowLibrarianMessage(services, WideString::Format(u"The changes to the Zirazo %s could not be saved: %s. "
                                            u"The Zirazo is left as it was.",
                                            name.GetConstBuffer(), LibraryNotSavedCause(result).GetConstBuffer()),
                         u"Error Saving Zirazo", Platform::MessageBoxType::kIconError);
}

// A removal the library document did not take: the preset stays, its file too.
inline void TellZirazoNotRemoved(IApplicationServices& services, const WideString& name, int32_t result)
{
    ShowLibrarianMessage(services, WideString::Format(u"The Zirazo %s could not be removed: %s. The Zirazo is kept.",
                                            name.GetConstBuffer(), LibraryNotSavedCause(result).GetConstBuffer()),
                         u"Error Saving Zirazo", Platform::MessageBoxType::kIconError);
}

} // namespace KX
