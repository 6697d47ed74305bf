#pragma once
// The global hot keys a key ends at when no control takes it: the root window's, then the
// application's when the window's do not bind it.

#include "KXFramework/ControlBase/Windowing/KeyParam.h"
#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

class LRootWindow;

// window may be null (a control outside any window): then only the application's.
void ProcessGlobalHotKeys(LRootWindow* window, const RCPtr<LKeyParam>& key);

} // namespace KX
