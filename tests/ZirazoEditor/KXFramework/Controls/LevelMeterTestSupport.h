#pragma once
// Fixtures of the level meter, progress bar, splitter, drag token and graph tests: an application
// that registers these classes (with panels and labels) and names its cursors, a window over fake
// OS services that a test tree hangs in, and the pointer driven through the control's own press,
// move and release.

#include "ButtonTestSupport.h"

#include "KXFramework/ControlBase/Control/EventParams.h"
#include "KXFramework/ControlBase/Windowing/RootWindow.h"
#include "KXFramework/Controls/Dropper.h"
#include "KXFramework/Controls/FileDropper.h"
#include "KXFramework/Controls/Graph.h"
#include "KXFramework/Controls/Label.h"
#include "KXFramework/Controls/LevelMeter.h"
#include "KXFramework/Controls/ProgressBar.h"
#include "KXFramework/Controls/Splitter.h"
#include "tests/support/FakeWindowOSServices.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace KX::Testing {

class MeterApp : public ClockedApp {
public:
    MeterApp()
    {
        const RCPtr<LControlFactory>& factory = GetControlFactory();
        factory->RegisterControlClass(WideString(LLabel::kSkinClassName), &LControl::Create<LLabel>);
        factory->RegisterControlClass(WideString(kLevelMeterClassName), &LControl::Create<LLevelMeter>);
        factory->RegisterControlClass(WideString(kProgressBarClassName), &LControl::Create<LProgressBar>);
        factory->RegisterControlClass(WideString(kSplitterHClassName), &LControl::Create<LSplitterH>);
        factory->RegisterControlClass(WideString(kSplitterVClassName), &LControl::Create<LSplitterV>);
        factory->RegisterControlClass(WideString(kDropperClassName), &LControl::Create<LDropper>);
        factory->RegisterControlClass(WideString(kFileDropperClassName), &LControl::Create<LFileDropper>);
        factory->RegisterControlClass(WideString(kGraphClassName), &LControl::Create<LGraph>);
    }
    // Each known name stands for a cursor of its own.
    void* GetCursor(const WideString& name) override
    {
        for (size_t index = 0; index < std::size(kCursorNames); ++index)
            if (name == WideString(kCursorNames[index]))
                return &m_cursors[index];
        return nullptr;
    }
    void* CursorOf(const char16_t* name) { return GetCursor(WideString(name)); }

private:
    static constexpr const char16_t* kCursorNames[] = {u"UI_CURSOR_ARROW", u"UI_CURSOR_SIZE_WE", u"UI_CURSOR_SIZE_NS",
        u"UI_CURSOR_DROP_MOVE", u"UI_CURSOR_NO_DROP"};
    char m_cursors[std::size(kCursorNames)] = {};
};

// A descriptor from a spec with its layout order set, for trees whose layout order matters.
inline RCPtr<LControlDescriptor> Ordered(const ControlSpec& spec, int32_t layoutOrder)
{
    RCPtr<LControlDescriptor> descriptor = MakeDescriptor(spec);
    descriptor->GetLayout()->layoutOrder = layoutOrder;
    return descriptor;
}

template <class T>
RCPtr<T> ChildAs(const LControl& parent, const char16_t* name)
{
    return RCPtr<T>(dynamic_cast<T*>(parent.GetChildControl(WideString(name)).Get()));
}

inline bool Shown(const RCPtr<LControl>& control)
{
    return control && control->GetLayout() && control->GetLayout()->visible;
}

// A root window over fake OS services holding one top-level control of the given size.
class WindowFixture : public ::testing::Test {
protected:
    void Hang(const RCPtr<LControl>& top)
    {
        m_top = top;
        services.client = {0, 0, int32_t(top->GetSize().x), int32_t(top->GetSize().y)};
        window->SetRootControl(top);
    }
    void TearDown() override
    {
        window->SetRootControl(RCPtr<LControl>());
        window->ReleaseInternalReferences();
    }
    // The pointer pressed, moved and released on the control, each point in the coordinates of
    // the control's parent, as the root window would hand them on while the control captures.
    void Press(LControl& control, PointT<double> inParent)
    {
        services.mouseButtons = 1;
        services.mouse = WindowPoint(control, inParent);
        control.OnMouseEnter(LPointWithModifiersParam::Create(Local(control, inParent), 0, 0));
        control.OnMouseDown(LMouseButtonParam::Create(MouseButtons::kLeft, Local(control, inParent), 0, 0, 1, 0));
    }
    void MoveTo(LControl& control, PointT<double> inParent)
    {
        services.mouse = WindowPoint(control, inParent);
        control.OnMouseMove(LPointWithModifiersParam::Create(Local(control, inParent), 0, 0));
    }
    void Release(LControl& control, PointT<double> inParent)
    {
        services.mouseButtons = 0;
        services.mouse = WindowPoint(control, inParent);
        control.OnMouseUp(LMouseButtonParam::Create(MouseButtons::kLeft, Local(control, inParent), 0, 0, 0, 0));
    }
    // The window's next idle step.
    void Idle()
    {
        app->now += 0.05;
        window->ProcessKeyQueue(true);
    }

    static PointT<int32_t> Local(const LControl& control, PointT<double> inParent)
    {
        return PointT<double>{inParent.x - control.GetPosition().x, inParent.y - control.GetPosition().y}.Round();
    }
    static PointT<int32_t> WindowPoint(const LControl& control, PointT<double> inParent)
    {
        const PointT<double> origin = control.GetRootPosition();
        return PointT<double>{origin.x - control.GetPosition().x + inParent.x, origin.y - control.GetPosition().y + inParent.y}
            .Round();
    }

    RCPtr<MeterApp> app{new MeterApp()};
    ControlTesting::FakeWindowOSServices services;
    RCPtr<LRootWindow> window{new LRootWindow(RCPtr<LRenderer>(), &services)};
    RCPtr<LControl> m_top;
};

} // namespace KX::Testing
