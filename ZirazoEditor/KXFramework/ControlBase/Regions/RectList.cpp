/*
 * Keeps an area as integer rectangles in a linked list and edits it by cutting. Adding a rectangle
 * first cuts its area out of the nodes already there, then puts it in front, so the nodes stay
 * disjoint. Subtraction is the core step: an overlapping node is split, its outside pieces stay in
 * the list, and the overlap is freed or moved to a second list. Intersection is the same
 * subtraction with the moved overlaps kept as the result.
 */
#include "KXFramework/ControlBase/Regions/RectList.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <utility>

namespace KX {

namespace {

int32_t ClampedToInt32(double value)
{
    // The negated comparison also catches NaN, which would otherwise reach the cast, where its
    // conversion is undefined.
    if (!(value >= double(INT32_MIN)))
        return INT32_MIN;
    return value > double(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(value);
}

// Edge + 0.5 truncated toward zero.
int32_t TruncatedEdge(double value)
{
    // Differs from RoundedEdge below zero: -1.2 becomes -0.7 and truncates to 0, while std::round
    // gives -1.
    return ClampedToInt32(std::trunc(value + 0.5));
}

// Rounded half away from zero.
int32_t RoundedEdge(double value)
{
    return ClampedToInt32(std::round(value));
}

int32_t Saturated(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

// ---------------------------------------------------------------- building

void RectList::PushFrontNode(Node* node)
{
    node->next = m_first;
    m_first = node;
}

void RectList::PushFront(const PixelRect& rect)
{
    Node* node = AllocNode();
    node->rect = rect;
    PushFrontNode(node);
}

void RectList::AddRect(const PixelRect& rect)
{
    if (rect.IsEmpty())
        return;
    // Cutting first keeps area from being held twice; adding the same rectangle again frees the
    // old node and inserts a new one.
    SubtractRect(rect);
    PushFront(rect);
}

void RectList::AddRect(const RectT<float>& rect)
{
    PixelRect pixels;
    pixels.left = TruncatedEdge(rect.x);
    pixels.top = TruncatedEdge(rect.y);
    // The right edge is the rounded left plus the rounded width, not the rounded sum: x 0.4 and
    // width 1.4 give 0 and 1, though 1.8 would round to 2. The 64-bit sum saturates instead of
    // overflowing.
    pixels.right = Saturated(int64_t(pixels.left) + TruncatedEdge(rect.width));
    pixels.bottom = Saturated(int64_t(pixels.top) + TruncatedEdge(rect.height));
    AddRect(pixels);
}

void RectList::AppendCopy(const RectList& other)
{
    // Nothing is cut here, so the rectangles stay disjoint only if the two lists share no area, as
    // when this one is empty.
    for (const Node* node = other.m_first; node; node = node->next)
        PushFront(node->rect);
}

void RectList::Clear()
{
    while (m_first) {
        Node* node = m_first;
        m_first = node->next;
        FreeNode(node);
    }
}

// ---------------------------------------------------------------- subtracting

// The four pieces of the node outside the cut go to the front; the node keeps the overlap.
void RectList::CutOverlap(Node* node, const PixelRect& cut)
{
    // Top and bottom pieces take the full width, left and right only the height that remains. Node
    // {0,0,10,10} cut by {3,3,6,6} gives {0,0,10,3}, {0,6,10,10}, {0,3,3,6} and {6,3,10,6}, and
    // the node ends as {3,3,6,6}. The two must overlap.
    PixelRect& r = node->rect;
    if (r.top < cut.top) {
        PushFront({r.left, r.top, r.right, cut.top});
        r.top = cut.top;
    }
    if (cut.bottom < r.bottom) {
        PushFront({r.left, cut.bottom, r.right, r.bottom});
        r.bottom = cut.bottom;
    }
    if (r.left < cut.left) {
        PushFront({r.left, r.top, cut.left, r.bottom});
        r.left = cut.left;
    }
    if (cut.right < r.right) {
        PushFront({cut.right, r.top, r.right, r.bottom});
        r.right = cut.right;
    }
}

RectList::Node* RectList::FindPredecessor(const Node* node) const
{
    Node* before = nullptr;
    for (Node* walk = m_first; walk && walk != node; walk = walk->next)
        before = walk;
    return before;
}

// An empty rectangle has no area to take away; the overlap test alone would let it cut the
// rectangles it crosses into pieces, some of them empty.
void RectList::SubtractRect(const PixelRect& rect, RectList* removed)
{
    if (rect.IsEmpty())
        return;
    Node* previous = nullptr;
    Node* node = m_first;
    while (node) {
        // Saved now because moving the node to the removed list overwrites its link. The walk
        // never visits the new front pieces, and need not: they lie outside the rectangle.
        Node* const next = node->next;
        if (!node->rect.Overlaps(rect)) {
            previous = node;
            node = next;
            continue;
        }
        CutOverlap(node, rect);
        // Pieces inserted at the front sit before a node that had no predecessor.
        if (!previous)
            previous = FindPredecessor(node);
        (previous ? previous->next : m_first) = next;
        if (removed)
            removed->PushFrontNode(node);
        else
            FreeNode(node);
        node = next;
    }
}

void RectList::SubtractList(const RectList& other, RectList* removed)
{
    // Subtracting a list from itself would free the nodes the loop below is walking, so it walks a
    // copy.
    if (&other == this) {
        RectList copy;
        copy.AppendCopy(other);
        SubtractList(copy, removed);
        return;
    }
    for (const Node* node = other.m_first; node; node = node->next)
        SubtractRect(node->rect, removed);
}

void RectList::IntersectWith(const RectList& other)
{
    if (&other == this)
        return;
    RectList inside;
    // What leaves this list is the common area, gathered in inside; the rest is cleared and the
    // gathered nodes are taken over without copying.
    SubtractList(other, &inside);
    Clear();
    std::swap(m_first, inside.m_first);
}

// ---------------------------------------------------------------- queries

void RectList::Offset(int32_t dx, int32_t dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (Node* node = m_first; node; node = node->next) {
        node->rect.left += dx;
        node->rect.right += dx;
        node->rect.top += dy;
        node->rect.bottom += dy;
    }
}

uint32_t RectList::GetCount() const
{
    uint32_t count = 0;
    for (const Node* node = m_first; node; node = node->next)
        ++count;
    return count;
}

bool RectList::GetBounds(PixelRect& bounds) const
{
    bounds = PixelRect();
    if (!m_first)
        return false;
    // Starting from the first rectangle, not from zeros, keeps the origin out of the bounds.
    bounds = m_first->rect;
    for (const Node* node = m_first->next; node; node = node->next) {
        bounds.left = std::min(bounds.left, node->rect.left);
        bounds.top = std::min(bounds.top, node->rect.top);
        bounds.right = std::max(bounds.right, node->rect.right);
        bounds.bottom = std::max(bounds.bottom, node->rect.bottom);
    }
    return true;
}

bool RectList::Intersects(const RectT<double>& rect, const PointT<double>& offset) const
{
    const double x = rect.x + offset.x;
    const double y = rect.y + offset.y;
    // The part at negative coordinates is cut off before the test: x -5 with width 8 is tested as
    // 0 to 3.
    const double left = std::max(0.0, x);
    const double right = std::min(2147483647.0, x + rect.width);
    const double top = std::max(0.0, y);
    const double bottom = std::min(2147483647.0, y + rect.height);
    if (right - left <= DBL_EPSILON || bottom - top <= DBL_EPSILON)
        return false;
    const PixelRect tested{RoundedEdge(left), RoundedEdge(top), RoundedEdge(right), RoundedEdge(bottom)};
    for (const Node* node = m_first; node; node = node->next)
        if (node->rect.Overlaps(tested))
            return true;
    return false;
}

} // namespace KX
