#pragma once
// KX::PolylineT: the points of a line drawing with its line width. Renderers that cache the
// prepared geometry key it by the polyline's handle and rebuild it when the changed flag is set.

#include "KXFramework/Utilities/Storage/RectT.h"

#include <cstdint>
#include <vector>

namespace KX {

template <class T>
class PolylineT {
public:
    std::vector<PointT<T>> points;
    T lineWidth = 1;

    // The polyline's identity as a cache key: its full address, never cut to 32 bits.
    uintptr_t GetHandle() const noexcept { return reinterpret_cast<uintptr_t>(this); }
    // Set by whoever edits the points; a caching renderer reads and clears it on each draw.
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
