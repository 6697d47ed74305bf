#pragma once
// An owned cairo image surface (32-bit ARGB) and a drawing context on it.

#include <cairo.h>

#include <string>

namespace ArtGen {

class CairoImage {
public:
    CairoImage(int width, int height);
    ~CairoImage();
    CairoImage(CairoImage&& other) noexcept;
    CairoImage& operator=(CairoImage&& other) noexcept;
    CairoImage(const CairoImage&) = delete;
    CairoImage& operator=(const CairoImage&) = delete;

    cairo_surface_t* Surface() const { return m_surface; }
    int Width() const { return cairo_image_surface_get_width(m_surface); }
    int Height() const { return cairo_image_surface_get_height(m_surface); }

    // The PNG encoding of the surface (straight alpha, as cairo writes it), its rows unfiltered.
    std::string ToPng() const;

private:
    cairo_surface_t* m_surface = nullptr;
};

// A drawing context that is destroyed with its scope.
class CairoContext {
public:
    explicit CairoContext(cairo_surface_t* surface) : m_cr(cairo_create(surface)) {}
    ~CairoContext() { cairo_destroy(m_cr); }
    CairoContext(const CairoContext&) = delete;
    CairoContext& operator=(const CairoContext&) = delete;
    operator cairo_t*() const { return m_cr; }

private:
    cairo_t* m_cr;
};

} // namespace ArtGen
