#pragma once
// KX::RenderState: the origin, clip, opacity and stencil that one render context draws with, and
// the two ways the state algebra turns doubles into whole pixels.

#include "KXFramework/ObjectBase/RCPtr.h"
#include "KXFramework/Renderer/Stencil.h"
#include "KXFramework/Utilities/Storage/RectT.h"

namespace KX {

class RenderState {
public:
    // The unbounded clip: the single-precision numbers nearest to -5e15 and 1e16, widened.
    static constexpr double kUnboundedClipOrigin = -5000000136282112.0;
    static constexpr double kUnboundedClipExtent = 10000000272564224.0;

    RenderState() = default;
    RenderState(const RenderState&) = default;
    RenderState& operator=(const RenderState&) = default;
    virtual ~RenderState() = default;

    // Translation of the drawing coordinates, in window pixels.
    PointT<double> origin{0.0, 0.0};
    // Clip rectangle, relative to origin.
    RectT<double> clip{kUnboundedClipOrigin, kUnboundedClipOrigin, kUnboundedClipExtent, kUnboundedClipExtent};
    // Multiplied by the control tree as it descends; renderers keep it, never apply it.
    float opacity = 1.0f;
    // True once a stencil has been applied in this state.
    bool stencilSet = false;
    ConstRCPtr<LStencil> stencil;
};

// To the nearest whole number, halves away from zero (add or subtract one half, then truncate).
double RoundPixel(double value);
PointT<double> RoundPixels(const PointT<double>& point);
// Rounded down, where a value within a relative 2^-52 below a whole number counts as that number.
double SnapPixel(double value);
// Normalised (negative extents flipped), then its four edges snapped.
RectT<double> SnapRect(const RectT<double>& rect);
// Largest left and top, smallest right and bottom; an empty result has width or height 0.
RectT<double> IntersectRects(const RectT<double>& a, const RectT<double>& b);

} // namespace KX
