// A vertical slider: a handle picture travelling over a range of pixels.
#pragma once

#include "platform/gui/CControl.h"

class CVerticalSlider : public CControl {
public:
    // Where the value's minimum sits.
    enum Style : int32_t { kTop = 1 << 4, kBottom = 1 << 5 };

    // The handle moves within rangeHandle pixels starting offsetHandle.v below the top of the
    // control (its top edge travels rangeHandle minus its height); offsetHandle.h places it
    // across. Takes a reference to each picture.
    CVerticalSlider(const CRect& size, CControlListener* listener, int32_t tag, const CPoint& offsetHandle,
                    int32_t rangeHandle, CBitmap* handle, CBitmap* background,
                    const CPoint& offset = CPoint(0, 0), int32_t style = kBottom);
    ~CVerticalSlider() override;

    void draw(CDrawContext* context) override;
    // Left press: Control resets to the default; on the handle it grabs it, elsewhere the
    // handle's centre jumps to the pointer. Drags are relative, ten times finer with Shift.
    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    CMouseEventResult onMouseMoved(const CPoint& where, int32_t buttons) override;
    CMouseEventResult onMouseUp(const CPoint& where, int32_t buttons) override;
    bool onWheel(const CPoint& where, float distance, int32_t buttons) override;
    bool isTypeOf(const char* name) const override;

    // The handle's rectangle for the current value (frame coordinates).
    CRect getHandleRect() const;
    void setZoomFactor(float factor) { zoomFactor = factor > 0.0f ? factor : 1.0f; }

protected:
    int32_t handleTravel() const;
    float normalizedFromHandleTop(int32_t handleTop) const;
    void anchor(const CPoint& where, int32_t buttons);

    CBitmap* pHandle;
    CPoint offset;
    CPoint offsetHandle;
    int32_t rangeHandle;
    int32_t style;
    float zoomFactor = 10.0f;

    int32_t anchorV = 0;
    float anchorValue = 0.0f;
    int32_t anchorButtons = 0;
};
