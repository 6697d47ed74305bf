#include "CairoImage.h"

#include <stdexcept>
#include <utility>

namespace ArtGen {

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

CairoImage::CairoImage(int width, int height)
    : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height))
{
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " image");
}

CairoImage::~CairoImage()
{
    if (m_surface != nullptr)
        cairo_surface_destroy(m_surface);
}

CairoImage::CairoImage(CairoImage&& other) noexcept : m_surface(std::exchange(other.m_surface, nullptr)) {}

CairoImage& CairoImage::operator=(CairoImage&& other) noexcept
{
    std::swap(m_surface, other.m_surface);
    return *this;
}

std::string CairoImage::ToPng() const
{
    std::string bytes;
    cairo_surface_flush(m_surface);
    if (cairo_surface_write_to_png_stream(m_surface, AppendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot encode a PNG image");
    return bytes;
}

} // namespace ArtGen
