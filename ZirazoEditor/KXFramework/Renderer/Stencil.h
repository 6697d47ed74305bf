#pragma once
// KX::LStencil: the size of a control and its bounds within it, carried with the render state.
// Renderers only store and copy stencils; the control code reads them back.

#include "KXFramework/ObjectBase/RefCountedObject.h"

#include <cstdint>

namespace KX {

class LStencil : public LRefCountedObject {
public:
    struct Size {
        int32_t width = 0, height = 0;
    };
    struct Bounds {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    };

    // A stencil of the given size whose bounds cover it whole.
    LStencil(int32_t width, int32_t height) : m_size{width, height}, m_bounds{0, 0, width, height} {}

    const Size& GetSize() const noexcept { return m_size; }
    const Bounds& GetBounds() const noexcept { return m_bounds; }

private:
    Size m_size;
    Bounds m_bounds;
};

} // namespace KX
