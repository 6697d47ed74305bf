/*
 * Sorts SDL events by type and hands each to a small function that fills WindowMessage records and
 * appends them to the caller's list, in the order the window should handle them. The messages of a
 * proxied drop are asked for first and bypass the sorting. Modifiers of mouse and text messages
 * are SDL's state at the time of translation, so events should be translated as they are read.
 * Only drops need memory between events: their files gather per window in m_drops until the
 * completing event releases them as a group of messages.
 */
#include "KXFramework/Platform/Windows/WindowMessages.h"
#include "KXFramework/Platform/Windows/VirtualKeys.h"
#include "KXFramework/Platform/Windows/X11DisplayDpi.h"
#include "KXFramework/Platform/Windows/X11VanishedWindows.h"
#include "KXFramework/Platform/Windows/XdndProxyTarget.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace KX::Platform {
namespace {

// F10 makes system key messages even without Alt, so TranslateKey tests for it by number.
constexpr uint32_t kVirtualKeyF10 = 0x79;

// Windows reports the side-neutral key of a modifier in its key messages.
uint32_t MessageVirtualKey(int32_t sdlKey)
{
    const uint32_t key = VirtualKeyFromSdlKey(sdlKey);
    // Left and right shift (0xA0, 0xA1) become 0x10, the controls (0xA2, 0xA3) 0x11 and the alts
    // (0xA4, 0xA5) 0x12. A key without a virtual key stays 0 and still makes a message.
    switch (key) {
    case 0xA0: case 0xA1: return 0x10;
    case 0xA2: case 0xA3: return 0x11;
    case 0xA4: case 0xA5: return 0x12;
    default: return key;
    }
}

// Gives 0 for a button outside these three, such as the side buttons, and TranslateButton then
// drops the event.
uint32_t ButtonOf(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return MouseButtons::kLeft;
    case SDL_BUTTON_MIDDLE: return MouseButtons::kMiddle;
    case SDL_BUTTON_RIGHT: return MouseButtons::kRight;
    default: return 0;
    }
}

// Side buttons leave no bit: with just one of them held the result is 0, which says that no button
// is down and differs from kButtonsNotReported.
uint32_t ButtonsOfState(uint32_t sdlState)
{
    return ((sdlState & SDL_BUTTON_LMASK) != 0 ? MouseButtons::kLeft : 0u) |
           ((sdlState & SDL_BUTTON_MMASK) != 0 ? MouseButtons::kMiddle : 0u) |
           ((sdlState & SDL_BUTTON_RMASK) != 0 ? MouseButtons::kRight : 0u);
}

// The wheel's movement in Windows' units: SDL's fractional steps where it has them.
int32_t WheelUnits(float precise, int32_t steps)
{
    // Half a precise step gives 60 and 1.25 steps give 150. A precise value of 0 falls back to the
    // whole steps, so 2 steps give 240.
    const double units = precise != 0.0f ? double(precise) * kWheelDelta : double(steps) * kWheelDelta;
    // Clamped before the rounding, to the range of a signed 16-bit number: 300 steps would be
    // 36000 and become 32767.
    return static_cast<int32_t>(std::lround(std::clamp(units, -32768.0, 32767.0)));
}

// The other fields keep their defaults, so a caller sets just what its kind uses. In particular
// buttonsDown stays kButtonsNotReported unless the caller fills it.
WindowMessage MessageFor(WindowMessageKind kind, uint32_t windowId)
{
    WindowMessage message;
    message.kind = kind;
    message.windowId = windowId;
    return message;
}

// The client position of the mouse in a window, from the global position.
void MouseInWindow(uint32_t windowId, int32_t& x, int32_t& y)
{
    // Stays 0, 0 when the window no longer exists. Otherwise SDL's window position, which is that
    // of the client area, is taken off: the mouse at 500, 300 over a window at 420, 250 gives 80,
    // 50. Left of or above the window the result is negative.
    x = y = 0;
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window == nullptr)
        return;
    int screenX = 0, screenY = 0, left = 0, top = 0;
    SDL_GetGlobalMouseState(&screenX, &screenY);
    SDL_GetWindowPosition(window, &left, &top);
    x = screenX - left;
    y = screenY - top;
}

