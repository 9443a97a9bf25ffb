// Offscreen images: an ARGB cairo image surface under a cairo draw context.
#include "platform/gui/cairo/COffscreenContext.h"

#include <cairo.h>

#include <algorithm>

namespace {

// Allocates an image of at least 1 x 1, lets the inherited cairo drawing fill it, and gives its
// pixels back one at a time or as a PNG. The context and the image member share one surface, and
// both ways of reading flush pending drawing first.
int32_t atLeastOne(int32_t n) { return std::max<int32_t>(1, n); }

uint8_t unpremultiply(uint32_t component, uint32_t alpha)
{
    if (alpha == 0)
        return 0;
    // Adding alpha / 2 rounds to nearest: component 64 at alpha 128 gives 16384 / 128 = 128. The
    // cap covers a component larger than its alpha.
    return static_cast<uint8_t>(std::min<uint32_t>(255, (component * 255 + alpha / 2) / alpha));
}

}  // namespace

cairo_surface_t* COffscreenContext::createImage(int32_t width, int32_t height)
{
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, atLeastOne(width), atLeastOne(height));
}

// Delegates so that the base class and the image member receive the same surface, whose creation
// reference this object then owns.
COffscreenContext::COffscreenContext(int32_t width, int32_t height)
    : COffscreenContext(createImage(width, height))
{
}

COffscreenContext::COffscreenContext(cairo_surface_t* surface)
    : CCairoDrawContext(surface, cairo_image_surface_get_width(surface),
                        cairo_image_surface_get_height(surface)),
      image(surface)
{
}

COffscreenContext::~COffscreenContext()
{
    // The context's cairo_t goes in the base destructor; the surface keeps its own count.
    cairo_surface_destroy(image);
}

CColor COffscreenContext::getPixel(int32_t x, int32_t y)
{
    flush();
    const int32_t width = cairo_image_surface_get_width(image);
    const int32_t height = cairo_image_surface_get_height(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    if (data == nullptr || x < 0 || y < 0 || x >= width || y >= height)
        return kTransparentCColor;
    // Rows are stepped by stride, in bytes, because cairo may pad them.
    const int32_t stride = cairo_image_surface_get_stride(image);
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    // Each pixel is a native-endian 32-bit word, so the shifts work on either byte order.
    const uint32_t argb = row[x];
    const uint32_t a = argb >> 24;
    return CColor{unpremultiply((argb >> 16) & 0xff, a), unpremultiply((argb >> 8) & 0xff, a),
                  unpremultiply(argb & 0xff, a), static_cast<uint8_t>(a)};
}

bool COffscreenContext::savePng(const char* path)
{
    if (path == nullptr)
        return false;
    flush();
    return cairo_surface_write_to_png(image, path) == CAIRO_STATUS_SUCCESS;
}
