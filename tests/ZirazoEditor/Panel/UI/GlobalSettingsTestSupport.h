/*
 * Builds the panel from its skin record for tests, feeds it port lists and reads back what its
 * controls hold. MakePanel comes first: it finds the record, has the factory create the control
 * under the root and registers it there, after which Control reaches single controls by offset.
 * PostPortList only queues a notification, so the application center must be drained before
 * ItemTexts can show the new items. SelectionRecorder stands apart from the fixture and gathers
 * events until a test takes them.
 */
#pragma once
// The global settings panel as the shipped descriptor makes it, under the shared test root with
// the Globals ids (771 to 801), and a recorder of the notifications a selector sends.

#include "EditorPanelsTestSupport.h"

#include "KXFramework/Controls/List/ListBox.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "KXFramework/ObjectBase/Holder.h"
#include "Panel/UI/EditorRadioSelector.h"
#include "Panel/UI/GlobalSettingsPanel.h"
#include "Panel/UI/IncDecButtonsSelectionControl.h"

#include <vector>

namespace KX::Testing {

// The base the panel is registered under; a control's offset is its id less this, so id 788 is
// offset 17.
inline constexpr uint32_t kGlobalsFirstID = 771;

// Each notification's name and, when it carries one, the LHolder<unsigned int> index.
class SelectionRecorder : public LNotificationClient {
public:
    struct Event {
        std::string name;
        // Wider than the holder's unsigned int, so -1 cannot collide with a real index, not even
        // 4294967295.
        int64_t index; // -1 without a holder
        bool operator==(const Event&) const = default;
    };
    void Listen(const RCPtr<LControl>& control, const WideChar* name = NID_SELECTION_CHANGE)
    {
        RegisterNotification(RCPtr<LNotificationDistributor>(control.Get()), name);
    }
    void ReceiveNotification(const RCPtr<LNotificationDistributor>&, const RCPtr<LNotification>& notification) override
    {
        // A missing payload and one of another type both cast to null and are recorded as -1.
        const auto* holder = dynamic_cast<const LHolder<unsigned int>*>(notification->GetPayload().Get());
        events.push_back({Text8(WideString(notification->GetName().GetConstBuffer())), holder ? int64_t(**holder) : -1});
    }
    // Leaves the recorder empty, so a second call returns only what arrived in between.
    std::vector<Event> Take() { return std::exchange(events, {}); }

    std::vector<Event> events;
};

class GlobalSettingsFixture : public EditorPanelsFixture {
protected:
    // The device view's "globalSettingsPanel" record.
    static ConstRCPtr<LControlDescriptor> PanelDescriptor()
    {
        const RCPtr<LSkinDescriptor> view = LSkinDescriptor::Find(
            LSkinIdentifier::Intern(WideString(u"ZirazoEditor.DeviceView"), WideString(u"default")).Get());
        if (!view || !view->GetSubControls())
            return {};
        // The sign is tested before the cast to uint32_t, which would turn -1 into 4294967295.
        const int32_t index = view->FindSubControlIndex(WideString(u"globalSettingsPanel"));
        return index < 0 ? ConstRCPtr<LControlDescriptor>()
                         : ConstRCPtr<LControlDescriptor>(*view->GetSubControls()->GetAt(uint32_t(index)));
    }
    RCPtr<LGlobalSettingsPanel> MakePanel()
    {
        const ConstRCPtr<LControlDescriptor> descriptor = PanelDescriptor();
        if (!descriptor)
            return {};
        // A control of another class becomes null here and is not registered, so callers must
        // check the result.
        RCPtr<LGlobalSettingsPanel> made(dynamic_cast<LGlobalSettingsPanel*>(
            factory->CreateControl(descriptor, RCPtr<LControl>(root.Get())).Get()));
        if (made)
            root->AddView(*made, kGlobalsFirstID);
        return made;
    }
    template <class C>
    static RCPtr<C> Control(const LGlobalSettingsPanel& panel, uint32_t offset)
    {
        // Null when the control at that offset is not a C.
        return RCPtr<C>(dynamic_cast<C*>(panel.GetParamControl(offset).Get()));
    }
    // Posts a port list as the MIDI link does; the panel sees it when the center is drained.
    static void PostPortList(bool input, std::initializer_list<const char16_t*> names, const char16_t* inUse)
    {
        RCPtr<VX21Payload<MidiPortsListChangedNotificationData>> payload(new VX21Payload<MidiPortsListChangedNotificationData>());
        for (const char16_t* name : names)
            payload->portNames.Add(WideString(name));
        // The name need not be among those listed; tests use that to get a list with no choice,
        // index -1.
        payload->nameInUse = WideString(inUse);
        RCPtr<LNotification> notification;
        LNotification::Create(notification,
            input ? VX21_MIDI_INPUT_PORTS_CHANGED_NOTIFICATION : VX21_MIDI_OUTPUT_PORTS_CHANGED_NOTIFICATION,
            ConstRCPtr<LRefCountedObject>(payload));
        KXTest::TestRootControl::ApplicationCenter()->PostNotification(notification);
    }
    static std::vector<std::string> ItemTexts(const LComboBox& comboBox)
    {
        std::vector<std::string> texts;
        // Without a list box the result is empty, the same as for a list with no items.
        if (const RCPtr<LListBox> list = comboBox.GetListBox())
            for (int32_t index = 0; index < list->GetItemCount(); ++index)
                texts.push_back(Text8(list->GetItemText(index)));
        return texts;
    }
};

} // namespace KX::Testing
