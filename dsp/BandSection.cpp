// One Butterworth second-order low-pass or high-pass section.
#include "dsp/BandSection.h"

#include <cmath>

#include "dsp/shared_sample_rate.h"

namespace {

constexpr double kPi = 3.1415926535897932384626433832795;
constexpr float kSqrt2 = 1.41421356f;

// tan(pi * hz / rate), in double from the float product, over a safe range of cutoffs.
float prewarped(float hz) {
    float normalised = hz * currentSharedSamplePeriod();
    if (!(normalised > 1e-6f)) normalised = 1e-6f;
    if (normalised > 0.49f) normalised = 0.49f;
    return static_cast<float>(std::tan(kPi * normalised));
}

} // namespace

void BandSection::setLowPass(float hz) {
    frequency = hz;
    const float c = 1.0f / prewarped(hz);
    const float g = 1.0f / (kSqrt2 * c + 1.0f + c * c);
    b0 = g;
    b1 = 2.0f * g;
    b2 = g;
    a1 = 2.0f * g * (1.0f - c * c);
    a2 = g * (1.0f - kSqrt2 * c + c * c);
}

void BandSection::setHighPass(float hz) {
    frequency = hz;
    const float c = prewarped(hz);
    const float g = 1.0f / (kSqrt2 * c + 1.0f + c * c);
    b0 = g;
    b1 = -2.0f * g;
    b2 = g;
    a1 = 2.0f * g * (c * c - 1.0f);
    a2 = g * (1.0f - kSqrt2 * c + c * c);
}
