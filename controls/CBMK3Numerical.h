// A zero-filled integer read-out: the digit under the press sets the step of the drag.
#pragma once

#include "controls/CBMNumerical.h"

class CBMK3Numerical : public CBMNumerical {
public:
    // Zero-filled to fieldWidth digits ("%03d" for 3); shows "-" until first drawn.
    CBMK3Numerical(const CRect& size, CControlListener* listener, int32_t tag, CTypogridResource* font,
                   int32_t fieldWidth);

    // The digit under the press sets the step: 1 for the last, 10 for the one before, ...
    CMouseEventResult onMouseDown(const CPoint& where, int32_t buttons) override;
    // One step after 5 pixels up or right, after 6 down or left.
    CMouseEventResult onMouseMoved(const CPoint& where, int32_t buttons) override;
    bool isTypeOf(const char* name) const override;

    float getStepSize() const { return stepSize; }

protected:
    float stepSize = 1.0f;
};
