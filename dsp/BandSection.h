// One Butterworth second-order low-pass or high-pass section (the FX band filter).
#pragma once

#include "dsp/bmsp_numeric.h"

// Coefficients follow the process-wide sharedSamplePeriod.
struct BandSection {
    float frequency = 0.0f;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f;
    float y1 = 0.0f, y2 = 0.0f;
    float y = 0.0f;

    // The cutoff used for the coefficients is limited to 1e-6 .. 0.49 of the sample rate, and
    // NaN counts as the lowest: beyond these the tangent gives unstable or infinite coefficients.
    void setLowPass(float hz);
    void setHighPass(float hz);

    float process(float x) {
        // Zero and denormal numbers are stored as exactly 0, inputs and outputs alike.
        x = bmsp::flushDenormal(x);
        y2 = y1;
        y1 = y;
        const float out = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y = bmsp::flushDenormal(out);
        return y;
    }
};
