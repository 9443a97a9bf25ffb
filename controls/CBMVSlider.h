// A flat bar slider drawn with vector primitives: a press jumps to the point, drags are relative.
#pragma once

#include <cstdint>

#include "editor/CBMControlListener.h"
#include "platform/gui/CColor.h"
#include "platform/gui/CControl.h"

class CBMVSlider : public CControl {
public:
    // Layout bits of style.
    enum Style : int32_t {
        kHorizontal = 1 << 0,        // the value runs along x (clear: along y)
        kFromLeft = 1 << 3,          // a horizontal bar grows from the left edge (clear: the right)
        kInvertHorizontal = 1 << 4,  // 1 at the left
        kFromBottom = 1 << 6,        // a vertical bar grows from the bottom, 1 at the top
        kFromCentre = 1 << 13,       // the bar runs between the box's centre and the value point
    };

    // Editor thread. The editor passes style 9 (bar from the left) or 8193 (pan, from the centre).
    CBMVSlider(const CRect& size, CBMControlListener* listener, int32_t tag, const CColor& outlineColor,
               const CColor& barColor, const CColor& backgroundColor, int32_t style);

    // Pen width of the outline, 1 to 64 pixels.
    virtual void setOutlineWidth(int32_t width, bool redraw);
    // Scale of drags while Shift is held; a value that is not finite is ignored.
    virtual void setFineFactor(float factor);
    // The value bar for the current value (frame coordinates, fill convention).
    virtual void getBarRect(CRect& rect) const;
    // The value under (x, y), 0 .. 1: the box's first and last inner pixels give 0 and 1.
    virtual float valueAtPoint(int32_t x, int32_t y) const;
    // Value change for a drag from (x0, y0) to (x, y): one box length per unit, up positive.
    virtual float dragDelta(int32_t x, int32_t y, int32_t x0, int32_t y0) const;

    void draw(CDrawContext* context) override;
    // Left press: Ctrl resets to the default; otherwise jumps to the point and anchors a drag.
    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    // Relative to the anchor; a change of buttons or modifiers re-anchors, Shift is fine.
    CMouseEventResult onMouseMoved(const CPoint& where, int32_t buttons) override;
    CMouseEventResult onMouseUp(const CPoint& where, int32_t buttons) override;
    // One notch moves by the wheel increment, a tenth of it with Shift.
    bool onWheel(const CPoint& where, float distance, int32_t buttons) override;
    bool isTypeOf(const char* name) const override;

    // Keeps the box size in step with the view.
    void setViewSize(const CRect& rect, bool invalidate = true) override;
    // A slider taken out mid-drag ends its edit while it still knows its frame.
    bool removed(CViewContainer* parent) override;

    int32_t getStyle() const { return style; }
    int32_t getOutlineWidth() const { return outlineWidth; }
    float getFineFactor() const { return fineFactor; }

protected:
    CColor outlineColor;
    CColor barColor;
    CColor backgroundColor;
    int32_t width;
    int32_t height;
    int32_t style;
    float dragStartValue = 0.0f;
    int32_t dragStartX = 0;
    int32_t dragStartY = 0;
    int32_t dragButtons = 0;
    float fineFactor = 0.2f;
    int32_t outlineWidth = 1;

private:
    void horizontalBar(CRect& bar, float shown) const;
    void verticalBar(CRect& bar, float shown) const;
    void anchorDrag(const CPoint& where, int32_t buttons);
    // Stores candidate clamped to the range; tells the listener and redraws if the value changed.
    void moveValueTo(float candidate);
    void resetToDefault();

    bool dragging = false;  // a press is open: its edit has begun and not yet ended
};
