// The message box's own window: its text wrapped within the screen, its place over the owner and on
// the screen, and its keys, clicks and close button.
#include "KXFramework/Platform/Windows/MessageBoxWindow.h"

#include "KXFramework/Platform/Windows/NativeWindow.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/WindowScreenshot.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace KX::Platform;

namespace {

// Ten pixels a character (not a byte).
double TenPerCharacter(const std::string& utf8)
{
    double width = 0;
    // In UTF-8 the bytes after a character's first have 10 as their top bits. Skipping them makes
    // the two bytes c3 a9 count as one character, 10 pixels.
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            width += 10;
    return width;
}

// One text, the width it is given, and the lines it must give; the lines hold neither the line
// ends nor the spaces at which they were broken.
struct WrapCase {
    const char* text;
    double maxWidth;
    std::vector<std::string> lines;
};

TEST(MessageBoxText, WrapsAtLineEndsWordsAndInsideLongWords)
{
    // Width 90 holds nine characters: "one two" takes 70, but "one two three" would take 130 and
    // "three four" 100. A line may fill its width exactly, as "very/long/" does with 100 of 100. A
    // carriage return with its line feed is one line end, an empty line in the text stays, and an
    // empty text still gives one empty line.
    const WrapCase cases[] = {
        {"", 200, {""}},
        {"Short text", 200, {"Short text"}},
        {"one two three four", 90, {"one two", "three", "four"}},
        {"first\nsecond\r\n\nlast", 200, {"first", "second", "", "last"}},
        // A path breaks after the separators that fit, so that every folder stays whole.
        {"/home/user/presets/very/long/name.syx", 100, {"/home/", "user/", "presets/", "very/long/", "name.syx"}},
        // The rest of a broken word goes on with the words after it.
        {"Cannot read C:\\Presets\\Pads\\warm.syx now", 120, {"Cannot read", "C:\\Presets\\", "Pads\\", "warm.syx now"}},
        {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
        // Never inside a character.
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 20, {"\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9", "\xc3\xa9"}},
        // A line narrower than one character still takes one.
        {"ab", 5, {"a", "b"}},
    };
    for (const WrapCase& wrap : cases)
        EXPECT_EQ(WrapMessageText(wrap.text, wrap.maxWidth, TenPerCharacter), wrap.lines) << wrap.text;
}

// The fault this mends: one line for a long path, wider than window and screen, placed off its left.
TEST(MessageBoxLayout, ALongPathIsWrappedAndTheBoxLiesWithinTheScreen)
{
    // The text has 233 characters, 2330 pixels at ten each. The run of 170 letters has no space or
    // separator, so it can only be broken inside the word.
    const std::string path = "Could not load /home/player/Documents/Varn/Velmora/Presets/" + std::string(170, 'x') + ".syx";
    ASSERT_GT(TenPerCharacter(path), 2000);
    const ScreenRect screen{0, 0, 1280, 800};
    // The owner reaches past the left edge and its middle lies at -254 + 640 = 386. A box wider
    // than 772 centred there would start left of the screen, so the place has to be corrected
    // after centring.
    const ScreenRect owner{-254, 40, 1280, 800};
    const MessageBoxLayout layout = LayoutMessageBox(path, MessageBoxButtonsFor(MessageBoxType::kOk), screen, &owner, TenPerCharacter, 17);
    ASSERT_GT(layout.lines.size(), 3u);
    // Each line is measured with the same function that the layout was given, so the limit is
    // checked in the units it was wrapped in.
    for (const std::string& line : layout.lines)
        EXPECT_LE(TenPerCharacter(line), MessageBoxWindow::kMaxTextWidth) << line;
    // The client rectangle is in screen coordinates, while the buttons and textY below are counted
    // from the client's own corner.
    EXPECT_GE(layout.client.x, screen.x);
    EXPECT_GE(layout.client.y, screen.y);
    EXPECT_LE(layout.client.x + layout.client.width, screen.x + screen.width);
    EXPECT_LE(layout.client.y + layout.client.height, screen.y + screen.height);
    ASSERT_EQ(layout.buttons.size(), 1u);
    const ScreenRect& ok = layout.buttons[0];
    EXPECT_EQ(ok.x + ok.width / 2, layout.client.width / 2) << "the button row is centred";
    // textY plus the height of the lines is the bottom of the text block.
    EXPECT_GT(ok.y, layout.textY + int32_t(layout.lines.size()) * layout.lineHeight) << "below the text";
    EXPECT_LE(ok.y + ok.height, layout.client.height);
}

TEST(MessageBoxLayout, NarrowAndLowScreensBoundTheTextAndTheLines)
{
    // 1500 characters with a space after each word, far more than the screen below can show.
    const std::string words = [] {
        std::string text;
        for (int i = 0; i < 300; ++i)
            text += "word ";
        return text;
    }();
    // The screen starts at x 100, so a layout that took 0 for the left edge would fail.
    const ScreenRect narrow{100, 0, 400, 300};
    const MessageBoxLayout layout = LayoutMessageBox(words, MessageBoxButtonsFor(MessageBoxType::kYesNoCancel), narrow, nullptr, TenPerCharacter, 20);
    // The limit is 400 - 48 - 32 = 320 pixels, or 32 characters. Six words with their spaces take
    // 290 and a seventh would make 340, so the whole text needs 50 lines. At 20 pixels each that
    // is 1000, against a screen height of 300, which is why lines have to be dropped.
    for (const std::string& line : layout.lines)
        EXPECT_LE(TenPerCharacter(line), 400 - 2 * 24 - 2 * 16) << line;
    EXPECT_GE(layout.client.x, narrow.x);
    EXPECT_LE(layout.client.x + layout.client.width, narrow.x + narrow.width);
    EXPECT_LE(layout.client.y + layout.client.height, narrow.y + narrow.height) << "lines the screen cannot hold are left out";
    ASSERT_EQ(layout.buttons.size(), 3u);
    // Strictly less, so that a gap stays between neighbours; the buttons run from left to right in
    // the order of their list.
    EXPECT_LT(layout.buttons[0].x + layout.buttons[0].width, layout.buttons[1].x);
    EXPECT_LT(layout.buttons[1].x + layout.buttons[1].width, layout.buttons[2].x);
}

// On a 192-dpi desktop the box is laid out twice as large: its margins, buttons and the width it
// keeps for the text, with the text measured in the doubled face.
TEST(MessageBoxLayout, ADenseDisplayDoublesTheBoxsLengths)
{
    const ScreenRect screen{0, 0, 3840, 2160};
    const std::vector<MessageBoxButton> buttons = MessageBoxButtonsFor(MessageBoxType::kOk);
    const MessageBoxLayout normal = LayoutMessageBox("Short.", buttons, screen, nullptr, TenPerCharacter, 17);
    // The line height of 34 and the scale of 2.0 are given separately. The measuring function is
    // the same for both boxes, so "Short." is 60 pixels wide in each. The client width can double
    // only because something other than this short text decides it; with a long text this
    // comparison would not hold.
    const MessageBoxLayout dense = LayoutMessageBox("Short.", buttons, screen, nullptr, TenPerCharacter, 34, 2.0);
    EXPECT_EQ(dense.textX, 2 * normal.textX);
    EXPECT_EQ(dense.textY, 2 * normal.textY);
    ASSERT_EQ(dense.buttons.size(), 1u);
    EXPECT_EQ(dense.buttons[0].height, 2 * normal.buttons[0].height);
    EXPECT_EQ(dense.buttons[0].width, 2 * normal.buttons[0].width);
    EXPECT_EQ(dense.client.width, 2 * normal.client.width);
    EXPECT_EQ(dense.client.height, 2 * normal.client.height);
}

TEST(MessageBoxButtons, EachTypeHasItsButtonsDefaultAndEscape)
{
    using namespace MessageBoxResult;
    // A box type with its answers in button order, the answer of the button marked as default, and
    // that of the button marked for escape.
    struct Case {
        uint32_t type;
        std::vector<int32_t> answers;
        int32_t defaultAnswer, escapeAnswer;
    };
    // Icon flags joined to a type must not change its buttons. Escape does not always mean Cancel:
    // a box with OK alone gives OK, Yes/No gives No, and Abort/Retry/Ignore gives Ignore.
    const Case cases[] = {
        {MessageBoxType::kOk | MessageBoxType::kIconError, {kOk}, kOk, kOk},
        {MessageBoxType::kOkCancel, {kOk, kCancel}, kOk, kCancel},
        {MessageBoxType::kYesNo | MessageBoxType::kIconQuestion, {kYes, kNo}, kYes, kNo},
        {MessageBoxType::kYesNoCancel, {kYes, kNo, kCancel}, kYes, kCancel},
        {MessageBoxType::kRetryCancel, {kRetry, kCancel}, kRetry, kCancel},
        {MessageBoxType::kAbortRetryIgnore, {kAbort, kRetry, kIgnore}, kAbort, kIgnore},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> answers;
        // Starting from kNone makes a type fail when none of its buttons carries the mark.
        int32_t defaultAnswer = kNone, escapeAnswer = kNone;
        for (const MessageBoxButton& button : MessageBoxButtonsFor(c.type)) {
            answers.push_back(button.answer);
            if (button.isDefault)
                defaultAnswer = button.answer;
            if (button.isEscape)
                escapeAnswer = button.answer;
        }
        EXPECT_EQ(answers, c.answers) << c.type;
        EXPECT_EQ(defaultAnswer, c.defaultAnswer) << c.type;
        EXPECT_EQ(escapeAnswer, c.escapeAnswer) << c.type;
    }
}

// ---------------------------------------------------------------- the window itself

class MessageBoxWindowTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test's body from running, so no window is opened without a
    // display. An empty DISPLAY counts as none.
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == 0)
            GTEST_SKIP() << "needs a display";
    }
    // EXPECT_TRUE lets the function go on and return a null box, as ASSERT_TRUE cannot be used in
    // a function that returns a value. The callers therefore assert the box again before they use
    // it.
    std::unique_ptr<MessageBoxWindow> Open(uint32_t type, const std::string& text = "Remove the preset \"Steel Keys\"?")
    {
        std::unique_ptr<MessageBoxWindow> box = MessageBoxWindow::Open({text, "Remove Preset", type});
        EXPECT_TRUE(box);
        return box;
    }
    // Makes a key press addressed to the box by its window id. The tests hand it straight to
    // HandleEvent, so neither the keyboard focus nor SDL's queue plays a part.
    static SDL_Event Key(const MessageBoxWindow& box, SDL_Keycode key, uint16_t mod = 0)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = box.GetWindowId();
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        return event;
    }
    // Makes a left press or release in the middle of the given rectangle. The button rectangles of
    // the layout fit as they are, since mouse events count from the window's client corner too.
    static SDL_Event Button(const MessageBoxWindow& box, bool down, const ScreenRect& on)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = box.GetWindowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = on.x + on.width / 2;
        event.button.y = on.y + on.height / 2;
        return event;
    }
};

