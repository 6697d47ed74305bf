#pragma once
// Rectangles (x, y, width, height) and points of several precisions, and the conversions between
// them that clamp instead of overflowing.

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace KX {

namespace detail {
// Rounded half away from zero and clamped to the 32-bit range; NaN gives the smallest value.
inline int32_t RoundToInt32(double v)
{
    if (!(v >= -2147483648.0))
        return INT32_MIN;
    if (v > 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(std::round(v));
}
} // namespace detail

template <class T>
struct PointT {
    T x{}, y{};

    // Where control geometry becomes window pixels.
    PointT<int32_t> Round() const requires(!std::is_integral_v<T>)
    {
        return {detail::RoundToInt32(static_cast<double>(x)), detail::RoundToInt32(static_cast<double>(y))};
    }
};

template <class T>
struct RectT {
    T x{}, y{}, width{}, height{};

    // Each component rounded half away from zero and clamped to the 32-bit range.
    RectT<int32_t> Round() const requires(sizeof(T) >= 4 && !std::is_integral_v<T>)
    {
        return {RoundComponent(x), RoundComponent(y), RoundComponent(width), RoundComponent(height)};
    }
    RectT<double> ToDouble() const requires std::is_integral_v<T>
    {
        return {static_cast<double>(x), static_cast<double>(y), static_cast<double>(width), static_cast<double>(height)};
    }

private:
    static int32_t RoundComponent(T value) { return detail::RoundToInt32(static_cast<double>(value)); }
};

// Each coordinate clamped to +-2^23, where a float still holds every integer.
inline PointT<float> ToFloatPoint(const PointT<double>& point)
{
    auto clamp = [](double v) { return static_cast<float>(v < -8388608.0 ? -8388608.0 : v > 8388608.0 ? 8388608.0 : v); };
    return {clamp(point.x), clamp(point.y)};
}

} // namespace KX
