#pragma once
// Doubles for tests of drags, glides, size animations and the idle step: an application whose
// clock the test moves, initialised controls placed at a rectangle, and a control that writes
// its drag and drop hooks into a log.

#include "DescriptorTestSupport.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/Control.h"
#include "KXFramework/ControlBase/Descriptors/LayoutDescriptor.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Notification/NotificationClient.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <iterator>
#include <string>
#include <vector>

namespace KX::ControlTesting {

// The application's clocks stand still until the test advances them.
class ClockApp : public LFrameworkApp {
public:
    double GetTime() override { return m_ms / 1000.0; }
    uint32_t GetTimeMs() override { return m_ms; }
    void Advance(uint32_t ms) { m_ms += ms; }
    // Each cursor name stands for its own cursor; the names asked for, in order.
    void* GetCursor(const WideString& name) override
    {
        cursorNames.push_back(Testing::Narrow(name));
        for (size_t index = 0; index < std::size(kCursorNames); ++index)
            if (name == WideString(kCursorNames[index]))
                return &m_cursors[index];
        return nullptr;
    }
    void* CursorOf(const char16_t* name)
    {
        for (size_t index = 0; index < std::size(kCursorNames); ++index)
            if (WideString(name) == WideString(kCursorNames[index]))
                return &m_cursors[index];
        return nullptr;
    }
    std::vector<std::string> cursorNames;

private:
    static constexpr const char16_t* kCursorNames[] = {u"UI_CURSOR_ARROW", u"UI_CURSOR_DROP_MOVE", u"UI_CURSOR_NO_DROP"};
    uint32_t m_ms = 50000;
    char m_cursors[std::size(kCursorNames)] = {};
};

// A layout that places the control at the rectangle, so that laying it out again keeps it there.
inline RCPtr<LLayoutDescriptor> PlacedLayout(RectT<double> rect)
{
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, rect.x};
    layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, rect.y};
    layout->xSize = {kSizeSelf, {}, 0.0f, rect.width};
    layout->ySize = {kSizeSelf, {}, 0.0f, rect.height};
    return layout;
}

// An initialised control of class T (it takes notifications) at the rectangle in its parent.
template <class T>
RCPtr<T> Placed(LControl* parent, const char* name, RectT<double> rect)
{
    RCPtr<LControl> result;
    RCPtr<LControl> parentRef(parent);
    RCPtr<LRootWindow> noWindow;
    const WideString wideName = FromUtf8(name);
    const ConstRCPtr<LControlDescriptor> descriptor(
        Testing::Descriptor(u"Test.Drag", wideName.GetConstBuffer(), u"Test.Owner", u"Plain"));
    CreateControlInstance<T>(result, parentRef, descriptor, noWindow);
    result->SetLayout(PlacedLayout(rect));
    result->SetRect(rect);
    return RCPtr<T>(dynamic_cast<T*>(result.Get()));
}

// Hooks of drags and drops, in the order they ran, as "hook control" texts.
inline std::vector<std::string>& DragLog()
{
    static std::vector<std::string> log;
    return log;
}

class DragProbe : public LControl {
public:
    DragProbe(LControl* parent, const LControl::Text& name) : LControl(parent, name) {}

    bool CanAcceptDrop(const RCPtr<LControl>&) override { return acceptsDrops; }
    void GetDragBounds(RectT<double>& bounds) override { bounds = dragBounds; }
    void OnDragMoved(PointT<double>) override { ++dragMoves; }
    void OnDragEnter(const RCPtr<LControl>&) override { Log("enter"); }
    void OnDragLeave(const RCPtr<LControl>&) override { Log("leave"); }
    HRESULT OnDrop(const RCPtr<LControl>&) override
    {
        Log("drop");
        return S_OK;
    }
    void OnIdle() override { ++idles; }
    // Hit tests find the probe although it shows no look.
    bool IsTransparentAt(PointT<double>) override { return false; }
    HRESULT OnParentScrolled(PointT<double> oldOffset, PointT<double> newOffset) override
    {
        Log("scrolled");
        return LControl::OnParentScrolled(oldOffset, newOffset);
    }
    HRESULT ScrollRenderCache(PointT<double>, PointT<double>) override
    {
        Log("render cache");
        return S_OK;
    }
    HRESULT OnLeftClick(const RCPtr<LMouseButtonParam>& release) override
    {
        Log("click");
        if (removeSelfOnClick && GetParent())
            GetParent()->RemoveChildControl(RCPtr<LControl>(this));
        return LControl::OnLeftClick(release);
    }

    bool acceptsDrops = false;
    bool removeSelfOnClick = false;
    RectT<double> dragBounds;
    int dragMoves = 0;
    int idles = 0;

private:
    void Log(const char* hook) { DragLog().push_back(std::string(hook) + " " + Testing::Narrow(GetName())); }
};

// Counts the notifications of one name that a control sends.
class SentCounter : public LNotificationClient {
public:
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>&) override { ++count; }
    int count = 0;
};

} // namespace KX::ControlTesting
