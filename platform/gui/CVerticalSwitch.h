// A switch of several positions stacked top to bottom, one strip image per position.
#pragma once

#include "platform/gui/CControl.h"

class CVerticalSwitch : public CControl {
public:
    // Positions: the picture's height divided by the control's height.
    CVerticalSwitch(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                    const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    CMouseEventResult onMouseMoved(const CPoint& where, int32_t buttons) override;
    CMouseEventResult onMouseUp(const CPoint& where, int32_t buttons) override;
    bool isTypeOf(const char* name) const override;

    int32_t getPositionCount() const { return positions; }

protected:
    CPoint offset;
    int32_t heightOfOneImage;
    int32_t positions;
};
