// Abstract percussion voice: the amplitude side.
#include "dsp/pandor_voice.h"

#include "dsp/bmsp_numeric.h"

float pandor_voice::velocityGain(float velocity) {
    if (!bmsp::isFinite(velocity)) return 0.0f;
    velocity = bmsp::clampValue(velocity, -1000.0f, 1000.0f);
    return velocity * velocity;
}
