// Delay line with a fractional delay.
#include "dsp/bmsp_delay_interp.h"

#include "dsp/bmsp_numeric.h"

void bmsp_delay_interp::setDelayMs(float ms) {
    if (!bmsp::isFinite(ms)) return;
    delayMs = ms;
    setDelayFractional(ms * samplesPerMs);
}

void bmsp_delay_interp::setDelayFractional(float samples) {
    if (!bmsp::isFinite(samples)) return;
    double d = samples < 0.0f ? 0.0 : samples;
    if (d < 1.0) d += 1.0;
    // Reads reach back whole + 1 samples, which must stay inside the buffer.
    const double longest = length > 3 ? length - 2 : 1;
    if (d > longest) d = longest;
    const int whole = static_cast<int>(d);
    delaySamples = whole < length ? whole : length - 1;
    weight = static_cast<float>(1.0 - (d - whole));
    readIndex = wrapIndex(static_cast<long long>(writeIndex) - (whole + 1));
}
