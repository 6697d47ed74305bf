/*
 * Makes pointer and keyboard input with the XTest extension and paces it. Absolute moves translate
 * a window point to the screen, and the input calls end in Settle, which waits for the server and
 * then pauses. Typed text goes character by character: one the layout knows is tapped through
 * TapKeysym, any other through TapBorrowedKey, which assigns it to an empty key and remembers that
 * key for the driver's lifetime. Press and HoldModifier leave a button or key down on the server,
 * so a caller has to pair them with the matching release.
 */
#include "XInputDriver.h"

#include <X11/Xlib.h>

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

namespace KXAcceptance {

namespace {

// Long enough for a loaded program to take each event as a separate step (a real hand is slower).
constexpr auto kEventGap = std::chrono::milliseconds(15);

// The characters of a UTF-8 text; a byte that starts no character stands for itself.
std::vector<char32_t> CodePointsOf(const std::string& text)
{
    std::vector<char32_t> points;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length: 110 means two bytes, 1110 three, 11110 four.
        // The next line keeps only its payload bits: for 0xE3 the mask is 0x3F >> 2 = 0x0F, which
        // leaves 3, and the bytes 0x81 0x82 then make it 0x3042.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
        char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The second condition stops at the end of a text that breaks off inside a character.
        for (int k = 1; k < length && i + k < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(point);
        i += size_t(length);
    }
    return points;
}

// X's keysym of a character: Latin-1 ones are their own, the rest Unicode keysyms.
unsigned long KeysymOf(char32_t character)
{
    if (character == '\n')
        return XK_Return;
    // Unicode keysyms are the code point with 0x1000000 added, so 0x3042 gives 0x1003042.
    return character < 0x100 ? character : 0x1000000 | character;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

unsigned long ModifierKeysym(const std::string& name)
{
    const std::string lower = Lower(name);
    if (lower == "ctrl" || lower == "control")
        return XK_Control_L;
    if (lower == "shift")
        return XK_Shift_L;
    if (lower == "alt")
        return XK_Alt_L;
    if (lower == "super")
        return XK_Super_L;
    return NoSymbol;
}

} // namespace

bool XInputDriver::ToScreen(int x, int y, int& screenX, int& screenY) const
{
    // Xlib insists on a place for the child window, though nothing here needs it.
    Window child = 0;
    return XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), x, y, &screenX, &screenY, &child) != 0;
}

void XInputDriver::Settle()
{
    XFlush(m_display);
    // The round trip makes sure the server has taken the events before the pause starts, so the
    // gap is a real one between two steps.
    XSync(m_display, False);
    std::this_thread::sleep_for(kEventGap);
}

void XInputDriver::MoveTo(int x, int y)
{
    int screenX = 0, screenY = 0;
    // Translated afresh on every move, so the point stays right after the window has moved on the
    // screen.
    ToScreen(x, y, screenX, screenY);
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), screenX, screenY, CurrentTime);
    Settle();
}

void XInputDriver::MoveBy(int dx, int dy)
{
    XTestFakeRelativeMotionEvent(m_display, dx, dy, CurrentTime);
    Settle();
}

void XInputDriver::Press(int button)
{
    XTestFakeButtonEvent(m_display, unsigned(button), True, CurrentTime);
    Settle();
}

void XInputDriver::Release(int button)
{
    XTestFakeButtonEvent(m_display, unsigned(button), False, CurrentTime);
    Settle();
}

void XInputDriver::Click(int x, int y, int button)
{
    MoveTo(x, y);
    Press(button);
    Release(button);
}

void XInputDriver::DoubleClick(int x, int y)
{
    MoveTo(x, y);
    // The two clicks go out without the usual pause between them, which keeps them well within the
    // time a program allows for a double click.
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XFlush(m_display);
    }
    Settle();
}

void XInputDriver::Drag(int fromX, int fromY, int toX, int toY, int steps)
{
    MoveTo(fromX, fromY);
    Press(1);
    // Starts at 1 because the pointer is already at the start. Multiplying before dividing makes
    // the last step land exactly on the end: from 0 to 100 in 12 steps gives 8, 16, 25 and so on
    // up to 100.
    for (int step = 1; step <= steps; ++step)
        MoveTo(fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
    Release(1);
}

void XInputDriver::Wheel(int x, int y, int clicks)
{
    MoveTo(x, y);
    // X reports a wheel notch as a click of button 4 (up) or 5 (down). With 0 clicks the pointer
    // only moves.
    const unsigned button = clicks > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(clicks); ++i) {
        XTestFakeButtonEvent(m_display, button, True, CurrentTime);
        XTestFakeButtonEvent(m_display, button, False, CurrentTime);
        Settle();
    }
}

