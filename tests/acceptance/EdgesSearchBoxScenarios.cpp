// The presets' search box under the mouse and the keys: a click places the caret where it lands, a
// text longer than the box scrolls to the caret, a drag, a double click and Shift+Home/End select,
// and typing replaces what they selected. Driven by the X server's mouse and keys; judged by the
// rows the search leaves in the list and the box's picture.

#include "PlayerSteps.h"
#include "PlayerTest.h"

#include <functional>
#include <string>
#include <vector>

namespace KXAcceptance {
namespace {

const std::string kBrowser = "mainControl/viewDevice/libarian/tabControl/pageHolder/presets/presetsBrowserPanel";
const std::string kSearchFrame = kBrowser + "/searchTextBox";
const std::string kList = kBrowser + "/presetsMultiColumnListBox";
constexpr int kHeaderHeight = 22;
constexpr int kRowHeight = 22;
constexpr int kTextLevel = 150;
constexpr size_t kTextOfARow = 150;

class EdgesSearchBoxScenarios : public PlayerTest {
protected:
    // The text box inside the search frame: 30 from the frame's left (the icon's place), 10 from
    // its right, 3 from its top, 18 high.
    static WindowRect SearchBox()
    {
        const WindowRect frame = ControlRect(kSearchFrame);
        return {frame.x + 30, frame.y + 3, frame.width - 40, 18};
    }
    static WindowRect Row(int index)
    {
        const WindowRect list = ControlRect(kList);
        return {list.x + 24, list.y + kHeaderHeight + index * kRowHeight, list.width - 40, kRowHeight};
    }
    static bool RowShows(int index) { return PixelsBrighterThan(Capture(), Row(index), kTextLevel) > kTextOfARow; }
    // One preset listed: the search reads "Velvet", which one factory preset's name holds.
    static bool OneRowListed()
    {
        return WaitUntil([] { return RowShows(0) && !RowShows(1); }, std::chrono::seconds(10));
    }
    static void EmptyTheBox()
    {
        const WindowRect box = SearchBox();
        Click(box.CentreX(), box.CentreY());
        Key("ctrl+a");
        Key("BackSpace");
        WaitUntil([] { return RowShows(5); });
    }
    // The rightmost column of the box that shows text (or the caret just after it): the end of
    // what was typed so far, where a pointer lands between its last character and the next one.
    static int TextEnd()
    {
        EXPECT_TRUE(WaitForStillScreen());
        const KXTest::RgbImage image = Capture();
        const WindowRect box = SearchBox();
        for (int x = box.Right() - 1; x > box.x; --x)
            if (PixelsBrighterThan(image, {x, box.y, 1, box.height}, kTextLevel) > 0)
                return x;
        return box.x;
    }
    void TearDown() override
    {
        EmptyTheBox();
        PlayerTest::TearDown();
    }
};

TEST_F(EdgesSearchBoxScenarios, AClickPlacesTheCaretWhereItLands)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    EmptyTheBox();
    const WindowRect box = SearchBox();
    Type("elvet");
    ASSERT_TRUE(WaitForStillScreen());
    // The caret stands after the text; a click at the box's left edge puts it before the "e".
    Click(box.x + 1, box.CentreY());
    Type("V");
    const bool listed = OneRowListed();
    Screenshot("edges-search-caret-clicked");
    EXPECT_TRUE(listed) << "the letter was not typed where the click put the caret";
}

TEST_F(EdgesSearchBoxScenarios, ALongTextScrollsToTheCaret)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    EmptyTheBox();
    const WindowRect box = SearchBox();
    Type(std::string(60, 'a'));
    ASSERT_TRUE(WaitForStillScreen());
    const KXTest::RgbImage filled = Capture();
    // The box's right end, where the caret stands.
    const WindowRect end{box.Right() - 40, box.y, 36, box.height};
    Type("MMMMMMMMMM");
    ASSERT_TRUE(WaitForStillScreen());
    Screenshot("edges-search-long-text");
    EXPECT_GT(ChangedPixels(filled, Capture(), end), 30u) << "the typed letters went on out of sight";
}

// Each way of selecting leaves "Velvet Hammer" or a part of it once the letters typed over the
// selection replaced it; a selection that took other characters, or none, leaves no row.
struct SelectionCase
{
    const char* name;
    std::function<void()> select;
    const char* typedOver;
};

TEST_F(EdgesSearchBoxScenarios, WhatTheMouseOrShiftHomeEndSelectsIsReplacedByTyping)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    const WindowRect box = SearchBox();
    const std::vector<SelectionCase> cases = {
        {"drag-left-to-right", [&] {
             Type("MMM");
             const int end = TextEnd();
             Type("elvet H");
             Drag(box.x + 1, box.CentreY(), end, box.CentreY());
         }, "V"},
        {"drag-right-to-left", [&] {
             Type("Velvet H");
             const int end = TextEnd();
             Type("MMM");
             // Pressed a little right of the text's end, let go between the "H" and the "M"s.
             Drag(TextEnd() + 6, box.CentreY(), end, box.CentreY());
         }, "ammer"},
        {"double-click", [&] {
             // The word at the box's left, far from the click in its middle that emptied it: a
             // double click near a click just before is that click's second and third.
             Type("MMM");
             const int end = TextEnd();
             Type(" Hammer");
             DoubleClick(end - 4, box.CentreY());
         }, "Velvet"},
        {"shift-home", [&] {
             Type("MMMelvet H");
             for (int i = 0; i < 7; ++i)
                 Key("Left");
             Key("shift+Home");
         }, "V"},
        {"shift-end", [&] {
             Type("Velvet HMMM");
             Key("Home");
             for (int i = 0; i < 8; ++i)
                 Key("Right");
             Key("shift+End");
         }, "ammer"},
    };
    for (const SelectionCase& selection : cases) {
        EmptyTheBox();
        selection.select();
        EXPECT_TRUE(WaitForStillScreen());
        Screenshot(std::string("edges-search-selecting-") + selection.name);
        Type(selection.typedOver);
        const bool listed = OneRowListed();
        Screenshot(std::string("edges-search-selected-") + selection.name);
        EXPECT_TRUE(listed) << selection.name << ": the typed letters did not replace the selected ones";
    }
}

} // namespace
} // namespace KXAcceptance
