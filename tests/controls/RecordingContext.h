// A draw context that records bitmap draws instead of painting, for exact glyph placement checks.
#pragma once

#include <vector>

#include "platform/gui/CDrawContext.h"

// Each bitmap draw ends as one entry in draws, in call order, while the other overridden
// primitives and the clip do nothing, so a test can compare destinations and source points as
// plain numbers. Entries pile up until the test clears them or makes a new context.
class RecordingContext : public CDrawContext {
public:
    struct BitmapDraw {
        CRect destination;
        CPoint source;
        uint8_t alpha;
    };

    RecordingContext() : CDrawContext(CRect(-1000, -1000, 1000, 1000)) {}

    void drawLine(const CPoint&, const CPoint&) override {}
    void drawPolyline(const CPoint*, int32_t) override {}
    void drawPolygon(const CPoint*, int32_t, CDrawStyle) override {}
    void drawRect(const CRect&, CDrawStyle) override {}
    void drawEllipse(const CRect&, CDrawStyle) override {}
    void drawPie(const CRect&, float, float, CDrawStyle) override {}
    void drawBitmap(const IPlatformBitmap&, const CRect& destination, const CPoint& source,
                    uint8_t alpha) override
    {
        draws.push_back({destination, source, alpha});
    }

    std::vector<BitmapDraw> draws;

protected:
    void applyClip(const CRect&) override {}
};
