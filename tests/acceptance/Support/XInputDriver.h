#pragma once
// The player's hands: the X server's own input (XTest), as a mouse and a keyboard make it, in the
// coordinates of one window. The events go through the window manager and the server's focus
// like real ones; nothing is sent to the program directly.

#include "XWindowQueries.h"

#include <map>
#include <string>
#include <vector>

namespace KXAcceptance {

class XInputDriver
{
public:
    XInputDriver(KXTest::XDisplay* display, KXTest::XWindowId window) : m_display(display), m_window(window) {}

    void SetWindow(KXTest::XWindowId window) noexcept { m_window = window; }

    void MoveTo(int x, int y);
    // The pointer moved from where it is on the screen, wherever the window went meanwhile.
    void MoveBy(int dx, int dy);
    void Click(int x, int y, int button = 1);
    void DoubleClick(int x, int y);
    void Press(int button);
    void Release(int button);
    // Presses at from, moves there in steps, releases at to.
    void Drag(int fromX, int fromY, int toX, int toY, int steps = 12);
    // Positive clicks turn the wheel away from the player (up), negative towards (down).
    void Wheel(int x, int y, int clicks);

    // A key or a chord by X key names joined with '+': "ctrl+s", "Return", "shift+Tab", "Down".
    // False when a name is not a key.
    bool Key(const std::string& chord);
    // Each character typed as a keyboard types it (with shift where the character needs it).
    bool Type(const std::string& text);
    // A modifier ("shift", "ctrl", "alt", "super") pressed and held, or let go. False for another name.
    bool HoldModifier(const std::string& name, bool down);

    // The window's point on the screen.
    bool ToScreen(int x, int y, int& screenX, int& screenY) const;

private:
    bool TapKeysym(unsigned long keysym, bool withShift);
    bool TapBorrowedKey(unsigned long keysym);
    int SpareKeycode();
    void Settle();

    KXTest::XDisplay* m_display;
    KXTest::XWindowId m_window;
    std::map<unsigned long, int> m_borrowedKeys;
    std::vector<int> m_usedSpareKeys;
};

} // namespace KXAcceptance
