/*
 * Translates between SDL key codes and Windows virtual key codes and reads the current state of a
 * key or mouse button. Letters, digits and function keys are computed from ranges, the rest comes
 * from one table searched in both directions. GetVirtualKeyState tries the mouse buttons first,
 * then goes through the reverse translation to SDL's keyboard state.
 */
#include "KXFramework/Platform/Windows/VirtualKeys.h"

#include <SDL.h>

namespace KX::Platform {
namespace {

// One table row. Several SDL keys may share a virtual key; the reverse search takes the first row
// that matches, so the order of such rows matters.
struct KeyPair {
    SDL_Keycode sdl;
    uint32_t virtualKey;
};

// Letters, digits and the function keys are ranges; everything else is listed.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09}, {SDLK_CLEAR, 0x0C}, {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D}, {SDLK_PAUSE, 0x13}, {SDLK_CAPSLOCK, 0x14}, {SDLK_ESCAPE, 0x1B},
    {SDLK_SPACE, 0x20}, {SDLK_PAGEUP, 0x21}, {SDLK_PAGEDOWN, 0x22}, {SDLK_END, 0x23},
    {SDLK_HOME, 0x24}, {SDLK_LEFT, 0x25}, {SDLK_UP, 0x26}, {SDLK_RIGHT, 0x27}, {SDLK_DOWN, 0x28},
    {SDLK_SELECT, 0x29}, {SDLK_EXECUTE, 0x2B}, {SDLK_PRINTSCREEN, 0x2C}, {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E}, {SDLK_HELP, 0x2F}, {SDLK_LGUI, 0x5B}, {SDLK_RGUI, 0x5C},
    {SDLK_APPLICATION, 0x5D}, {SDLK_SLEEP, 0x5F}, {SDLK_KP_0, 0x60}, {SDLK_KP_1, 0x61},
    {SDLK_KP_2, 0x62}, {SDLK_KP_3, 0x63}, {SDLK_KP_4, 0x64}, {SDLK_KP_5, 0x65}, {SDLK_KP_6, 0x66},
    {SDLK_KP_7, 0x67}, {SDLK_KP_8, 0x68}, {SDLK_KP_9, 0x69}, {SDLK_KP_MULTIPLY, 0x6A},
    {SDLK_KP_PLUS, 0x6B}, {SDLK_SEPARATOR, 0x6C}, {SDLK_KP_MINUS, 0x6D}, {SDLK_KP_PERIOD, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F}, {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},
    {SDLK_LSHIFT, 0xA0}, {SDLK_RSHIFT, 0xA1}, {SDLK_LCTRL, 0xA2}, {SDLK_RCTRL, 0xA3},
    {SDLK_LALT, 0xA4}, {SDLK_RALT, 0xA5}, {SDLK_AC_BACK, 0xA6}, {SDLK_AC_FORWARD, 0xA7},
    {SDLK_AC_REFRESH, 0xA8}, {SDLK_AC_STOP, 0xA9}, {SDLK_AC_SEARCH, 0xAA},
    {SDLK_AC_BOOKMARKS, 0xAB}, {SDLK_AC_HOME, 0xAC}, {SDLK_MUTE, 0xAD}, {SDLK_VOLUMEDOWN, 0xAE},
    {SDLK_VOLUMEUP, 0xAF}, {SDLK_AUDIONEXT, 0xB0}, {SDLK_AUDIOPREV, 0xB1}, {SDLK_AUDIOSTOP, 0xB2},
    {SDLK_AUDIOPLAY, 0xB3}, {SDLK_MAIL, 0xB4}, {SDLK_MEDIASELECT, 0xB5},
    {SDLK_SEMICOLON, 0xBA}, {SDLK_EQUALS, 0xBB}, {SDLK_COMMA, 0xBC}, {SDLK_MINUS, 0xBD},
    {SDLK_PERIOD, 0xBE}, {SDLK_SLASH, 0xBF}, {SDLK_BACKQUOTE, 0xC0}, {SDLK_LEFTBRACKET, 0xDB},
    {SDLK_BACKSLASH, 0xDC}, {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

// The codes that do not tell left from right. They are missing from the table, so each function
// that accepts them handles them itself.
constexpr uint32_t kShift = 0x10, kControl = 0x11, kAlt = 0x12;

// SDL's state array is indexed by scancode, so the key code is first mapped through the current
// keyboard layout. A key the layout does not have gives the unknown scancode and counts as up.
bool IsDown(SDL_Keycode key)
{
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    const SDL_Scancode code = SDL_GetScancodeFromKey(key);
    return keys != nullptr && code > SDL_SCANCODE_UNKNOWN && code < count && keys[code] != 0;
}

// Sets handled to tell "this button is up" from "this is not a mouse button", as both return
// false.
bool MouseButtonDown(uint32_t virtualKey, bool& handled)
{
    handled = true;
    // Without SDL's video there is no mouse to ask, and all buttons count as up. The global state
    // also covers presses outside our windows.
    const Uint32 buttons = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetGlobalMouseState(nullptr, nullptr) : 0;
    switch (virtualKey) {
    case 0x01: return (buttons & SDL_BUTTON_LMASK) != 0;
    case 0x02: return (buttons & SDL_BUTTON_RMASK) != 0;
    case 0x04: return (buttons & SDL_BUTTON_MMASK) != 0;
    case 0x05: return (buttons & SDL_BUTTON_X1MASK) != 0;
    case 0x06: return (buttons & SDL_BUTTON_X2MASK) != 0;
    default: handled = false; return false;
    }
}

// Only the three lock keys have a toggle state here; any other key reports false.
bool Toggled(uint32_t virtualKey)
{
    const SDL_Keymod modifiers = SDL_GetModState();
    switch (virtualKey) {
    case 0x14: return (modifiers & KMOD_CAPS) != 0;
    case 0x90: return (modifiers & KMOD_NUM) != 0;
    case 0x91: return (modifiers & KMOD_SCROLL) != 0;
    default: return false;
    }
}

} // namespace

uint32_t VirtualKeyFromSdlKey(int32_t sdlKey)
{
    // SDL's letter codes are lower-case ASCII, virtual keys upper-case: SDLK_c (0x63) becomes
    // 0x43.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z)
        return static_cast<uint32_t>('A' + (sdlKey - SDLK_a));
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
        return static_cast<uint32_t>('0' + (sdlKey - SDLK_0));
    // The function keys need two ranges because SDL's codes for F13 to F24 do not follow on from
    // F12. F5 gives 0x70 + 4 = 0x74, F13 gives 0x7C.
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12)
        return 0x70u + static_cast<uint32_t>(sdlKey - SDLK_F1);
    if (sdlKey >= SDLK_F13 && sdlKey <= SDLK_F24)
        return 0x7Cu + static_cast<uint32_t>(sdlKey - SDLK_F13);
    for (const KeyPair& pair : kKeys)
        if (pair.sdl == sdlKey)
            return pair.virtualKey;
    // 0 stands for a key without a virtual key here.
    return 0;
}

int32_t SdlKeyFromVirtualKey(uint32_t virtualKey)
{
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return SDLK_a + static_cast<int32_t>(virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9')
        return SDLK_0 + static_cast<int32_t>(virtualKey - '0');
    if (virtualKey >= 0x70 && virtualKey <= 0x7B)
        return SDLK_F1 + static_cast<int32_t>(virtualKey - 0x70);
    if (virtualKey >= 0x7C && virtualKey <= 0x87)
        return SDLK_F13 + static_cast<int32_t>(virtualKey - 0x7C);
    // A code without a side becomes the left key, as only one SDL key can be returned.
    // GetVirtualKeyState looks at both sides instead.
    if (virtualKey == kShift)
        return SDLK_LSHIFT;
    if (virtualKey == kControl)
        return SDLK_LCTRL;
    if (virtualKey == kAlt)
        return SDLK_LALT;
    // The first match wins: 0x0D gives SDLK_RETURN, not SDLK_KP_ENTER, which stands later in the
    // table.
    for (const KeyPair& pair : kKeys)
        if (pair.virtualKey == virtualKey)
            return pair.sdl;
    return SDLK_UNKNOWN;
}

void GetVirtualKeyState(uint32_t virtualKey, bool& down, bool& toggled)
{
    bool mouse = false;
    down = MouseButtonDown(virtualKey, mouse);
    toggled = false;
    // Mouse buttons have no toggle state, and their codes must not go on to the keyboard lookup.
    if (mouse)
        return;
    toggled = Toggled(virtualKey);
    // Checked before the general translation, which would report the left key alone. A code that
    // no branch knows keeps down as false from MouseButtonDown.
    if (virtualKey == kShift)
        down = IsDown(SDLK_LSHIFT) || IsDown(SDLK_RSHIFT);
    else if (virtualKey == kControl)
        down = IsDown(SDLK_LCTRL) || IsDown(SDLK_RCTRL);
    else if (virtualKey == kAlt)
        down = IsDown(SDLK_LALT) || IsDown(SDLK_RALT);
    else if (const SDL_Keycode key = SdlKeyFromVirtualKey(virtualKey); key != SDLK_UNKNOWN)
        down = IsDown(key);
}

} // namespace KX::Platform
