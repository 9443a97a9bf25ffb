/*
 * Makes an image surface in memory and pairs a picture to draw from with a context that draws into
 * the same pixels. The surface is checked before it is handed to both, and clearing resets the
 * shared pixels to transparent black.
 */
#include "platform/gui/cairo/CairoDrawLayer.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

std::unique_ptr<CairoDrawLayer> CairoDrawLayer::create(int32_t width, int32_t height)
{
    width = std::max<int32_t>(1, width);
    height = std::max<int32_t>(1, height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::unique_ptr<CairoDrawLayer>(new CairoDrawLayer(surface, width, height));
}

CairoDrawLayer::CairoDrawLayer(cairo_surface_t* surface, int32_t width, int32_t height)
    : picture(surface), context(surface, width, height)
{
}

void CairoDrawLayer::clear()
{
    cairo_surface_t* surface = picture.getSurface();
    // Cairo must finish pending drawing before the pixels are written directly, and be told of the
    // change afterwards, or it could go on using stale contents.
    cairo_surface_flush(surface);
    std::memset(cairo_image_surface_get_data(surface), 0,
                static_cast<size_t>(cairo_image_surface_get_stride(surface)) *
                    static_cast<size_t>(cairo_image_surface_get_height(surface)));
    cairo_surface_mark_dirty(surface);
}
