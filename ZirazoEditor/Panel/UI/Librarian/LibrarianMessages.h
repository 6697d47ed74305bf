#pragma once
// The librarian's message boxes: a literal text and caption through the application, with the
// platform's flags (16 an error with OK, 4 a Yes/No question, 3 Yes/No/Cancel; the answers Yes 6,
// No 7, Cancel 2).

#include "Panel/Engine/EngineApplication.h"

namespace KX {

inline constexpr uint32_t kMessageBoxError = 16;
inline constexpr uint32_t kMessageBoxYesNo = 4;
inline constexpr uint32_t kMessageBoxYesNoCancel = 3;
inline constexpr int32_t kMessageBoxYes = 6;
inline constexpr int32_t kMessageBoxNo = 7;

// The answer; 0 without an application.
inline int32_t ShowLibrarianMessage(const WideString& text, const WideString& caption, uint32_t flags)
{
    IEngineApplication* application = GetEngineApplication();
    return application != nullptr ? application->ShowMessageBox(text, caption, flags) : 0;
}

} // namespace KX
