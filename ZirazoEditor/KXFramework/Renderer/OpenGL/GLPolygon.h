#pragma once
// KX::CGLPolygon: fills polygons through the one GLU tessellator of the process, made by the
// first CGLPolygon and kept to the end. Tessellation is not re-entrant (one vertex buffer).

#include "KXFramework/Renderer/Polyline.h"

namespace KX {

class CGLPolygon {
public:
    CGLPolygon();
    virtual ~CGLPolygon() = default;

    // The points as one contour, odd winding, emitted as GL triangles (immediately or into the
    // display list being recorded). Crossing edges get new vertices where they cross.
    void Tessellate(const PolylineT<float>& polyline);
};

} // namespace KX
