/*
 * Holds one running editor for a whole test suite and gives its scenarios hands to work it and
 * eyes to judge it. The Use functions fill a static Sitting, which SetUpTestSuite turns into a
 * session and an input driver and TearDownTestSuite sets back to its defaults. Scenarios of a
 * suite share that editor; it is started anew when it has died or when a scenario failed. Input
 * goes through the driver in window coordinates, results come from pictures, the X window list and
 * the instrument's console, and the waits poll through WaitUntil.
 */
#include "PlayerTest.h"

#include "EditorRoundTrip.h"
#include "WaitUntil.h"
#include "WindowManagerRequests.h"
#include "tests/support/BuildPaths.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include <X11/Xlib.h>

namespace KXAcceptance {

namespace {

// Writes build/screenshots/acceptance/<name>.png; a picture of one flat colour (a window not yet
// shown, or covered) fails the scenario, as it shows nothing.
void WriteJudgedScreenshot(const KXTest::RgbImage& image, const std::string& name)
{
    const std::filesystem::path folder = KXTest::BuildPaths::acceptanceScreenshotFolder;
    std::error_code ignored;
    // An error here is dropped because the picture then cannot be written either, and the check on
    // WritePng reports that.
    std::filesystem::create_directories(folder, ignored);
    EXPECT_GT(image.ColourCount(), 1u) << name << " is one flat colour: the picture shows nothing";
    EXPECT_TRUE(KXTest::WritePng(image, (folder / (name + ".png")).string())) << "no screenshot " << name;
}

// What the next suite starts with, and what it runs on once started. The settings are read in
// SetUpTestSuite alone, so a Use function called later does not reach the running session.
struct Sitting
{
    std::string screen = "1600x1000x24";
    size_t documentsDiskKilobytes = 0;
    bool windowManager = true;
    std::map<std::string, std::string> environment;
    std::string keyboardLayout;
    std::string resources;
    bool anyWindowSize = false;
    std::unique_ptr<EditorSession> session;
    std::unique_ptr<XInputDriver> hands;
    std::string startError;
};

Sitting& TheSitting()
{
    static Sitting sitting;
    return sitting;
}

std::string SuiteName()
{
    const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    return suite != nullptr ? suite->name() : "acceptance";
}

// Takes one 8-bit part out of a packed colour: 0x12A0FF with shift 8 gives 0xA0, which is 160.
int Channel(uint32_t colour, int shift) { return int((colour >> shift) & 0xFF); }

} // namespace

void PlayerTest::SetUpTestSuite()
{
    Sitting& sitting = TheSitting();
    EditorSessionPaths paths;
    paths.editorProgram = KXTest::BuildPaths::velmoraProgram;
    paths.simulatorProgram = KXTest::BuildPaths::simulatorProgram;
    paths.logFolder = std::filesystem::path(KXTest::BuildPaths::acceptanceLogFolder) / SuiteName();
    paths.screen = sitting.screen;
    paths.documentsDiskKilobytes = sitting.documentsDiskKilobytes;
    paths.windowManager = sitting.windowManager;
    paths.environment = sitting.environment;
    paths.keyboardLayout = sitting.keyboardLayout;
    paths.resources = sitting.resources;
    if (sitting.anyWindowSize)
        paths.windowWidth = paths.windowHeight = 0;
    sitting.session = std::make_unique<EditorSession>(paths);
    sitting.startError.clear();
    // The reason stays in startError and hands stays null; SetUp then fails each scenario with
    // that reason instead of letting it run without an editor.
    if (!sitting.session->Start(sitting.startError))
        return;
    sitting.hands = std::make_unique<XInputDriver>(sitting.session->GetDisplay(), sitting.session->GetWindow());
}

void PlayerTest::TearDownTestSuite()
{
    Sitting& sitting = TheSitting();
    // The driver was built on the session's display and window, so it goes before the session
    // does.
    sitting.hands.reset();
    sitting.session.reset();
    // Read from a fresh Sitting, so the default screen is written in one place, the struct.
    sitting.screen = Sitting{}.screen;
    sitting.documentsDiskKilobytes = 0;
    sitting.windowManager = true;
    sitting.environment.clear();
    sitting.keyboardLayout.clear();
    sitting.resources.clear();
    sitting.anyWindowSize = false;
}

void PlayerTest::UseLanguage(const std::string& locale, const std::string& keyboardLayout)
{
    TheSitting().environment["LANG"] = locale;
    TheSitting().environment["LC_ALL"] = "";
    TheSitting().keyboardLayout = keyboardLayout;
}

void PlayerTest::UseResources(const std::string& resources) { TheSitting().resources = resources; }

void PlayerTest::UseAnyWindowSize() { TheSitting().anyWindowSize = true; }

void PlayerTest::UseSmallDocumentsDisk(size_t kilobytes) { TheSitting().documentsDiskKilobytes = kilobytes; }

void PlayerTest::UseNoWindowManager() { TheSitting().windowManager = false; }

void PlayerTest::UseScreen(int width, int height)
{
    // Width, height and depth in one text: 1280 and 800 become "1280x800x24".
    TheSitting().screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
}

void PlayerTest::SetUp()
{
    Sitting& sitting = TheSitting();
    ASSERT_TRUE(sitting.session && sitting.startError.empty()) << "the editor did not start: " << sitting.startError;
    // An earlier scenario may have ended the editor; this one still gets a running editor to begin
    // with.
    if (!sitting.session->EditorRuns())
        RestartEditor();
}

void PlayerTest::TearDown()
{
    Sitting& sitting = TheSitting();
    // After a passed scenario the editor runs on and the next one meets the state it was left in.
    // Without a session or a driver there is nothing to look at or restart.
    if (!HasFailure() || !sitting.session || !sitting.hands)
        return;
    if (sitting.session->EditorRuns()) {
        const std::vector<ShownWindow> left = EditorDialogs();
        for (const ShownWindow& window : left)
            std::cerr << "left open by the failed scenario: \"" << window.title << "\"" << std::endl;
        if (!left.empty())   // what the box says, for who reads the failure
            ScreenScreenshot(std::string("left-open-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    RestartEditor();
}

// Session and Hands dereference what SetUpTestSuite made, so they may be used once it has
// succeeded and until TearDownTestSuite; after a failed start there is no driver behind Hands.
EditorSession& PlayerTest::Session() { return *TheSitting().session; }

XInputDriver& PlayerTest::Hands() { return *TheSitting().hands; }

void PlayerTest::RestartEditor()
{
    Sitting& sitting = TheSitting();
    std::string error;
    const bool started = sitting.session->RestartEditor(error);
    // A restarted editor has a new window. The driver is pointed at it before the result is
    // judged, as the ASSERT leaves this function on failure.
    sitting.hands->SetWindow(sitting.session->GetWindow());
    ASSERT_TRUE(started) << "the editor did not start again: " << error;
}

// Every 50 ms: most conditions ask the X server or the instrument, a round trip each.
bool PlayerTest::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    return KXTest::WaitUntil(condition, static_cast<int>(timeout.count()), 50);
}

namespace {

// Until two pictures taken a moment apart are the same; last is the latest picture.
bool WaitUntilStill(const std::function<KXTest::RgbImage()>& capture, std::chrono::milliseconds timeout,
                    KXTest::RgbImage& last)
{
    last = capture();
    return PlayerTest::WaitUntil([&] {
        // The pause sits between the two pictures that are compared; taken back to back they could
        // match in the middle of a slow change.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        KXTest::RgbImage now = capture();
        const bool still = now.pixels == last.pixels;
        // The newest picture becomes the one to compare with, so a screen that changed and then
        // came to rest counts as still. After a timeout the caller still has the latest picture in
        // last.
        last = std::move(now);
        return still;
    }, timeout);
}

} // namespace

// The round trip and the pictures are each given the full timeout, so a call can last about twice
// as long as asked.
bool PlayerTest::WaitForStillScreen(std::chrono::milliseconds timeout)
{
    // The editor first takes what it was sent; a picture that stays the same for a moment says
    // nothing before that. An editor that takes no pings (gone, or hanging) is judged by the
    // pictures alone.
    if (Session().EditorRuns())
        WaitForEditorRoundTrip(Session().GetDisplay(), Session().GetWindow(), timeout);
    KXTest::RgbImage last;
    return WaitUntilStill(&PlayerTest::Capture, timeout, last);
}

void PlayerTest::MoveTo(int x, int y) { Hands().MoveTo(x, y); }
void PlayerTest::MoveBy(int dx, int dy) { Hands().MoveBy(dx, dy); }
void PlayerTest::Click(int x, int y, int button) { Hands().Click(x, y, button); }
void PlayerTest::DoubleClick(int x, int y) { Hands().DoubleClick(x, y); }
void PlayerTest::Drag(int fromX, int fromY, int toX, int toY) { Hands().Drag(fromX, fromY, toX, toY); }
void PlayerTest::Wheel(int x, int y, int clicks) { Hands().Wheel(x, y, clicks); }

void PlayerTest::Press(int x, int y, int button)
{
    // The pointer has to be in place before the button goes down. The button then stays held until
    // Release, which lets a scenario look at the screen in the middle of a gesture.
    Hands().MoveTo(x, y);
    Hands().Press(button);
}

void PlayerTest::Release(int button) { Hands().Release(button); }

WindowRect PlayerTest::OnEditorPage(const std::string& path, int windowWidth)
{
    constexpr double kPageDesignWidth = 1920.0;
    const WindowRect page = ControlRect("mainControl/viewDevice/editorPanel");
    const WindowRect laidOut = ControlRect(path);
    const double scale = windowWidth / kPageDesignWidth;
    // The page's own origin is kept and the offset from it is scaled, as is the size, each cut to
    // whole pixels. In a window 960 wide the scale is 0.5: a control 300 right of the page's edge
    // and 101 wide lands 150 from that edge and is 50 wide.
    return {page.x + int((laidOut.x - page.x) * scale), page.y + int((laidOut.y - page.y) * scale),
            int(laidOut.width * scale), int(laidOut.height * scale)};
}

void PlayerTest::Key(const std::string& chord)
{
    EXPECT_TRUE(Hands().Key(chord)) << "no key " << chord;
}

void PlayerTest::HoldModifier(const std::string& name, bool down)
{
    EXPECT_TRUE(Hands().HoldModifier(name, down)) << "no modifier " << name;
}

void PlayerTest::Type(const std::string& text)
{
    EXPECT_TRUE(Hands().Type(text)) << "cannot type " << text;
}

XdndDropResult PlayerTest::DropFiles(const std::vector<std::string>& paths, int x, int y)
{
    int screenX = 0, screenY = 0;
    // The drag source works in screen coordinates, while scenarios give places inside the editor's
    // window.
    Hands().ToScreen(x, y, screenX, screenY);
    XdndDragSource source(Session().GetDisplay());
    return source.Drop(paths, screenX, screenY);
}

KXTest::RgbImage PlayerTest::Capture()
{
    return KXTest::CaptureWindow(Session().GetDisplay(), Session().GetWindow());
}

KXTest::RgbImage PlayerTest::Screenshot(const std::string& name)
{
    KXTest::RgbImage image = Capture();
    WriteJudgedScreenshot(image, name);
    return image;
}

size_t PlayerTest::ChangedPixels(const KXTest::RgbImage& before, const KXTest::RgbImage& after, const WindowRect& area)
{
    size_t changed = 0;
    for (int y = area.y; y < area.Bottom(); ++y)
        for (int x = area.x; x < area.Right(); ++x)
            if (before.Contains(x, y) && after.Contains(x, y) && before.At(x, y) != after.At(x, y))
                ++changed;
    return changed;
}

size_t PlayerTest::PixelsLike(const KXTest::RgbImage& image, const WindowRect& area, uint32_t colour, int tolerance)
{
    size_t like = 0;
    for (int y = area.y; y < area.Bottom(); ++y)
        for (int x = area.x; x < area.Right(); ++x) {
            if (!image.Contains(x, y))
                continue;
            const uint32_t pixel = image.At(x, y);
            bool close = true;
            // All three parts must lie within the tolerance, bounds included. For colour 0x204060
            // and tolerance 8, 0x284060 counts (a difference of 8) and 0x294060 does not (9).
            for (const int shift : {16, 8, 0})
                close = close && std::abs(Channel(pixel, shift) - Channel(colour, shift)) <= tolerance;
            like += close ? 1 : 0;
        }
    return like;
}

size_t PlayerTest::PixelsBrighterThan(const KXTest::RgbImage& image, const WindowRect& area, int level)
{
    size_t bright = 0;
    for (int y = area.y; y < area.Bottom(); ++y)
        for (int x = area.x; x < area.Right(); ++x)
            if (image.Contains(x, y)) {
                const uint32_t pixel = image.At(x, y);
                // The brightest of the three parts decides, and it must exceed the level: at level
                // 8, 0x000900 counts and 0x080808 does not.
                bright += std::max({Channel(pixel, 16), Channel(pixel, 8), Channel(pixel, 0)}) > level ? 1 : 0;
            }
    return bright;
}

// Cuts the picture into bands one pixel thick and counts those without a single pixel brighter
// than 8. With columns set, a 1280 x 800 picture gives 1280 bands of 1 x 800. A line drawn in near
// black counts as undrawn too.
int PlayerTest::UndrawnLines(const KXTest::RgbImage& image, bool columns)
{
    const int lines = columns ? image.width : image.height, length = columns ? image.height : image.width;
    int undrawn = 0;
    for (int line = 0; line < lines; ++line) {
        const WindowRect band = columns ? WindowRect{line, 0, 1, length} : WindowRect{0, line, length, 1};
        undrawn += PixelsBrighterThan(image, band, 8) == 0 ? 1 : 0;
    }
    return undrawn;
}

bool PlayerTest::WindowDrawnToItsEdges()
{
    const ClientSize size = GetClientSize(Session().GetDisplay(), Session().GetWindow());
    const KXTest::RgbImage image = Capture();
    // The sizes are compared as well, since a picture smaller than the window could have all its
    // lines drawn and still miss the window's edge.
    return image.width == size.width && image.height == size.height && UndrawnLines(image, false) == 0
        && UndrawnLines(image, true) == 0;
}

KXTest::RgbImage PlayerTest::ScreenScreenshot(const std::string& name)
{
    // A box that has just been mapped paints a moment later: until then it shows black.
    KXTest::RgbImage image;
    // The result is not looked at: if the screen still moves after five seconds, the latest
    // picture is written all the same.
    WaitUntilStill([] { return KXTest::CaptureScreen(Session().GetDisplay()); }, std::chrono::seconds(5), image);
    WriteJudgedScreenshot(image, name);
    return image;
}

namespace {

// Turns a window's screen place into the main window's coordinates, those Click takes. With the
// main window at 160, 100, a box at 400, 300 is placed at 240, 200; a box further left or up gets
// negative values.
ShownWindow InMainWindow(const KXTest::FoundWindow& found, int originX, int originY)
{
    return {found.window, found.title,
            WindowRect{found.x - originX, found.y - originY, int(found.width), int(found.height)}};
}

} // namespace

std::vector<ShownWindow> PlayerTest::EditorDialogs()
{
    int originX = 0, originY = 0;
    Hands().ToScreen(0, 0, originX, originY);
    std::vector<ShownWindow> dialogs;
    for (const KXTest::FoundWindow& found : KXTest::FindWindowsOfProcess(Session().GetDisplay(), Session().GetEditorPid()))
        if (found.window != Session().GetWindow())
            dialogs.push_back(InMainWindow(found, originX, originY));
    return dialogs;
}

std::optional<ShownWindow> PlayerTest::WaitForWindowTitled(const std::string& text, std::chrono::milliseconds timeout)
{
    int originX = 0, originY = 0;
    // The origin is read once before the wait, so the result fits as long as the main window does
    // not move meanwhile.
    Hands().ToScreen(0, 0, originX, originY);
    std::optional<ShownWindow> shown;
    WaitUntil([&] {
        for (const KXTest::FoundWindow& found : KXTest::FindWindowsTitled(Session().GetDisplay(), text))
            if (found.window != Session().GetWindow()) {
                shown = InMainWindow(found, originX, originY);
                return true;
            }
        return false;
    }, timeout);
    return shown;
}

std::optional<ShownWindow> PlayerTest::WaitForOtherProgramWindow(std::chrono::milliseconds timeout)
{
    int originX = 0, originY = 0;
    Hands().ToScreen(0, 0, originX, originY);
    std::optional<ShownWindow> shown;
    WaitUntil([&] {
        // Listed anew at each try, because the editor may open windows of its own during the wait
        // and those must not be taken for the other program's.
        const auto editors = KXTest::FindWindowsOfProcess(Session().GetDisplay(), Session().GetEditorPid());
        for (const KXTest::FoundWindow& found : KXTest::FindWindowsTitled(Session().GetDisplay(), "")) {
            const bool editorsOwn = std::any_of(editors.begin(), editors.end(),
                                                 [&](const KXTest::FoundWindow& own) { return own.window == found.window; });
            if (!editorsOwn) {
                shown = InMainWindow(found, originX, originY);
                return true;
            }
        }
        return false;
    }, timeout);
    return shown;
}

bool PlayerTest::WaitUntilClosed(const ShownWindow& window, std::chrono::milliseconds timeout)
{
    return WaitUntil([&] {
        for (const KXTest::FoundWindow& found : KXTest::FindWindowsTitled(Session().GetDisplay(), window.title))
            if (found.window == window.id)
                return false;
        return true;
    }, timeout);
}

bool PlayerTest::WaitForStillWholeScreen(std::chrono::milliseconds timeout)
{
    KXTest::RgbImage last;
    return WaitUntilStill([] { return KXTest::CaptureScreen(Session().GetDisplay()); }, timeout, last);
}

bool PlayerTest::WaitUntilFocused(const ShownWindow& window, std::chrono::milliseconds timeout)
{
    Display* display = Session().GetDisplay();
    return WaitUntil([&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        // The focus may lie on the window itself, a child of it, or the frame the window manager put around it.
        for (Window at = focus; at != 0 && at != PointerRoot;) {
            if (at == Window(window.id))
                return true;
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            // The query fails when the window vanishes during the climb; this try then counts as
            // not focused and the next one asks for the focus again.
            if (!XQueryTree(display, at, &root, &parent, &children, &count))
                return false;
            // Xlib allocates the list of children although just the parent is wanted here, so it
            // has to be freed on each step.
            if (children != nullptr)
                XFree(children);
            at = parent == root ? 0 : parent;
        }
        return false;
    }, timeout);
}

std::string PlayerTest::SimCommand(const std::string& command)
{
    const std::optional<std::string> answer = Session().GetConsole().Execute(command);
    EXPECT_TRUE(answer.has_value()) << "the instrument's console did not answer " << command;
    // A missing answer has already failed the scenario above; the empty text lets the caller run
    // on to its end.
    return answer.value_or("");
}

std::optional<long> PlayerTest::SimCounter(const std::string& name)
{
    return StatusCounter(SimCommand("status"), name);
}

long PlayerTest::HeldValue(int id)
{
    // An answer that does not begin with a number reads as 0, the same as a held 0.
    return std::strtol(SimCommand("get " + std::to_string(id)).c_str(), nullptr, 10);
}

// Reads the value until two readings with a still screen between them agree: 40, 64, 64 ends with
// 64. If the wait runs out, the last reading is returned without that agreement.
long PlayerTest::SettledHeldValue(int id)
{
    long last = HeldValue(id);
    WaitUntil([&] {
        WaitForStillScreen();
        const long now = HeldValue(id);
        const bool same = now == last;
        last = now;
        return same;
    });
    return last;
}

std::filesystem::path PlayerTest::Home() { return Session().GetHome(); }

std::filesystem::path PlayerTest::Documents() { return Home() / "Documents/Varn/Velmora"; }

std::string PlayerTest::ReadFile(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty text and no failure, so a caller that needs the
    // file has to check for that.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

namespace {

// Decodes base64 text; characters outside its alphabet end the text.
std::string DecodeBase64(const std::string& text)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned value = 0;
    int bits = 0;
    for (const char c : text) {
        const size_t digit = alphabet.find(c);
        if (digit == std::string::npos)
            break;
        // Six bits come in per character and a byte goes out once eight are there. "TWFu" gives
        // "Man"; "TWE=" gives "Ma", as the padding ends the loop and the two bits left over are
        // dropped. Old bits shifted out at the top of value have been written by then.
        value = (value << 6) | unsigned(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(char((value >> bits) & 0xFF));
        }
    }
    return bytes;
}

} // namespace

std::string PlayerTest::ReadLibraryDocument(const std::filesystem::path& path)
{
    const std::string document = ReadFile(path);
    std::string decoded;
    const std::string open = "<string>", close = "</string>";
    // Each search goes on from the start of the text just decoded, so it finds the next opening
    // tag. An opening tag without its closing one ends the reading, with what was decoded so far
    // kept.
    for (size_t at = document.find(open); at != std::string::npos; at = document.find(open, at)) {
        at += open.size();
        const size_t end = document.find(close, at);
        if (end == std::string::npos)
            break;
        decoded += DecodeBase64(document.substr(at, end - at));
        // The line break keeps neighbouring texts apart, so a search in the result cannot match
        // across two of them.
        decoded += '\n';
    }
    return decoded;
}

} // namespace KXAcceptance
