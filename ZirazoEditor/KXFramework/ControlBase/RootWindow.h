#pragma once
// KX::LRootWindow: a top-level OS window and the root control shown in it.

#include "KXFramework/ObjectBase/RCPtr.h"

namespace KX {

class LRootWindow : public LRefCountedObject {
public:
    // Application UI scale x window scale x extra factor x (DPI x + DPI y) / 192.
    virtual double GetScaleFactor() const;
    // True while the OS window is the active window.
    virtual bool IsActive() const { return false; }

protected:
    LRootWindow() = default;
    ~LRootWindow() override = default;

    double m_windowScale{1.0};
    double m_extraScale{1.0};
    int32_t m_dpiX{96};
    int32_t m_dpiY{96};
};

} // namespace KX