TEST_F(MessageBoxWindowTest, EnterAnswersWithTheFocusedButtonThatTabMoves)
{
    auto box = Open(MessageBoxType::kYesNo);
    ASSERT_TRUE(box);
    // The focus starts on Yes, the default button of this type.
    EXPECT_EQ(box->GetFocusedButton(), 0);
    EXPECT_TRUE(box->HandleEvent(Key(*box, SDLK_TAB)));
    EXPECT_EQ(box->GetFocusedButton(), 1);
    EXPECT_TRUE(box->HandleEvent(Key(*box, SDLK_TAB, KMOD_LSHIFT)));
    EXPECT_EQ(box->GetFocusedButton(), 0);
    // The arrow moves the focus to No again without answering; only Enter does that, and so the
    // answer is No and not the default.
    EXPECT_TRUE(box->HandleEvent(Key(*box, SDLK_RIGHT)));
    EXPECT_FALSE(box->IsAnswered());
    EXPECT_TRUE(box->HandleEvent(Key(*box, SDLK_RETURN)));
    EXPECT_TRUE(box->IsAnswered());
    EXPECT_EQ(box->GetAnswer(), MessageBoxResult::kNo);
}

TEST_F(MessageBoxWindowTest, EscapeAndTheCloseButtonAnswerWithTheEscapeButton)
{
    auto box = Open(MessageBoxType::kYesNoCancel);
    ASSERT_TRUE(box);
    box->HandleEvent(Key(*box, SDLK_ESCAPE));
    EXPECT_EQ(box->GetAnswer(), MessageBoxResult::kCancel);
    // This box has no Cancel, so closing it must give the answer of its only button.
    auto closed = Open(MessageBoxType::kOk);
    ASSERT_TRUE(closed);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = closed->GetWindowId();
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_TRUE(closed->HandleEvent(close));
    EXPECT_TRUE(closed->IsAnswered());
    EXPECT_EQ(closed->GetAnswer(), MessageBoxResult::kOk);
}

