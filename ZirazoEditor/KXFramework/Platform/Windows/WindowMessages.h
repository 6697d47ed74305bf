#pragma once
// The window messages the OS window handles, made from SDL's events: what Windows would have sent
// the window for the same input. SDL reports a window's input by the window's id; the translator
// keeps what a message needs beyond one event (the files of a drop in progress) and turns each
// event into the messages of the window it names, in Windows' order.
//
// Keys carry their virtual key (shell's key table), the repeat flag and the modifier word of the
// event's moment; characters come from text input and from the control characters Windows makes
// of keys (Ctrl+A to Ctrl+Z as 1 to 26, Backspace 8, Tab 9, Return 13, Escape 27). Two clicks of
// one button make a double-click, as a window class with double-clicks has them. The wheel counts
// in Windows' units of 120 per step, fractions of a step included. A drop arrives whole after the
// files were let go (SDL reports nothing while they are dragged), so it becomes enter, over at the
// drop point, drop and leave, one after the other.

#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;

namespace KX::Platform {

enum class WindowMessageKind {
    KeyDown,
    KeyUp,
    SysKeyDown, // a key pressed while Alt is held, or F10
    SysKeyUp,
    Char,
    ButtonDown,
    ButtonDoubleClick,
    ButtonUp,
    MouseMove,
    MouseWheel,  // vertical
    MouseHWheel, // horizontal
    MouseEnter,
    MouseLeave,
    SetFocus,
    KillFocus,
    Size, // sizeType: 0 restored, 1 minimised, 2 maximised
    Move,
    Close, // the window's close button
    Expose,
    DisplayChange,
    DisplayMoved, // the window went to another display: its DPI may have changed
    ClipboardLost,
    DropEnter,
    DropOver,
    Drop,
    DropLeave,
};

// Mouse buttons as Windows numbers them.
namespace MouseButtons {
inline constexpr uint32_t kLeft = 1;
inline constexpr uint32_t kMiddle = 2;
inline constexpr uint32_t kRight = 4;
} // namespace MouseButtons

// Bits of the key modifier word (the framework's key modifiers).
namespace KeyModifierBits {
inline constexpr uint32_t kCtrl = 0x001, kLeftCtrl = 0x002, kRightCtrl = 0x004;
inline constexpr uint32_t kShift = 0x008, kLeftShift = 0x010, kRightShift = 0x020;
inline constexpr uint32_t kAlt = 0x040, kLeftAlt = 0x080, kRightAlt = 0x100;
inline constexpr uint32_t kLeftWindows = 0x600, kRightWindows = 0xA00;
} // namespace KeyModifierBits

// Bits of the mouse modifier word.
namespace MouseModifierBits {
inline constexpr uint32_t kCtrl = 0x01, kShift = 0x08, kAlt = 0x40;
} // namespace MouseModifierBits

inline constexpr int32_t kWheelDelta = 120;

inline constexpr uint32_t kButtonsNotReported = 0xFFFFFFFFu;

struct WindowMessage {
    WindowMessageKind kind = WindowMessageKind::MouseMove;
    // The SDL id of the window; 0 for what concerns every window (display, clipboard).
    uint32_t windowId = 0;

    // Mouse: client position; Move: the client origin on the screen; Size: the client size.
    int32_t x = 0, y = 0;
    uint32_t button = 0;    // one of MouseButtons
    // MouseMove: the MouseButtons down as the move reports them; kButtonsNotReported when the
    // source of the message does not say.
    uint32_t buttonsDown = kButtonsNotReported;
    uint32_t modifiers = 0; // keys: KeyModifierBits; mouse and characters: MouseModifierBits
    int32_t wheelDelta = 0; // in units of kWheelDelta per step, away from the user or right positive
    int32_t sizeType = 0;

    uint32_t virtualKey = 0;
    bool repeat = false; // key down: the key was already down
    bool altHeld = false; // the key message's context code
    char16_t character = 0;

    std::vector<std::string> files; // DropEnter: the dropped paths, whole, as UTF-8
    // DropOver and Drop: the drag source waits for the window's answer (AnswerDropPosition,
    // AnswerDrop); false for drops SDL answered already.
    bool answerToSource = false;
};

class WindowEventTranslator {
public:
    // The messages of one event, appended to out; events that concern no window add nothing.
    void Translate(const SDL_Event& event, std::vector<WindowMessage>& out);

    // The UTF-16 units of UTF-8 text, for the characters of text input.
    static std::u16string Utf16Of(const std::string& utf8);
    // The control character Windows makes of a key with these modifiers, 0 when none.
    static char16_t ControlCharacterOf(int32_t sdlKey, uint32_t keyModifiers);
    // The key modifier word of SDL's modifier state.
    static uint32_t KeyModifiersOf(uint32_t sdlModifiers);
    static uint32_t MouseModifiersOf(uint32_t sdlModifiers);

private:
    void TranslateWindowEvent(const SDL_Event& event, std::vector<WindowMessage>& out);
    void TranslateKey(const SDL_Event& event, std::vector<WindowMessage>& out);
    void TranslateDrop(const SDL_Event& event, std::vector<WindowMessage>& out);

    struct PendingDrop {
        uint32_t windowId = 0;
        std::vector<std::string> files;
    };
    std::vector<PendingDrop> m_drops;
};

} // namespace KX::Platform
