// A two-state button from a two-image strip: each click toggles between minimum and maximum.
#pragma once

#include "platform/gui/CControl.h"

class CMovieButton : public CControl {
public:
    CMovieButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                 const CPoint& offset = CPoint(0, 0));

    // The top image below the middle of the range, the second from the middle up.
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    CMouseEventResult onMouseMoved(const CPoint& where, int32_t buttons) override;
    CMouseEventResult onMouseUp(const CPoint& where, int32_t buttons) override;
    bool isTypeOf(const char* name) const override;

protected:
    bool isOn(float val) const;

    CPoint offset;
    int32_t heightOfOneImage;
    float entryState = 0.0f;
};
