#include "KXFramework/Application/RootWindowCalls.h"

#include "KXFramework/ControlBase/Control.h"
#include "KXFramework/ControlBase/RootWindow.h"

namespace KX::RootWindowCalls {

bool ProcessKeyQueue(LRootWindow&, bool) { return false; }
void OnCloseRequest(LRootWindow&) {}
void RedrawNow(LRootWindow&) {}
bool GetMouseScreenPosition(LRootWindow&, int32_t&, int32_t&) { return false; }
uint32_t GetMouseButtons(LRootWindow&) { return 0; }
RCPtr<LControl> GetRootControl(LRootWindow&) { return RCPtr<LControl>(); }
bool IsAppEditor(LRootWindow&) { return false; }
bool TryCloseAppEditor(LRootWindow&) { return true; }
HRESULT SetStatusBarText(LControl&, const StringT<char16_t, char>&, bool) { return E_FAIL; }

} // namespace KX::RootWindowCalls