// Minimised is tested first, so it wins when a window carries both flags. An unknown window counts
// as restored.
int32_t SizeTypeOf(uint32_t windowId)
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    const Uint32 flags = window != nullptr ? SDL_GetWindowFlags(window) : 0;
    if ((flags & SDL_WINDOW_MINIMIZED) != 0)
        return 1;
    return (flags & SDL_WINDOW_MAXIMIZED) != 0 ? 2 : 0;
}

} // namespace

// Decodes one sequence per turn and never fails: what cannot be decoded becomes U+FFFD and the
// loop goes on, always by at least one byte.
std::u16string WindowEventTranslator::Utf16Of(const std::string& utf8)
{
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The high bits of the first byte give the length: 0xxxxxxx is 1, 110xxxxx 2, 1110xxxx 3,
        // 11110xxx 4. A continuation byte in this place, or 0xF8 and above, gives 0.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // The length check keeps the inner loop from reading past the end. A sequence cut off
        // there is replaced byte by byte: a final E2 82 gives two U+FFFD.
        if (length == 0 || i + size_t(length) > utf8.size()) {
            out.push_back(u'\xFFFD');
            ++i;
            continue;
        }
        // The shifted mask leaves the payload bits of the first byte (0x1F, 0x0F or 0x07), and
        // each further byte adds six. E2 82 AC goes from 0x2 over 0x82 to 0x20AC.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + size_t(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // A broken sequence costs just its first byte, so a good character after it survives: C3
        // 41 gives U+FFFD and then A. A well-formed sequence above 0x10FFFF is skipped whole and
        // gives one U+FFFD.
        i += valid ? size_t(length) : 1;
        if (!valid || code > 0x10FFFF) {
            out.push_back(u'\xFFFD');
        } else if (code >= 0x10000) {
            // Beyond 16 bits the code is split into a surrogate pair, high half first: 0x1F600
            // less 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

char16_t WindowEventTranslator::ControlCharacterOf(int32_t sdlKey, uint32_t keyModifiers)
{
    // With Alt held Windows makes system characters, which the window does not take.
    if ((keyModifiers & KeyModifierBits::kAlt) != 0)
        return 0;
    // SDL's letter codes are contiguous, so Ctrl+C gives 1 + 2 = 3. Shift makes no difference
    // here.
    if ((keyModifiers & KeyModifierBits::kCtrl) != 0 && sdlKey >= SDLK_a && sdlKey <= SDLK_z)
        return static_cast<char16_t>(1 + (sdlKey - SDLK_a));
    switch (sdlKey) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
    }
}

uint32_t WindowEventTranslator::KeyModifiersOf(uint32_t sdl)
{
    using namespace KeyModifierBits;
    // Each held modifier sets its side-neutral bit along with the bit of its side: left shift and
    // left control together give 0x018 | 0x003 = 0x01B.
    uint32_t word = 0;
    if ((sdl & KMOD_SHIFT) != 0)
        word |= kShift | ((sdl & KMOD_LSHIFT) ? kLeftShift : 0) | ((sdl & KMOD_RSHIFT) ? kRightShift : 0);
    if ((sdl & KMOD_CTRL) != 0)
        word |= kCtrl | ((sdl & KMOD_LCTRL) ? kLeftCtrl : 0) | ((sdl & KMOD_RCTRL) ? kRightCtrl : 0);
    // The Windows key constants already hold a common bit: 0x600 and 0xA00 share 0x200, so no
    // separate neutral bit is added.
    if ((sdl & KMOD_LGUI) != 0)
        word |= kLeftWindows;
    if ((sdl & KMOD_RGUI) != 0)
        word |= kRightWindows;
    if ((sdl & KMOD_ALT) != 0)
        word |= kAlt | ((sdl & KMOD_LALT) ? kLeftAlt : 0) | ((sdl & KMOD_RALT) ? kRightAlt : 0);
    return word;
}

uint32_t WindowEventTranslator::MouseModifiersOf(uint32_t sdl)
{
    using namespace MouseModifierBits;
    // No sides and no Windows keys here: Ctrl and Shift give 0x09, whichever side they are on.
    // Character messages use this word too.
    return ((sdl & KMOD_CTRL) ? kCtrl : 0) | ((sdl & KMOD_SHIFT) ? kShift : 0) | ((sdl & KMOD_ALT) ? kAlt : 0);
}

namespace {

void TranslateText(const SDL_Event& event, std::vector<WindowMessage>& out)
{
    // The window takes no characters while a Windows key is held.
    if ((SDL_GetModState() & KMOD_GUI) != 0)
        return;
    // A text event carries no modifiers of its own, so they are read once from SDL and shared by
    // all its characters.
    const uint32_t modifiers = WindowEventTranslator::MouseModifiersOf(SDL_GetModState());
    // One message per UTF-16 unit: a character beyond 16 bits arrives as two Char messages, high
    // surrogate first.
    for (char16_t unit : WindowEventTranslator::Utf16Of(event.text.text)) {
        WindowMessage message = MessageFor(WindowMessageKind::Char, event.text.windowID);
        message.character = unit;
        message.modifiers = modifiers;
        out.push_back(message);
    }
}

void TranslateMotion(const SDL_Event& event, std::vector<WindowMessage>& out)
{
    WindowMessage message = MessageFor(WindowMessageKind::MouseMove, event.motion.windowID);
    message.x = event.motion.x;
    message.y = event.motion.y;
    // Left and right held together give 1 | 4 = 5.
    message.buttonsDown = ButtonsOfState(event.motion.state);
    message.modifiers = WindowEventTranslator::MouseModifiersOf(SDL_GetModState());
    out.push_back(message);
}

void TranslateButton(const SDL_Event& event, std::vector<WindowMessage>& out)
{
    const uint32_t button = ButtonOf(event.button.button);
    if (button == 0)
        return;
    WindowMessageKind kind = WindowMessageKind::ButtonUp;
    // SDL goes on counting quick clicks, so presses 1, 2, 3, 4 become down, double-click, down,
    // double-click. The test for at least 2 keeps a count of 0, which is even as well, a plain
    // press.
    if (event.type == SDL_MOUSEBUTTONDOWN)
        kind = event.button.clicks >= 2 && event.button.clicks % 2 == 0 ? WindowMessageKind::ButtonDoubleClick
                                                                        : WindowMessageKind::ButtonDown;
    WindowMessage message = MessageFor(kind, event.button.windowID);
    message.x = event.button.x;
    message.y = event.button.y;
    message.button = button;
    message.modifiers = WindowEventTranslator::MouseModifiersOf(SDL_GetModState());
    out.push_back(message);
}

void TranslateWheel(const SDL_Event& event, std::vector<WindowMessage>& out)
{
    // For a flipped wheel SDL reports the amounts with the opposite sign; this turns them back.
    const int32_t sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    const int32_t vertical = sign * WheelUnits(event.wheel.preciseY, event.wheel.y);
    const int32_t horizontal = sign * WheelUnits(event.wheel.preciseX, event.wheel.x);
    // An event that moves both axes gives two messages, the vertical one first; an axis that did
    // not move gives none.
    for (const auto& [kind, delta] : {std::pair{WindowMessageKind::MouseWheel, vertical},
                                      std::pair{WindowMessageKind::MouseHWheel, horizontal}}) {
        if (delta == 0)
            continue;
        WindowMessage message = MessageFor(kind, event.wheel.windowID);
        message.x = event.wheel.mouseX;
        message.y = event.wheel.mouseY;
        message.wheelDelta = delta;
        message.modifiers = WindowEventTranslator::MouseModifiersOf(SDL_GetModState());
        out.push_back(message);
    }
}

} // namespace

void WindowEventTranslator::Translate(const SDL_Event& event, std::vector<WindowMessage>& out)
{
    // Tested ahead of the switch and ends the call: these messages come from
    // TakeProxyDropMessages, not from the fields of the event.
    if (IsProxyDropWake(event)) {
        TakeProxyDropMessages(out);
        return;
    }
    switch (event.type) {
    case SDL_WINDOWEVENT: TranslateWindowEvent(event, out); return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(event, out); return;
    case SDL_TEXTINPUT: TranslateText(event, out); return;
    case SDL_MOUSEMOTION: TranslateMotion(event, out); return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: TranslateButton(event, out); return;
    case SDL_MOUSEWHEEL: TranslateWheel(event, out); return;
    // Whatever happened to the display, the message is the same and names no window.
    case SDL_DISPLAYEVENT: out.push_back(MessageFor(WindowMessageKind::DisplayChange, 0)); return;
    case SDL_SYSWMEVENT:
        // Every window may be at another DPI now: each asks for its own.
        if (IsDesktopResourcesChange(event))
            out.push_back(MessageFor(WindowMessageKind::DisplayMoved, 0));
        return;
    case SDL_CLIPBOARDUPDATE: out.push_back(MessageFor(WindowMessageKind::ClipboardLost, 0)); return;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE: TranslateDrop(event, out); return;
    default: return;
    }
}

void WindowEventTranslator::TranslateWindowEvent(const SDL_Event& event, std::vector<WindowMessage>& out)
{
    const uint32_t id = event.window.windowID;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED: out.push_back(MessageFor(WindowMessageKind::Expose, id)); return;
    case SDL_WINDOWEVENT_ENTER: out.push_back(MessageFor(WindowMessageKind::MouseEnter, id)); return;
    case SDL_WINDOWEVENT_LEAVE: out.push_back(MessageFor(WindowMessageKind::MouseLeave, id)); return;
    case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(MessageFor(WindowMessageKind::SetFocus, id)); return;
    case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(MessageFor(WindowMessageKind::KillFocus, id)); return;
    case SDL_WINDOWEVENT_CLOSE: out.push_back(MessageFor(WindowMessageKind::Close, id)); return;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: out.push_back(MessageFor(WindowMessageKind::DisplayMoved, id)); return;
    case SDL_WINDOWEVENT_MOVED: {
        WindowMessage message = MessageFor(WindowMessageKind::Move, id);
        message.x = event.window.data1;
        message.y = event.window.data2;
        out.push_back(message);
        return;
    }
    // SDL sends SIZE_CHANGED for any change of size and RESIZED in addition for some. RESIZED is
    // left to the default, or such a change would be reported twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
        WindowMessage message = MessageFor(WindowMessageKind::Size, id);
        // The state events carry no size, so the window is asked for it; if it is gone the size
        // stays 0, 0.
        if (SDL_Window* window = SDL_GetWindowFromID(id))
            SDL_GetWindowSize(window, &message.x, &message.y);
        // A size change brings its own numbers. They replace the window's current size, so that
        // several queued changes each report their own step.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            message.x = event.window.data1;
            message.y = event.window.data2;
        }
        // A plain size change does not name a state, so the window's flags decide: resizing a
        // maximised window still reports 2.
        message.sizeType = event.window.event == SDL_WINDOWEVENT_MINIMIZED   ? 1
                           : event.window.event == SDL_WINDOWEVENT_MAXIMIZED ? 2
                           : event.window.event == SDL_WINDOWEVENT_RESTORED  ? 0
                                                                             : SizeTypeOf(id);
        out.push_back(message);
        return;
    }
    default:
        return;
    }
}

