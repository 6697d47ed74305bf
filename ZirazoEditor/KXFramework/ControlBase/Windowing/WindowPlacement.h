#pragma once
// The main window's stored placement "WP": the 44 bytes of a Windows WINDOWPLACEMENT record, all
// fields little-endian 32-bit: length, flags, show state, minimised position (x, y), maximised
// position (x, y), normal rectangle (left, top, right, bottom) in screen coordinates. The main
// window writes it when it is destroyed and the application applies it at the next start, then
// keeps the window inside the screen.

#include "KXFramework/Utilities/Storage/RectT.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace KX {

// Show states of the record.
namespace ShowState {
inline constexpr int32_t kHide = 0;
inline constexpr int32_t kNormal = 1;
inline constexpr int32_t kMinimized = 2;
inline constexpr int32_t kMaximized = 3;
inline constexpr int32_t kRestore = 9;
inline constexpr int32_t kLast = 11; // SW_FORCEMINIMIZE
} // namespace ShowState

struct WindowPlacementRecord {
    static constexpr size_t kSize = 44;

    uint32_t length = kSize;
    uint32_t flags = 0;
    int32_t showState = ShowState::kNormal;
    int32_t minX = -1, minY = -1, maxX = -1, maxY = -1;
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    std::vector<uint8_t> ToBytes() const;
    // The record of exactly 44 bytes; nothing for another length. A record whose normal
    // rectangle is empty or inverted, or whose show state is none a window can take (hidden
    // included: the main window would never show), is refused as well.
    static std::optional<WindowPlacementRecord> FromBytes(const std::vector<uint8_t>& bytes);

    RectT<int32_t> GetNormalRect() const { return {left, top, right - left, bottom - top}; }
    void SetNormalRect(const RectT<int32_t>& rect);
    bool IsMinimized() const;
    bool IsMaximized() const { return showState == ShowState::kMaximized; }
};

// Brings a window's rectangle (x, y, width, height) into the area once its placement was applied:
// a window wider or taller than the area is cut to the area's far edge (its near edge first moved
// into the area), then limited by sizeLimit (the window's own size limits, which may move the right
// and bottom edges), then moved inside the area keeping its size where it fits.
RectT<int32_t> FitPlacementInArea(const RectT<int32_t>& window, const RectT<int32_t>& area,
                                  const std::function<RectT<int32_t>(const RectT<int32_t>&)>& sizeLimit);

} // namespace KX
