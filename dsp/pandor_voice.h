// Abstract percussion voice: the amplitude side (envelope and velocity gain).
#pragma once

#include "dsp/bmsp_block.h"
#include "dsp/bmsp_eg_breakpoint_ar.h"

class pandor_voice : public bmsp_block {
public:
    void setSampleRate(float rate) override = 0;

    virtual void trigger(float velocity) = 0;
    virtual float nextSample() = 0;
    virtual void setAmpAttackTime(float ms) { ampEnvelope.setAttackTime(ms); }
    virtual void setAmpAttackCurve(float c) { ampEnvelope.setAttackCurve(c); }
    virtual void setAmpDecayTime(float ms) { ampEnvelope.setDecayTime(ms); }
    virtual void setAmpDecayCurve(float c) { ampEnvelope.setDecayCurve(c); }

    float getGain() const { return gain; }
    const bmsp_eg_breakpoint_ar& getAmpEnvelope() const { return ampEnvelope; }

protected:
    pandor_voice() = default;

    // velocity squared; non-finite velocities count as 0, magnitudes are limited to 1000.
    static float velocityGain(float velocity);

    bmsp_eg_breakpoint_ar ampEnvelope;
    float gain = 0.0f;
};
