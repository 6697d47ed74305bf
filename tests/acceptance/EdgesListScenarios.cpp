// The presets list at its edges: a sort chosen by a header holds while the player stars, tags and
// removes presets, so the rows stay where the player sees them. Judged by the rows' pictures and
// the files in HOME.

#include "PlayerSteps.h"
#include "PlayerTest.h"

#include <algorithm>
#include <set>

namespace KXAcceptance {
namespace {

namespace fs = std::filesystem;

const std::string kPresetsPage = "mainControl/viewDevice/libarian/tabControl/pageHolder/presets";
const std::string kList = kPresetsPage + "/presetsBrowserPanel/presetsMultiColumnListBox";
const std::string kRemoveButton = kPresetsPage + "/zirazoEditPanel/toolbarPanel/removeZirazoButton";
// The entry editor's first tag toggle, "Brevandel", as the shipped layout draws it at 1280 x 800.
const WindowRect kFirstTagToggle{842, 380, 128, 18};
constexpr int kHeaderHeight = 22;
constexpr int kRowHeight = 22;
constexpr int kRowsCompared = 12;
// The star's cell at the start of each row, left out of a row's picture.
constexpr int kStarWidth = 24;

// Two pictures of one row: the same text, whatever shading the focus leaves on one cell of it.
::testing::AssertionResult SameRow(size_t shown, size_t expected)
{
    const size_t larger = std::max(shown, expected), smaller = std::min(shown, expected);
    if ((larger - smaller) * 25 <= larger)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << shown << " light pixels where the row had " << expected;
}

class EdgesListScenarios : public PlayerTest {
protected:
    static WindowRect Row(int row)
    {
        const WindowRect list = ControlRect(kList);
        return WindowRect{list.x + kStarWidth, list.y + kHeaderHeight + row * kRowHeight, list.width - kStarWidth - 20, kRowHeight};
    }
    // How each shown row looks: the light pixels of its text, row by row.
    // With the pointer off the list, so that no row shows the hover.
    static std::vector<size_t> RowPictures()
    {
        const WindowRect list = ControlRect(kList);
        MoveTo(list.CentreX(), list.y - 40);
        WaitForStillScreen();
        return RowPictures(Capture());
    }
    static std::vector<size_t> RowPictures(const KXTest::RgbImage& image)
    {
        std::vector<size_t> rows;
        for (int row = 0; row < kRowsCompared; ++row)
            rows.push_back(PixelsBrighterThan(image, Row(row), 150));
        return rows;
    }
    // Names sorted from Z to A: not the library's own order.
    static void SortByNameDescending()
    {
        const WindowRect list = ControlRect(kList);
        for (int click = 0; click < 2; ++click) {
            Click(list.x + 120, list.y + kHeaderHeight / 2);
            ASSERT_TRUE(WaitForStillScreen());
        }
        ScrollToTop(list);
    }
    static std::set<std::string> PresetFiles()
    {
        std::set<std::string> names;
        for (const fs::directory_entry& file : fs::directory_iterator(Documents() / "Zirazos"))
            names.insert(file.path().filename().string());
        return names;
    }
};

TEST_F(EdgesListScenarios, AStarKeepsTheSortedRowsInPlace)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    SortByNameDescending();
    const std::vector<size_t> sorted = RowPictures();
    Screenshot("edges-list-sorted-descending");
    const fs::path libraryFile = Documents() / "ZirazoLibrary.xml";
    const std::string libraryBefore = ReadFile(libraryFile);
    const WindowRect list = ControlRect(kList);
    const int starred = 3;
    Click(list.x + 11, Row(starred).CentreY());
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(libraryFile) != libraryBefore; })) << "the star was not kept";
    ASSERT_TRUE(WaitForStillScreen());
    const std::vector<size_t> afterStar = RowPictures();
    Screenshot("edges-list-starred-in-place");
    for (int row = 0; row < kRowsCompared; ++row)
        if (row != starred) { // the starred row is also the selected one now
            EXPECT_TRUE(SameRow(afterStar[size_t(row)], sorted[size_t(row)])) << "row " << row << " moved";
        }
    // The star off again, and the rows still in place.
    const std::string starredLibrary = ReadFile(libraryFile);
    Click(list.x + 11, Row(starred).CentreY());
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(libraryFile) != starredLibrary; }));
    ASSERT_TRUE(WaitForStillScreen());
    const std::vector<size_t> afterUnstar = RowPictures();
    for (int row = 0; row < kRowsCompared; ++row)
        if (row != starred) {
            EXPECT_TRUE(SameRow(afterUnstar[size_t(row)], sorted[size_t(row)])) << "row " << row << " moved";
        }
}

