#pragma once
// The shape of the function that makes a control of one registered class. The control factory
// keeps one per class name and caches it in every control descriptor it creates from.

#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

class LControl;
class LControlDescriptor;
class LRootWindow;

// Arguments: the slot the function writes, the parent (empty for a top-level control), the
// descriptor, the root window (empty for a child control). The result is the slot.
using ControlCreateFunction = RCPtr<LControl>& (*)(RCPtr<LControl>& result, RCPtr<LControl>& parent,
    const ConstRCPtr<LControlDescriptor>& descriptor, RCPtr<LRootWindow>& rootWindow);

} // namespace KX