void WindowEventTranslator::TranslateKey(const SDL_Event& event, std::vector<WindowMessage>& out)
{
    const bool down = event.type == SDL_KEYDOWN;
    const uint32_t modifiers = KeyModifiersOf(event.key.keysym.mod);
    const bool alt = (modifiers & KeyModifierBits::kAlt) != 0;
    const uint32_t virtualKey = MessageVirtualKey(event.key.keysym.sym);
    const bool system = alt || virtualKey == kVirtualKeyF10;
    WindowMessage message = MessageFor(down ? (system ? WindowMessageKind::SysKeyDown : WindowMessageKind::KeyDown)
                                            : (system ? WindowMessageKind::SysKeyUp : WindowMessageKind::KeyUp),
                                       event.key.windowID);
    message.virtualKey = virtualKey;
    // A release always counts as repeated, as Windows sets the previous-state bit in its key-up
    // messages.
    message.repeat = down ? event.key.repeat != 0 : true;
    message.altHeld = alt;
    message.modifiers = modifiers;
    out.push_back(message);
    // Characters come from presses, repeats included, so a held Backspace keeps sending 8. As with
    // text input, a held Windows key suppresses them.
    if (!down || (event.key.keysym.mod & KMOD_GUI) != 0)
        return;
    // Follows the key message, as on Windows: Ctrl+C gives KeyDown with 0x43, then Char with 3.
    if (const char16_t control = ControlCharacterOf(event.key.keysym.sym, modifiers)) {
        WindowMessage character = MessageFor(WindowMessageKind::Char, event.key.windowID);
        character.character = control;
        character.modifiers = MouseModifiersOf(event.key.keysym.mod);
        out.push_back(character);
    }
}

