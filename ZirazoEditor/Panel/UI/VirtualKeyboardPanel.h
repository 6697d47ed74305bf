#pragma once
// KX::LVirtualKeyboardPanel ("ZirazoEditor.EditorPanel.VirtualKeyboard"): the on-screen keyboard
// of the preset editor. Its editor-button children, in tab order, are the keys; pressing one
// posts NID_VIRTUAL_MIDI_KEYBOARD_PRESS_NOTIFICATION {key index, pressed} on the application
// center, and a note the instrument plays lights or dims the key it falls on (with the
// instrument's keyboard octave, id 156) without posting anything.

#include "DeviceControl/GeneratedCode/Engine/Src/ParamTable.h"
#include "KXFramework/Controls/EditorButton.h"
#include "KXFramework/Controls/Panel.h"
#include "KXFramework/ObjectBase/Wrapper.h"
#include "KXFramework/Utilities/Storage/RCPtrArray.h"
#include "Panel/UI/ViewWithHandler.h"

#include <cstdint>

inline constexpr KX::WideChar NID_VIRTUAL_MIDI_KEYBOARD_PRESS_NOTIFICATION[] =
    u"NID_VIRTUAL_MIDI_KEYBOARD_PRESS_NOTIFICATION";

struct VirtualMidiKeyPressNotificationData {
    uint8_t keyIndex{0};
    uint8_t pressed{0}; // 1 pressed, 0 released
};
using VirtualMidiKeyPressPayload = KX::LWrapper<VirtualMidiKeyPressNotificationData, KX::LRefCountedObject>;

namespace KX {

class LVirtualKeyboardPanel : public LViewWithHandler<LVirtualKeyboardPanel, LPanel> {
public:
    static constexpr char16_t kSkinClassName[] = u"ZirazoEditor.EditorPanel.VirtualKeyboard";
    // The keyboard-octave parameter the instrument's notes are placed with.
    static constexpr uint32_t kOctaveParamID = ModuleIDs::kKeyboardOctave.first;

    LVirtualKeyboardPanel(LControl* parent, const Text& name) : LClientWithHandler(parent, name) {}

    // Collects the keys, makes each a plain toggle and listens to them and to the instrument's keys.
    HRESULT Initialize() override;

    uint32_t GetKeyCount() const noexcept { return m_keys.GetCount(); }
    // The key at that index; empty past the last.
    RCPtr<LEditorButton> GetKey(uint32_t index) const;
    // The key index of a note at the keyboard octave: note - ((12 * octave + 29) mod 256).
    static int32_t KeyIndexOfNote(uint8_t note, uint8_t octave);

    int OnKeyMouseDownNotification(const RCPtr<LNotificationDistributor>& distributor,
                                   const RCPtr<LNotification>& notification);
    int OnKeyMouseUpNotification(const RCPtr<LNotificationDistributor>& distributor,
                                 const RCPtr<LNotification>& notification);
    int OnKeyValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                      const RCPtr<LNotification>& notification);
    int OnInstrumentKeyNotification(const RCPtr<LNotificationDistributor>& distributor,
                                    const RCPtr<LNotification>& notification);

protected:
    ~LVirtualKeyboardPanel() override = default;

private:
    int32_t IndexOfKey(const LNotificationDistributor* distributor) const;
    uint8_t CurrentOctave() const;

    RCPtrArray<LEditorButton, 1, 0> m_keys;
};

} // namespace KX
