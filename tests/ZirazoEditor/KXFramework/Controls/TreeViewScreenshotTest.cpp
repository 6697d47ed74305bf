// A picture of the tree view, written to build/screenshots/list-3/: a library of packs, banks and
// presets with some branches expanded, one collapsed, and one node selected.

#include "ListScreenshotSupport.h"
#include "TreeViewTestSupport.h"

#include <gtest/gtest.h>

namespace KX::Testing {
namespace {

class TreeScreenshot : public TreeFixtureT<ListScreenshot> {
protected:
    TreeScreenshot() { folder = "list-3"; }
};

TEST_F(TreeScreenshot, ExpandedBranches)
{
    constexpr Place place{10, 10, 260, 14 * kTallRow};
    BuildTree({{u"Factory", -1}, {u"Bank A", 0}, {u"Deep Bass", 1}, {u"Glass Lead", 1}, {u"Slow Strings", 1},
                  {u"Bank B", 0}, {u"Arp Runner", 5}, {u"Noise Sweep", 5}, {u"User", -1}, {u"Live Set", 8},
                  {u"Warm Pad", 9}, {u"Sub Drone", 9}, {u"Sketches", 8}, {u"Idea 1", 12}, {u"Archive", -1}},
        place, kTallRow, {0, 0, 280, 300});
    for (int32_t node : {0, 1, 8, 9})
        tree->ExpandItem(node);
    tree->SetSelectedIndex(10, -1, true);
    EXPECT_EQ(ShownTexts(*tree), (std::vector<std::string>{"Factory", "Bank A", "Deep Bass", "Glass Lead",
                                     "Slow Strings", "Bank B", "User", "Live Set", "Warm Pad", "Sub Drone",
                                     "Sketches", "Archive"}));
    const RCPtr<LGDIRenderContextInfo> shot = Shoot("tree-expanded", 280, 300);
    // The selected preset's row, two levels in, starts past two box widths.
    const int32_t selectedRow = tree->GetItemControlIndex(10);
    const int32_t y = int32_t(place.y + selectedRow * kTallRow) + 2;
    EXPECT_EQ(Pixel(shot, int32_t(place.x + 2 * kExpanderWidth) + 20, y), RowFill(LListBoxItem::kSelected));
    EXPECT_NE(Pixel(shot, int32_t(place.x) + 4, y), RowFill(LListBoxItem::kSelected));
}

} // namespace
} // namespace KX::Testing
