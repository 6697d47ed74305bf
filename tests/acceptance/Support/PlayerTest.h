#pragma once
// The player's suite's fixture: one sitting (desktop, instrument, editor) per test suite, shared by
// its scenarios, and the hands and eyes a scenario uses on it. Scenarios never call into the
// program: they move the pointer, press keys, drop files, and judge the screen, the instrument's
// console and the files in HOME.
//
//   class SearchScenarios : public KXAcceptance::PlayerTest {};
//   TEST_F(SearchScenarios, TypedTextFiltersTheList) {
//       Click(kSearchBox.CentreX(), kSearchBox.CentreY());
//       Type("Steel");
//       EXPECT_TRUE(WaitUntil([&] { return ...; }));
//       Screenshot("search-filtered");
//   }

#include "EditorSession.h"
#include "ShippedLayout.h"
#include "WindowRect.h"
#include "XInputDriver.h"
#include "XWindowQueries.h"
#include "XdndDragSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace KXAcceptance {

// A window other than the editor's main one: a dialog, a message box, a file chooser. rect is in
// the main window's coordinates, so the hands reach its controls with the same calls.
struct ShownWindow
{
    KXTest::XWindowId id = 0;
    std::string title;
    WindowRect rect;
};

class PlayerTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // The screen of the next sitting, for a suite whose player sits at another screen: called from
    // the suite's own SetUpTestSuite before PlayerTest's. The sitting after it has the usual one.
    static void UseScreen(int width, int height);
    // The same for a sitting whose HOME/Documents is a disk with room for this many kilobytes
    // (Session().GetDocumentsDisk() is null where the machine lets no one mount one).
    static void UseSmallDocumentsDisk(size_t kilobytes);
    // The same for a sitting on a desktop without a window manager: nothing frames the editor's
    // window, and any program may give it any size.
    static void UseNoWindowManager();
    // The same for a player with his own language ("de_DE.UTF-8") and keyboard layout ("de").
    static void UseLanguage(const std::string& locale, const std::string& keyboardLayout);
    // The same for a desktop that sets X resources ("Xft.dpi:\t192\n").
    static void UseResources(const std::string& resources);
    // The same for a sitting whose editor opens at a size of its own choosing (not 1280 x 800).
    static void UseAnyWindowSize();

    // The helpers are public so that a scenario file's own free functions can use them too.

    // --- waiting
    // Polls until the condition holds; false when the time ran out. Scenarios wait on what they
    // can see, never for a fixed time.
    static bool WaitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Until two screenshots taken a moment apart are the same (the editor drew what it had to).
    static bool WaitForStillScreen(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The same for the whole screen: other programs' windows (a file chooser) drew what they had to.
    static bool WaitForStillWholeScreen(std::chrono::milliseconds timeout = std::chrono::seconds(20));

    // --- hands (window coordinates; the window is 1280 x 800)
    static void MoveTo(int x, int y);
    static void MoveBy(int dx, int dy);   // from where the pointer is on the screen
    static void Click(int x, int y, int button = 1);
    static void DoubleClick(int x, int y);
    static void Drag(int fromX, int fromY, int toX, int toY);
    // A button held down at the point, and let go wherever the pointer is then.
    static void Press(int x, int y, int button = 1);
    static void Release(int button = 1);
    static void Wheel(int x, int y, int clicks);   // > 0 up, < 0 down
    static void Key(const std::string& chord);     // "ctrl+s", "Return", "Down", "BackSpace"
    static void Type(const std::string& text);
    static void HoldModifier(const std::string& name, bool down);   // "shift", "ctrl", "alt"
    static XdndDropResult DropFiles(const std::vector<std::string>& paths, int x, int y);

    // Where a control of the editor page shows in the window: its laid-out place (the page is laid
    // out 1920 wide) scaled with the page to the window's width (1280 unless said).
    static WindowRect OnEditorPage(const std::string& path, int windowWidth = 1280);

    // --- eyes
    // The window as the screen shows it, written to build/screenshots/acceptance/NAME.png.
    static KXTest::RgbImage Screenshot(const std::string& name);
    static KXTest::RgbImage Capture();   // the same, not written
    // Pixels of a rectangle that differ from the same rectangle of another picture.
    static size_t ChangedPixels(const KXTest::RgbImage& before, const KXTest::RgbImage& after, const WindowRect& area);
    // Pixels of a rectangle close to a colour (each channel within tolerance).
    static size_t PixelsLike(const KXTest::RgbImage& image, const WindowRect& area, uint32_t colour, int tolerance = 16);
    // Pixels of a rectangle whose brightest channel is above level (text on the dark panels).
    static size_t PixelsBrighterThan(const KXTest::RgbImage& image, const WindowRect& area, int level);
    // The rows (or, with columns, the columns) of a picture with no drawn pixel, black or nearly:
    // bands nothing drew.
    static int UndrawnLines(const KXTest::RgbImage& image, bool columns);
    // The editor has drawn its window at the size it has now: a window grown shows black bands
    // where the editor has not painted yet, which a still screen alone does not tell.
    static bool WindowDrawnToItsEdges();
    // The whole screen (message boxes may be wider than the window), to NAME.png.
    static KXTest::RgbImage ScreenScreenshot(const std::string& name);

    // --- other windows
    static std::vector<ShownWindow> EditorDialogs();   // the editor's windows besides its main one
    // The first window (any program's) whose title contains the text, once it shows.
    static std::optional<ShownWindow> WaitForWindowTitled(const std::string& text,
                                                          std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The first titled window of another program than the editor (a file chooser), once it shows.
    static std::optional<ShownWindow> WaitForOtherProgramWindow(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    static bool WaitUntilClosed(const ShownWindow& window, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Until the X server gives the window (or a child of it) the keyboard: keys typed before go elsewhere.
    static bool WaitUntilFocused(const ShownWindow& window, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // --- the instrument and the files
    static std::string SimCommand(const std::string& command);
    static std::optional<long> SimCounter(const std::string& name);   // of "status": "stores", "loads", ...
    static long HeldValue(int id);   // the value the instrument holds for a parameter id
    // The same once it stays the same while the screen is still.
    static long SettledHeldValue(int id);
    static std::filesystem::path Home();
    static std::filesystem::path Documents();   // HOME/Documents/Varn/Velmora
    static std::string ReadFile(const std::filesystem::path& path);
    // A library document (ZirazoLibrary.xml, PacksLibrary.xml) with its entries, stored as base64
    // text, decoded: the names of presets and packs can be looked for in it.
    static std::string ReadLibraryDocument(const std::filesystem::path& path);

    static EditorSession& Session();
    // The editor again after a scenario ended or hung it; fails the scenario when it cannot start.
    static void RestartEditor();

protected:
    void SetUp() override;
    // After a failed scenario the next one meets a fresh editor and instrument: what the failure
    // left (a message box still open, whose loop holds back what the instrument sends; a page
    // half-way through a change) would fail the scenarios after it too.
    void TearDown() override;

private:
    static XInputDriver& Hands();
};

} // namespace KXAcceptance
