/*
 * Builds, lays out, draws and runs the input of a message box window. Open derives the buttons
 * from the type bits, then Create measures the text, computes a layout in device pixels, makes the
 * window and paints it. From then on HandleEvent turns the window's events into focus moves,
 * repaints or an answer, and the answer hides the window while the object stays for its caller to
 * read. The button list and the layout's button rectangles run in parallel and share one index.
 * Open boxes are also kept in a list, so that the newest can be brought to the front.
 */
#include "KXFramework/Platform/Windows/MessageBoxWindow.h"

#include "KXFramework/Platform/Drawing/DrawingSurface.h"
#include "KXFramework/Platform/Drawing/GLContext.h"
#include "KXFramework/Platform/Windows/NativeWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace KX::Platform {
namespace {

constexpr int32_t kPadding = 16;
constexpr int32_t kScreenMargin = 24;   // room for the window manager's frame
constexpr int32_t kMinClientWidth = 260;
constexpr int32_t kButtonHeight = 28;
constexpr int32_t kButtonMinWidth = 84;
constexpr int32_t kButtonLabelPadding = 20;
constexpr int32_t kButtonGap = 10;
constexpr uint32_t kBackground = 0xFFF0F0F0;
constexpr uint32_t kTextColour = 0xFF202020;
constexpr uint32_t kButtonFace = 0xFFE1E1E1;
constexpr uint32_t kButtonPressedFace = 0xFFC8C8C8;
constexpr uint32_t kButtonBorder = 0xFF8A8A8A;
constexpr uint32_t kFocusBorder = 0xFF2A64C8;

const TextFace& BoxFace()
{
    static const TextFace face{"DejaVu Sans", 14, 0};
    return face;
}

// The box's face at a display scale: a 192-dpi desktop sets its text twice as large.
TextFace BoxFaceAt(double scale)
{
    // Works on a copy, since the shared face has to stay at its unscaled 14 pixels. At scale 1.5
    // the copy gets 21.
    TextFace face = BoxFace();
    face.pixelSize *= scale;
    return face;
}

// A length of the box's design (at 96 dpi) in device pixels.
int32_t Scaled(int32_t length, double scale) { return static_cast<int32_t>(std::lround(length * scale)); }

// The scale of the display the owner is on: its DPI over 96, as the editor's windows scale.
double DisplayScaleOf(void* owner)
{
    int32_t dpiX = 96, dpiY = 96;
    GetNativeWindowDpi(owner, dpiX, dpiY);
    // Averages the two directions and divides by 96: 144 and 144 give 1.5. The starting values of
    // 96 stand for scale 1 if the query leaves them alone.
    const double scale = double(dpiX + dpiY) / 192.0;
    return scale > 0.0 ? scale : 1.0;
}

// The newest box last.
std::vector<MessageBoxWindow*>& OpenBoxes()
{
    static std::vector<MessageBoxWindow*> boxes;
    return boxes;
}

// UTF-8 bytes of the form 10xxxxxx continue a character, so a cut in front of one would split it.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// The byte count of the longest head of the word that fits, at least one character.
size_t FittingHead(const std::string& word, double maxWidth, const TextMeasure& measure)
{
    size_t fits = 0;
    // Tries each prefix that ends on a character boundary and stops at the first that is too wide.
    for (size_t end = 1; end <= word.size(); ++end) {
        if (end < word.size() && IsContinuationByte(word[end]))
            continue;
        if (measure(word.substr(0, end)) > maxWidth)
            break;
        fits = end;
    }
    // Even the first character is too wide. It is taken whole all the same, because a cut of 0
    // would keep BreakLongWord looping forever.
    if (fits == 0) {
        fits = 1;
        while (fits < word.size() && IsContinuationByte(word[fits]))
            ++fits;
    }
    return fits;
}

// A word wider than the line, cut into lines; the last piece is left in word.
void BreakLongWord(std::string& word, double maxWidth, const TextMeasure& measure, std::vector<std::string>& lines)
{
    while (word.size() > 1 && measure(word) > maxWidth) {
        size_t cut = FittingHead(word, maxWidth, measure);
        // Prefers to cut just after the last path separator within the fitting head. If 12 bytes
        // of /usr/share/fonts fit, the cut moves back to 11, giving /usr/share/ and then fonts.
        // The search stops before a separator in first place, which would leave a line with
        // nothing else on it.
        for (size_t i = cut; i > 1; --i) {
            if (IsPathSeparator(word[i - 1]) && i < word.size()) {
                cut = i;
                break;
            }
        }
        lines.push_back(word.substr(0, cut));
        word.erase(0, cut);
    }
}

// Fills lines greedily: a word joins the current line while the measured result fits, and
// otherwise starts a new one. With 10 pixels a character and room for 70, "aa bbb cccc" becomes
// "aa bbb" and "cccc".
void WrapParagraph(const std::string& paragraph, double maxWidth, const TextMeasure& measure, std::vector<std::string>& lines)
{
    std::string line;
    size_t start = 0;
    while (start <= paragraph.size()) {
        const size_t end = std::min(paragraph.find(' ', start), paragraph.size());
        std::string word = paragraph.substr(start, end - start);
        start = end + 1;
        // Runs of spaces give empty words, so they shrink to the single space put in when joining.
        if (word.empty())
            continue;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (measure(joined) <= maxWidth) {
            line = joined;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        // Leaves a word that fits by itself unchanged. Of a longer one, the remaining piece
        // becomes the current line, so following words can still join it.
        BreakLongWord(word, maxWidth, measure, lines);
        line = word;
    }
    // Also runs for an empty paragraph, which keeps blank lines of the message as empty lines.
    lines.push_back(line);
}

int32_t ButtonWidth(const MessageBoxButton& button, const TextMeasure& measure, double scale)
{
    // The label is rounded up and padded on both sides. At scale 1 a 30 pixel label needs 70 and
    // gets the minimum of 84, while a 60 pixel label gets 100.
    return std::max(Scaled(kButtonMinWidth, scale),
                    static_cast<int32_t>(std::ceil(measure(button.label))) + 2 * Scaled(kButtonLabelPadding, scale));
}

ScreenRect UsableScreenOf(void* owner)
{
    // SDL gives a negative index when it cannot tell the window's display, and display 0 is used
    // then.
    const int display = owner != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(owner))) : 0;
    SDL_Rect bounds{};
    // Falls back from the usable area to the full bounds, then to a fixed size, so that the layout
    // has a rectangle to work with.
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 && SDL_GetDisplayBounds(display, &bounds) != 0)
        return {0, 0, 1024, 768};
    return {bounds.x, bounds.y, bounds.w, bounds.h};
}

