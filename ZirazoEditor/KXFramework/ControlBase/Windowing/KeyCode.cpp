/*
 * Packs a key or character with its modifiers into one code word, and compares and formats that
 * word. The low 16 bits hold a character, the next 8 a virtual key, and the high bits the
 * modifiers and state. Left and right sides go into a separate field that Matches does not read,
 * so a hot key bound with Ctrl answers to either Ctrl key.
 */
#include "KXFramework/ControlBase/Windowing/KeyCode.h"

#include "KXFramework/ControlBase/Windowing/KeyNames.h"
#include "KXFramework/Platform/Windows/WindowMessages.h"

namespace KX {

// The OS window hands the platform's modifier words on unchanged, so their bits are these.
static_assert(KeyModifiers::kCtrl == Platform::KeyModifierBits::kCtrl && KeyModifiers::kLeftCtrl == Platform::KeyModifierBits::kLeftCtrl
    && KeyModifiers::kRightCtrl == Platform::KeyModifierBits::kRightCtrl && KeyModifiers::kShift == Platform::KeyModifierBits::kShift
    && KeyModifiers::kLeftShift == Platform::KeyModifierBits::kLeftShift && KeyModifiers::kRightShift == Platform::KeyModifierBits::kRightShift
    && KeyModifiers::kAlt == Platform::KeyModifierBits::kAlt && KeyModifiers::kLeftAlt == Platform::KeyModifierBits::kLeftAlt
    && KeyModifiers::kRightAlt == Platform::KeyModifierBits::kRightAlt
    && (KeyModifiers::kWindows | KeyModifiers::kLeftWindows) == Platform::KeyModifierBits::kLeftWindows
    && (KeyModifiers::kWindows | KeyModifiers::kRightWindows) == Platform::KeyModifierBits::kRightWindows);
static_assert(KeyModifiers::kCtrl == Platform::MouseModifierBits::kCtrl && KeyModifiers::kShift == Platform::MouseModifierBits::kShift
    && KeyModifiers::kAlt == Platform::MouseModifierBits::kAlt);

namespace {

struct ModifierToBit {
    uint32_t modifier;
    uint32_t bit;
};

// Read in both directions, by ModifierBits and ModifiersOfBits, so the two stay each other's
// inverse.
constexpr ModifierToBit kCodeBits[] = {
    {KeyModifiers::kCtrl, KeyCode::kCtrlBit},
    {KeyModifiers::kShift, KeyCode::kShiftBit},
    {KeyModifiers::kAlt, KeyCode::kAltBit},
    {KeyModifiers::kWindows, KeyCode::kCmdBit},
    {KeyModifiers::kExtra, KeyCode::kExtraBit},
};

struct SideRule {
    uint32_t general;
    uint32_t side;
    uint32_t bit;
};

// A row applies only when both its general and its side bit are set.
constexpr SideRule kSideRules[] = {
    {KeyModifiers::kShift, KeyModifiers::kLeftShift, KeyCode::kSideLeftShift},
    {KeyModifiers::kShift, KeyModifiers::kRightShift, KeyCode::kSideRightShift},
    {KeyModifiers::kCtrl, KeyModifiers::kLeftCtrl, KeyCode::kSideLeftCtrl},
    {KeyModifiers::kCtrl, KeyModifiers::kRightCtrl, KeyCode::kSideRightCtrl},
    {KeyModifiers::kAlt, KeyModifiers::kLeftAlt, KeyCode::kSideLeftAlt},
    {KeyModifiers::kAlt, KeyModifiers::kRightAlt, KeyCode::kSideRightAlt},
    {KeyModifiers::kWindows, KeyModifiers::kLeftWindows, KeyCode::kSideLeftWindows},
    {KeyModifiers::kWindows, KeyModifiers::kRightWindows, KeyCode::kSideRightWindows},
};

} // namespace

uint32_t KeyCode::ModifierBits(uint32_t modifiers)
{
    uint32_t bits = 0;
    for (const ModifierToBit& rule : kCodeBits)
        if (modifiers & rule.modifier)
            bits |= rule.bit;
    return bits;
}

// Gives the general bits only; left and right are not in the code word and cannot be recovered
// from it.
uint32_t KeyCode::ModifiersOfBits(uint32_t code)
{
    uint32_t modifiers = 0;
    for (const ModifierToBit& rule : kCodeBits)
        if (code & rule.bit)
            modifiers |= rule.modifier;
    return modifiers;
}

uint32_t KeyCode::SideBits(uint32_t modifiers)
{
    uint32_t bits = 0;
    for (const SideRule& rule : kSideRules)
        if ((modifiers & rule.general) && (modifiers & rule.side))
            bits |= rule.bit;
    return bits;
}

KeyCode KeyCode::FromKey(uint32_t virtualKey, bool down, bool repeat, uint32_t modifiers)
{
    KeyCode key;
    // Ctrl+C going down, key 0x43, packs to 0x21430000: 0x20000000 for down, 0x01000000 for Ctrl
    // and 0x00430000 for the key.
    key.code = ((virtualKey & 0xFFu) << kVirtualKeyShift) | (down ? kKeyDownBit : 0u) | ModifierBits(modifiers);
    key.sides = SideBits(modifiers);
    key.repeat = repeat ? 1 : 0;
    return key;
}

KeyCode KeyCode::FromCharacter(char16_t character, uint32_t modifiers)
{
    KeyCode key;
    // The virtual key stays 0, which is how Matches tells a character from a key; Alt with
    // character 65 gives 0x04000041.
    key.code = static_cast<uint32_t>(character) | ModifierBits(modifiers);
    key.sides = SideBits(modifiers);
    key.repeat = 0;
    return key;
}

KeyCode KeyCode::FromHotKey(uint32_t virtualKey, uint32_t modifiers)
{
    return FromKey(virtualKey, true, false, modifiers);
}

bool KeyCode::Matches(const KeyCode& bound) const noexcept
{
    const uint32_t exactOnly = kVirtualKeyMask | kNoKeyBit;
    // Once either side has a virtual key or is empty, the whole word must agree, modifiers and
    // down bit included. Repeat is not part of the word, so a held key keeps matching.
    if ((code & exactOnly) || (bound.code & exactOnly))
        return code == bound.code;
    const uint32_t ignored = kCtrlBit | kShiftBit;
    // Character 1 with Ctrl down therefore matches a bound 1 without Ctrl, while Alt still has to
    // agree.
    return (code & ~ignored) == (bound.code & ~ignored);
}

StringT<char16_t, char> KeyCode::ToString() const
{
    StringT<char16_t, char> text = FormatModifierPrefixes(*this);
    if (IsEmpty())
        return text;
    if (GetVirtualKey() != 0)
        return text + FindKeyIdentifier(GetVirtualKey());
    // The character is written as its decimal code, so 65 becomes [65], the form ParseCharacter
    // reads.
    return text + StringT<char16_t, char>::Format(u"[%d]", static_cast<int>(GetCharacter()));
}

} // namespace KX
