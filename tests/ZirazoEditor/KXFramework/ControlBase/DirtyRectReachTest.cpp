// The quick test that a dirty rectangle misses a target: it never turns away a rectangle whose
// part of the target (as the looks and the control paint cut it) holds area, and it does turn
// away those that lie well apart.
#include "KXFramework/ControlBase/Regions/DirtyRectReach.h"
#include "KXFramework/Renderer/RenderState.h"

#include <gtest/gtest.h>

#include <string>

using namespace KX;

namespace {

struct ReachCase {
    std::string name;
    PointT<double> origin;
    RectT<double> target;
};

// The part the painting code keeps: the rectangle moved into the target's coordinates and cut to it.
bool HasArea(const PixelRect& r, PointT<double> origin, const RectT<double>& target)
{
    const RectT<double> moved{r.left - origin.x, r.top - origin.y, double(r.right) - r.left, double(r.bottom) - r.top};
    const RectT<double> cut = IntersectRects(moved, target);
    return cut.width > 2.220446049250313e-16 && cut.height > 2.220446049250313e-16;
}

} // namespace

TEST(DirtyRectReach, TurnsAwayOnlyRectanglesWithoutAPartOfTheTarget)
{
    const ReachCase cases[] = {
        {"whole pixels", {100, 40}, {10, 5, 24, 36}},
        {"fractional origin", {100.5, 39.25}, {10, 5, 24, 36}},
        {"fractional target", {0, 0}, {10.75, 5.5, 23.5, 35.25}},
        {"negative origin", {-30, -12}, {0, 0, 8, 8}},
        {"empty target", {20, 20}, {3, 3, 0, 6}},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DirtyRectReach reach(c.origin, c.target);
        const double left = c.origin.x + c.target.x, top = c.origin.y + c.target.y;
        int32_t turnedAway = 0;
        // Every rectangle of sides 1 and 3 placed at every pixel from 6 before to 6 beyond the target.
        for (int32_t size : {1, 3})
            for (int32_t y = int32_t(top) - 6 - size; y <= int32_t(top + c.target.height) + 6; ++y)
                for (int32_t x = int32_t(left) - 6 - size; x <= int32_t(left + c.target.width) + 6; ++x) {
                    const PixelRect r{x, y, x + size, y + size};
                    if (!reach.Misses(r))
                        continue;
                    ++turnedAway;
                    EXPECT_FALSE(HasArea(r, c.origin, c.target)) << x << "," << y << " size " << size;
                }
        EXPECT_GT(turnedAway, 100);
        // Two pixels apart on each side is always turned away.
        for (const PixelRect& far : {PixelRect{int32_t(left) - 5, int32_t(top), int32_t(left) - 2, int32_t(top) + 4},
                 PixelRect{int32_t(left + c.target.width) + 2, int32_t(top), int32_t(left + c.target.width) + 5, int32_t(top) + 4},
                 PixelRect{int32_t(left), int32_t(top) - 5, int32_t(left) + 4, int32_t(top) - 2},
                 PixelRect{int32_t(left), int32_t(top + c.target.height) + 2, int32_t(left) + 4, int32_t(top + c.target.height) + 5}})
            EXPECT_TRUE(reach.Misses(far)) << far.left << "," << far.top;
    }
}