// When the box is larger than the room, high drops below low, a case std::clamp does not allow.
// The low edge wins, which keeps the top left corner in view.
int32_t Clamp(int32_t value, int32_t low, int32_t high) { return high < low ? low : std::clamp(value, low, high); }

} // namespace

// Each set has exactly one default button, which gets the first focus, and one escape button,
// which answers for the Escape key and the close button. Sets without Cancel use their last button
// for that. An unknown button value gives a single OK that is both.
std::vector<MessageBoxButton> MessageBoxButtonsFor(uint32_t type)
{
    using namespace MessageBoxResult;
    switch (type & MessageBoxType::kButtonMask) {
    case MessageBoxType::kOkCancel:
        return {{kOk, "OK", true, false}, {kCancel, "Cancel", false, true}};
    case MessageBoxType::kAbortRetryIgnore:
        return {{kAbort, "Abort", true, false}, {kRetry, "Retry", false, false}, {kIgnore, "Ignore", false, true}};
    case MessageBoxType::kYesNoCancel:
        return {{kYes, "Yes", true, false}, {kNo, "No", false, false}, {kCancel, "Cancel", false, true}};
    case MessageBoxType::kYesNo:
        return {{kYes, "Yes", true, false}, {kNo, "No", false, true}};
    case MessageBoxType::kRetryCancel:
        return {{kRetry, "Retry", true, false}, {kCancel, "Cancel", false, true}};
    default:
        return {{kOk, "OK", true, true}};
    }
}

std::vector<std::string> WrapMessageText(const std::string& text, double maxWidth, const TextMeasure& measure)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        // A line feed at the very end gives one more, empty paragraph: "a\n" becomes two lines.
        // The carriage return of a CRLF ending is dropped so that it is neither measured nor
        // drawn.
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        WrapParagraph(paragraph, maxWidth, measure, lines);
        start = end + 1;
    }
    return lines;
}

