// A draw context that records figures (points, rectangles, colours, clip) instead of painting.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gui/CDrawContext.h"

// Turns line, polyline, polygon and rectangle calls into entries of a single list, so the drawing
// order between different kinds is kept. The colours, line width, draw mode and clip are read from
// the context during the call, and later changes to it leave earlier entries as they were.
// Coordinates are stored as passed, without adding the context's offset. Ellipses, pies and
// bitmaps leave no trace.
class ShapeRecorder : public CDrawContext {
public:
    enum Kind { kLine, kPolyline, kPolygon, kRect };
    struct Shape {
        Kind kind;
        CDrawStyle style;
        std::vector<CPoint> points;  // lines and polygons
        CRect rect;                  // rectangles
        CColor frameColor;
        CColor fillColor;
        int32_t lineWidth;
        CDrawMode drawMode;
        CRect clip;
    };

    ShapeRecorder() : CDrawContext(CRect(-1000, -1000, 1000, 1000)) { setUpdateRect(getSurfaceRect()); }

    void drawLine(const CPoint& from, const CPoint& to) override { record(kLine, kDrawStroked, {from, to}); }
    void drawPolyline(const CPoint* points, int32_t count) override
    {
        // Copies the caller's array, so the entry stays valid after that array is gone.
        record(kPolyline, kDrawStroked, std::vector<CPoint>(points, points + count));
    }
    void drawPolygon(const CPoint* points, int32_t count, CDrawStyle style) override
    {
        record(kPolygon, style, std::vector<CPoint>(points, points + count));
    }
    void drawRect(const CRect& rect, CDrawStyle style) override
    {
        record(kRect, style, {});
        // record() stores an empty rectangle, so the real one is written into the entry it has
        // just appended.
        shapes.back().rect = rect;
    }
    void drawEllipse(const CRect&, CDrawStyle) override {}
    void drawPie(const CRect&, float, float, CDrawStyle) override {}
    void drawBitmap(const IPlatformBitmap&, const CRect&, const CPoint&, uint8_t) override {}

    std::vector<Shape> shapes;

protected:
    void applyClip(const CRect&) override {}

private:
    void record(Kind kind, CDrawStyle style, std::vector<CPoint> points)
    {
        CRect currentClip;
        getClipRect(currentClip);
        shapes.push_back({kind, style, std::move(points), CRect(), getFrameColor(), getFillColor(), getLineWidth(),
                          getDrawMode(), currentClip});
    }
};
