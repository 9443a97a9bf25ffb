// Peak and RMS level of each rendered channel, for the report of a render.
#include "tools/render/SignalMeter.h"

#include <cmath>
#include <limits>

namespace {

// The factor 20 applies to amplitudes: 1.0 gives 0 dB and 0.5 about -6.02 dB.
double toDbfs(double linear)
{
    return linear > 0.0 ? 20.0 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

}  // namespace

double ChannelLevel::peakDbfs() const { return toDbfs(peak); }

double ChannelLevel::rmsDbfs() const { return toDbfs(rms); }

// A negative count becomes zero channels instead of converting to a huge unsigned size.
SignalMeter::SignalMeter(int channels) : channels_(channels > 0 ? static_cast<size_t>(channels) : 0) {}

// Totals carry over between calls, so a render can be fed block by block. The caller supplies at
// least channels() pointers.
void SignalMeter::add(const float* const* channels, int frames)
{
    for (size_t c = 0; c < channels_.size(); ++c) {
        Accumulator& a = channels_[c];
        for (int i = 0; i < frames; ++i) {
            const double sample = channels[c][i];
            // A single NaN would otherwise stay in the running sum for good.
            if (!std::isfinite(sample)) {
                ++a.nonFinite;
                continue;
            }
            a.peak = std::fmax(a.peak, std::fabs(sample));
            a.sumOfSquares += sample * sample;
            ++a.finite;
        }
    }
}

ChannelLevel SignalMeter::level(int channel) const
{
    ChannelLevel result;
    if (channel < 0 || channel >= channels()) {
        return result;
    }
    const Accumulator& a = channels_[static_cast<size_t>(channel)];
    result.peak = a.peak;
    // Divides by the finite samples only: 1, -1 and NaN give sqrt(2 / 2) = 1.
    result.rms = a.finite > 0 ? std::sqrt(a.sumOfSquares / static_cast<double>(a.finite)) : 0.0;
    result.nonFinite = a.nonFinite;
    return result;
}