MessageBoxLayout LayoutMessageBox(const std::string& text, const std::vector<MessageBoxButton>& buttons,
    const ScreenRect& screen, const ScreenRect* owner, const TextMeasure& measure, int32_t lineHeight, double scale)
{
    const int32_t padding = Scaled(kPadding, scale), margin = Scaled(kScreenMargin, scale);
    const int32_t buttonHeight = Scaled(kButtonHeight, scale), buttonGap = Scaled(kButtonGap, scale);
    MessageBoxLayout layout;
    layout.lineHeight = std::max(1, lineHeight);
    const int32_t roomForText = screen.width - 2 * margin - 2 * padding;
    const double maxTextWidth = std::max(1, std::min(Scaled(MessageBoxWindow::kMaxTextWidth, scale), roomForText));
    layout.lines = WrapMessageText(text, maxTextWidth, measure);
    // Takes margins, three paddings and the button row off the height before dividing. A 1080
    // pixel screen at scale 1 with 17 pixel lines has room for 956 / 17 = 56 lines. Lines beyond
    // that are left out, so that a long text does not push the buttons off the screen.
    const int32_t roomForLines = (screen.height - 2 * margin - 3 * padding - buttonHeight) / layout.lineHeight;
    if (static_cast<int32_t>(layout.lines.size()) > std::max(1, roomForLines))
        layout.lines.resize(static_cast<size_t>(std::max(1, roomForLines)));

    double textWidth = 0;
    for (const std::string& line : layout.lines)
        textWidth = std::max(textWidth, measure(line));
    int32_t rowWidth = 0;
    // The gap is added from the second button on: two of 84 make 84 + 10 + 84 = 178.
    for (const MessageBoxButton& button : buttons)
        rowWidth += ButtonWidth(button, measure, scale) + (rowWidth > 0 ? buttonGap : 0);
    // The widest of the minimum, the text and the button row decides. Two short lines over that
    // row of 178 give 260, and with 17 pixel lines the height is 16 + 34 + 16 + 28 + 16 = 110.
    const int32_t width = std::max({Scaled(kMinClientWidth, scale), static_cast<int32_t>(std::ceil(textWidth)) + 2 * padding, rowWidth + 2 * padding});
    const int32_t textHeight = static_cast<int32_t>(layout.lines.size()) * layout.lineHeight;
    const int32_t height = padding + textHeight + padding + buttonHeight + padding;

    // An owner without width, or none at all, leaves the box centred on the screen.
    const ScreenRect& centre = owner != nullptr && owner->width > 0 ? *owner : screen;
    int32_t x = centre.x + (centre.width - width) / 2;
    int32_t y = centre.y + (centre.height - height) / 2;
    // Keeps the box inside the usable screen even when its owner lies partly outside. The full
    // margin at the top leaves room for the title bar; the other sides get half of it.
    x = Clamp(x, screen.x + margin / 2, screen.x + screen.width - width - margin / 2);
    y = Clamp(y, screen.y + margin, screen.y + screen.height - height - margin / 2);
    layout.client = {x, y, width, height};
    layout.textX = padding;
    layout.textY = padding;

    // Button positions are relative to the client area, unlike the client rectangle itself. In the
    // 260 by 110 example the buttons start at x 41 and 135, at y 66.
    int32_t buttonX = (width - rowWidth) / 2;
    const int32_t buttonY = height - padding - buttonHeight;
    for (const MessageBoxButton& button : buttons) {
        const int32_t buttonWidth = ButtonWidth(button, measure, scale);
        // Added in the order of the buttons, as painting and hit testing use one index for both
        // lists.
        layout.buttons.push_back({buttonX, buttonY, buttonWidth, buttonHeight});
        buttonX += buttonWidth + buttonGap;
    }
    return layout;
}

std::unique_ptr<MessageBoxWindow> MessageBoxWindow::Open(const MessageBoxRequest& request)
{
    auto box = std::make_unique<MessageBoxWindow>(PassKey(), MessageBoxButtonsFor(request.type));
    if (!box->Create(request))
        return nullptr;
    return box;
}

MessageBoxWindow::MessageBoxWindow(PassKey, std::vector<MessageBoxButton> buttons) : m_buttons(std::move(buttons))
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].isDefault)
            m_focused = static_cast<int32_t>(i);
}

MessageBoxWindow::~MessageBoxWindow()
{
    std::vector<MessageBoxWindow*>& boxes = OpenBoxes();
    // A box whose creation failed was never listed, and the erase then removes nothing.
    boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
    DestroyNativeWindow(m_window);
}

