// The editor at the edges of its window, on a large screen (2560 x 1600): maximised or sized past
// the largest size the editor lays out, the window is drawn to its last pixel; a knob in the
// middle of a drag follows the pointer across a resize; the settings panel follows the window;
// while the cable is out nothing on the editor page changes that the instrument cannot take; an
// instrument whose firmware is too old is told so.

#include "PlayerTest.h"
#include "WindowManagerRequests.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace KXAcceptance {
namespace {

const char* const kEditorButton = "mainControl/viewDevice/topPanel/editorViewModePanel/editorButton";
const char* const kSettingsButton = "mainControl/viewDevice/topPanel/settingsButton";
const char* const kResonanceKnob = "mainControl/viewDevice/editorPanel/filter/resonance";
const char* const kModTwoDestination = "mainControl/viewDevice/editorPanel/modulations/modSource2/destinationComboBox";
const char* const kModOneDestination = "mainControl/viewDevice/editorPanel/modulations/modSource1/destinationComboBox";
constexpr int kResonance = 9;
constexpr int kModTwoDestinationId = 66;
constexpr int kModOneDestinationId = 64;
// The destinations' list: 31 items, of which an open list shows 16 rows of 18 units.
constexpr int kLastDestination = 30;
constexpr int kListRowHeight = 18;
constexpr double kPageDesignWidth = 1920.0;
constexpr int kScreenWidth = 2560, kScreenHeight = 1600;
constexpr ClientSize kUsualSize{1280, 800};
// The largest window the editor lays out (its main control's largest size).
constexpr ClientSize kLargestSize{1920, 1080};
// The menu bar and the top panel above the editor page and the settings panel.
constexpr int kAboveThePage = 24 + 48;

class EdgesWindowScenarios : public PlayerTest {
public:
    static void SetUpTestSuite()
    {
        UseScreen(kScreenWidth, kScreenHeight);
        PlayerTest::SetUpTestSuite();
    }

protected:
    // Each scenario leaves the window as the next one expects it: 1280 x 800, not maximised.
    void TearDown() override
    {
        if (!Session().EditorRuns())
            return PlayerTest::TearDown();
        if (Size().width != kUsualSize.width || Size().height != kUsualSize.height) {
            RequestMaximised(Session().GetDisplay(), Session().GetWindow(), false);
            SizeWindowTo(kUsualSize);
        }
        SimCommand("replug");
        PlayerTest::TearDown();
    }