// A tag toggled in the entry editor goes through the same rebuild of the list as a star: the rows
// keep the sort, and the toggled row shows its tag in place.
TEST_F(EdgesListScenarios, ATagToggleKeepsTheSortedRowsInPlace)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    SortByNameDescending();
    const int tagged = 4;
    Click(Row(tagged).x + 60, Row(tagged).CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    const std::vector<size_t> before = RowPictures();
    const fs::path libraryFile = Documents() / "ZirazoLibrary.xml";
    const std::string libraryBefore = ReadFile(libraryFile);
    Click(kFirstTagToggle.CentreX(), kFirstTagToggle.CentreY());
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(libraryFile) != libraryBefore; })) << "the tag was not kept";
    const std::vector<size_t> afterTag = RowPictures();
    Screenshot("edges-list-tagged-in-place");
    for (int row = 0; row < kRowsCompared; ++row)
        if (row != tagged) {
            EXPECT_TRUE(SameRow(afterTag[size_t(row)], before[size_t(row)])) << "row " << row << " moved";
        }
    EXPECT_FALSE(SameRow(afterTag[size_t(tagged)], before[size_t(tagged)])) << "the toggled row does not show the tag";

    // The tag off again: the row is as it was, the others still in place.
    const std::string taggedLibrary = ReadFile(libraryFile);
    Click(kFirstTagToggle.CentreX(), kFirstTagToggle.CentreY());
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(libraryFile) != taggedLibrary; })) << "the tag was not taken off";
    const std::vector<size_t> afterUntag = RowPictures();
    for (int row = 0; row < kRowsCompared; ++row)
        EXPECT_TRUE(SameRow(afterUntag[size_t(row)], before[size_t(row)])) << "row " << row << " is not as before the tag";
}

TEST_F(EdgesListScenarios, ARemovalKeepsTheSortedRowsInPlace)
{
    ShowLibrarian();
    ShowLibrarianTab(kPresetsTabX);
    SortByNameDescending();
    const int removed = 2;
    Click(Row(removed).x + 100, Row(removed).CentreY());
    ASSERT_TRUE(WaitForStillScreen());
    const std::vector<size_t> before = RowPictures();
    const std::set<std::string> filesBefore = PresetFiles();
    const WindowRect remove = ControlRect(kRemoveButton);
    Click(remove.CentreX(), remove.CentreY());
    ASSERT_TRUE(AnswerWindow("Remove Library Entry", "Return")) << "no removal question";
    ASSERT_TRUE(WaitUntil([&] { return PresetFiles().size() + 1 == filesBefore.size(); })) << "nothing was removed";
    ASSERT_TRUE(WaitForStillScreen());
    const std::vector<size_t> after = RowPictures();
    Screenshot("edges-list-removed-in-place");
    // The rows below the removed one come up by one row; the selection may take one of the first.
    for (int row = removed + 1; row + 1 < kRowsCompared; ++row)
        EXPECT_TRUE(SameRow(after[size_t(row)], before[size_t(row + 1)])) << "row " << row + 1 << " did not come up by one";
}

} // namespace
} // namespace KXAcceptance
