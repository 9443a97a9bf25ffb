// The editor's attack-decay envelope: an origin, an attack peak confined to the first sixth
// of the width, and a decay end on the bottom line to the right of the peak.
#pragma once

#include "controls/CEGControl.h"

class CEGARControl : public CEGControl {
public:
    // attackLevelTag -1 keeps the peak at the top.
    CEGARControl(const CRect& size, CBMControlListener* listener, int32_t attackTimeTag, int32_t attackCurveTag,
                 int32_t attackLevelTag, int32_t decayTimeTag, int32_t decayCurveTag, const CColor& hatchColor,
                 const CColor& backgroundColor, const CColor& curveColor, const CColor& handleFrameColor,
                 const CColor& handleFillColor);

    void getArea(CRect& rect, const CSliderHandle* handle) const override;

protected:
    int32_t attackTag;
};
