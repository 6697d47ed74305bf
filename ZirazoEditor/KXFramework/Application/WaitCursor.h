#pragma once
// KX::WaitCursor: the wait cursor and a status text for the length of one long operation, on the
// active root window (else the first). Its end puts the cursor back and has the status bar show
// its own text again. KX::GetNamedCursor: the application's cursor for a "UI_CURSOR_" name.

#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringT.h"

namespace KX {

inline constexpr char16_t UI_CURSOR_WAIT[] = u"UI_CURSOR_WAIT";

class WaitCursor {
public:
    // The application must have a root window; without one nothing is shown.
    explicit WaitCursor(const WideString& message);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    void* m_previous = nullptr;
    RCPtr<LRootWindow> m_window;
};

void* GetNamedCursor(const WideString& name);

} // namespace KX