TEST_F(MessageBoxWindowTest, AClickAnswersOnlyWhenPressAndReleaseMeetOnOneButton)
{
    auto box = Open(MessageBoxType::kOkCancel);
    ASSERT_TRUE(box);
    const std::vector<ScreenRect>& buttons = box->GetLayout().buttons;
    ASSERT_EQ(buttons.size(), 2u);
    // The press on OK must not be remembered after the release elsewhere, and that release must
    // not count as a click on Cancel.
    box->HandleEvent(Button(*box, true, buttons[0]));
    box->HandleEvent(Button(*box, false, buttons[1]));
    EXPECT_FALSE(box->IsAnswered()) << "pressed on OK, let go on Cancel";
    // A whole click on the same box still answers, so the failed one has not blocked it.
    box->HandleEvent(Button(*box, true, buttons[1]));
    box->HandleEvent(Button(*box, false, buttons[1]));
    EXPECT_TRUE(box->IsAnswered());
    EXPECT_EQ(box->GetAnswer(), MessageBoxResult::kCancel);
}

TEST_F(MessageBoxWindowTest, EventsOfOtherWindowsAreLeftAlone)
{
    auto box = Open(MessageBoxType::kOk);
    ASSERT_TRUE(box);
    // Enter would answer this box at once, so only the foreign window id can keep it open.
    SDL_Event other = Key(*box, SDLK_RETURN);
    other.key.windowID = box->GetWindowId() + 1000;
    EXPECT_FALSE(box->HandleEvent(other));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A quit request belongs to no window; the box neither takes it nor treats it as its own close
    // button.
    EXPECT_FALSE(box->HandleEvent(quit));
    EXPECT_FALSE(box->IsAnswered());
}

