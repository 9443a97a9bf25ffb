// A draw context that records lines, rectangles and ellipses (with the offset applied) and
// the state they were drawn with, for exact geometry checks.
#pragma once

#include <vector>

#include "platform/gui/CDrawContext.h"

// Stands in for a drawing surface so that a test can run draw code and compare the shapes it asked
// for. A line, rectangle or ellipse call copies its geometry, shifted by the current offset, and
// the pen and fill state of that moment into the list for its kind; other figures just raise a
// counter. Order is kept within a list but not between lists, and the lists grow until clear() is
// called.
class ShapeLog : public CDrawContext {
public:
    struct Line {
        CPoint from;
        CPoint to;
        int32_t width;
        CColor color;
    };
    struct Box {
        CRect rect;
        CDrawStyle style;
        int32_t width;
        CColor frame;
        CColor fill;
    };

    ShapeLog() : CDrawContext(CRect(-1000, -1000, 1000, 1000)) {}

    void drawLine(const CPoint& from, const CPoint& to) override
    {
        lines.push_back({moved(from), moved(to), getLineWidth(), getFrameColor()});
    }
    void drawPolyline(const CPoint*, int32_t) override { ++others; }
    void drawPolygon(const CPoint*, int32_t, CDrawStyle) override { ++others; }
    void drawRect(const CRect& rect, CDrawStyle style) override { rects.push_back(box(rect, style)); }
    void drawEllipse(const CRect& rect, CDrawStyle style) override { ellipses.push_back(box(rect, style)); }
    void drawPie(const CRect&, float, float, CDrawStyle) override { ++others; }
    void drawBitmap(const IPlatformBitmap&, const CRect&, const CPoint&, uint8_t) override { ++others; }

    void clear()
    {
        lines.clear();
        rects.clear();
        ellipses.clear();
        others = 0;
    }

    // The lines of one width and colour, in drawing order.
    std::vector<Line> linesOf(int32_t width, const CColor& color) const
    {
        std::vector<Line> out;
        for (const Line& l : lines)
            if (l.width == width && l.color == color)
                out.push_back(l);
        return out;
    }

    std::vector<Line> lines;
    std::vector<Box> rects;
    std::vector<Box> ellipses;
    // Counts polyline, polygon, pie and bitmap calls; while it is 0, the three lists hold
    // everything that was drawn.
    int others = 0;

protected:
    // Clipping has no effect on the log: a shape outside the clip is stored like one inside it.
    void applyClip(const CRect&) override {}

private:
    // With an offset of (10, 5) the point (3, 4) is stored as (13, 9).
    CPoint moved(const CPoint& p) const { return CPoint(p.h + getOffset().h, p.v + getOffset().v); }
    Box box(const CRect& rect, CDrawStyle style) const
    {
        CRect r(rect);
        r.offset(getOffset().h, getOffset().v);
        return {r, style, getLineWidth(), getFrameColor(), getFillColor()};
    }
};
