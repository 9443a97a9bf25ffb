// A decoded picture as a cairo image surface.
#pragma once

#include "platform/gui/IPlatformBitmap.h"

typedef struct _cairo_surface cairo_surface_t;

class CairoBitmap : public IPlatformBitmap {
public:
    // Takes over a surface in a good state.
    explicit CairoBitmap(cairo_surface_t* surface);
    ~CairoBitmap() override;
    CairoBitmap(const CairoBitmap&) = delete;
    CairoBitmap& operator=(const CairoBitmap&) = delete;

    int32_t getWidth() const override;
    int32_t getHeight() const override;
    cairo_surface_t* getSurface() const { return surface; }

private:
    cairo_surface_t* surface;
};
