// SDL events to the window messages the OS window handles: a table of events and what each gives.
#include "KXFramework/Platform/Windows/WindowMessages.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KX::Platform;

namespace {

// Nonzero, so an id that was left at zero cannot pass for it.
constexpr uint32_t kWindow = 7;

// A key event as SDL sends it, with the modifiers in the event itself. The scancode stays zero, so
// the key code alone has to tell which key it is.
SDL_Event Key(uint32_t type, SDL_Keycode key, uint16_t mod, uint8_t repeat = 0)
{
    SDL_Event event{};
    event.type = type;
    event.key.windowID = kWindow;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

// The event's own pressed or released state stays zero, so press and release differ by type alone.
SDL_Event Button(uint32_t type, uint8_t button, uint8_t clicks, int32_t x, int32_t y)
{
    SDL_Event event{};
    event.type = type;
    event.button.windowID = kWindow;
    event.button.button = button;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Whole and precise steps are given separately, so a case can hold a fraction with no whole step,
// or whole steps with no precise value. The pointer is fixed at (11, 22), which the wheel test
// expects back as the message's position.
SDL_Event Wheel(int32_t y, float preciseY, int32_t x = 0, float preciseX = 0)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = kWindow;
    event.wheel.y = y;
    event.wheel.preciseY = preciseY;
    event.wheel.x = x;
    event.wheel.preciseX = preciseX;
    event.wheel.mouseX = 11;
    event.wheel.mouseY = 22;
    return event;
}

// What data1 and data2 hold depends on the kind: the position for a move, the width and height for
// a new size, the display's index for a change of display.
SDL_Event WindowEvent(uint8_t kind, int32_t data1 = 0, int32_t data2 = 0)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = kWindow;
    event.window.event = kind;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

// Each call starts with a new translator, so nothing carries over from one event to the next. A
// sequence whose events belong together, such as a drop, needs one translator kept throughout and
// cannot go through here.
std::vector<WindowMessage> Translate(const SDL_Event& event)
{
    WindowEventTranslator translator;
    std::vector<WindowMessage> out;
    translator.Translate(event, out);
    return out;
}

} // namespace

TEST(WindowMessages, KeysBecomeKeyMessagesWithTheirFlags)
{
    struct Case {
        const char* name;
        SDL_Event event;
        WindowMessageKind kind;
        uint32_t virtualKey;
        // A key up expects true here although its event says 0, while a key down repeats only when
        // SDL says so.
        bool repeat;
        // Held Alt makes the message a system key. F10 is one by itself, with this still false.
        bool alt;
        // Each modifier sets a bit shared by both sides and one for its own side. Left Shift is
        // 0x08 + 0x10 = 0x18, right Ctrl 0x01 + 0x04 = 0x05, left Alt 0x40 + 0x80 = 0xC0 and right
        // Alt 0x40 + 0x100 = 0x140. The Windows keys share 0x200 and add 0x400 on the left or
        // 0x800 on the right.
        uint32_t modifiers;
    };
    const Case cases[] = {
        {"a down", Key(SDL_KEYDOWN, SDLK_a, 0), WindowMessageKind::KeyDown, 'A', false, false, 0},
        {"a held", Key(SDL_KEYDOWN, SDLK_a, 0, 1), WindowMessageKind::KeyDown, 'A', true, false, 0},
        {"a up carries repeat", Key(SDL_KEYUP, SDLK_a, 0), WindowMessageKind::KeyUp, 'A', true, false, 0},
        {"left shift is VK_SHIFT", Key(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT), WindowMessageKind::KeyDown, 0x10, false, false, 0x18},
        {"right ctrl", Key(SDL_KEYDOWN, SDLK_RCTRL, KMOD_RCTRL), WindowMessageKind::KeyDown, 0x11, false, false, 0x05},
        {"Alt+F4 is a system key", Key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT), WindowMessageKind::SysKeyDown, 0x73, false, true, 0xC0},
        {"F10 alone is a system key", Key(SDL_KEYDOWN, SDLK_F10, 0), WindowMessageKind::SysKeyDown, 0x79, false, false, 0},
        {"Alt up", Key(SDL_KEYUP, SDLK_x, KMOD_RALT), WindowMessageKind::SysKeyUp, 'X', true, true, 0x140},
        {"left Windows key", Key(SDL_KEYDOWN, SDLK_LGUI, KMOD_LGUI), WindowMessageKind::KeyDown, 0x5B, false, false, 0x600},
        {"right Windows key", Key(SDL_KEYDOWN, SDLK_RGUI, KMOD_RGUI), WindowMessageKind::KeyDown, 0x5C, false, false, 0xA00},
    };
    for (const Case& c : cases) {
        const std::vector<WindowMessage> out = Translate(c.event);
        // An assertion that stops the test, since out[0] below needs an element. How many messages
        // a key gives is checked in the next test.
        ASSERT_FALSE(out.empty()) << c.name;
        EXPECT_EQ(out[0].kind, c.kind) << c.name;
        EXPECT_EQ(out[0].windowId, kWindow) << c.name;
        EXPECT_EQ(out[0].virtualKey, c.virtualKey) << c.name;
        EXPECT_EQ(out[0].repeat, c.repeat) << c.name;
        EXPECT_EQ(out[0].altHeld, c.alt) << c.name;
        EXPECT_EQ(out[0].modifiers, c.modifiers) << c.name;
    }
}

