// SignalMeter: peak and RMS in dBFS of known signals, silence and non-finite samples.
#include "tools/render/SignalMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(SignalMeter, LevelsOfKnownSignalsAcrossBlocks)
{
    // One second holds 1000 full cycles of the sine, so its RMS is not skewed by a partial cycle.
    const int frames = 48000;
    std::vector<float> sine(frames), square(frames), silence(frames, 0.0f);
    for (int i = 0; i < frames; ++i) {
        // A cycle is 48 samples, so sample 12 lands on the crest. The peak is 0.5, or -6.02 dBFS,
        // and the RMS is 3.01 dB lower.
        sine[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 1000.0 * i / 48000.0));
        // A square wave has equal peak and RMS: 0.25 is -12.04 dBFS for both.
        square[i] = (i / 24) % 2 == 0 ? 0.25f : -0.25f;
    }
    SignalMeter meter(3);
    // Uneven blocks: the levels are of the whole signal, not of the last block.
    for (int at = 0; at < frames;) {
        const int n = std::min(frames - at, at % 3 == 0 ? 777 : 64);
        const float* blocks[] = {sine.data() + at, square.data() + at, silence.data() + at};
        meter.add(blocks, n);
        at += n;
    }
    EXPECT_NEAR(meter.level(0).peakDbfs(), -6.0206, 1e-3);
    EXPECT_NEAR(meter.level(0).rmsDbfs(), -9.0309, 1e-3);
    EXPECT_NEAR(meter.level(1).peakDbfs(), -12.0412, 1e-3);
    EXPECT_NEAR(meter.level(1).rmsDbfs(), -12.0412, 1e-3);
    EXPECT_EQ(meter.level(2).peakDbfs(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(meter.level(2).rmsDbfs(), -std::numeric_limits<double>::infinity());
    // A channel beyond the three metered ones reads as silent.
    EXPECT_EQ(meter.level(7).peak, 0.0);
}

TEST(SignalMeter, NonFiniteSamplesAreCountedNotMeasured)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The two finite samples give an RMS of 0.5 only if the sum is divided by 2; dividing by all
    // five would give 0.316.
    const std::vector<float> samples = {nan, 0.5f, -inf, -0.5f, inf};
    const float* channel = samples.data();
    SignalMeter meter(1);
    meter.add(&channel, static_cast<int>(samples.size()));
    EXPECT_EQ(meter.level(0).nonFinite, 3);
    EXPECT_DOUBLE_EQ(meter.level(0).peak, 0.5);
    EXPECT_DOUBLE_EQ(meter.level(0).rms, 0.5);
}

}  // namespace
