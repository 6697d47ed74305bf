#pragma once
// KX::ColorRectListT: rectangles, each with its own colour (packed 0xAARRGGBB), drawn at one
// scale. Renderers that cache the prepared geometry key it by the list's handle and rebuild it
// when the changed flag is set.

#include "KXFramework/Utilities/Storage/RectT.h"

#include <cstdint>
#include <vector>

namespace KX {

template <class T>
class ColorRectListT {
public:
    std::vector<RectT<T>> rects;
    // Parallel to rects.
    std::vector<uint32_t> colors;
    PointT<T> scale{1, 1};

    // The list's identity as a cache key: its full address, never cut to 32 bits.
    uintptr_t GetHandle() const noexcept { return reinterpret_cast<uintptr_t>(this); }
    void MarkChanged() noexcept { m_changed = true; }
    bool TakeChanged() const noexcept
    {
        const bool changed = m_changed;
        m_changed = false;
        return changed;
    }

private:
    mutable bool m_changed = true;
};

} // namespace KX