// Ctrl with a letter gives the letter's place in the alphabet, so Ctrl+A is 1 and Ctrl+Z is 26.
// Backspace, Tab, Return, keypad Enter and Escape give their ASCII codes without Ctrl. A plain
// letter gives no character here because its text arrives as SDL_TEXTINPUT; a second one would
// type it twice. Alt, even together with Ctrl, suppresses the character.
TEST(WindowMessages, ControlCharactersFollowTheirKeys)
{
    struct Case {
        SDL_Keycode key;
        uint16_t mod;
        char16_t character; // 0: no character message
    };
    const Case cases[] = {
        {SDLK_a, KMOD_LCTRL, 1},    {SDLK_z, KMOD_RCTRL, 26},   {SDLK_BACKSPACE, 0, 8}, {SDLK_TAB, 0, 9},
        {SDLK_RETURN, 0, 13},       {SDLK_KP_ENTER, 0, 13},     {SDLK_ESCAPE, 0, 27},   {SDLK_a, 0, 0},
        {SDLK_a, KMOD_LALT, 0},     {SDLK_a, KMOD_CTRL | KMOD_LALT, 0}, {SDLK_F1, KMOD_LCTRL, 0},
    };
    for (const Case& c : cases) {
        const std::vector<WindowMessage> out = Translate(Key(SDL_KEYDOWN, c.key, c.mod));
        // The key message stands alone in these cases, so there is no out[1] to look at.
        if (c.character == 0) {
            EXPECT_EQ(out.size(), 1u) << c.key;
            continue;
        }
        ASSERT_EQ(out.size(), 2u) << c.key;
        EXPECT_EQ(out[1].kind, WindowMessageKind::Char);
        EXPECT_EQ(out[1].character, c.character) << c.key;
    }
    // A key up makes no character.
    EXPECT_EQ(Translate(Key(SDL_KEYUP, SDLK_RETURN, 0)).size(), 1u);
}

// The text is three characters of one, two and four UTF-8 bytes, but four messages. The last is
// U+1F3B9, which needs a surrogate pair: less 0x10000 it is 0xF3B9, whose upper ten bits 0x3C give
// 0xD83C and whose lower ten bits 0x3B9 give 0xDFB9.
TEST(WindowMessages, TextInputGivesOneCharacterPerUtf16Unit)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = kWindow;
    std::snprintf(event.text.text, sizeof event.text.text, "%s", "a\xC3\xA9\xF0\x9F\x8E\xB9");
    const std::vector<WindowMessage> out = Translate(event);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].character, u'a');
    EXPECT_EQ(out[1].character, u'\u00E9');
    EXPECT_EQ(out[2].character, char16_t(0xD83C));
    EXPECT_EQ(out[3].character, char16_t(0xDFB9));
    // 0xFF can begin no UTF-8 sequence. It becomes one U+FFFD and reading goes on at the next
    // byte, so the b survives. The literals are split because b is a hex digit and would otherwise
    // join the escape before it.
    EXPECT_EQ(WindowEventTranslator::Utf16Of("\xFF" "b"), std::u16string(u"\xFFFD" u"b"));
}

// Only a press with a click count of exactly 2 is a double click. The third press in a row is a
// plain one again, and a release stays ButtonUp whatever its count.
TEST(WindowMessages, SecondClicksAreDoubleClicks)
{
    struct Case {
        uint32_t type;
        uint8_t button;
        uint8_t clicks;
        WindowMessageKind kind;
        // A bit for each button, not SDL's number: left 1, middle 2, right 4, where SDL numbers
        // the right button 3.
        uint32_t ours;
    };
    const Case cases[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, WindowMessageKind::ButtonDown, 1},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, WindowMessageKind::ButtonDoubleClick, 1},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, WindowMessageKind::ButtonDown, 1},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, WindowMessageKind::ButtonDoubleClick, 4},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 2, WindowMessageKind::ButtonUp, 2},
    };
    for (const Case& c : cases) {
        const std::vector<WindowMessage> out = Translate(Button(c.type, c.button, c.clicks, 5, 6));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, c.kind) << int(c.clicks);
        EXPECT_EQ(out[0].button, c.ours);
        EXPECT_EQ(out[0].x, 5);
        EXPECT_EQ(out[0].y, 6);
    }
    // The extra side buttons have no message, so the press is dropped rather than reported as
    // another button.
    EXPECT_TRUE(Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 0, 0)).empty());
}

