// Drawing state and primitives the views use; each backend implements the primitives.
//
// Coordinates are frame coordinates; the context adds its offset to every point, rectangle
// and clip it is given. Pixel (x, y) covers the area x..x+1, y..y+1, and:
//  - filled rectangles, ellipses and pies cover the pixels of their rectangle
//    (left .. right - 1, top .. bottom - 1);
//  - stroked rectangles and ellipses run through the centres of the rectangle's outer
//    pixels, so a 1-pixel outline of CRect(l, t, r, b) lights columns l and r - 1;
//  - points of lines, polylines and polygons are pixel centres, and lines include both
//    end pixels (square caps).
// Every clip lies inside the update rectangle the frame is redrawing.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gui/CColor.h"
#include "platform/gui/CPoint.h"
#include "platform/gui/CRect.h"

class CDrawLayer;
class IPlatformBitmap;

enum CDrawStyle : int32_t { kDrawStroked = 0, kDrawFilled, kDrawFilledAndStroked };
enum CDrawMode : int32_t { kCopyMode = 0, kAntialias };
enum CLineStyle : int32_t { kLineSolid = 0, kLineOnOffDash };

class CDrawContext {
public:
    virtual ~CDrawContext();
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    void setFrameColor(const CColor& color) { frameColor = color; }
    CColor getFrameColor() const { return frameColor; }
    void setFillColor(const CColor& color) { fillColor = color; }
    CColor getFillColor() const { return fillColor; }
    // Widths below 1 count as 1.
    void setLineWidth(int32_t width) { lineWidth = width < 1 ? 1 : width; }
    int32_t getLineWidth() const { return lineWidth; }
    void setLineStyle(CLineStyle style) { lineStyle = style; }
    CLineStyle getLineStyle() const { return lineStyle; }
    // kAntialias smooths edges; kCopyMode lights whole pixels only.
    void setDrawMode(CDrawMode mode) { drawMode = mode; }
    CDrawMode getDrawMode() const { return drawMode; }

    void setOffset(const CPoint& newOffset) { offset = newOffset; }
    const CPoint& getOffset() const { return offset; }

    // Clip to rect (moved by the offset) within the update rectangle.
    void setClipRect(const CRect& rect);
    // The clip, in the same coordinates setClipRect takes.
    CRect& getClipRect(CRect& rect) const;
    // Back to the whole update rectangle.
    void resetClipRect();

    // Frame: the area being redrawn (surface coordinates); clips never leave it.
    void setUpdateRect(const CRect& surfaceRect);
    // Frame: fresh state (black frame, white fill, width 1, solid, copy mode, no offset).
    void restoreDefaults();

    // Pen position for lineTo, in frame coordinates.
    void moveTo(const CPoint& point) { penPosition = point; }
    void lineTo(const CPoint& point);
    const CPoint& getPenPosition() const { return penPosition; }

    // Figures; stroked in the frame colour with the line width and style, filled in the
    // fill colour.
    virtual void drawLine(const CPoint& from, const CPoint& to) = 0;
    virtual void drawPolyline(const CPoint* points, int32_t count) = 0;
    // Closed polygon; the fill uses the even-odd rule.
    virtual void drawPolygon(const CPoint* points, int32_t count, CDrawStyle style = kDrawStroked) = 0;
    virtual void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked) = 0;
    void fillRect(const CRect& rect) { drawRect(rect, kDrawFilled); }
    virtual void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked) = 0;
    // Wedge of the ellipse inside rect; degrees, 0 at three o'clock, growing clockwise.
    virtual void drawPie(const CRect& rect, float startAngle, float sweepAngle,
                         CDrawStyle style = kDrawFilled) = 0;
    // Copies the picture part starting at source into dest, blended by alpha / 255.
    virtual void drawBitmap(const IPlatformBitmap& bitmap, const CRect& dest, const CPoint& source,
                            uint8_t alpha) = 0;

    // A transparent layer of width x height pixels (at least 1 x 1) this context copies with
    // drawBitmap; null where the backend has none, and the view then draws everything itself.
    virtual std::unique_ptr<CDrawLayer> createLayer(int32_t width, int32_t height);

    // Surface size in pixels.
    const CRect& getSurfaceRect() const { return surfaceRect; }

    // Puts back, when it goes, the colours, line width and style, draw mode and clip that a
    // view found: what it sets for its own figures does not reach the views drawn after it.
    class SavedState {
    public:
        explicit SavedState(CDrawContext& saved);
        ~SavedState();
        SavedState(const SavedState&) = delete;
        SavedState& operator=(const SavedState&) = delete;

    private:
        CDrawContext& context;
        CColor frameColor;
        CColor fillColor;
        int32_t lineWidth;
        CLineStyle lineStyle;
        CDrawMode drawMode;
        CRect clip;
    };

protected:
    explicit CDrawContext(const CRect& surface);

    // The clip changed: a surface-coordinate rectangle, never empty-sized negative.
    virtual void applyClip(const CRect& surfaceClip) = 0;
    const CRect& getSurfaceClip() const { return clip; }

private:
    CRect surfaceRect;
    CRect updateRect;
    CRect clip;
    CColor frameColor = kBlackCColor;
    CColor fillColor = kWhiteCColor;
    int32_t lineWidth = 1;
    CLineStyle lineStyle = kLineSolid;
    CDrawMode drawMode = kCopyMode;
    CPoint offset;
    CPoint penPosition;
};
