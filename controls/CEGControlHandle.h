// A breakpoint of an envelope editor: a small square that also holds the shape of the
// segment starting at it.
#pragma once

#include "controls/CSliderHandle.h"
#include "platform/gui/CColor.h"

class CEGControlHandle : public CSliderHandle {
public:
    CEGControlHandle(int32_t xTag, int32_t yTag, int32_t curveTag, int32_t pressedTag, const CColor& frameColor,
                     const CColor& fillColor);

    // Segment shape, -1 .. 1, 0 straight; NaN is ignored and other values are held in range.
    virtual float getCurve() const { return curve; }
    virtual void setCurve(float value);

    // A filled square with an outline, over rect.
    void draw(CDrawContext* context, const CRect& rect) override;
    // The curve tag maps parameter 0 .. 1 to curve 1 .. -1 and always counts as a change.
    bool setValue(float value, int32_t tag) override;

    int32_t getCurveTag() const { return curveTag; }

protected:
    int32_t curveTag;
    CColor fillColor;
    CColor frameColor;
    float curve = 0.0f;
};
