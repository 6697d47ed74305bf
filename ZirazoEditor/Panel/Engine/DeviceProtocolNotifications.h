#pragma once
// What the instrument link reports to the editor and what the editor asks of it: the notification
// names and their payload records. Each payload travels as KX::LWrapper<Record>; a handler finds
// it by a dynamic cast and ignores a payload of any other type.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/ObjectBase/Wrapper.h"
#include "KXFramework/Utilities/Storage/StringArrayT.h"
#include "KXFramework/Utilities/Storage/StringT.h"
#include "Panel/Engine/PatchRecords.h"

#include <array>
#include <cstdint>

// Posted by the link to the application notification center ("RECIEVED" is the names' own spelling).
inline constexpr KX::WideChar VX21_KEY_PRESS_NOTIFICATION[] = u"VX21_KEY_PRESS_NOTIFICATION";
inline constexpr KX::WideChar VX21_PITCH_WHEEL_MOVED_NOTIFICATION[] = u"VX21_PITCH_WHEEL_MOVED_NOTIFICATION";
inline constexpr KX::WideChar VX21_HOLD_BUTTON_STATE_CHANGED_NOTIFICATION[] =
    u"VX21_HOLD_BUTTON_STATE_CHANGED_NOTIFICATION";
inline constexpr KX::WideChar VX21_PATCH_RECIEVED_NOTIFICATION[] = u"VX21_PATCH_RECIEVED_NOTIFICATION";
inline constexpr KX::WideChar VX21_IMPORT_PATCH_RECEIVED_FROM_DEVICE_NOTIFICATION[] =
    u"VX21_IMPORT_PATCH_RECEIVED_FROM_DEVICE_NOTIFICATION";
inline constexpr KX::WideChar VX21_GLOBAL_SETTINGS_RECIEVED_NOTIFICATION[] =
    u"VX21_GLOBAL_SETTINGS_RECIEVED_NOTIFICATION";
inline constexpr KX::WideChar VX21_IMPORT_PATCH_RESULT_NOTIFICATION[] = u"VX21_IMPORT_PATCH_RESULT_NOTIFICATION";
inline constexpr KX::WideChar VX21_MIDI_INPUT_PORTS_CHANGED_NOTIFICATION[] =
    u"VX21_MIDI_INPUT_PORTS_CHANGED_NOTIFICATION";
inline constexpr KX::WideChar VX21_MIDI_OUTPUT_PORTS_CHANGED_NOTIFICATION[] =
    u"VX21_MIDI_OUTPUT_PORTS_CHANGED_NOTIFICATION";
// A dump the instrument sent that could not be read; none of it was taken in.
inline constexpr KX::WideChar VX21_DUMP_REFUSED_NOTIFICATION[] = u"VX21_DUMP_REFUSED_NOTIFICATION";
// The instrument answered with firmware older than the editor works with; or (version 0.0.0.0)
// the last such answer no longer holds: the instrument is gone, accepted, or, told apart by the
// silent flag, on a port that opened but gave no answer to who is there.
inline constexpr KX::WideChar VX21_FIRMWARE_REFUSED_NOTIFICATION[] = u"VX21_FIRMWARE_REFUSED_NOTIFICATION";

// Requests the link handles when the UI thread drains the application center.
inline constexpr KX::WideChar VX21_IMPORT_PATCH_MESSAGE_NOTIFICATION[] = u"VX21_IMPORT_PATCH_MESSAGE_NOTIFICATION";
inline constexpr KX::WideChar VX21_REMOTE_PATCH_REQUEST[] = u"VX21_REMOTE_PATCH_REQUEST";
inline constexpr KX::WideChar VX21_LOAD_ZIRAZO_ON_DEVICE_REQUEST[] = u"VX21_LOAD_ZIRAZO_ON_DEVICE_REQUEST";
// Asks the instrument once more for its current patch or its global settings.
inline constexpr KX::WideChar VX21_DEVICE_DATA_REQUEST[] = u"VX21_DEVICE_DATA_REQUEST";
inline constexpr KX::WideChar NID_TRIGGER_NOTE_ON_DEVICE_REQ[] = u"NID_TRIGGER_NOTE_ON_DEVICE_REQ";
inline constexpr KX::WideChar NID_TRIGGER_PITCH_BEND_ON_DEVICE_REQ[] = u"NID_TRIGGER_PITCH_BEND_ON_DEVICE_REQ";
inline constexpr KX::WideChar NID_TRIGGER_HOLD_BUTTON_ON_DEVICE_REQ[] = u"NID_TRIGGER_HOLD_BUTTON_ON_DEVICE_REQ";

struct VX21MidiKeyPressNotificationData {
    uint8_t status{0x80}; // 0x90 note-on, 0x80 note-off; never a channel
    uint8_t note{0};
    uint8_t velocity{0};

    // A note-on of velocity 0 is MIDI's usual note-off (the instrument sends its releases so).
    bool IsKeyDown() const noexcept { return status == 0x90 && velocity > 0; }
};

struct VX21DevicePitchWheelMovedNotificationData {
    double position{0.0}; // 0.0 lowest to 1.0 highest
};

struct HoldStateOnDeviceChangedNotificationData {
    bool held{false};
};

struct VX21PatchRecievedNotificationData {
    PatchMainRecord main;
    PatchSequenceRecord sequence;
};

struct VX21ImportPatchRecievedNotificationData {
    int16_t bank{0};
    int16_t preset{0};
    PatchMainRecord main;
    PatchSequenceRecord sequence;
};

struct VX21GlobalParameteresRecievedNotificationData {
    GlobalSettingsRecord globals;
};

// What a refused dump was and why the codec refused it.
enum class VX21DumpKind : uint8_t { CurrentPatch, StoredPatch, GlobalSettings };

struct VX21DumpRefusedNotificationData {
    VX21DumpKind kind{VX21DumpKind::CurrentPatch};
    int32_t reason{0}; // the codec's result: PatchCodec::kTooFewWords, kChecksumMismatch, ...
    uint8_t bank{0};   // the stored place, for a stored patch
    uint8_t preset{0};
};

struct VX21DeviceDataRequestNotificationData {
    VX21DumpKind kind{VX21DumpKind::CurrentPatch}; // the current patch or the global settings
};

struct VX21ImportPatchRequestNotificationData {
    uint8_t bank{0x80}; // 128 or more: the instrument's edit buffer rather than a stored place
    uint8_t preset{0};
    PatchMainRecord main;
    PatchSequenceRecord sequence;
};

struct VX21RemotePatchRequestNotificationData {
    uint8_t bank{0};
    uint8_t preset{0};
};

struct VX21LoadPatchOnDeviceRequestNotificationData {
    uint8_t bank{0};
    uint8_t preset{0};
};

struct TriggerNoteOnDeviceNotificationData {
    uint8_t note{0};
    uint8_t velocity{0};
    bool on{false};
};

struct TriggerPitchBendOnDeviceNotificationData {
    double position{0.5};
};

struct TriggerHoldOnDeviceNotificationData {
    bool hold{false};
};

struct VX21FirmwareRefusedNotificationData {
    std::array<int8_t, 4> version{}; // as the identity reply gives it
    bool silent = false; // no reply came: something is on the port but does not answer

    bool IsRefused() const noexcept { return version != std::array<int8_t, 4>{}; }
};

struct MidiPortsListChangedNotificationData {
    KX::StringArrayT<char16_t, char> portNames;
    KX::StringT<char16_t, char> nameInUse; // empty until a port of that direction was opened
};

// The counted forms the notifications carry.
template <class Record>
using VX21Payload = KX::LWrapper<Record, KX::LRefCountedObject>;
