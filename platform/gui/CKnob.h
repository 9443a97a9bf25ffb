// A rotary knob with values 0 .. 1 that follows vertical mouse movement.
#pragma once

#include "platform/gui/CColor.h"
#include "platform/gui/CControl.h"

class CKnob : public CControl {
public:
    // Takes a reference to each picture; both may be null.
    CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, CBitmap* handle,
          const CPoint& offset = CPoint(0, 0));
    ~CKnob() override;

    // The background picture and a handle line (or the handle picture) at the value's angle:
    // 135 degrees clockwise from three o'clock at the minimum, 270 degrees further at the maximum.
    void draw(CDrawContext* context) override;
    // Left press: Control resets to the default (not bounced) and ends the gesture; otherwise a
    // drag starts: kKnobRange pixels up cover the whole range, Shift makes it finer.
    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    CMouseEventResult onMouseMoved(const CPoint& where, int32_t buttons) override;
    CMouseEventResult onMouseUp(const CPoint& where, int32_t buttons) override;
    // One notch changes the value by the wheel increment (a tenth of it with Shift).
    bool onWheel(const CPoint& where, float distance, int32_t buttons) override;
    bool isTypeOf(const char* name) const override;

    static constexpr int32_t kKnobRange = 200;

    void setZoomFactor(float factor) { zoomFactor = factor > 0.0f ? factor : 1.0f; }
    float getZoomFactor() const { return zoomFactor; }
    void setColorHandle(const CColor& color) { colorHandle = color; }
    CColor getColorHandle() const { return colorHandle; }
    CBitmap* getHandleBitmap() const { return pHandle; }

protected:
    void anchor(const CPoint& where, int32_t buttons);
    // Sets a new value through bounceValue and tells the listener when it changed.
    void moveTo(float candidate);

    CBitmap* pHandle;
    CPoint offset;
    CColor colorHandle = kWhiteCColor;
    float zoomFactor = 10.0f;

    int32_t anchorV = 0;
    float anchorValue = 0.0f;
    int32_t anchorButtons = 0;
};
