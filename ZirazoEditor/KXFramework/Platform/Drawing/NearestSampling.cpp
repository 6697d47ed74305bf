#include "KXFramework/Platform/Drawing/NearestSampling.h"

#include <algorithm>
#include <cmath>

namespace KX::Platform {

namespace {

constexpr int32_t kFixedOne = 1 << 16;

// A double as a 16.16 fixed-point number, rounded to nearest as cairo rounds it (ties to even).
int32_t ToFixed(double value)
{
    return static_cast<int32_t>(std::nearbyint(value * kFixedOne));
}

// One axis of pixman's transform of a fixed-point coordinate: scale, then translation, the
// product of the fraction rounded.
int32_t Transform(int32_t scale, int32_t translation, int32_t coordinate)
{
    const int64_t whole = int64_t(scale) * (coordinate >> 16) + translation;
    const int64_t fraction = int64_t(scale) * (coordinate & 0xFFFF);
    return static_cast<int32_t>(whole + ((fraction + 0x8000) >> 16));
}

// The translation cairo gives pixman's rounded scale so that the two agree at the middle of the
// drawn length (cairo corrects the fixed-point error there, a few rounds at most).
int32_t CentredTranslation(int32_t scale, double exactScale, int32_t length)
{
    int32_t translation = 0;
    if (exactScale == 1.0)
        return translation;
    const double inverse = 1.0 / exactScale, centre = length / 2.0;
    for (int round = 0; round < 5; ++round) {
        const double mapped = Transform(scale, translation, ToFixed(centre)) / double(kFixedOne);
        const int32_t error = ToFixed((mapped * inverse - centre) * exactScale);
        translation -= error;
        if (error == 0)
            break;
    }
    return translation;
}

} // namespace

std::vector<int32_t> NearestSourceIndices(int32_t sourceLength, int32_t length)
{
    // cairo's source matrix is the inverse of the drawing's scale, length / sourceLength.
    const double exactScale = 1.0 / (double(length) / double(sourceLength));
    const int32_t scale = ToFixed(exactScale);
    const int32_t translation = CentredTranslation(scale, exactScale, length);
    // Each pixel's centre is sampled; a centre exactly between two source pixels takes the first.
    int64_t position = int64_t(Transform(scale, translation, kFixedOne / 2)) - 1;
    std::vector<int32_t> indices(size_t(std::max(length, 0)));
    for (int32_t& index : indices) {
        index = std::clamp(static_cast<int32_t>(position >> 16), 0, sourceLength - 1);
        position += scale;
    }
    return indices;
}

} // namespace KX::Platform
