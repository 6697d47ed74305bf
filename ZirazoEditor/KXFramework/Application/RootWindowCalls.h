#pragma once
// What the framework application asks of a root window beyond its declaration: its idle step,
// its close request, its whole redraw, its mouse and whether its root control is the application
// descriptor editor. The application descriptor editor is not built yet: those calls give the
// answers of a window without it (not the editor).

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>

namespace KX {

class LRootWindow;
class LControl;

namespace RootWindowCalls {

// The window's idle step (queued keys, pending layouts, its own queue); whether it did work.
bool ProcessKeyQueue(LRootWindow& window, bool sendIdle);
// A dialog ends with the cancel result, any other window ends its modal loop with 0.
void OnCloseRequest(LRootWindow& window);
// Re-reads the client rectangle, invalidates everything and redraws at once.
void RedrawNow(LRootWindow& window);
// Paints at once only what is invalid (a control that changed), not the whole window.
void PaintInvalidNow(LRootWindow& window);
// The mouse in screen coordinates; false when the window cannot tell.
bool GetMouseScreenPosition(LRootWindow& window, int32_t& x, int32_t& y);
uint32_t GetMouseButtons(LRootWindow& window);
// The root control, empty while there is none.
RCPtr<LControl> GetRootControl(LRootWindow& window);
// Whether the root control is the application descriptor editor; it closes it as a dialog with
// the result 0 when asked (its closing listeners may refuse: false).
bool IsAppEditor(LRootWindow& window);
bool TryCloseAppEditor(LRootWindow& window);
// Opens the application descriptor editor, or brings the open one forward.
void OpenAppEditor();
// The status bar's text at once (now) or posted as NID_SET_STATUS_TEXT; E_FAIL while the control
// is no status bar.
HRESULT SetStatusBarText(LControl& statusBar, const StringT<char16_t, char>& text, bool now);
// The same with the status bar's own default text (its label's skin text).
HRESULT ResetStatusBarText(LControl& statusBar, bool now);

} // namespace RootWindowCalls
} // namespace KX
