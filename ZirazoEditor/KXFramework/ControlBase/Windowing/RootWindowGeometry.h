#pragma once
// KX::IRootWindowGeometry: what window placement asks of a root window's OS window: its client
// rectangle and the conversion of client points to the screen. A root window that has an OS
// window offers this interface; one without (none the shell makes) is taken as a window whose
// client area is empty and sits at the screen's origin.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/Utilities/Storage/RectT.h"

namespace KX {

class LRootWindow;

class IRootWindowGeometry {
public:
    // Refreshes the cached client rectangle from the OS window: the origin is the screen position
    // of the client area's top-left corner.
    virtual HRESULT GetClientRect(RectT<int32_t>& client) = 0;
    // A point of the client area in screen pixels.
    virtual PointT<int32_t> ClientToScreen(PointT<int32_t> point) const = 0;

protected:
    ~IRootWindowGeometry() = default;
};

// The geometry of a root window's OS window; null for a window without one.
IRootWindowGeometry* GetRootWindowGeometry(LRootWindow& window);

} // namespace KX
