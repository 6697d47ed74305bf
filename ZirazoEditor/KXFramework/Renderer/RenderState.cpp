/*
 * Pixel arithmetic for rectangles and points held in doubles: rounding, snapping to whole pixels
 * and intersecting. The rectangle functions work on edges and convert back to position and size at
 * the end.
 */
#include "KXFramework/Renderer/RenderState.h"

#include <algorithm>
#include <cmath>

namespace KX {

namespace {

constexpr double kSnapTolerance = 2.220446049250313e-16; // 2^-52

struct Edges {
    double left, top, right, bottom;
};

Edges EdgesOf(const RectT<double>& rect)
{
    return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

RectT<double> RectOf(const Edges& edges)
{
    return {edges.left, edges.top, edges.right - edges.left, edges.bottom - edges.top};
}

} // namespace

double RoundPixel(double value)
{
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::trunc(value < 0.0 ? value - 0.5 : value + 0.5);
}

PointT<double> RoundPixels(const PointT<double>& point)
{
    return {RoundPixel(point.x), RoundPixel(point.y)};
}

double SnapPixel(double value)
{
    if (value >= 0.0)
        return std::trunc(value + value * kSnapTolerance);
    // Rounds down below zero too: -2.5 gives -3, while the tiny term keeps -2.0 at -2.
    return std::trunc(value - (value * kSnapTolerance + 1.0));
}

RectT<double> SnapRect(const RectT<double>& rect)
{
    RectT<double> normal = rect;
    if (normal.width < 0.0) {
        normal.x += normal.width;
        normal.width = -normal.width;
    }
    if (normal.height < 0.0) {
        normal.y += normal.height;
        normal.height = -normal.height;
    }
    // Edges are snapped, not the size, so rectangles sharing an edge still meet: x 1.5 with width
    // 1.5 becomes x 1 with width 2.
    const Edges edges = EdgesOf(normal);
    return RectOf({SnapPixel(edges.left), SnapPixel(edges.top), SnapPixel(edges.right), SnapPixel(edges.bottom)});
}

RectT<double> IntersectRects(const RectT<double>& a, const RectT<double>& b)
{
    const Edges first = EdgesOf(a);
    const Edges second = EdgesOf(b);
    Edges meet{std::max(first.left, second.left), std::max(first.top, second.top),
        std::min(first.right, second.right), std::min(first.bottom, second.bottom)};
    // Disjoint rectangles give zero size, not a negative one.
    meet.right = std::max(meet.right, meet.left);
    meet.bottom = std::max(meet.bottom, meet.top);
    return RectOf(meet);
}

} // namespace KX
