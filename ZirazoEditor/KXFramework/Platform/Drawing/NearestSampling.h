#pragma once
// The source pixels that nearest sampling picks when an image is scaled to a new size, worked out
// as cairo and pixman do, so that images can be scaled without a cairo context and with the same
// pixels.

#include <cstdint>
#include <vector>

namespace KX::Platform {

// For each of `length` drawn pixels along one axis, the index of the source pixel (of
// `sourceLength`) that cairo's nearest filter with padded edges picks when the source is scaled to
// the drawn length. Both lengths are at least 1.
std::vector<int32_t> NearestSourceIndices(int32_t sourceLength, int32_t length);

} // namespace KX::Platform
