// A click area that shows a picture over a larger rectangle; the next click anywhere hides it.
#pragma once

#include "platform/gui/CControl.h"

class CSplashScreen : public CControl {
public:
    // toDisplay: where the picture appears (frame coordinates).
    CSplashScreen(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                  const CRect& toDisplay, const CPoint& offset = CPoint(0, 0));

    // Draws the picture while shown, nothing otherwise.
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    bool isTypeOf(const char* name) const override;

    bool isShown() const { return shown; }
    // Shows or hides the picture without telling the listener.
    virtual void splash();
    virtual void unSplash();

protected:
    CRect toDisplay;
    CRect keepSize;
    CPoint offset;
    bool shown = false;
};
