/*
 * Turns a window placement into a fixed-size byte record and back, and fits a window rectangle
 * into a screen area. ToBytes and FromBytes go through the same pair of 32-bit helpers and must
 * list the fields in the same order. FitPlacementInArea works on plain rectangles, independent of
 * the record: it cuts, applies the caller's limit, then moves.
 */
#include "KXFramework/ControlBase/Windowing/WindowPlacement.h"

#include <algorithm>

namespace KX {
namespace {

void Put(std::vector<uint8_t>& out, uint32_t value)
{
    // Lowest byte first, whatever the machine's byte order: 0x00000102 is stored as 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// The field argument counts 32-bit fields, not bytes: field 7 starts at byte 28. There is no
// bounds check, so the caller must have checked the size.
uint32_t Get(const std::vector<uint8_t>& bytes, size_t field)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= uint32_t(bytes[field * 4 + i]) << (8 * i);
    return value;
}

// One axis of the area rule: the near edge is moved in, and a far edge beyond the area moves the
// window back so that it ends there, or starts at the area's start when it cannot fit.
void FitAxis(int32_t& position, int32_t extent, int32_t areaStart, int32_t areaExtent)
{
    // Edges are summed in 64 bits so that a position near the int32_t limit cannot overflow.
    const int64_t areaEnd = int64_t(areaStart) + areaExtent;
    if (position < areaStart)
        position = areaStart;
    // With an area from 0 to 1920, a window at 1800 of extent 400 would end at 2200 and moves to
    // 1520; one of extent 2000 cannot fit and starts at 0.
    if (int64_t(position) + extent > areaEnd)
        position = static_cast<int32_t>(extent <= areaExtent ? areaEnd - extent : areaStart);
}

} // namespace

std::vector<uint8_t> WindowPlacementRecord::ToBytes() const
{
    std::vector<uint8_t> out;
    out.reserve(kSize);
    for (uint32_t field : {length, flags, uint32_t(showState), uint32_t(minX), uint32_t(minY), uint32_t(maxX),
                           uint32_t(maxY), uint32_t(left), uint32_t(top), uint32_t(right), uint32_t(bottom)})
        Put(out, field);
    return out;
}

std::optional<WindowPlacementRecord> WindowPlacementRecord::FromBytes(const std::vector<uint8_t>& bytes)
{
    // Must come before the Get calls, which index the bytes unchecked.
    if (bytes.size() != kSize)
        return std::nullopt;
    WindowPlacementRecord record;
    record.length = Get(bytes, 0);
    record.flags = Get(bytes, 1);
    record.showState = int32_t(Get(bytes, 2));
    record.minX = int32_t(Get(bytes, 3));
    record.minY = int32_t(Get(bytes, 4));
    record.maxX = int32_t(Get(bytes, 5));
    record.maxY = int32_t(Get(bytes, 6));
    record.left = int32_t(Get(bytes, 7));
    record.top = int32_t(Get(bytes, 8));
    record.right = int32_t(Get(bytes, 9));
    record.bottom = int32_t(Get(bytes, 10));
    // Accepts 1 to 11; zero, negative and larger states are refused.
    if (record.showState <= ShowState::kHide || record.showState > ShowState::kLast)
        return std::nullopt;
    if (record.right <= record.left || record.bottom <= record.top)
        return std::nullopt;
    return record;
}

void WindowPlacementRecord::SetNormalRect(const RectT<int32_t>& rect)
{
    left = rect.x;
    top = rect.y;
    right = rect.x + rect.width;
    bottom = rect.y + rect.height;
}

bool WindowPlacementRecord::IsMinimized() const
{
    // SW_SHOWMINIMIZED, SW_MINIMIZE, SW_SHOWMINNOACTIVE and SW_FORCEMINIMIZE.
    return showState == 2 || showState == 6 || showState == 7 || showState == 11;
}

RectT<int32_t> FitPlacementInArea(const RectT<int32_t>& window, const RectT<int32_t>& area,
                                  const std::function<RectT<int32_t>(const RectT<int32_t>&)>& sizeLimit)
{
    RectT<int32_t> rect = window;
    // With an area from 0 to 1920, a window at 200 of width 2500 is cut to 1720. One that starts
    // beyond the far edge would get a negative width, so 1 is the least.
    if (rect.width > area.width) {
        rect.x = std::max(rect.x, area.x);
        rect.width = std::max(area.x + area.width - rect.x, 1);
    }
    if (rect.height > area.height) {
        rect.y = std::max(rect.y, area.y);
        rect.height = std::max(area.y + area.height - rect.y, 1);
    }
    // The limit may enlarge the rectangle again, so the final move has to follow it. An empty
    // function skips this step.
    if (sizeLimit)
        rect = sizeLimit(rect);
    FitAxis(rect.x, rect.width, area.x, area.width);
    FitAxis(rect.y, rect.height, area.y, area.height);
    return rect;
}

} // namespace KX