bool MessageBoxWindow::Create(const MessageBoxRequest& request)
{
    // Has to come first, since the display bounds and the window both need running video.
    if (!StartSdlVideoForProcess())
        return false;
    const ScreenRect screen = UsableScreenOf(request.owner);
    ScreenRect ownerRect;
    if (request.owner != nullptr)
        ownerRect = GetNativeClientRect(request.owner);
    m_scale = DisplayScaleOf(request.owner);
    const TextFace face = BoxFaceAt(m_scale);
    // Rounded up so that lines of a fractional height do not overlap.
    const int32_t lineHeight = static_cast<int32_t>(std::ceil(MeasureTextFace(face).height));
    m_layout = LayoutMessageBox(request.text, m_buttons, screen, request.owner != nullptr ? &ownerRect : nullptr,
                                [&face](const std::string& utf8) { return MeasureTextRange(utf8, 0, utf8.size(), face).width; },
                                lineHeight, m_scale);
    NativeWindowRequest window;
    window.title = request.caption;
    window.style = WindowStyleBits::kPopup | WindowStyleBits::kCaption | WindowStyleBits::kSysMenu;
    window.extendedStyle = WindowStyleBits::kExDialogModalFrame;
    window.rect = m_layout.client;
    // SDL waits for the window manager to map a window it shows, and a manager does not map a
    // box over an owner it does not show (on another virtual desktop): the wait would never end.
    // Such a box stands on its own, where the player is.
    window.parent = IsNativeWindowViewable(request.owner) ? request.owner : nullptr;
    m_window = CreateNativeWindow(window);
    if (m_window == nullptr)
        return false;
    // HandleEvent compares events with this number to tell the box's own from those of other
    // windows.
    m_windowId = GetNativeWindowId(m_window);
    OpenBoxes().push_back(this);
    // A window that holds the mouse would keep the clicks meant for the box.
    SDL_CaptureMouse(SDL_FALSE);
    SetNativeClientRect(m_window, m_layout.client);
    ShowNativeWindow(m_window, true);
    RaiseNativeWindow(m_window);
    FocusNativeWindow(m_window);
    // Draws at once, without waiting for the first expose event, which would arrive only when the
    // loop runs.
    Paint();
    return true;
}

MessageBoxWindow* MessageBoxWindow::Newest()
{
    return OpenBoxes().empty() ? nullptr : OpenBoxes().back();
}

bool MessageBoxWindow::BringNewestToFront()
{
    MessageBoxWindow* newest = Newest();
    if (newest == nullptr)
        return false;
    RaiseNativeWindow(newest->m_window);
    FocusNativeWindow(newest->m_window);
    return true;
}

// True means the event is used up, false lets the loop hand it on. Key releases, text input,
// motion and wheel events of the box are taken without any effect, so that they do not reach the
// windows behind it.
bool MessageBoxWindow::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (event.window.windowID != m_windowId)
            return false;
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            AnswerEscape();
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN)
            Paint();
        return true;
    case SDL_KEYDOWN:
        if (event.key.windowID != m_windowId)
            return false;
        OnKey(event.key.keysym.sym, (event.key.keysym.mod & KMOD_SHIFT) != 0);
        return true;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP:
        if (event.button.windowID != m_windowId)
            return false;
        if (event.button.button == SDL_BUTTON_LEFT)
            OnButton(event.type == SDL_MOUSEBUTTONDOWN, event.button.x, event.button.y);
        return true;
    case SDL_KEYUP: return event.key.windowID == m_windowId;
    case SDL_TEXTINPUT: return event.text.windowID == m_windowId;
    case SDL_TEXTEDITING: return event.edit.windowID == m_windowId;
    case SDL_MOUSEMOTION: return event.motion.windowID == m_windowId;
    case SDL_MOUSEWHEEL: return event.wheel.windowID == m_windowId;
    case SDL_DROPFILE: case SDL_DROPTEXT: case SDL_DROPBEGIN: case SDL_DROPCOMPLETE:
        if (event.drop.windowID != m_windowId)
            return false;
        // SDL2 leaves the dropped string to the receiver of the event. It is null for the begin
        // and complete events, which SDL_free accepts.
        SDL_free(event.drop.file);
        return true;
    default:
        return false;
    }
}

