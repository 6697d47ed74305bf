#pragma once
// Small doubles for control tests: a control class that counts its destructions, a root window
// with a chosen DPI and scale, and layouts built in code.

#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

namespace KX::ControlTesting {

class TestControl : public LControl {
public:
    TestControl(LControl* parent, const char* name) : LControl(parent, FromUtf8(name)) {}
    ~TestControl() override { ++s_destroyed; }

    static inline int s_destroyed = 0;
};

class TestRootWindow : public LRootWindow {
public:
    TestRootWindow(int32_t dpiX, int32_t dpiY, double windowScale)
    {
        m_dpiX = dpiX;
        m_dpiY = dpiY;
        m_windowScale = windowScale;
    }
};

inline RCPtr<LControl> MakeControl(LControl* parent, const char* name)
{
    return RCPtr<LControl>(new TestControl(parent, name));
}

inline RCPtr<LLayoutDescriptor> MakeLayout()
{
    return RCPtr<LLayoutDescriptor>(new LLayoutDescriptor());
}

// A control with a fresh layout, already in its parent.
inline RCPtr<LControl> MakeLaidOutControl(LControl* parent, const char* name, RCPtr<LLayoutDescriptor>& layout)
{
    layout = MakeLayout();
    RCPtr<LControl> control = MakeControl(nullptr, name);
    control->SetLayout(layout);
    if (parent)
        control->AttachToParent(RCPtr<LControl>(parent));
    return control;
}

} // namespace KX::ControlTesting
