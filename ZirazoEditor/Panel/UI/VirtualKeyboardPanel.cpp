/*
 * Turns a panel's editor buttons into piano keys, with traffic in two directions. Mouse down and
 * up just check and uncheck the key; the value change that follows is what posts the press, so
 * posting sits in one handler. A note from the instrument goes the other way: the current keyboard
 * octave maps it to a key index, and that key is set with its value listener taken off. The
 * handlers share m_keys, filled by Initialize, whose order gives the key index in both directions.
 */
#include "Panel/UI/VirtualKeyboardPanel.h"

#include "KXFramework/Application/FrameworkApp.h"
#include "KXFramework/ControlBase/Control/ControlNotifications.h"
#include "Panel/Engine/DeviceProtocolNotifications.h"
#include "Panel/Engine/RootModuleEngine.h"
#include "Panel/UI/EditorSectionPanel.h"

namespace KX {

HRESULT LVirtualKeyboardPanel::Initialize()
{
    if (const HRESULT base = LPanel::Initialize(); Failed(base))
        return base;
    // The handler has to exist before the loop, which registers through m_handler without testing
    // it.
    CreateHandler();
    const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter();
    // Positions count all children, key indices only the editor buttons: with a label at position
    // 0 and buttons at 1 and 2, the buttons become keys 0 and 1. Changing the tab order therefore
    // changes which note a key stands for.
    for (uint32_t position = 0; position < GetChildCount(); ++position) {
        const RCPtr<LEditorButton> key(dynamic_cast<LEditorButton*>(GetChildAt(position, kTabOrder).Get()));
        if (!key)
            continue;
        const RCPtr<LNotificationDistributor> source(key.Get());
        m_handler->RegisterNotification(&LVirtualKeyboardPanel::OnKeyValueChangedNotification, source, NID_VALUE_CHANGE, 0);
        m_handler->RegisterNotification(&LVirtualKeyboardPanel::OnKeyMouseDownNotification, source, NID_MOUSE_DOWN, 0);
        m_handler->RegisterNotification(&LVirtualKeyboardPanel::OnKeyMouseUpNotification, source, NID_MOUSE_UP, 0);
        m_keys.Add(key);
        // Keys are held together as chords: none releases another.
        key->SetIsRadio(false);
        // The instrument's keys: the map keeps one entry however often it is asked.
        if (center)
            m_handler->RegisterNotification(&LVirtualKeyboardPanel::OnInstrumentKeyNotification,
                RCPtr<LNotificationDistributor>(center.Get()), VX21_KEY_PRESS_NOTIFICATION, 0);
    }
    return S_OK;
}

RCPtr<LEditorButton> LVirtualKeyboardPanel::GetKey(uint32_t index) const
{
    return index < m_keys.GetCount() ? *m_keys.GetAt(index) : RCPtr<LEditorButton>();
}

// At octave 2 the first key is note 12 * 2 + 29 = 53, so note 60 gives 7 and note 50 gives -3. The
// result is not limited to the keys present; the caller checks both ends.
int32_t LVirtualKeyboardPanel::KeyIndexOfNote(uint8_t note, uint8_t octave)
{
    const auto base = static_cast<uint8_t>(12u * octave + 29u);
    return static_cast<int32_t>(note) - static_cast<int32_t>(base);
}

// Linear search by object identity; the key is converted to its distributor base first so that
// both pointers have the same type. Gives -1 for a sender that is not one of the keys.
int32_t LVirtualKeyboardPanel::IndexOfKey(const LNotificationDistributor* distributor) const
{
    for (uint32_t index = 0; index < m_keys.GetCount(); ++index)
        if (static_cast<const LNotificationDistributor*>(m_keys.GetAt(index)->Get()) == distributor)
            return static_cast<int32_t>(index);
    return -1;
}

// Reads the octave from the engine on each call, so a change applies from the next note. With no
// engine, a failed read or an empty value it falls back to 0, which puts note 29 on the first key.
uint8_t LVirtualKeyboardPanel::CurrentOctave() const
{
    LRootModuleEngine* engine = FindEngine(*this);
    VariantFast value;
    if (!engine || engine->GetParamValue(LParameterizedModule::MakeKey(kOctaveParamID), value) < 0 || value.IsEmpty())
        return 0;
    return value.GetUInt8();
}

int LVirtualKeyboardPanel::OnKeyMouseDownNotification(const RCPtr<LNotificationDistributor>& distributor,
                                                      const RCPtr<LNotification>&)
{
    const int32_t index = IndexOfKey(distributor.Get());
    if (index >= 0)
        (*m_keys.GetAt(uint32_t(index)))->SetChecked(true);
    return 1;
}

int LVirtualKeyboardPanel::OnKeyMouseUpNotification(const RCPtr<LNotificationDistributor>& distributor,
                                                    const RCPtr<LNotification>&)
{
    const int32_t index = IndexOfKey(distributor.Get());
    if (index >= 0)
        (*m_keys.GetAt(uint32_t(index)))->SetChecked(false);
    return 1;
}

int LVirtualKeyboardPanel::OnKeyValueChangedNotification(const RCPtr<LNotificationDistributor>& distributor,
                                                         const RCPtr<LNotification>&)
{
    const int32_t index = IndexOfKey(distributor.Get());
    if (index < 0)
        return 1;
    const RCPtr<VirtualMidiKeyPressPayload> press(new VirtualMidiKeyPressPayload());
    press->keyIndex = static_cast<uint8_t>(index);
    // The toggle's value is reduced to two states: 0.5 and above counts as pressed.
    press->pressed = (*m_keys.GetAt(uint32_t(index)))->GetNormalizedValue() >= 0.5 ? 1 : 0;
    RCPtr<LNotification> notification;
    LNotification::Create(notification, NID_VIRTUAL_MIDI_KEYBOARD_PRESS_NOTIFICATION, ConstRCPtr<LRefCountedObject>(press));
    if (const RCPtr<LNotificationCenter> center = LFrameworkApp::GetApplicationNotificationCenter(); center && notification)
        center->PostNotification(notification);
    return 1;
}

int LVirtualKeyboardPanel::OnInstrumentKeyNotification(const RCPtr<LNotificationDistributor>&,
                                                       const RCPtr<LNotification>& notification)
{
    const auto* key = notification ? dynamic_cast<const VX21Payload<VX21MidiKeyPressNotificationData>*>(
                                         notification->GetPayload().Get())
                                   : nullptr;
    if (!key)
        return 1;
    const int32_t index = KeyIndexOfNote(key->note, CurrentOctave());
    if (index < 0 || uint32_t(index) >= m_keys.GetCount())
        return 1;
    const RCPtr<LEditorButton> button = *m_keys.GetAt(uint32_t(index));
    const RCPtr<LNotificationDistributor> source(button.Get());
    // Lit or dimmed with the key's value registration away, so that nothing is posted.
    UnregisterNotification(source, NID_VALUE_CHANGE);
    button->SetChecked(key->IsKeyDown());
    // Without this the key would stay silent after its first note from the instrument, since later
    // mouse presses would no longer reach the posting handler.
    if (m_handler)
        m_handler->RegisterNotification(&LVirtualKeyboardPanel::OnKeyValueChangedNotification, source, NID_VALUE_CHANGE, 0);
    return 1;
}

} // namespace KX
