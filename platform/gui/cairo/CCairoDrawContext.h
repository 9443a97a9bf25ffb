// The draw context on a cairo surface: the Linux window's back buffer and offscreen images.
#pragma once

#include "platform/gui/CDrawContext.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class CCairoDrawContext : public CDrawContext {
public:
    // Draws on surface (not owned; the caller keeps it alive longer than the context).
    CCairoDrawContext(cairo_surface_t* surface, int32_t width, int32_t height);
    ~CCairoDrawContext() override;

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

    // Finishes pending drawing so the surface's pixels may be read.
    void flush();

protected:
    void applyClip(const CRect& surfaceClip) override;

private:
    void setSource(const CColor& color);
    void prepareStroke();
    void prepareFill();
    // Fill and stroke the current path as style asks; open figures end in square caps.
    void paintPath(CDrawStyle style, bool squareCaps = false);
    // A new path through points[0 .. count - 1] (count >= 1), moved by the offset.
    void tracePoints(const CPoint* points, int32_t count);
    // Adds an ellipse path inscribed in the box x, y, w, h.
    void addEllipse(double x, double y, double w, double h);

    cairo_t* cr;
};
