#pragma once
// The framework's region: disjoint integer rectangles in a singly linked list, newest first.
// Dirty regions, paint regions and render caches are all of this type. Every list takes its nodes
// from one process-wide pool of 512 slots, so the many short-lived regions of a paint pass
// allocate almost nothing; beyond 512 live nodes the heap serves.

#include "KXFramework/ControlBase/Regions/PixelRect.h"
#include "KXFramework/Utilities/Storage/RectT.h"

#include <cstdint>

namespace KX {

class RectList {
public:
    struct Node {
        PixelRect rect;
        Node* next = nullptr;
    };

    // Counters of the node pool, for tests and diagnostics.
    struct PoolStatistics {
        uint32_t liveNodes = 0;
        uint32_t highWaterMark = 0;
        uint32_t freeSlots = 0;
    };
    static constexpr uint32_t kPoolSlots = 512;

    RectList() = default;
    RectList(const RectList&) = delete;
    RectList& operator=(const RectList&) = delete;
    ~RectList() { Clear(); }

    // Subtracts the rectangle from the list, then inserts it at the front; an empty one is ignored.
    void AddRect(const PixelRect& rect);
    // A rectangle of x, y, width and height, each edge rounded by adding 0.5 and truncating.
    void AddRect(const RectT<float>& rect);
    // Removes the rectangle's area; the overlapped parts go to the front of the output list, or
    // are freed without one.
    void SubtractRect(const PixelRect& rect, RectList* removed = nullptr);
    void SubtractList(const RectList& other, RectList* removed = nullptr);
    void IntersectWith(const RectList& other);
    // Copies the other list's rectangles to the front without subtracting (they end up reversed).
    void AppendCopy(const RectList& other);
    void Offset(int32_t dx, int32_t dy);
    uint32_t GetCount() const;
    // False and {0, 0, 0, 0} for an empty list.
    bool GetBounds(PixelRect& bounds) const;
    // Whether the rectangle {x, y, width, height} moved by the offset overlaps the list, tested
    // only at non-negative coordinates.
    bool Intersects(const RectT<double>& rect, const PointT<double>& offset) const;
    // Bands of equal top and bottom, touching neighbours merged; the area stays the same.
    void SortByTop();
    void Clear();

    bool IsEmpty() const noexcept { return m_first == nullptr; }
    const Node* GetFirst() const noexcept { return m_first; }

    static PoolStatistics GetPoolStatistics();
    static bool IsPoolNode(const Node* node);

private:
    static Node* AllocNode();
    static void FreeNode(Node* node);

    void PushFront(const PixelRect& rect);
    void PushFrontNode(Node* node);
    Node* FindPredecessor(const Node* node) const;
    void CutOverlap(Node* node, const PixelRect& cut);
    void SortPhaseOrderByTop();
    void SortPhaseCutIntoBands();
    void SortPhaseMergeWithinBands();
    void SortPhaseMergeBetweenBands();
    Node* MergeBandPair(Node* beforeUpper, Node* upper, Node* lower);

    Node* m_first = nullptr;
};

} // namespace KX
