// A draw context on an image in memory: what tests draw into, read pixels from and save.
#pragma once

#include <memory>

#include "platform/gui/cairo/CCairoDrawContext.h"

class COffscreenContext : public CCairoDrawContext {
public:
    // A transparent image of width x height pixels (at least 1 x 1).
    COffscreenContext(int32_t width, int32_t height);
    ~COffscreenContext() override;

    // The colour at (x, y), not premultiplied; transparent black outside the image.
    CColor getPixel(int32_t x, int32_t y);
    // Writes the image as PNG; false on failure.
    bool savePng(const char* path);
    // The image (for backends that copy it elsewhere).
    cairo_surface_t* getImageSurface() const { return image; }

private:
    explicit COffscreenContext(cairo_surface_t* surface);
    static cairo_surface_t* createImage(int32_t width, int32_t height);

    cairo_surface_t* image;
};