TEST_F(MessageBoxWindowTest, ALongPathShowsWrappedInsideTheScreen)
{
    // 150 letters without a break, followed by a file name with a space in it, so both kinds of
    // wrapping are needed.
    const std::string text = "The file /home/player/Documents/Varn/Velmora/Presets/" + std::string(150, 'q') +
                             "/Steel Keys.varnbrevandel could not be read.";
    auto box = Open(MessageBoxType::kOk | MessageBoxType::kIconError, text);
    ASSERT_TRUE(box);
    const MessageBoxLayout& layout = box->GetLayout();
    EXPECT_GT(layout.lines.size(), 2u);
    // The real display's rectangle, so the limits hold on whatever screen the test runs.
    const ScreenRect screen = GetNativeDisplayRect(nullptr);
    EXPECT_GE(layout.client.x, screen.x);
    EXPECT_LE(layout.client.x + layout.client.width, screen.x + screen.width);
    // The widest text plus a margin of 16 on each side.
    EXPECT_LE(layout.client.width, MessageBoxWindow::kMaxTextWidth + 2 * 16);
    // Until the window shows (on a loaded machine the server may map it late), then keep what it shows.
    void* window = SDL_GetWindowFromID(box->GetWindowId());
    // Declared outside the wait, so that the last picture read is still there to be written
    // afterwards.
    KX::Testing::WindowPicture picture;
    EXPECT_TRUE(KXTest::WaitUntil([&] {
        SDL_Event event;
        // The box gets its events only from here, as no message loop runs in this test. They are
        // drained on each try before the picture is read.
        while (SDL_PollEvent(&event) == 1)
            box->HandleEvent(event);
        // The rectangle starts at 0, 0 because it is counted from the window and not from the
        // screen, unlike layout.client.
        picture = KX::Testing::ReadWindowPicture(window, {0, 0, layout.client.width, layout.client.height});
        return !picture.IsEmpty();
    }, 30000)) << "the box never showed";
    KX::Testing::WriteScreenshot(picture, "long-path", "message-box");
}

} // namespace
