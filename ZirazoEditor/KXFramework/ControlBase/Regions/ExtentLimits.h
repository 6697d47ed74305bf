#pragma once
// The bounds of a control's geometry in doubles, shared by every room that lays out, scrolls or
// paints, so that a size one room calls empty or unbounded is the same size in the next.

namespace KX {

// The largest coordinate or extent laid out, and the bound of a scroll that has none: from 2^52 on
// a double no longer holds half units, so rounding to whole pixels would stop meaning anything.
constexpr double kLargestExtent = 4503599627370496.0; // 2^52

// A width or height not above this is empty: what is left of subtracting two equal coordinates
// that went through different arithmetic.
constexpr double kEmptyExtent = 2.220446049250313e-16; // 2^-52

// Two extents closer than this are the same size, so that a round trip through layout does not
// count as a resize and start another one.
constexpr double kExtentTolerance = 10.0 * kEmptyExtent;

} // namespace KX
