// A push button: the maximum while held, back to the minimum on release. One click tells
// the listener twice, first the maximum and then the minimum.
#pragma once

#include "platform/gui/CControl.h"

class CKickButton : public CControl {
public:
    CKickButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    CMouseEventResult onMouseMoved(const CPoint& where, int32_t buttons) override;
    CMouseEventResult onMouseUp(const CPoint& where, int32_t buttons) override;
    bool isTypeOf(const char* name) const override;

protected:
    CPoint offset;
    int32_t heightOfOneImage;
};
