#pragma once
// The integer rules of looks and their texts: pixel offsets times a scale are 32-bit float
// products truncated toward zero; floats handed back as integers round half away from zero and
// saturate; integers handed to floats are clamped to +-2^23, where a float still holds each one.

#include "KXFramework/Utilities/Storage/RectT.h"

#include <cmath>
#include <cstdint>

namespace KX::LookRounding {

inline constexpr float kFloatIntegerLimit = 8388608.0f;

// Half away from zero; at or beyond +-2^31 the nearest limit; NaN the smallest value.
inline int32_t Round(float value) { return detail::RoundToInt32(static_cast<double>(value)); }

// The ceiling, saturating like Round.
inline int32_t RoundUp(float value) { return detail::RoundToInt32(std::ceil(static_cast<double>(value))); }

inline float ToFloat(int32_t value)
{
    const float limit = kFloatIntegerLimit;
    const float converted = static_cast<float>(value);
    return converted < -limit ? -limit : converted > limit ? limit : converted;
}

inline float ClampToFloatRange(float value)
{
    return value < -kFloatIntegerLimit ? -kFloatIntegerLimit : value > kFloatIntegerLimit ? kFloatIntegerLimit : value;
}

// A pixel offset at a scale: the float product truncated toward zero (saturating).
inline int32_t Scale(int32_t pixels, float scale)
{
    const float product = static_cast<float>(pixels) * scale;
    if (!(product >= -2147483648.0f))
        return INT32_MIN;
    if (product >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(product);
}

} // namespace KX::LookRounding