TEST(WindowMessages, MovesCarryTheButtonsDown)
{
    const struct {
        uint32_t state;
        // The same bits as for a press, added together: middle 2 and right 4 give 6. An extra
        // button held down adds nothing.
        uint32_t ours;
    } cases[] = {{0, 0}, {SDL_BUTTON_LMASK, 1}, {SDL_BUTTON_MMASK | SDL_BUTTON_RMASK, 6}, {SDL_BUTTON_X1MASK, 0}};
    for (const auto& c : cases) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = 7;
        event.motion.y = 8;
        event.motion.state = c.state;
        const std::vector<WindowMessage> out = Translate(event);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, WindowMessageKind::MouseMove);
        EXPECT_EQ(out[0].buttonsDown, c.ours) << c.state;
    }
    EXPECT_EQ(WindowMessage().buttonsDown, kButtonsNotReported) << "a message made in code does not say";
}

// Moves, presses and wheel steps carry the modifier keys held at the time, so a control reads
// them from its event (a knob's fine drag) instead of asking which keys are down.
TEST(WindowMessages, MouseMessagesCarryTheModifiersHeld)
{
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = kWindow;
    const SDL_Event events[] = {move, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 3, 4),
        Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 3, 4), Wheel(1, 1.0f)};
    const struct {
        SDL_Keymod held;
        // Unlike key messages, these carry just the bit shared by both sides, so either Shift
        // gives 0x08. Shift, Ctrl and Alt together are 0x08 + 0x01 + 0x40 = 0x49, and Caps Lock
        // does not count as held.
        uint32_t ours;
    } cases[] = {{KMOD_NONE, 0}, {KMOD_LSHIFT, 0x08}, {KMOD_RSHIFT, 0x08}, {KMOD_LCTRL, 0x01},
        {KMOD_RALT, 0x40}, {SDL_Keymod(KMOD_LSHIFT | KMOD_LCTRL | KMOD_LALT), 0x49}, {KMOD_CAPS, 0}};
    for (const auto& c : cases) {
        // SDL's mouse events have no modifier field, so the keys held must be in SDL's own state
        // before the event is translated.
        SDL_SetModState(c.held);
        for (const SDL_Event& event : events) {
            const std::vector<WindowMessage> out = Translate(event);
            ASSERT_EQ(out.size(), 1u) << event.type;
            EXPECT_EQ(out[0].modifiers, c.ours) << "held " << c.held << ", event " << event.type;
        }
    }
    // That state is global to SDL and would otherwise leak into later tests in this process.
    SDL_SetModState(KMOD_NONE);
}

// The precise value counts when there is one: 0.3333 * 120 = 39.996 is rounded to 40, and a
// precise -0.5 gives -60 although the whole step says -1. With a precise value of 0 the whole
// steps count instead, so 2 gives 240. A wheel event that moves on both axes gives two messages,
// the vertical one first.
TEST(WindowMessages, WheelStepsCountInUnitsOf120)
{
    struct Case {
        SDL_Event event;
        std::vector<std::pair<WindowMessageKind, int32_t>> expected;
    };
    const Case cases[] = {
        {Wheel(1, 1.0f), {{WindowMessageKind::MouseWheel, 120}}},
        {Wheel(-3, -3.0f), {{WindowMessageKind::MouseWheel, -360}}},
        {Wheel(0, 0.3333f), {{WindowMessageKind::MouseWheel, 40}}},
        {Wheel(2, 0.0f), {{WindowMessageKind::MouseWheel, 240}}},
        {Wheel(0, 0, 1, 1.0f), {{WindowMessageKind::MouseHWheel, 120}}},
        {Wheel(1, 1.0f, -1, -0.5f), {{WindowMessageKind::MouseWheel, 120}, {WindowMessageKind::MouseHWheel, -60}}},
    };
    for (const Case& c : cases) {
        const std::vector<WindowMessage> out = Translate(c.event);
        ASSERT_EQ(out.size(), c.expected.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].kind, c.expected[i].first);
            EXPECT_EQ(out[i].wheelDelta, c.expected[i].second);
            EXPECT_EQ(out[i].x, 11);
            EXPECT_EQ(out[i].y, 22);
        }
    }
    SDL_Event flipped = Wheel(1, 1.0f);
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    // A flipped wheel reports its steps with the sign reversed, so one step of 120 must come out
    // as -120.
    EXPECT_EQ(Translate(flipped).at(0).wheelDelta, -120);
}

