// Generated strip pictures, encoded by cairo so the decoder sees ordinary PNG files.
#include "tests/platform/gui/TestPictures.h"

#include <cairo.h>

#include "platform/gui/CBitmap.h"

namespace testpictures {

namespace {

// Paints colour bands on a cairo image surface and turns them into PNG bytes in memory. stripPng
// fills one band for each state, then cairo pushes the encoded data piece by piece through
// appendBytes into a vector. stripBitmap builds a CBitmap from those bytes.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<uint8_t> stripPng(int32_t width, int32_t stateHeight, const std::vector<CColor>& states)
{
    const int32_t height = stateHeight * static_cast<int32_t>(states.size());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // SOURCE replaces pixels instead of blending, so a colour's alpha ends up in the picture.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (size_t i = 0; i < states.size(); ++i) {
        const CColor& c = states[i];
        cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
        cairo_rectangle(cr, 0, double(i) * stateHeight, width, stateHeight);
        cairo_fill(cr);
    }
    // The context goes first, but the surface has to stay until the PNG is written.
    cairo_destroy(cr);
    std::vector<uint8_t> bytes;
    cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

CBitmap* stripBitmap(int32_t width, int32_t stateHeight, const std::vector<CColor>& states)
{
    const std::vector<uint8_t> bytes = stripPng(width, stateHeight, states);
    return new CBitmap(bytes.data(), bytes.size());
}

}  // namespace testpictures
