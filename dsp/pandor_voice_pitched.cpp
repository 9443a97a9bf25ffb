// Abstract percussion voice with a sine carrier swept by a pitch envelope.
#include "dsp/pandor_voice_pitched.h"

#include "dsp/bmsp_numeric.h"

void pandor_voice_pitched::setSampleRate(float rate) {
    if (!applySampleRate(rate)) return;
    ampEnvelope.setSampleRate(rate);
    pitchEnvelope.setSampleRate(rate);
    carrier.setSampleRate(rate);
}

void pandor_voice_pitched::trigger(float velocity) {
    ampEnvelope.trigger();
    pitchEnvelope.trigger();
    carrier.setPhase(0.0f);
    gain = velocityGain(velocity);
}

void pandor_voice_pitched::setPitchAmount(float x) {
    if (bmsp::isFinite(x)) pitchDepth = x;
}
