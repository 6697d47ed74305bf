#pragma once
// The message box's own window: a small SDL window over its owner with the caption, the text
// wrapped within the screen and a row of buttons, drawn with the drawing surface. It takes its
// events from the message loop that the caller runs, so the windows behind it go on painting
// while it is open (SDL's own box runs a loop of its own and holds back everything else).
//
// The keys are the usual ones: Enter or Space presses the focused button (at first the default
// one), Tab, Shift+Tab and the arrow keys move the focus, Escape and the close button answer with
// the escape button when the box has one.

#include "KXFramework/Platform/Windows/MessageBox.h"
#include "KXFramework/Platform/Windows/NativeWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace KX::Platform {

struct MessageBoxButton {
    int32_t answer = MessageBoxResult::kNone;
    std::string label;
    bool isDefault = false; // Enter presses it at first
    bool isEscape = false;  // Escape and the close button answer with it
};

// The buttons a type word asks for, left to right.
std::vector<MessageBoxButton> MessageBoxButtonsFor(uint32_t type);

// The width of a UTF-8 text in pixels.
using TextMeasure = std::function<double(const std::string& utf8)>;

// The text in lines no wider than maxWidth: broken at its own line ends, between words, and
// inside a word that alone is wider (after its last path separator that fits, else at the last
// character that fits; never inside a character).
std::vector<std::string> WrapMessageText(const std::string& text, double maxWidth, const TextMeasure& measure);

struct MessageBoxLayout {
    ScreenRect client;               // the client area on the screen
    std::vector<std::string> lines;  // the wrapped text
    int32_t textX = 0, textY = 0;    // the first line's top left, in the client area
    int32_t lineHeight = 0;
    std::vector<ScreenRect> buttons; // in the client area, one for each button
};

// Where everything goes: the text at most kMaxTextWidth wide and never wider than the screen
// allows, the box centred over the owner's client area (the screen's without an owner) and moved
// wholly onto the screen; lines that the screen's height cannot hold are left out. The lengths are
// those of a 96-dpi screen times scale (2 on a 192-dpi desktop); measure and lineHeight are the
// scaled face's already.
MessageBoxLayout LayoutMessageBox(const std::string& text, const std::vector<MessageBoxButton>& buttons,
    const ScreenRect& screen, const ScreenRect* owner, const TextMeasure& measure, int32_t lineHeight, double scale = 1.0);

class MessageBoxWindow {
    struct PassKey {
        explicit PassKey() = default;
    };

public:
    static constexpr int32_t kMaxTextWidth = 520;

    // Makes the box over request.owner (an SDL_Window*, or null), shown and focused. Null
    // without a display or when the window cannot be made.
    static std::unique_ptr<MessageBoxWindow> Open(const MessageBoxRequest& request);
    MessageBoxWindow(PassKey, std::vector<MessageBoxButton> buttons);
    ~MessageBoxWindow();
    MessageBoxWindow(const MessageBoxWindow&) = delete;
    MessageBoxWindow& operator=(const MessageBoxWindow&) = delete;

    // Takes the events of its own window (true); every other event is left to the caller.
    bool HandleEvent(const SDL_Event& event);
    bool IsAnswered() const noexcept { return m_answered; }
    int32_t GetAnswer() const noexcept { return m_answer; }
    uint32_t GetWindowId() const noexcept { return m_windowId; }
    const MessageBoxLayout& GetLayout() const noexcept { return m_layout; }
    int32_t GetFocusedButton() const noexcept { return m_focused; }

    // The box opened last of those still open; null when none is.
    static MessageBoxWindow* Newest();
    // Raises the newest open box and gives it the keyboard focus; false when none is open.
    static bool BringNewestToFront();

private:
    bool Create(const MessageBoxRequest& request);
    void Paint();
    void OnKey(int32_t key, bool shift);
    void OnButton(bool down, int32_t x, int32_t y);
    int32_t ButtonAt(int32_t x, int32_t y) const;
    void MoveFocus(int32_t step);
    void Answer(int32_t buttonIndex);
    void AnswerEscape();

    std::vector<MessageBoxButton> m_buttons;
    MessageBoxLayout m_layout;
    double m_scale = 1.0;   // the owner's display scale, DPI over 96
    void* m_window = nullptr;
    uint32_t m_windowId = 0;
    int32_t m_focused = 0;
    int32_t m_pressed = -1;
    bool m_answered = false;
    int32_t m_answer = MessageBoxResult::kNone;
};

} // namespace KX::Platform
