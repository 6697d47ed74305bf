// The main window's top bar at the window widths a player uses, from the smallest window the
// main control allows (960 wide) up: no two of its shown buttons and boxes overlap, and each lies
// inside the bar. The bar is not scaled with the page, so its room shrinks with the window.
// Picture: build/screenshots/fid-1/top-bar-960.png.

#include "DeviceViewTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KX::Testing {
namespace {

struct TopBarItem {
    std::string name;
    RectT<double> rect; // in the top bar's coordinates
};

bool TopBarItemsOverlap(const RectT<double>& a, const RectT<double>& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class TopPanelWidthsTest : public DeviceViewFixture {
protected:
    void LayOutAt(int32_t w, int32_t h)
    {
        SizeWindow(w, h);
        main->SetRect({0, 0, double(w), double(h)});
        view->OnIdle();
        window->RunPendingLayouts();
        SizeLooks(*main);
    }
    // The shown controls a player clicks or reads in the bar: its own children, the mode panel
    // by its two buttons.
    std::vector<TopBarItem> ShownItems() const
    {
        const RCPtr<LControl> bar = TopPanel();
        std::vector<TopBarItem> items;
        for (uint32_t index = 0; index < bar->GetChildCount(); ++index) {
            const RCPtr<LControl>& child = bar->GetChildAt(index);
            if (!child || !child->IsDisplayed(true))
                continue;
            if (child->GetName() != WideString(u"editorViewModePanel")) {
                items.push_back({ToUtf8(child->GetName()), InBar(*bar, *child)});
                continue;
            }
            for (uint32_t button = 0; button < child->GetChildCount(); ++button)
                if (const RCPtr<LControl>& one = child->GetChildAt(button); one && one->IsDisplayed(true))
                    items.push_back({ToUtf8(one->GetName()), InBar(*bar, *one)});
        }
        return items;
    }
    static RectT<double> InBar(const LControl& bar, const LControl& control)
    {
        const PointT<double> at = bar.GetPositionRelativeTo(control, {0.0, 0.0});
        return {at.x, at.y, control.GetSize().x, control.GetSize().y};
    }
};

TEST_F(TopPanelWidthsTest, NoTwoControlsOfTheTopBarOverlapAtAnyWindowWidth)
{
    ASSERT_NO_FATAL_FAILURE(MakeMainControl());
    for (const int32_t w : {960, 1024, 1280, 1600, 1920}) {
        SCOPED_TRACE(std::to_string(w) + " wide");
        LayOutAt(w, w * 9 / 16);
        const RCPtr<LControl> bar = TopPanel();
        ASSERT_TRUE(bar);
        const std::vector<TopBarItem> items = ShownItems();
        ASSERT_GE(items.size(), 7u) << "name, menu, previous, next, the two mode buttons, settings";
        for (size_t i = 0; i < items.size(); ++i) {
            const RectT<double>& r = items[i].rect;
            EXPECT_GE(r.x, 0.0) << items[i].name;
            EXPECT_LE(r.x + r.width, bar->GetSize().x) << items[i].name << " ends inside the bar";
            for (size_t j = i + 1; j < items.size(); ++j)
                EXPECT_FALSE(TopBarItemsOverlap(r, items[j].rect))
                    << items[i].name << " (" << r.x << " to " << r.x + r.width << ") overlaps " << items[j].name << " ("
                    << items[j].rect.x << " to " << items[j].rect.x + items[j].rect.width << ")";
        }
        if (w == 960)
            Shoot("fid-1", "top-bar-960");
    }
}

} // namespace
} // namespace KX::Testing