bool XInputDriver::Key(const std::string& chord)
{
    std::vector<std::string> names;
    std::string part;
    std::istringstream parts(chord);
    while (std::getline(parts, part, '+'))
        names.push_back(part);
    if (names.empty())
        return false;
    // The last name is the key and those before it are modifiers: "ctrl+shift+s" taps s with two
    // keys held. All names are checked before anything is pressed, so a bad chord leaves no
    // modifier down.
    const std::string key = names.back();
    std::vector<unsigned long> modifiers;
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        const unsigned long modifier = ModifierKeysym(names[i]);
        if (modifier == NoSymbol)
            return false;
        modifiers.push_back(modifier);
    }
    unsigned long keysym = XStringToKeysym(key.c_str());
    // XStringToKeysym knows names such as "period" but not the sign itself, so a single character
    // falls back to its Latin-1 code, which is also its keysym: "." is 0x2E.
    if (keysym == NoSymbol && key.size() == 1)
        keysym = static_cast<unsigned char>(key[0]);
    if (keysym == NoSymbol || XKeysymToKeycode(m_display, keysym) == 0)
        return false;
    for (const unsigned long modifier : modifiers)
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, modifier), True, CurrentTime);
    // No shift is added here; a chord that needs it has to name it.
    const bool tapped = TapKeysym(keysym, false);
    // Modifiers come up in reverse order, the last pressed first, and they do so even when the tap
    // failed.
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, *modifier), False, CurrentTime);
    Settle();
    return tapped;
}

bool XInputDriver::HoldModifier(const std::string& name, bool down)
{
    const unsigned long keysym = ModifierKeysym(name);
    if (keysym == NoSymbol)
        return false;
    // The key stays down across later clicks, drags and keys until a call with down set to false.
    XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, keysym), down ? True : False, CurrentTime);
    Settle();
    return true;
}

bool XInputDriver::Type(const std::string& text)
{
    for (const char32_t character : CodePointsOf(text)) {
        const unsigned long keysym = KeysymOf(character);
        const KeyCode code = XKeysymToKeycode(m_display, keysym);
        if (code == 0) {
            // Failing here leaves the characters before this one typed.
            if (!TapBorrowedKey(keysym))
                return false;
            continue;
        }
        // The character sits on the shifted level of its key when the unshifted one is another.
        const bool shifted = XkbKeycodeToKeysym(m_display, code, 0, 0) != keysym;
        if (!TapKeysym(keysym, shifted))
            return false;
    }
    return true;
}

// A character no key of the layout types (an emoji, a Japanese letter) is put on a key that has
// none, as tools that type text do; the key keeps it for the rest of the sitting, so the program
// never reads a key whose character changed under it.
bool XInputDriver::TapBorrowedKey(unsigned long keysym)
{
    auto borrowed = m_borrowedKeys.find(keysym);
    if (borrowed == m_borrowedKeys.end()) {
        const int code = SpareKeycode();
        if (code == 0)
            return false;
        // The same character on both levels, so the key gives it whether or not shift is down.
        KeySym levels[2] = {keysym, keysym};
        XChangeKeyboardMapping(m_display, code, 2, levels, 1);
        XSync(m_display, False);
        borrowed = m_borrowedKeys.emplace(keysym, code).first;
        m_usedSpareKeys.push_back(code);
        // Gives the program time to learn of the new mapping before the key is first tapped.
        Settle();
    }
    XTestFakeKeyEvent(m_display, unsigned(borrowed->second), True, CurrentTime);
    XTestFakeKeyEvent(m_display, unsigned(borrowed->second), False, CurrentTime);
    Settle();
    return true;
}

// A key of the server's map with no character on it, not borrowed before.
int XInputDriver::SpareKeycode()
{
    int first = 0, last = 0, perKey = 0;
    XDisplayKeycodes(m_display, &first, &last);
    KeySym* map = XGetKeyboardMapping(m_display, KeyCode(first), last - first + 1, &perKey);
    if (map == nullptr)
        return 0;
    int spare = 0;
    for (int code = last; code >= first && spare == 0; --code) {
        bool empty = true;
        // The map holds perKey keysyms for each key, one key after another from the first: with 4
        // per key, the third key's entries start at index 8. A key is spare only when all its
        // levels are empty.
        for (int level = 0; level < perKey; ++level)
            empty = empty && map[(code - first) * perKey + level] == NoSymbol;
        if (empty && std::find(m_usedSpareKeys.begin(), m_usedSpareKeys.end(), code) == m_usedSpareKeys.end())
            spare = code;
    }
    XFree(map);
    return spare;
}

bool XInputDriver::TapKeysym(unsigned long keysym, bool withShift)
{
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    if (code == 0)
        return false;
    const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
    // Shift goes down before the key and comes up after it, so it covers the whole tap.
    if (withShift)
        XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    if (withShift)
        XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
    Settle();
    return true;
}

} // namespace KXAcceptance