    static ClientSize Size() { return GetClientSize(Session().GetDisplay(), Session().GetWindow()); }
    static bool SizeIs(ClientSize size) { return Size().width == size.width && Size().height == size.height; }
    // Until the window manager gave the window another size than before and the editor drew it.
    static ClientSize WaitForNewSize(ClientSize before)
    {
        WaitUntil([&] { return !SizeIs(before); });
        WaitUntil(&PlayerTest::WindowDrawnToItsEdges);
        WaitForStillScreen();
        return Size();
    }
    static void SizeWindowTo(ClientSize size)
    {
        RequestClientSize(Session().GetDisplay(), Session().GetWindow(), size.width, size.height);
        EXPECT_TRUE(WaitUntil([&] { return SizeIs(size); })) << "the window stays " << Size().width << "x" << Size().height;
        EXPECT_TRUE(WaitUntil(&PlayerTest::WindowDrawnToItsEdges)) << "the editor did not draw the window to its edges";
        ASSERT_TRUE(WaitForStillScreen());
    }
    static void ShowView(const char* button)
    {
        const WindowRect rect = ControlRect(button);
        Click(rect.CentreX(), rect.CentreY());
        ASSERT_TRUE(WaitForStillScreen());
    }
    static void SetHeld(int id, int value)
    {
        SimCommand("knob " + std::to_string(id) + " " + std::to_string(value));
        ASSERT_TRUE(WaitUntil([&] { return HeldValue(id) == value; }));
        ASSERT_TRUE(WaitForStillScreen());
    }
    static void Unplug()
    {
        ASSERT_TRUE(WaitForStillScreen());
        const KXTest::RgbImage plugged = Screenshot("plugged-before-wheel-and-list-keys");
        SimCommand("unplug");
        // The not-connected notice comes over the page.
        ASSERT_TRUE(WaitUntil([&] { return ChangedPixels(plugged, Capture(), {0, kAboveThePage, 1280, 700}) > 5000; }))
            << "the editor did not notice the cable pulled out";
        ASSERT_TRUE(WaitForStillScreen());
    }
    static void Replug()
    {
        const std::optional<long> requests = SimCounter("requests");
        SimCommand("replug");
        // Asked for the preset and the global settings again, and drawn.
        ASSERT_TRUE(WaitUntil([&] { return SimCounter("requests").value_or(0) >= requests.value_or(0) + 2; }));
        ASSERT_TRUE(WaitForStillScreen());
    }
};

// The bounding box of the pixels below the top panel that differ between two pictures (the gear
// itself lights up when pressed); nullopt when none differ.
std::optional<WindowRect> DifferingBox(const KXTest::RgbImage& a, const KXTest::RgbImage& b)
{
    int left = a.width, top = a.height, right = -1, bottom = -1;
    for (int y = kAboveThePage; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x)
            if (a.At(x, y) != b.At(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return std::nullopt;
    return WindowRect{left, top, right - left + 1, bottom - top + 1};
}

// The rows of an open list in the box of what its opening changed: the box less its combo box,
// which it lies below or above.
WindowRect ListRowsIn(const WindowRect& box, const WindowRect& combo)
{
    if (box.y >= combo.y - 2)
        return WindowRect{box.x, combo.Bottom(), box.width, box.Bottom() - combo.Bottom()};
    return WindowRect{box.x, box.y, box.width, combo.y - box.y};
}

// The drop-down list of the combo box at path, opened by a click in a window of that width: the
// rectangle of its rows (what the opening changed beyond the combo box itself, below or above it);
// nullopt when no list opened.
std::optional<WindowRect> OpenListRows(const std::string& path, int windowWidth)
{
    const WindowRect combo = PlayerTest::OnEditorPage(path, windowWidth);
    const KXTest::RgbImage closed = PlayerTest::Capture();
    PlayerTest::Click(combo.CentreX(), combo.CentreY());
    const int row = int(kListRowHeight * windowWidth / kPageDesignWidth);
    std::optional<WindowRect> box;
    const bool opened = PlayerTest::WaitUntil([&] {
        PlayerTest::WaitForStillScreen();
        box = DifferingBox(closed, PlayerTest::Capture());
        return box && box->height > combo.height + 2 * row;
    });
    if (!opened)
        return std::nullopt;
    return ListRowsIn(*box, combo);
}

// Maximised through the window manager, or sized past the largest size by another program: the
// window takes the largest size the editor lays out, and the editor draws all of it (the keyboard
// along its bottom, the output section at its right), no black band beside or below the page.
TEST_F(EdgesWindowScenarios, AWindowAskedToGrowPastTheLargestSizeIsDrawnToItsEdges)
{
    ShowView(kEditorButton);
    struct Case {
        const char* shot;
        std::function<void()> grow;
    };
    const Case cases[] = {
        {"window-maximised-2560x1600", [] { RequestMaximised(Session().GetDisplay(), Session().GetWindow(), true); }},
        {"window-sized-2400x1500", [] { RequestClientSize(Session().GetDisplay(), Session().GetWindow(), 2400, 1500); }},
    };
    for (const Case& grown : cases) {
        SCOPED_TRACE(grown.shot);
        grown.grow();
        const ClientSize size = WaitForNewSize(kUsualSize);
        const KXTest::RgbImage image = Screenshot(grown.shot);
        EXPECT_EQ(size.width, kLargestSize.width);
        EXPECT_EQ(size.height, kLargestSize.height);
        const WindowRect bottomBand{0, size.height - 80, size.width, 80};
        const WindowRect rightBand{size.width - 80, kAboveThePage, 80, size.height - kAboveThePage};
        EXPECT_GT(PixelsBrighterThan(image, bottomBand, 60), size_t(size.width)) << "the bottom of the window is not drawn";
        EXPECT_GT(PixelsBrighterThan(image, rightBand, 60), size_t(size.height) / 4) << "the right of the window is not drawn";
        RequestMaximised(Session().GetDisplay(), Session().GetWindow(), false);
        SizeWindowTo(kUsualSize);
    }
}

// A knob in the middle of a drag when the window changes size: the next pixel of the pointer's
// travel turns it by one pixel's worth, measured in the knob's new place, not by the distance the
// knob itself moved with the new layout.
TEST_F(EdgesWindowScenarios, AKnobDragFollowsThePointerAcrossAResizeAndAMaximise)
{
    ShowView(kEditorButton);
    SetHeld(kResonance, 4096);
    const WindowRect knob = OnEditorPage(kResonanceKnob);
    Press(knob.CentreX(), knob.CentreY());
    MoveBy(0, -2);
    ASSERT_TRUE(WaitUntil([] { return HeldValue(kResonance) != 4096; })) << "the drag did not turn the knob";
    const long dragged = SettledHeldValue(kResonance);
    // A pixel of travel is worth 64 of the knob's 8191, whatever its size on the screen.
    constexpr long kOnePixelOrTwo = 2 * 8191 / 127;
    struct Case {
        const char* shot;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"knob-drag-after-resize", [] { RequestClientSize(Session().GetDisplay(), Session().GetWindow(), 1024, 640); }},
        {"knob-drag-after-maximise", [] { RequestMaximised(Session().GetDisplay(), Session().GetWindow(), true); }},
    };
    long before = dragged;
    for (const Case& change : cases) {
        SCOPED_TRACE(change.shot);
        const ClientSize was = Size();
        change.change();
        WaitForNewSize(was);
        EXPECT_EQ(SettledHeldValue(kResonance), before) << "the new layout alone turned the knob";
        MoveBy(0, -1);
        const long after = SettledHeldValue(kResonance);
        Screenshot(change.shot);
        EXPECT_LE(std::labs(after - before), kOnePixelOrTwo) << "one pixel of travel took the knob from " << before << " to " << after;
        before = after;
    }
    Release();
}

// The settings panel at the smallest window, a small one and a large one: the whole panel lies in
// the window, in its middle, at a size that follows the window's, and its MIDI page, the tab that
// holds the most rows, shows inside the window too.
TEST_F(EdgesWindowScenarios, TheSettingsPanelFollowsTheWindow)
{
    ShowView(kEditorButton);
    const WindowRect gear = ControlRect(kSettingsButton);
    for (const ClientSize size : {ClientSize{1024, 640}, ClientSize{960, 540}, ClientSize{1600, 980}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(name);
        SizeWindowTo(size);
        // The gear keeps its distance from the window's right edge.
        const int gearX = gear.CentreX() + size.width - kUsualSize.width, gearY = gear.CentreY();
        const KXTest::RgbImage hidden = Capture();
        Click(gearX, gearY);
        ASSERT_TRUE(WaitForStillScreen());
        const KXTest::RgbImage shown = Screenshot("settings-panel-" + name);
        const std::optional<WindowRect> panel = DifferingBox(hidden, shown);
        ASSERT_TRUE(panel) << "the gear showed no panel";
        EXPECT_GE(panel->x, 8);
        EXPECT_GE(panel->y, kAboveThePage);
        EXPECT_LE(panel->Right(), size.width - 8) << "the panel runs past the window's right edge";
        EXPECT_LE(panel->Bottom(), size.height - 8) << "the panel runs past the window's bottom edge";
        EXPECT_LE(std::abs(panel->x - (size.width - panel->Right())), 8) << "the panel is off-centre";
        EXPECT_GE(panel->width, size.width * 6 / 10) << "the panel is small in the window";
        // The MIDI tab, third of the tab buttons along the panel's top, at the panel's scale.
        const double scale = panel->width / 1000.0;
        const KXTest::RgbImage onGlobal = shown;
        Click(panel->x + int(262 * scale), panel->y + int(45 * scale));
        ASSERT_TRUE(WaitForStillScreen());
        const KXTest::RgbImage onMidi = Screenshot("settings-panel-midi-" + name);
        const std::optional<WindowRect> page = DifferingBox(onGlobal, onMidi);
        EXPECT_TRUE(page) << "the MIDI tab did not open";
        if (page) {
            EXPECT_LE(page->Bottom(), panel->Bottom()) << "the MIDI page runs out of its panel";
            EXPECT_LE(page->Right(), panel->Right());
        }
        // Back on its first tab, and closed by the gear.
        Click(panel->x + int(62 * scale), panel->y + int(45 * scale));
        ASSERT_TRUE(WaitForStillScreen());
        Click(gearX, gearY);
        ASSERT_TRUE(WaitForStillScreen());
    }
}

// The cable out: the wheel over a dimmed knob and the keys of a list left open reach nothing the
// instrument could take, and the page shows none of them; after the replug the page shows what
// the instrument holds.
TEST_F(EdgesWindowScenarios, WhileTheCableIsOutNoInputChangesTheValuesOnThePage)
{
    ShowView(kEditorButton);
    SetHeld(kResonance, 7485);
    SetHeld(kModTwoDestinationId, 2);   // "OSC 2 Freq"
    const WindowRect knob = OnEditorPage(kResonanceKnob);
    const WindowRect list = OnEditorPage(kModTwoDestination);
    const KXTest::RgbImage plugged = Capture();

    // The MOD 2 list opened while the instrument is there. The knob is judged against the page with
    // the list open: the list holds the keyboard's focus from here on, as it does at the end, where a
    // knob clicked earlier would have shown its focus frame in the first picture.
    Click(list.CentreX(), list.CentreY());
    ASSERT_TRUE(WaitUntil([&] { return ChangedPixels(plugged, Capture(), {list.x, list.Bottom(), list.width, 40}) > 100; }))
        << "the list did not open";
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage pluggedListOpen = Capture();
    Unplug();
    const KXTest::RgbImage unplugged = Capture();
    Key("Down");
    Key("Down");
    Key("Return");
    ASSERT_TRUE(WaitForStillScreen());
    for (int notch = 0; notch < 10; ++notch)
        Wheel(knob.CentreX(), knob.CentreY(), 1);
    // The pointer leaves the knob for the empty band below the page: resting on the knob, it has
    // the knob's value tip shown over it after a moment, in the pictures judged below.
    MoveTo(kUsualSize.width / 2, kUsualSize.height - 20);
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage afterInput = Screenshot("unplugged-after-wheel-and-list-keys");
    EXPECT_EQ(ChangedPixels(unplugged, afterInput, knob), 0u) << "the wheel turned the knob the instrument cannot hear";
    EXPECT_EQ(ChangedPixels(unplugged, afterInput, list), 0u) << "the list keys chose another destination";

    Replug();
    EXPECT_EQ(HeldValue(kResonance), 7485);
    EXPECT_EQ(HeldValue(kModTwoDestinationId), 2);
    const KXTest::RgbImage replugged = Screenshot("replugged-after-wheel-and-list-keys");
    EXPECT_EQ(ChangedPixels(pluggedListOpen, replugged, knob), 0u) << "after the replug the knob shows another value than the instrument's";
    EXPECT_EQ(ChangedPixels(plugged, replugged, list), 0u) << "after the replug the list shows another destination";
}

// An instrument that answers with a firmware older than the editor takes gets a notice of its
// own over the page, not the one of an instrument that is not there; with a firmware the editor
// takes, the same instrument is taken at the next attempt.
TEST_F(EdgesWindowScenarios, AnInstrumentWithTooOldFirmwareGetsANoticeOfItsOwn)
{
    ShowView(kEditorButton);
    const std::string status = SimCommand("status");
    const std::string firmware = status.substr(0, status.find(';')).substr(std::string("firmware ").size());
    Unplug();
    const KXTest::RgbImage away = Screenshot("notice-instrument-not-there");
    const WindowRect page{0, kAboveThePage, kUsualSize.width, kUsualSize.height - kAboveThePage};

    SimCommand("firmware 1.0.0.11");
    const long asked = SimCounter("identity").value_or(0);
    const long requests = SimCounter("requests").value_or(0);
    SimCommand("replug");
    ASSERT_TRUE(WaitUntil([&] { return SimCounter("identity").value_or(0) > asked; })) << "the editor did not ask who is there";
    EXPECT_TRUE(WaitUntil([&] { return ChangedPixels(away, Capture(), page) > 200; }))
        << "the notice of a too old firmware is the one of an instrument that is not there";
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("notice-firmware-too-old");
    EXPECT_EQ(SimCounter("requests").value_or(0), requests) << "a too old instrument was asked for its data";

    SimCommand("firmware " + firmware);
    EXPECT_TRUE(WaitUntil([&] { return SimCounter("requests").value_or(0) >= requests + 2; }))
        << "the instrument with firmware " << firmware << " was not taken";
    ASSERT_TRUE(WaitForStillScreen());
    EXPECT_GT(ChangedPixels(away, Capture(), page), 5000u) << "the notice stayed over the page";
}

// The destinations' list, longer than an open list shows: its edge shows where in the list the
// rows are, the wheel scrolls it, Home and End take it to its first and its last item, which
// Return then chooses.
TEST_F(EdgesWindowScenarios, AnOpenListShowsWhereItIsAndTheWheelHomeAndEndMoveIt)
{
    ShowView(kEditorButton);
    SetHeld(kModOneDestinationId, 0);
    const std::optional<WindowRect> rows = OpenListRows(kModOneDestination, kUsualSize.width);
    ASSERT_TRUE(rows) << "the list did not open";
    const int row = int(kListRowHeight * kUsualSize.width / kPageDesignWidth);
    // The pointer rests on the fourth row; the rows from the sixth on show no selection then.
    const int pointerY = rows->y + 3 * row + row / 2;
    const WindowRect texts{rows->x, rows->y + 5 * row, rows->width * 8 / 10, rows->height - 6 * row};
    const WindowRect edge{rows->Right() - rows->width / 10, rows->y, rows->width / 10, rows->height};
    MoveTo(rows->x + rows->width / 3, pointerY);
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage top = Screenshot("list-open-at-its-top");
    for (int notch = 0; notch < 20; ++notch)
        Wheel(rows->x + rows->width / 3, pointerY, -1);
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage wheeled = Screenshot("list-wheeled-to-its-end");
    EXPECT_GT(ChangedPixels(top, wheeled, texts), size_t(texts.width)) << "the wheel did not scroll the list";
    EXPECT_GT(ChangedPixels(top, wheeled, edge), size_t(edge.height) / 2) << "nothing on the list shows that it moved on";
    // Less than a row of text: a list one row off changes several hundred pixels there.
    const size_t same = size_t(texts.width);
    Key("Home");
    ASSERT_TRUE(WaitForStillScreen());
    EXPECT_LE(ChangedPixels(top, Screenshot("list-home"), texts), same) << "Home did not bring the first items back";
    Key("End");
    ASSERT_TRUE(WaitForStillScreen());
    EXPECT_LE(ChangedPixels(wheeled, Screenshot("list-end"), texts), same) << "End did not show the last items";
    Key("Return");
    EXPECT_TRUE(WaitUntil([] { return HeldValue(kModOneDestinationId) == kLastDestination; }))
        << "End and Return chose " << HeldValue(kModOneDestinationId) << ", not the last destination";
    ASSERT_TRUE(WaitForStillScreen());
    // Home and Return choose the first again.
    ASSERT_TRUE(OpenListRows(kModOneDestination, kUsualSize.width));
    Key("Home");
    Key("Return");
    EXPECT_TRUE(WaitUntil([] { return HeldValue(kModOneDestinationId) == 0; }))
        << "Home and Return chose " << HeldValue(kModOneDestinationId) << ", not the first destination";
    ASSERT_TRUE(WaitForStillScreen());
}

// The list opened at the smallest and at the largest window, and a list left open while the
// window changes size: it lies whole in the window, each of its 16 rows there, under or over
// its combo box in the new layout.
TEST_F(EdgesWindowScenarios, AListOpenedAfterAResizeOrOpenAcrossOneLiesWholeInTheWindow)
{
    ShowView(kEditorButton);
    SetHeld(kModOneDestinationId, 0);
    const auto judge = [](const WindowRect& rows, ClientSize size, const std::string& shot) {
        SCOPED_TRACE(shot);
        Screenshot(shot);
        const WindowRect combo = OnEditorPage(kModOneDestination, size.width);
        const int row = int(kListRowHeight * size.width / kPageDesignWidth);
        EXPECT_GE(rows.height, 15 * row) << "the list shows fewer than its 16 rows";
        EXPECT_LE(rows.Bottom(), size.height - 2) << "the list runs past the window's bottom";
        EXPECT_GE(rows.y, kAboveThePage);
        EXPECT_LE(std::abs(rows.x - combo.x), 2) << "the list is not under its combo box";
        EXPECT_TRUE(rows.y >= combo.Bottom() - 2 || rows.Bottom() <= combo.y + 2) << "the list covers its combo box";
    };
    for (const ClientSize size : {ClientSize{960, 540}, ClientSize{1920, 1080}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SizeWindowTo(size);
        const std::optional<WindowRect> rows = OpenListRows(kModOneDestination, size.width);
        ASSERT_TRUE(rows) << name << ": the list did not open";
        judge(*rows, size, "list-opened-at-" + name);
        Key("Escape");
        ASSERT_TRUE(WaitForStillScreen());
    }
    // Open at the usual size, then the window changes size under it: the list closes, or, when
    // it stays open, it lies whole in the new window as a list opened there does.
    for (const ClientSize size : {ClientSize{960, 540}, ClientSize{1920, 1080}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SizeWindowTo(kUsualSize);
        ASSERT_TRUE(OpenListRows(kModOneDestination, kUsualSize.width)) << "the list did not open";
        RequestClientSize(Session().GetDisplay(), Session().GetWindow(), size.width, size.height);
        ASSERT_TRUE(WaitUntil([&] { return SizeIs(size); }));
        ASSERT_TRUE(WaitForStillScreen());
        const KXTest::RgbImage resized = Screenshot("list-across-resize-to-" + name);
        Key("Escape");
        ASSERT_TRUE(WaitForStillScreen());
        if (const std::optional<WindowRect> left = DifferingBox(Capture(), resized))
            judge(ListRowsIn(*left, OnEditorPage(kModOneDestination, size.width)), size, "list-left-open-at-" + name);
    }
    Key("Escape");
    ASSERT_TRUE(WaitForStillScreen());
}

// A player who resizes the window again and again: back at the usual size, an open list shows
// its 16 rows, as it did before the first resize.
TEST_F(EdgesWindowScenarios, AListOpenedAfterManyResizesShowsItsSixteenRows)
{
    ShowView(kEditorButton);
    SetHeld(kModOneDestinationId, 0);
    const int row = int(kListRowHeight * kUsualSize.width / kPageDesignWidth);
    const auto openRows = [](const std::string& shot) {
        const std::optional<WindowRect> rows = OpenListRows(kModOneDestination, kUsualSize.width);
        Screenshot(shot);
        Key("Escape");
        PlayerTest::WaitForStillScreen();
        return rows;
    };
    SizeWindowTo(kUsualSize);
    const std::optional<WindowRect> before = openRows("list-before-many-resizes");
    ASSERT_TRUE(before) << "the list did not open";
    EXPECT_GE(before->height, 16 * row - row / 2) << "the list shows fewer than its 16 rows before any resize";
    for (int round = 0; round < 3; ++round)
        for (const ClientSize size : {ClientSize{960, 540}, ClientSize{1100, 690}, ClientSize{1700, 1000},
                                      ClientSize{1024, 640}, ClientSize{1920, 1080}})
            SizeWindowTo(size);
    SizeWindowTo(kUsualSize);
    const std::optional<WindowRect> after = openRows("list-after-many-resizes");
    ASSERT_TRUE(after) << "the list did not open after the resizes";
    EXPECT_EQ(after->height, before->height) << "the list's rows changed height across the resizes";
}

// Pixels of a rectangle that are black or nearly: nothing drew them.
size_t BlackPixels(const KXTest::RgbImage& image, const WindowRect& area)
{
    return size_t(area.width) * size_t(area.height) - PlayerTest::PixelsBrighterThan(image, area, 8);
}

// A window wider than the page's proportions: the page is scaled to the width only (as its
// sections are laid out for one width) and the room below it shows the view's dark background, as
// the margins beside the sections do: nothing black, nothing bright left over from another frame.
TEST_F(EdgesWindowScenarios, TheRoomBelowAPageScaledToTheWidthShowsItsBackground)
{
    ShowView(kEditorButton);
    for (const ClientSize size : {ClientSize{1920, 1080}, ClientSize{1280, 1000}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(name);
        SizeWindowTo(size);
        const KXTest::RgbImage image = Screenshot("page-and-room-below-" + name);
        // Below the keyboard and the arpeggiator, the page's last sections (990 units down the
        // page), at the page's scale.
        const int pageBottom = kAboveThePage + int(1000.0 * size.width / kPageDesignWidth);
        const WindowRect below{0, pageBottom, size.width, size.height - pageBottom};
        ASSERT_GT(below.height, 0);
        EXPECT_EQ(BlackPixels(image, below), 0u) << "the room below the page is black";
        EXPECT_EQ(PixelsBrighterThan(image, below, 0x40), 0u) << "the room below the page shows more than its background";
    }
    SizeWindowTo(kUsualSize);
}

} // namespace
} // namespace KXAcceptance
