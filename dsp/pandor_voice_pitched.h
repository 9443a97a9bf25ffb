// Abstract percussion voice with a sine carrier swept by a pitch envelope.
#pragma once

#include "dsp/bmsp_oscillator_wavetable.h"
#include "dsp/pandor_voice.h"

class pandor_voice_pitched : public pandor_voice {
public:
    // The voice's own rate fields, then the amplitude envelope, pitch envelope and carrier.
    void setSampleRate(float rate) override;
    // Both envelopes restart, the carrier's phase returns to 0.
    void trigger(float velocity) override;

    // Carrier frequency in Hz.
    virtual void setFrequency(float hz) { carrier.setFrequency(hz); }
    // Hz added to the carrier at pitch-envelope level 1; non-finite values are refused.
    virtual void setPitchAmount(float x);
    // Stores a value that nothing reads.
    virtual void setReservedPitchValue(float x) { reservedPitchValue = x; }
    virtual void setPitchAttackTime(float ms) { pitchEnvelope.setAttackTime(ms); }
    virtual void setPitchAttackCurve(float c) { pitchEnvelope.setAttackCurve(c); }
    virtual void setPitchDecayTime(float ms) { pitchEnvelope.setDecayTime(ms); }
    virtual void setPitchDecayCurve(float c) { pitchEnvelope.setDecayCurve(c); }

    float getPitchDepth() const { return pitchDepth; }
    const bmsp_oscillator_wavetable& getCarrier() const { return carrier; }
    const bmsp_eg_breakpoint_ar& getPitchEnvelope() const { return pitchEnvelope; }

protected:
    pandor_voice_pitched() = default;

    bmsp_oscillator_wavetable carrier;
    bmsp_eg_breakpoint_ar pitchEnvelope;
    float pitchDepth = 0.0f;

private:
    float reservedPitchValue = 0.0f;
};
