// Test helper: amplitude of one frequency in a block of samples (Goertzel, Hann window).
#pragma once

#include <cmath>
#include <vector>

namespace dsptest {

// Amplitude of the sinusoid at `hz` in `samples`: a full-scale sine of that frequency gives ~1.
inline double amplitudeAt(const std::vector<float>& samples, double hz, double sampleRate) {
    const double pi = 3.14159265358979323846;
    const size_t n = samples.size();
    const double w = 2.0 * pi * hz / sampleRate;
    const double coefficient = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0, windowSum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * pi * i / (n - 1));
        windowSum += window;
        const double s0 = samples[i] * window + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double re = s1 - s2 * std::cos(w);
    const double im = s2 * std::sin(w);
    return 2.0 * std::sqrt(re * re + im * im) / windowSum;
}

// Frequency of the strongest component between lo and hi Hz, searched in `step` Hz.
inline double strongestFrequency(const std::vector<float>& samples, double lo, double hi, double step,
                                 double sampleRate) {
    double best = lo, bestAmplitude = -1.0;
    for (double hz = lo; hz <= hi; hz += step) {
        const double a = amplitudeAt(samples, hz, sampleRate);
        if (a > bestAmplitude) {
            bestAmplitude = a;
            best = hz;
        }
    }
    return best;
}

} // namespace dsptest
