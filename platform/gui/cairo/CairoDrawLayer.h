// A layer on cairo: an ARGB image surface, the picture and a context drawing into it.
#pragma once

#include <cstdint>

#include "platform/gui/CDrawLayer.h"
#include "platform/gui/cairo/CCairoDrawContext.h"
#include "platform/gui/cairo/CairoBitmap.h"

class CairoDrawLayer final : public CDrawLayer {
public:
    // Null when cairo cannot make the image.
    static std::unique_ptr<CairoDrawLayer> create(int32_t width, int32_t height);

    CDrawContext& getContext() override { return context; }
    const IPlatformBitmap& getPicture() const override { return picture; }
    void clear() override;

private:
    CairoDrawLayer(cairo_surface_t* surface, int32_t width, int32_t height);

    CairoBitmap picture;  // owns the surface; declared first, so the context goes before it
    CCairoDrawContext context;
};
