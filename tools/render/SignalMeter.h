// Peak and RMS level of each rendered channel, for the report of a render.
#pragma once

#include <cstdint>
#include <vector>

struct ChannelLevel {
    double peak = 0.0;  // largest magnitude, linear
    double rms = 0.0;   // linear
    int64_t nonFinite = 0;  // NaN and infinite samples, left out of peak and RMS

    // Decibels relative to full scale; silence gives -infinity.
    double peakDbfs() const;
    double rmsDbfs() const;
};

class SignalMeter {
public:
    explicit SignalMeter(int channels);

    void add(const float* const* channels, int frames);
    ChannelLevel level(int channel) const;
    int channels() const { return static_cast<int>(channels_.size()); }

private:
    struct Accumulator {
        double peak = 0.0;
        double sumOfSquares = 0.0;
        int64_t finite = 0;
        int64_t nonFinite = 0;
    };
    std::vector<Accumulator> channels_;
};
