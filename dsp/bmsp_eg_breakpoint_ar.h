// Attack/decay envelope: three breakpoints 0 -> 1 -> 0.
#pragma once

#include "dsp/bmsp_eg_breakpoint.h"

// Forwards to the base's setters: a time belongs to the breakpoint that ends a segment, a curve to
// the one that starts it, so the attack uses 1 and 0, the decay 2 and 1.
class bmsp_eg_breakpoint_ar final : public bmsp_eg_breakpoint {
public:
    bmsp_eg_breakpoint_ar();

    virtual void setAttackTime(float ms) { setTime(1, ms); }
    virtual void setAttackCurve(float c) { setCurve(0, c); }
    virtual void setDecayTime(float ms) { setTime(2, ms); }
    virtual void setDecayCurve(float c) { setCurve(1, c); }
};
