#pragma once
// Small doubles for the value-control tests: an application whose Shift key and clock the test
// sets, a recorder of the notifications a control sends, descriptors of knobs with solid frame
// looks, and the condition changes the control base makes on a press, a drag and a release.

#include "../ControlBase/DescriptorTestSupport.h"
#include "../ControlBase/LookFixtures.h"

#include "KXFramework/ControlBase/Control/ControlConditions.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "KXFramework/ControlBase/Descriptors/CreateParamTable.h"
#include "KXFramework/ControlBase/Descriptors/SkinDescriptor.h"
#include "KXFramework/Controls/KnobNotifications.h"
#include "KXFramework/Notification/Notification.h"
#include "KXFramework/ObjectBase/Holder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace KX::Testing {

class ValueTestApp : public TestApp {
public:
    HRESULT GetKeyState(uint32_t virtualKey, bool& down, bool& toggled) override
    {
        down = virtualKey == 16 && shiftDown;
        toggled = false;
        return S_OK;
    }
    double GetTime() override { return time; }

    bool shiftDown = false;
    double time = 0.0;
};

// One notification as the tests compare it: its name and what its payload says ("0.5" for a
// value's position, "true" / "false" for a capture, "key" for a key event, "" for none).
using Event = std::pair<std::string, std::string>;

class EventRecorder : public LNotificationClient {
public:
    void Listen(const RCPtr<LControl>& control, std::initializer_list<const WideChar*> names)
    {
        for (const WideChar* name : names)
            RegisterNotification(RCPtr<LNotificationDistributor>(control.Get()), name);
    }
    void Listen(const RCPtr<LControl>& control)
    {
        Listen(control, {NID_VALUE_CHANGE, NID_VALUE_CHANGE_CAPTURE, NID_VALUE_CHANGE_KEY_DOWN, NID_VALUE_CHANGE_KEY_UP});
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        events.emplace_back(Narrow(WideString(GetNameText(notification->GetName()))), Describe(notification->GetPayload().Get()));
    }
    std::vector<Event> Take() { return std::exchange(events, {}); }

    std::vector<Event> events;

private:
    static std::string Describe(const LRefCountedObject* payload)
    {
        if (!payload)
            return "";
        if (const auto* value = dynamic_cast<const LValueParam*>(payload))
            return std::to_string(value->m_normalizedValue);
        if (const auto* flag = dynamic_cast<const LHolder<bool>*>(payload))
            return **flag ? "true" : "false";
        if (dynamic_cast<const LKeyParam*>(payload))
            return "key";
        return "?";
    }
};

inline std::string Position(double position)
{
    return std::to_string(position);
}

// Solid frame looks, then the optional entries after them (nullptr: an empty entry).
inline RCPtr<LookList> FrameLooks(uint32_t frames, std::initializer_list<uint32_t> after = {}, bool emptyAfterFrames = true)
{
    RCPtr<LookList> looks = LookList::Create();
    const auto add = [&](uint32_t argb) {
        looks->Add(RCPtr<LLookDescriptor>(new LLookDescriptor(
            LLookDescriptorBase::GetAnonymousLook(LookTesting::ClientPart(argb), {}, {}))));
    };
    for (uint32_t frame = 0; frame < frames; ++frame)
        add(0xFF000000u | (frame * 2654435761u >> 8));
    if (after.size() != 0 && emptyAfterFrames)
        looks->Add(RCPtr<LLookDescriptor>());
    for (const uint32_t argb : after)
        add(argb);
    return looks;
}

inline RCPtr<LControlDescriptor> Sized(RCPtr<LControlDescriptor> descriptor, double x, double y, double width, double height)
{
    const RCPtr<LLayoutDescriptor>& layout = descriptor->GetLayout();
    layout->xPosition = {0.0f, kPositionClient, {}, 0.0f, x};
    layout->yPosition = {0.0f, kPositionClient, {}, 0.0f, y};
    layout->xSize = {kSizeSelf, {}, 0.0f, width};
    layout->ySize = {kSizeSelf, {}, 0.0f, height};
    return descriptor;
}

inline RCPtr<LControlDescriptor> WithTextParams(RCPtr<LControlDescriptor> descriptor,
    std::initializer_list<std::pair<const char16_t*, const char16_t*>> params)
{
    CreateParamEntries entries;
    for (const auto& [id, value] : params)
        entries[WideString(id)] = {WideString(value), WideString(u"string")};
    descriptor->SetCreateParams(LCreateParamTable::Create(entries));
    return descriptor;
}

// What the control base's condition update hands a control: the record shifted to the new bits,
// with the press point in the parent's coordinates, then the hook.
inline void ChangeConditions(LControl& control, uint32_t bits, PointT<double> press = {})
{
    const RCPtr<LConditionsParam>& record = control.GetConditionsParam();
    record->m_previousConditions = record->m_currentConditions;
    record->m_currentConditions = int32_t(bits);
    record->m_pressPosition = press;
    control.OnConditionsChanged(record);
}

inline RCPtr<LPointWithModifiersParam> PointerAt(int32_t x, int32_t y, uint32_t modifiers = 0)
{
    return LPointWithModifiersParam::Create({x, y}, int32_t(modifiers), 0);
}

inline RCPtr<LKeyParam> Key(uint32_t virtualKey, bool down, uint32_t modifiers = 0, bool repeat = false)
{
    return RCPtr<LKeyParam>(new LKeyParam(KeyCode::FromKey(virtualKey, down, repeat, modifiers), 1));
}

constexpr uint32_t kIdle = ControlConditions::kEnabled | ControlConditions::kDisplayed | ControlConditions::kHover;
constexpr uint32_t kPressed = kIdle | ControlConditions::kCapture | ControlConditions::kLeftPressed;
constexpr uint32_t kDragging = kIdle | ControlConditions::kCapture | ControlConditions::kLeftDrag;

} // namespace KX::Testing
