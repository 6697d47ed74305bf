#pragma once
// An integer rectangle in window pixels with exclusive right and bottom edges, as regions and
// pixel clips hold them.

#include <cstdint>

namespace KX {

struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool IsEmpty() const noexcept { return right <= left || bottom <= top; }
    int64_t GetArea() const noexcept
    {
        return IsEmpty() ? 0 : int64_t(right - left) * int64_t(bottom - top);
    }
    // Whether the two share area; rectangles that merely touch do not.
    bool Overlaps(const PixelRect& other) const noexcept
    {
        const bool horizontal = left < other.left ? other.left < right : left < other.right;
        const bool vertical = top < other.top ? other.top < bottom : top < other.bottom;
        return horizontal && vertical;
    }

    bool operator==(const PixelRect&) const = default;
};

} // namespace KX
