/*
 * Turns numbers drawn from one random stream into mouse, key, window and instrument actions, and
 * returns each as a line of text. Next draws a kind and hands over to one of four helpers, which
 * draw their details from the same stream. A draw added, removed or moved therefore changes what a
 * seed gives from there on. Besides the stream, only the silence and plug flags carry over between
 * calls.
 */
#include "MonkeyActions.h"

#include "WindowManagerRequests.h"

#include <array>

namespace KXAcceptance {
namespace {

// The window the hands aim at (the editor's is 1280 x 800 at the start; a point outside it after
// a resize lands on the desktop, as a player's click may).
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// Keys a player presses. Ctrl+O opens the file chooser, whose keys then go to it until Escape.
constexpr std::array<const char*, 22> kKeys = {
    "Escape", "Return", "Tab", "shift+Tab", "Up", "Down", "Left", "Right", "Page_Up", "Page_Down", "Home",
    "End", "space", "Delete", "BackSpace", "ctrl+a", "ctrl+c", "ctrl+v", "ctrl+z", "shift+Up", "shift+Down",
    "ctrl+o",
};

constexpr std::array<const char*, 4> kFaults = {"checksum", "version", "short", "split"};

} // namespace

std::string MonkeyActions::Next(EditorSession& session, XInputDriver& hands)
{
    // Out of a hundred, 60 go to the mouse, 22 to keys, 5 to the window and 13 to the instrument.
    // Mouse gets the number too, as it splits 0 to 59 further without a second draw.
    const int kind = Between(0, 99);
    if (kind < 60)
        return Mouse(hands, kind);
    if (kind < 82)
        return Keys(hands);
    if (kind < 87)
        return Window(session);
    return Instrument(session);
}

std::string MonkeyActions::Mouse(XInputDriver& hands, int kind)
{
    // The point is drawn before the gesture is chosen, since all four start from it; the bounds
    // are inclusive, hence the - 1.
    const int x = Between(0, kWidth - 1), y = Between(0, kHeight - 1);
    const std::string at = std::to_string(x) + "," + std::to_string(y);
    if (kind < 38) {
        const int button = Between(0, 9) == 0 ? 3 : 1;
        hands.Click(x, y, button);
        return "click " + at + " button " + std::to_string(button);
    }
    if (kind < 43) {
        hands.DoubleClick(x, y);
        return "double-click " + at;
    }
    if (kind < 52) {
        const int toX = Between(0, kWidth - 1), toY = Between(0, kHeight - 1);
        hands.Drag(x, y, toX, toY, Between(2, 16));
        return "drag " + at + " to " + std::to_string(toX) + "," + std::to_string(toY);
    }
    // Either sign may come, and so may 0, which still makes the call and the line.
    const int clicks = Between(-5, 5);
    hands.Wheel(x, y, clicks);
    return "wheel " + at + " " + std::to_string(clicks);
}

std::string MonkeyActions::Keys(XInputDriver& hands)
{
    if (Between(0, 4) == 0) {
        std::string text;
        for (int n = Between(1, 12); n > 0; --n)
            text += static_cast<char>(Between(0, 2) == 0 ? '0' + Between(0, 9) : 'a' + Between(0, 25));
        hands.Type(text);
        return "type " + text;
    }
    // Ctrl+O is one in a hundred key presses: a chooser takes the keys until Escape comes.
    const size_t index = Between(0, 99) == 0 ? kKeys.size() - 1 : static_cast<size_t>(Between(0, int(kKeys.size()) - 2));
    // The rare draw takes index 21, the others 0 to 20, so ctrl+o must stay last in kKeys: a key
    // put after it would become the rare one.
    hands.Key(kKeys[index]);
    return std::string("key ") + kKeys[index];
}

std::string MonkeyActions::Window(EditorSession& session)
{
    const int kind = Between(0, 3);
    if (kind == 0) {
        const bool maximised = Between(0, 1) == 1;
        RequestMaximised(session.GetDisplay(), session.GetWindow(), maximised);
        return maximised ? "window maximise" : "window restore";
    }
    // Kinds 1 to 3 need a size; 2 and 3 both place the window as well, so half of the window
    // actions do. At x 400 and width 1600 it reaches to 2000.
    const int width = Between(400, 1600), height = Between(300, 1000);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (kind == 1) {
        RequestClientSize(session.GetDisplay(), session.GetWindow(), width, height);
        return "window size " + size;
    }
    const int x = Between(0, 400), y = Between(0, 300);
    RequestClientRect(session.GetDisplay(), session.GetWindow(), x, y, width, height);
    return "window place " + std::to_string(x) + "," + std::to_string(y) + " " + size;
}

std::string MonkeyActions::Instrument(EditorSession& session)
{
    std::string command;
    const int kind = Between(0, 99);
    if (kind < 40)
        command = "knob " + std::to_string(Between(1, 801)) + " " + std::to_string(Between(0, 8191));
    else if (kind < 55)
        command = "note " + std::to_string(Between(24, 96)) + " " + std::to_string(Between(1, 127)) +
                  (Between(0, 1) ? " on" : " off");
    else if (kind < 62)
        command = "bend " + std::to_string(Between(0, 16383));
    else if (kind < 70)
        command = "burst " + std::to_string(Between(1, 801)) + " " + std::to_string(Between(10, 300));
    else if (kind < 82)
        command = std::string("fault ") + kFaults[static_cast<size_t>(Between(0, int(kFaults.size()) - 1))] + " " +
                  std::to_string(Between(1, 3));
    else if (kind < 91) {
        // Flipped before the command is built, so the first one is "silence on". The flag follows
        // what was sent, not the answer, which keeps the sequence independent of the simulator.
        m_silent = !m_silent;
        command = m_silent ? "silence on" : "silence off";
    } else {
        m_unplugged = !m_unplugged;
        command = m_unplugged ? "unplug" : "replug";
    }
    // Only the answer's first line is kept, so that an action stays one log line; without a line
    // break find gives npos and substr keeps it whole.
    const std::string answer = session.GetConsole().Execute(command, std::chrono::seconds(5)).value_or("(no answer)");
    return "instrument " + command + " -> " + answer.substr(0, answer.find('\n'));
}

} // namespace KXAcceptance
