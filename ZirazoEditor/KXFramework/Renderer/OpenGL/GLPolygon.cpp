#include "KXFramework/Renderer/OpenGL/GLPolygon.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <deque>
#include <vector>

namespace KX {

namespace {

GLUtesselator* g_tessellator = nullptr;
std::vector<GLdouble> g_vertices;

// Where edges cross, GLU asks for a new vertex; they live until the polygon is emitted (a
// display list being recorded copies the coordinates).
std::deque<std::array<GLdouble, 3>> g_crossings;

// GLU calls back with the calling convention of the GL entry points it stands for.
using TessCallback = void(GLAPIENTRY*)();

void GLAPIENTRY CombineAtCrossing(GLdouble coordinates[3], void*[4], GLfloat[4], void** vertex)
{
    g_crossings.push_back({coordinates[0], coordinates[1], coordinates[2]});
    *vertex = g_crossings.back().data();
}

} // namespace

CGLPolygon::CGLPolygon()
{
    if (g_tessellator != nullptr)
        return;
    g_tessellator = gluNewTess();
    if (g_tessellator == nullptr)
        return;
    gluTessNormal(g_tessellator, 0, 0, 1);
    gluTessProperty(g_tessellator, GLU_TESS_TOLERANCE, 1.0);
    gluTessCallback(g_tessellator, GLU_TESS_BEGIN, reinterpret_cast<TessCallback>(&glBegin));
    gluTessCallback(g_tessellator, GLU_TESS_VERTEX, reinterpret_cast<TessCallback>(&glVertex3dv));
    gluTessCallback(g_tessellator, GLU_TESS_END, reinterpret_cast<TessCallback>(&glEnd));
    // Without it a contour that crosses itself gives nothing at all.
    gluTessCallback(g_tessellator, GLU_TESS_COMBINE, reinterpret_cast<TessCallback>(&CombineAtCrossing));
}

void CGLPolygon::Tessellate(const PolylineT<float>& polyline)
{
    if (g_tessellator == nullptr)
        return;
    const std::vector<PointT<float>>& points = polyline.points;
    if (g_vertices.size() < points.size() * 3)
        g_vertices.resize(points.size() * 3);
    gluTessProperty(g_tessellator, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
    gluTessBeginPolygon(g_tessellator, g_vertices.data());
    gluTessBeginContour(g_tessellator);
    for (size_t i = 0; i < points.size(); ++i) {
        GLdouble* vertex = &g_vertices[3 * i];
        vertex[0] = points[i].x;
        vertex[1] = points[i].y;
        vertex[2] = 0;
        gluTessVertex(g_tessellator, vertex, vertex);
    }
    gluTessEndContour(g_tessellator);
    gluTessEndPolygon(g_tessellator);
    g_crossings.clear();
}

} // namespace KX
