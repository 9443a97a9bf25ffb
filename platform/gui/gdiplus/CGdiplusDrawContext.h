// The draw context on a GDI+ back buffer: the Windows window's double buffer and offscreen images.
#pragma once

#include <memory>

#include "platform/gui/CDrawContext.h"

class GdiplusBitmap;

class CGdiplusDrawContext : public CDrawContext {
public:
    // A transparent image of width x height pixels (at least 1 x 1); isValid() tells whether
    // GDI+ and the memory for it were there.
    CGdiplusDrawContext(int32_t width, int32_t height);
    ~CGdiplusDrawContext() override;

    bool isValid() const;

    void drawLine(const CPoint& from, const CPoint& to) override;
    void drawPolyline(const CPoint* points, int32_t count) override;
    void drawPolygon(const CPoint* points, int32_t count, CDrawStyle style = kDrawStroked) override;
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked) override;
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked) override;
    void drawPie(const CRect& rect, float startAngle, float sweepAngle,
                 CDrawStyle style = kDrawFilled) override;
    void drawBitmap(const IPlatformBitmap& bitmap, const CRect& dest, const CPoint& source,
                    uint8_t alpha) override;
    std::unique_ptr<CDrawLayer> createLayer(int32_t width, int32_t height) override;

    // Finishes pending drawing so the pixels may be read or copied.
    void flush();
    // The colour at (x, y), not premultiplied; transparent black outside the image.
    CColor getPixel(int32_t x, int32_t y);
    // The image's premultiplied BGRA pixels after a flush, rows of width * 4 bytes, top row
    // first; null when the context is not valid.
    uint8_t* pixels();
    // Copies area (surface coordinates) to the same place of a device context (an HDC).
    void copyTo(void* deviceContext, const CRect& area);

protected:
    void applyClip(const CRect& surfaceClip) override;

private:
    void blendOver(const GdiplusBitmap& picture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sourceX,
                   int32_t sourceY, uint8_t alpha);

    struct Impl;
    std::unique_ptr<Impl> impl;
};