TEST(WindowMessages, WindowEventsBecomeTheirMessages)
{
    struct Case {
        SDL_Event event;
        WindowMessageKind kind;
        // For a Size message x and y hold the width and height, and sizeType tells a plain resize
        // (0) from minimized (1) and maximized (2). The display's index in the DisplayMoved case
        // is not passed on, so x stays 0.
        int32_t x, y, sizeType;
    };
    const Case cases[] = {
        {WindowEvent(SDL_WINDOWEVENT_EXPOSED), WindowMessageKind::Expose, 0, 0, 0},
        {WindowEvent(SDL_WINDOWEVENT_CLOSE), WindowMessageKind::Close, 0, 0, 0},
        {WindowEvent(SDL_WINDOWEVENT_ENTER), WindowMessageKind::MouseEnter, 0, 0, 0},
        {WindowEvent(SDL_WINDOWEVENT_LEAVE), WindowMessageKind::MouseLeave, 0, 0, 0},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowMessageKind::SetFocus, 0, 0, 0},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowMessageKind::KillFocus, 0, 0, 0},
        {WindowEvent(SDL_WINDOWEVENT_MOVED, 40, 50), WindowMessageKind::Move, 40, 50, 0},
        {WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 200), WindowMessageKind::Size, 300, 200, 0},
        {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowMessageKind::Size, 0, 0, 1},
        {WindowEvent(SDL_WINDOWEVENT_MAXIMIZED), WindowMessageKind::Size, 0, 0, 2},
        {WindowEvent(SDL_WINDOWEVENT_DISPLAY_CHANGED, 1), WindowMessageKind::DisplayMoved, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<WindowMessage> out = Translate(c.event);
        ASSERT_EQ(out.size(), 1u) << int(c.event.window.event);
        EXPECT_EQ(out[0].kind, c.kind) << int(c.event.window.event);
        EXPECT_EQ(out[0].windowId, kWindow);
        EXPECT_EQ(out[0].x, c.x);
        EXPECT_EQ(out[0].y, c.y);
        EXPECT_EQ(out[0].sizeType, c.sizeType);
    }
    // A clipboard event names no window, so windowId is not compared here.
    SDL_Event clipboard{};
    clipboard.type = SDL_CLIPBOARDUPDATE;
    ASSERT_EQ(Translate(clipboard).size(), 1u);
    EXPECT_EQ(Translate(clipboard)[0].kind, WindowMessageKind::ClipboardLost);
}

TEST(WindowMessages, ADropBecomesEnterOverDropLeaveWithWholeNames)
{
    // One translator for the whole sequence, because it gathers the file names between the begin
    // and complete events.
    WindowEventTranslator translator;
    std::vector<WindowMessage> out;
    // 5 + 300 + 14 = 319 characters, to show that a long name is not cut.
    const std::string longName = "/tmp/" + std::string(300, 'n') + ".varnbrevandel";
    SDL_Event begin{};
    begin.type = SDL_DROPBEGIN;
    begin.drop.windowID = kWindow;
    translator.Translate(begin, out);
    for (const std::string& name : {std::string("/tmp/one.syx"), longName}) {
        SDL_Event file{};
        file.type = SDL_DROPFILE;
        file.drop.windowID = kWindow;
        // SDL leaves it to the receiver of a drop event to free this name with SDL_free, so it has
        // to come from SDL's allocator; the string's own buffer would not do.
        file.drop.file = SDL_strdup(name.c_str());
        translator.Translate(file, out);
    }
    EXPECT_TRUE(out.empty()) << "nothing happens until the drop is complete";
    SDL_Event complete{};
    complete.type = SDL_DROPCOMPLETE;
    complete.drop.windowID = kWindow;
    translator.Translate(complete, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].kind, WindowMessageKind::DropEnter);
    EXPECT_EQ(out[0].files, (std::vector<std::string>{"/tmp/one.syx", longName}));
    EXPECT_EQ(out[1].kind, WindowMessageKind::DropOver);
    EXPECT_EQ(out[2].kind, WindowMessageKind::Drop);
    EXPECT_EQ(out[3].kind, WindowMessageKind::DropLeave);
    // The next drop starts empty.
    out.clear();
    // No file has come since the last completion, so this one gives no message at all, not even
    // DropEnter. Names kept from the first drop would show up here.
    translator.Translate(complete, out);
    EXPECT_TRUE(out.empty());
}
