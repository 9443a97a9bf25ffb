// A layer on GDI+: a transparent context's image and a bitmap over the same pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gui/CDrawLayer.h"
#include "platform/gui/gdiplus/CGdiplusDrawContext.h"
#include "platform/gui/gdiplus/GdiplusBitmap.h"

class GdiplusDrawLayer final : public CDrawLayer {
public:
    // Null when GDI+ or the memory for it are not there.
    static std::unique_ptr<GdiplusDrawLayer> create(int32_t width, int32_t height);

    CDrawContext& getContext() override { return *context; }
    // Finishes the drawing pending on the layer's pixels first.
    const IPlatformBitmap& getPicture() const override;
    void clear() override;

private:
    GdiplusDrawLayer(std::unique_ptr<CGdiplusDrawContext> context, std::unique_ptr<GdiplusBitmap> picture);

    std::unique_ptr<CGdiplusDrawContext> context;  // owns the pixels; outlives the picture
    std::unique_ptr<GdiplusBitmap> picture;
};
