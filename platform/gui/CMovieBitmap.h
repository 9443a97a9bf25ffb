// Shows one image of a vertical strip, chosen by the value (display only).
#pragma once

#include "platform/gui/CControl.h"

class CMovieBitmap : public CControl {
public:
    // The state images are as high as the control; their count is the picture's height
    // divided by that.
    CMovieBitmap(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                 const CPoint& offset = CPoint(0, 0));
    CMovieBitmap(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                 int32_t heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;

    int32_t getNumSubPixmaps() const { return subPixmaps; }
    int32_t getHeightOfOneImage() const { return heightOfOneImage; }

protected:
    CPoint offset;
    int32_t subPixmaps;
    int32_t heightOfOneImage;
};