void MessageBoxWindow::OnKey(int32_t key, bool shift)
{
    switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_SPACE: Answer(m_focused); return;
    case SDLK_ESCAPE: AnswerEscape(); return;
    case SDLK_TAB: MoveFocus(shift ? -1 : 1); return;
    case SDLK_LEFT: case SDLK_UP: MoveFocus(-1); return;
    case SDLK_RIGHT: case SDLK_DOWN: MoveFocus(1); return;
    default: return;
    }
}

void MessageBoxWindow::OnButton(bool down, int32_t x, int32_t y)
{
    const int32_t under = ButtonAt(x, y);
    if (down) {
        m_pressed = under;
        if (under >= 0)
            m_focused = under;
        Paint();
        return;
    }
    // Reset before anything else, so the repaint shows no button held down. A click counts only
    // when press and release fall on the same button, so dragging off a button before letting go
    // cancels it.
    const int32_t pressed = std::exchange(m_pressed, -1);
    if (pressed >= 0 && pressed == under)
        Answer(pressed);
    else
        Paint();
}

int32_t MessageBoxWindow::ButtonAt(int32_t x, int32_t y) const
{
    for (size_t i = 0; i < m_layout.buttons.size(); ++i) {
        const ScreenRect& r = m_layout.buttons[i];
        // The right and bottom edges are outside: a button at x 41 with width 84 covers 41 to 124.
        if (x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void MessageBoxWindow::MoveFocus(int32_t step)
{
    const int32_t count = static_cast<int32_t>(m_buttons.size());
    if (count == 0)
        return;
    // The remainder of a negative number is negative in C++, so the count is added before the
    // second one. Stepping back from button 0 of 3 gives -1, then 2.
    m_focused = ((m_focused + step) % count + count) % count;
    Paint();
}

void MessageBoxWindow::Answer(int32_t buttonIndex)
{
    // The first answer stands, and later ones are ignored. This also covers a focus or hit index
    // that names no button.
    if (m_answered || buttonIndex < 0 || buttonIndex >= static_cast<int32_t>(m_buttons.size()))
        return;
    m_answered = true;
    m_answer = m_buttons[static_cast<size_t>(buttonIndex)].answer;
    // Only hides the window. Its destruction waits for the destructor, as this runs inside the
    // handling of one of its own events.
    ShowNativeWindow(m_window, false);
}

void MessageBoxWindow::AnswerEscape()
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].isEscape)
            Answer(static_cast<int32_t>(i));
}

void MessageBoxWindow::Paint()
{
    // Also skips an answered box, whose window is already hidden.
    if (m_window == nullptr || m_answered)
        return;
    DrawingSurface surface(m_layout.client.width, m_layout.client.height);
    surface.Clear(kBackground);
    const TextFace face = BoxFaceAt(m_scale);
    int32_t y = m_layout.textY;
    for (const std::string& line : m_layout.lines) {
        surface.DrawText(line, face, m_layout.textX, y, kTextColour);
        y += m_layout.lineHeight;
    }
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const ScreenRect& r = m_layout.buttons[i];
        const bool focused = static_cast<int32_t>(i) == m_focused;
        surface.FillRect(r.x, r.y, r.width, r.height, static_cast<int32_t>(i) == m_pressed ? kButtonPressedFace : kButtonFace);
        // Line widths follow the scale in whole pixels, at least 1. At 1.5 the unit is 2, so the
        // focused button gets a frame of 4 and the others 2.
        const float border = float(std::max(1.0, std::round(m_scale)));
        surface.FrameRect(r.x, r.y, r.width, r.height, focused ? kFocusBorder : kButtonBorder, (focused ? 2.0f : 1.0f) * border);
        const std::string& label = m_buttons[i].label;
        const double labelWidth = MeasureTextRange(label, 0, label.size(), face).width;
        // Centres the label by line height: 17 pixels in a 28 pixel button start 5.5 below its
        // top.
        const double labelTop = r.y + (r.height - m_layout.lineHeight) / 2.0;
        surface.DrawText(label, face, r.x + (r.width - labelWidth) / 2.0, labelTop, kTextColour);
    }
    // Drawing has to be finished before the surface's pixels are presented.
    surface.Flush();
    PresentToWindow(m_window, surface, {{0, 0, m_layout.client.width, m_layout.client.height}});
}

} // namespace KX::Platform
