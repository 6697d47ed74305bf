#pragma once
// A key or a character together with the modifier keys that were down, packed in one code word.
// Key events, hot keys and their texts all work on this one value.

#include "KXFramework/ObjectBase/KXTypes.h"
#include "KXFramework/Utilities/Storage/StringT.h"

#include <cstdint>

namespace KX {

// The modifier word the OS window builds from a key message and the keyboard state. A side bit
// is set only together with its general bit.
namespace KeyModifiers {
inline constexpr uint32_t kCtrl = 0x001;
inline constexpr uint32_t kLeftCtrl = 0x002;
inline constexpr uint32_t kRightCtrl = 0x004;
inline constexpr uint32_t kShift = 0x008;
inline constexpr uint32_t kLeftShift = 0x010;
inline constexpr uint32_t kRightShift = 0x020;
inline constexpr uint32_t kAlt = 0x040;
inline constexpr uint32_t kLeftAlt = 0x080;
inline constexpr uint32_t kRightAlt = 0x100;
inline constexpr uint32_t kWindows = 0x200;
inline constexpr uint32_t kLeftWindows = 0x400;
inline constexpr uint32_t kRightWindows = 0x800;
// Carried into key codes but never set by the system.
inline constexpr uint32_t kExtra = 0x1000;
} // namespace KeyModifiers

// The virtual-key codes the controls handle, as the OS window reports them (the codes of the
// key-name table); letters and digits are their capital characters ('A', '0').
namespace VirtualKeys {
inline constexpr uint32_t kLeftButton = 0x01;
inline constexpr uint32_t kRightButton = 0x02;
inline constexpr uint32_t kMiddleButton = 0x04;
inline constexpr uint32_t kBack = 0x08;
inline constexpr uint32_t kTab = 0x09;
inline constexpr uint32_t kReturn = 0x0D;
inline constexpr uint32_t kShift = 0x10;
inline constexpr uint32_t kControl = 0x11;
inline constexpr uint32_t kMenu = 0x12;
inline constexpr uint32_t kEscape = 0x1B;
inline constexpr uint32_t kSpace = 0x20;
inline constexpr uint32_t kPageUp = 0x21;
inline constexpr uint32_t kPageDown = 0x22;
inline constexpr uint32_t kEnd = 0x23;
inline constexpr uint32_t kHome = 0x24;
inline constexpr uint32_t kLeft = 0x25;
inline constexpr uint32_t kUp = 0x26;
inline constexpr uint32_t kRight = 0x27;
inline constexpr uint32_t kDown = 0x28;
inline constexpr uint32_t kDelete = 0x2E;
inline constexpr uint32_t kA = 'A';
} // namespace VirtualKeys

struct KeyCode {
    // Bits of the code word.
    static constexpr uint32_t kCharacterMask = 0x0000FFFFu;
    static constexpr uint32_t kVirtualKeyMask = 0x00FF0000u;
    static constexpr uint32_t kVirtualKeyShift = 16;
    static constexpr uint32_t kCtrlBit = 1u << 24;
    static constexpr uint32_t kShiftBit = 1u << 25;
    static constexpr uint32_t kAltBit = 1u << 26;
    static constexpr uint32_t kCmdBit = 1u << 27;
    static constexpr uint32_t kExtraBit = 1u << 28;
    static constexpr uint32_t kKeyDownBit = 1u << 29;
    static constexpr uint32_t kNoKeyBit = 1u << 31;

    // Bits of the sides field.
    static constexpr uint32_t kSideLeftShift = 0x01;
    static constexpr uint32_t kSideRightShift = 0x02;
    static constexpr uint32_t kSideLeftCtrl = 0x04;
    static constexpr uint32_t kSideRightCtrl = 0x08;
    static constexpr uint32_t kSideLeftAlt = 0x10;
    static constexpr uint32_t kSideRightAlt = 0x20;
    static constexpr uint32_t kSideLeftWindows = 0x40;
    static constexpr uint32_t kSideRightWindows = 0x80;

    uint32_t code = kNoKeyBit;
    uint32_t sides = 0;
    // Key down: the key was already down (auto-repeat); key up: 1; otherwise 0.
    uint8_t repeat = 0;

    static KeyCode FromKey(uint32_t virtualKey, bool down, bool repeat, uint32_t modifiers);
    static KeyCode FromCharacter(char16_t character, uint32_t modifiers);
    // A key down without repeat, as hot keys are bound.
    static KeyCode FromHotKey(uint32_t virtualKey, uint32_t modifiers);
    // The Ctrl, Shift, Alt, Windows and extra bits of the code word for a modifier word.
    static uint32_t ModifierBits(uint32_t modifiers);
    // The modifier word of a code word's Ctrl, Shift, Alt, Windows and extra bits (no sides).
    static uint32_t ModifiersOfBits(uint32_t code);
    static uint32_t SideBits(uint32_t modifiers);
    // The code word of a key going down with these code-word modifier bits (kShiftBit …), as a
    // control compares a key event's code against it.
    static constexpr uint32_t KeyDownCode(uint32_t virtualKey, uint32_t modifierBits = 0) noexcept
    {
        return kKeyDownBit | (virtualKey << kVirtualKeyShift) | modifierBits;
    }

    bool IsEmpty() const noexcept { return (code & kNoKeyBit) != 0; }
    bool IsKeyDown() const noexcept { return (code & kKeyDownBit) != 0; }
    uint32_t GetVirtualKey() const noexcept { return (code & kVirtualKeyMask) >> kVirtualKeyShift; }
    char16_t GetCharacter() const noexcept { return static_cast<char16_t>(code & kCharacterMask); }
    // The code word without its character and the extended-key bit, as a control compares it
    // against a KeyDownCode.
    uint32_t PressCode() const noexcept { return code & ~(kCharacterMask | kExtraBit); }

    // Whether this key, as sought, matches a bound key: code words only. Characters ignore Ctrl
    // and Shift, since the character already reflects them; key-up codes never equal a bound key.
    bool Matches(const KeyCode& bound) const noexcept;

    // The identifier text that ParseKeyCombination reads back ("Ctrl+VKEY_C", "Alt+[65]").
    StringT<char16_t, char> ToString() const;

    bool operator==(const KeyCode&) const = default;
};

} // namespace KX
