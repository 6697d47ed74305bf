#pragma once
// Fixtures for the button, panel and scroll-bar tests: a framework application whose running time
// the test sets, the classes registered with its factory, descriptors with placed layouts and
// numbered looks, and a recorder of the notifications a control sends.

#include "../ControlBase/DescriptorTestSupport.h"

#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/ControlBase/Looks/LookDescriptorBase.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/Controls/Button.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/Controls/Scrollbar.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/Utilities/Storage/Utf8Text.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace KX::Testing {

// The application's running time is whatever the test last set.
class ClockedApp : public TestApp {
public:
    ClockedApp()
    {
        const RCPtr<LControlFactory>& factory = GetControlFactory();
        factory->RegisterControlClass(WideString(kButtonClassName), &LControl::Create<LButton>);
        factory->RegisterControlClass(WideString(kScrollBarClassName), &LControl::Create<LScrollbar>);
        for (const WideChar* name : {kPanelClassName, kScrollChannelClassName, kComboSliderDropDownPanelClassName,
                 kCenteredSliderBoundsClassName})
            factory->RegisterControlClass(WideString(name), &LControl::Create<LPanel>);
    }
    double GetTime() override { return now; }

    double now = 100.0;
};

// Where a control sits in its parent's client area and how large it is.
struct Place {
    double x = 0, y = 0, width = 0, height = 0;
};

inline RCPtr<LLayoutDescriptor> PlacedLayout(const Place& place, int32_t tabStop = 0)
{
    RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    layout->tabStop = tabStop;
    layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, place.x};
    layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, place.y};
    layout->xSize = {kSizeSelf, {}, 0.0f, place.width};
    layout->ySize = {kSizeSelf, {}, 0.0f, place.height};
    return layout;
}

// A descriptor of a framework class with a placed layout, lookCount looks, create parameters of
// the bool type and sub-controls.
struct ControlSpec {
    const char16_t* className = kPanelClassName;
    const char16_t* name = u"control";
    Place place;
    int32_t tabStop = 0;
    uint32_t lookCount = 0;
    std::vector<std::pair<const char16_t*, const char16_t*>> params;
    std::vector<RCPtr<LControlDescriptor>> children;
};

// A control of a class and name at a place, with a tab stop and a number of looks.
inline ControlSpec Spec(const char16_t* className, const char16_t* name, const Place& place, int32_t tabStop = 0,
    uint32_t lookCount = 0)
{
    ControlSpec spec;
    spec.className = className;
    spec.name = name;
    spec.place = place;
    spec.tabStop = tabStop;
    spec.lookCount = lookCount;
    return spec;
}

inline RCPtr<LControlDescriptor> MakeDescriptor(const ControlSpec& spec)
{
    RCPtr<LControlDescriptor> descriptor = Descriptor(spec.className, spec.name, u"", u"Plain");
    descriptor->SetLayout(PlacedLayout(spec.place, spec.tabStop));
    RCPtr<LookList> looks = LookList::Create();
    for (uint32_t index = 0; index < spec.lookCount; ++index)
        looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(ConstRCPtr<LLookDescriptorBase>(new TestLookContent(u"look")))));
    descriptor->GetSkinDescriptor()->SetLookList(looks);
    if (!spec.params.empty()) {
        CreateParamEntries entries;
        for (const auto& [id, value] : spec.params)
            entries[WideString(id)] = {WideString(value), WideString(u"bool")};
        descriptor->SetCreateParams(LCreateParamTable::Create(entries));
    }
    if (!spec.children.empty()) {
        RCPtrArray<LControlDescriptor> children;
        for (const RCPtr<LControlDescriptor>& child : spec.children)
            children.Add(child);
        descriptor->GetSkinDescriptor()->SetSubControls(children);
    }
    return descriptor;
}

inline RCPtr<LControl> Create(const TestApp& app, const ControlSpec& spec, const RCPtr<LControl>& parent = {})
{
    return app.GetControlFactory()->CreateControl(MakeDescriptor(spec), parent);
}

template <class T>
RCPtr<T> CreateAs(const TestApp& app, const ControlSpec& spec, const RCPtr<LControl>& parent = {})
{
    const RCPtr<LControl> control = Create(app, spec, parent);
    return RCPtr<T>(dynamic_cast<T*>(control.Get()));
}

// Writes every notification of the watched names that the sources send, as "source:NID".
class NotificationLog : public LNotificationClient {
public:
    void Watch(const RCPtr<LControl>& source, std::initializer_list<const WideChar*> names)
    {
        for (const WideChar* name : names)
            RegisterNotification(RCPtr<LNotificationDistributor>(source.Get()), name, 0);
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>& distributor,
                             const RCPtr<LNotification>& notification) override
    {
        auto* control = dynamic_cast<LControl*>(distributor.Get());
        entries.push_back((control ? Narrow(control->GetName()) : std::string("?")) + ":"
                          + Narrow(WideString(notification->GetName().GetConstBuffer())));
    }
    std::vector<std::string> entries;

protected:
    ~NotificationLog() override = default;
};

inline RCPtr<NotificationLog> MakeLog()
{
    return RCPtr<NotificationLog>(new NotificationLog());
}

} // namespace KX::Testing
