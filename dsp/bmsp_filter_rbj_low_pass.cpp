// Low-pass biquad after the RBJ cookbook.
#include "dsp/bmsp_filter_rbj_low_pass.h"

#include <cmath>
#include <cstring>

#include "dsp/bmsp_numeric.h"

namespace {
constexpr double kTwoPi = 6.283185307179586476925286766559;
constexpr float kHighestCutoff = 0.49f;
constexpr float kLowestQ = 0.05f;
constexpr float kHighestQ = 1000.0f;
} // namespace

bmsp_filter_rbj_low_pass::bmsp_filter_rbj_low_pass() { updateCoefficients(); }

void bmsp_filter_rbj_low_pass::clear() {
    x1 = x2 = y1 = y2 = 0.0f;
    silentRun = 0;
}

void bmsp_filter_rbj_low_pass::setSampleRate(float rate) {
    if (!applySampleRate(rate)) return;
    clear();
    updateCoefficients();
}

void bmsp_filter_rbj_low_pass::setBypass(bool on) {
    if (on) {
        b0 = 1.0f;
        b1 = b2 = a1 = a2 = 0.0f;
        // These coefficients are set without updateCoefficients, so the silent run has to be
        // dropped here.
        silentRun = 0;
    } else {
        clear();
        updateCoefficients();
    }
}

void bmsp_filter_rbj_low_pass::setFrequency(float hz) {
    if (!(hz > 0.0f) || !bmsp::isFinite(hz) || hz == frequency) return;
    frequency = hz;
    updateCoefficients();
}

void bmsp_filter_rbj_low_pass::setQ(float value) {
    if (!bmsp::isFinite(value)) return;
    value = bmsp::clampValue(value, kLowestQ, kHighestQ);
    if (value == q) return;
    q = value;
    // sinh(1 / 2Q) in place of the cookbook's 1 / 2Q: a little more damping than Butterworth.
    damping = std::sinh(1.0f / (2.0f * q));
    updateCoefficients();
}

void bmsp_filter_rbj_low_pass::updateCoefficients() {
    // A silent run seen with other coefficients says nothing about these.
    silentRun = 0;
    // Above 0.49 of the rate the sine of w0 turns negative and the filter unstable.
    const float cutoff = std::fmin(frequency, kHighestCutoff * sampleRate);
    const float w0 = static_cast<float>(kTwoPi * cutoff / sampleRate);
    const float cw = std::cos(w0);
    const float sw = std::sin(w0);
    const float alpha = damping * sw;
    const float k = 1.0f / (1.0f + alpha);
    a1 = -2.0f * cw * k;
    a2 = (1.0f - alpha) * k;
    b0 = (1.0f - cw) * 0.5f * k;
    b1 = (1.0f - cw) * k;
    b2 = b0;
}

// Steps the filter on zero input until its state equals that of two samples earlier, then hands
// the samples left to processSilence. With fixed coefficients and zero input such a state recurs
// for good, with a period of one or two samples. silentRun and the stored states carry the search
// over between calls.
float bmsp_filter_rbj_low_pass::findSilentCycle(int samples) {
    if (silentRun == 0) {
        silentStates[0] = snapshot();
        silentRun = 1;
        silentCycle = false;
    }
    for (; samples > 0; --samples) {
        if (silentCycle) return processSilence(samples);
        step(0.0f);
        const Snapshot now = snapshot();
        // silentRun goes 1, 2, 3, 2, 3, and its low bit picks the slot holding the state of two
        // steps before. At 1, slot 1 is not yet filled in this run, so nothing is compared.
        if (silentRun >= 2 && now == silentStates[silentRun & 1]) silentCycle = true;
        silentStates[silentRun & 1] = now;
        silentRun = silentRun == 3 ? 2 : silentRun + 1;
    }
    return y1;
}

bool bmsp_filter_rbj_low_pass::Snapshot::operator==(const Snapshot& other) const {
    // Compares bits, so +0 and -0 count as different states.
    return std::memcmp(this, &other, sizeof *this) == 0;
}