void WindowEventTranslator::TranslateDrop(const SDL_Event& event, std::vector<WindowMessage>& out)
{
    const uint32_t id = event.drop.windowID;
    // Matched by window, so that files meant for different windows do not mix.
    auto pending = std::find_if(m_drops.begin(), m_drops.end(), [id](const PendingDrop& drop) { return drop.windowId == id; });
    if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) {
        // The receiver of a drop event owns its string. It is copied and freed before any return,
        // so dropped text and empty names do not leak; the event must not be translated a second
        // time.
        const std::string file = event.drop.file != nullptr ? event.drop.file : "";
        SDL_free(event.drop.file);
        if (event.type == SDL_DROPTEXT || file.empty())
            return;
        // A file opens an entry even if no begin event came first. The insertion may move the
        // vector's elements, so the iterator is taken anew from its result.
        if (pending == m_drops.end())
            pending = m_drops.insert(m_drops.end(), PendingDrop{id, {}});
        pending->files.push_back(file);
        return;
    }
    // Done before the check for pending files, so it also happens when the drop brought none.
    if (event.type == SDL_DROPCOMPLETE)
        ForgetDroppedFiles(id);
    // A begin event discards files left from a drop that never completed. Completion without files
    // sends no messages.
    if (event.type == SDL_DROPBEGIN || pending == m_drops.end()) {
        if (pending != m_drops.end())
            pending->files.clear();
        return;
    }
    // The drop is complete: it happens now, at the mouse's place.
    WindowMessage enter = MessageFor(WindowMessageKind::DropEnter, id);
    // The files are moved out before the entry is erased, which would destroy them. DropEnter
    // alone carries them.
    enter.files = std::move(pending->files);
    m_drops.erase(pending);
    WindowMessage over = MessageFor(WindowMessageKind::DropOver, id);
    // The mouse is read once, so that enter, over and drop agree on the place even while it moves.
    MouseInWindow(id, over.x, over.y);
    enter.x = over.x;
    enter.y = over.y;
    out.push_back(std::move(enter));
    out.push_back(over);
    WindowMessage drop = over;
    drop.kind = WindowMessageKind::Drop;
    out.push_back(drop);
    out.push_back(MessageFor(WindowMessageKind::DropLeave, id));
}

} // namespace KX::Platform
