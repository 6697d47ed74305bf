// Bringing a region into banded form before it is drawn: sorted by top, cut so that rectangles
// of one top share one bottom, touching neighbours of a band merged, and rectangles of equal
// width stacked across bands merged.

#include "KXFramework/ControlBase/Regions/RectList.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace KX {

namespace {

using Node = RectList::Node;

// The limit at which the walk of the band cut splits; node is the one whose top gave it.
struct BandLimit {
    int32_t y = 0;
    Node* fromTop = nullptr;
};

BandLimit ComputeLimit(Node* node)
{
    BandLimit limit{node->rect.bottom, nullptr};
    Node* after = node->next;
    for (; after && after->rect.top == node->rect.top; after = after->next)
        limit.y = std::min(limit.y, after->rect.bottom);
    if (after && after->rect.top < limit.y)
        limit = {after->rect.top, after};
    return limit;
}

Node* LastNodeAbove(Node* from, int32_t y)
{
    Node* place = from;
    while (place->next && place->next->rect.top < y)
        place = place->next;
    return place;
}

void InsertAfter(Node* place, Node* node)
{
    node->next = place->next;
    place->next = node;
}

Node* BandEnd(Node* first, bool byBottom)
{
    Node* end = first;
    const int32_t edge = byBottom ? first->rect.bottom : first->rect.top;
    while (end && (byBottom ? end->rect.bottom : end->rect.top) == edge)
        end = end->next;
    return end;
}

bool Touch(const PixelRect& a, const PixelRect& b)
{
    return b.right == a.left || b.left == a.right;
}

bool StacksOn(const PixelRect& upper, const PixelRect& lower)
{
    return lower.top == upper.bottom && lower.left == upper.left && lower.right == upper.right;
}

} // namespace

void RectList::SortByTop()
{
    if (!m_first)
        return;
    SortPhaseOrderByTop();
    SortPhaseCutIntoBands();
    SortPhaseMergeWithinBands();
    SortPhaseMergeBetweenBands();
}

// The order neighbour swaps would reach (equal tops keep their order), sorted stably at once.
void RectList::SortPhaseOrderByTop()
{
    std::vector<PixelRect> rects;
    for (Node* node = m_first; node; node = node->next)
        rects.push_back(node->rect);
    std::stable_sort(rects.begin(), rects.end(), [](const PixelRect& a, const PixelRect& b) { return a.top < b.top; });
    Node* node = m_first;
    for (const PixelRect& rect : rects) {
        node->rect = rect;
        node = node->next;
    }
}

void RectList::SortPhaseCutIntoBands()
{
    BandLimit limit;
    for (Node* node = m_first; node; node = node->next) {
        const PixelRect& r = node->rect;
        const bool carried = node != m_first && r.top < limit.y && limit.y < r.bottom;
        if (!carried) {
            limit = ComputeLimit(node);
            if (!(limit.y < r.bottom))
                continue;
        }
        Node* piece = AllocNode();
        piece->rect = {r.left, limit.y, r.right, r.bottom};
        node->rect.bottom = limit.y;
        InsertAfter(limit.fromTop ? limit.fromTop : LastNodeAbove(node, limit.y), piece);
    }
}

// Passes repeat only while the last one swapped: merges alone start no further pass.
void RectList::SortPhaseMergeWithinBands()
{
    for (Node* band = m_first; band; band = BandEnd(band, false)) {
        const int32_t top = band->rect.top;
        for (bool swapped = true; swapped;) {
            swapped = false;
            Node* a = band;
            while (a->next && a->next->rect.top == top) {
                Node* b = a->next;
                if (Touch(a->rect, b->rect)) {
                    if (a->rect.left > b->rect.left)
                        a->rect.left = b->rect.left;
                    else
                        a->rect.right = b->rect.right;
                    a->next = b->next;
                    FreeNode(b);
                } else if (b->rect.left < a->rect.left) {
                    std::swap(a->rect, b->rect);
                    swapped = true;
                    a = b;
                } else {
                    a = b;
                }
            }
        }
    }
}

// Bands are runs of equal bottom here, since a merge gives the lower rectangle the upper's top.
void RectList::SortPhaseMergeBetweenBands()
{
    Node* beforeUpper = nullptr;
    Node* upper = m_first;
    while (upper) {
        Node* lower = BandEnd(upper, true);
        if (!lower)
            return;
        beforeUpper = MergeBandPair(beforeUpper, upper, lower);
        upper = lower;
    }
}

// Returns the node before the lower band once the upper band's stacked rectangles are gone.
RectList::Node* RectList::MergeBandPair(Node* beforeUpper, Node* upper, Node* lower)
{
    Node* const lowerEnd = BandEnd(lower, true);
    Node* previous = beforeUpper;
    Node* a = upper;
    Node* searchFrom = lower;
    while (a != lower) {
        Node* match = searchFrom;
        while (match != lowerEnd && !StacksOn(a->rect, match->rect))
            match = match->next;
        Node* const nextA = a->next;
        if (match == lowerEnd) {
            searchFrom = lower;
            previous = a;
            a = nextA;
            continue;
        }
        match->rect.top = a->rect.top;
        (previous ? previous->next : m_first) = nextA;
        FreeNode(a);
        searchFrom = match->next;
        if (searchFrom == lowerEnd)
            break;
        a = nextA;
    }
    Node* beforeLower = previous;
    for (Node* walk = previous ? previous->next : m_first; walk != lower; walk = walk->next)
        beforeLower = walk;
    return beforeLower;
}

} // namespace KX
