// Delay lines: whole and fractional delays, resizing, sample-rate changes.
#include <gtest/gtest.h>

#include <vector>

#include "dsp/bmsp_delay.h"
#include "dsp/bmsp_delay_interp.h"

namespace {

// The values start at 1 and climb by 0.5, so no two are alike and none is 0. A wrong delay cannot
// match by chance, and these steps are exact in float.
std::vector<float> ramp(int n) {
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i) x[i] = 1.0f + 0.5f * i;
    return x;
}

// Reference for a delay of k samples: x[n - k], or 0 while the first input has not come through
// yet.
float delayed(const std::vector<float>& x, int n, int k) { return n - k >= 0 ? x[n - k] : 0.0f; }

} // namespace

TEST(BmspDelay, ThreeSamplesGiveThreeZerosThenTheFirstInput) {
    bmsp_delay line;
    line.setLength(16);
    line.setDelaySamples(3);
    const std::vector<float> x = ramp(40);
    // 40 samples through a buffer of 16 wrap it twice, so the delay is checked across the seam
    // too.
    for (int n = 0; n < 40; ++n) EXPECT_EQ(line.process(x[n]), delayed(x, n, 3)) << "sample " << n;
}

TEST(BmspDelay, SetLengthClampsTheDelayAndClearsTheBuffer) {
    bmsp_delay line;
    // The line is filled with ones first, so samples left over after the resize would show up as
    // ones among the expected zeros.
    for (int i = 0; i < 5000; ++i) line.process(1.0f);
    ASSERT_EQ(line.getDelaySamples(), 2048);
    line.setLength(100);
    EXPECT_EQ(line.getLength(), 100);
    EXPECT_EQ(line.getDelaySamples(), 99);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(line.getBuffer()[i], 0.0f);
    // The delay of 2048 was cut to 99, so 99 zeros come out and the 100th call returns the first
    // 0.5.
    for (int i = 0; i < 99; ++i) EXPECT_EQ(line.process(0.5f), 0.0f);
    EXPECT_EQ(line.process(0.5f), 0.5f);
}

TEST(BmspDelay, DelayMsTruncatesToWholeSamples) {
    bmsp_delay line;
    line.setLength(1000);
    line.setDelayMs(10.0f); // 441.00002 samples
    EXPECT_EQ(line.getDelaySamples(), 441);
    line.setDelayMs(0.03f); // 1.32 samples
    EXPECT_EQ(line.getDelaySamples(), 1);
}

TEST(BmspDelay, SampleRateChangeKeepsTheDelayInMilliseconds) {
    bmsp_delay_interp line;
    line.setLength(96000);
    line.setDelayMs(10.0f);
    line.setSampleRate(88200.0f);
    // Twice the rate needs twice the samples for the same time: the delay goes from 441 to 882,
    // and the length to four more than twice 96000.
    EXPECT_EQ(line.getLength(), 192004);
    EXPECT_EQ(line.getDelaySamples(), 882);
    // The impulse comes out 882 samples later at the new rate.
    line.setDelayMs(10.0f);
    std::vector<float> out;
    for (int n = 0; n < 1000; ++n) out.push_back(line.process(n == 0 ? 1.0f : 0.0f));
    EXPECT_NEAR(out[882], 1.0f, 1e-4f); // 882.0001 samples in float
}

struct FractionalCase {
    float delay;
    int whole;      // the impulse appears at `whole` with 1 - f and at whole + 1 with f
    float fraction;
};

class BmspDelayInterp : public ::testing::TestWithParam<FractionalCase> {};

TEST_P(BmspDelayInterp, ImpulseSplitsBetweenTheTwoNeighbouringDelays) {
    const FractionalCase c = GetParam();
    bmsp_delay_interp line;
    line.setLength(256);
    line.setDelayFractional(c.delay);
    for (int n = 0; n < 200; ++n) {
        const float out = line.process(n == 0 ? 1.0f : 0.0f);
        float expected = 0.0f;
        if (n == c.whole) expected = 1.0f - c.fraction;
        if (n == c.whole + 1) expected = c.fraction;
        EXPECT_NEAR(out, expected, 1e-6f) << "sample " << n;
    }
}

// Whole delays below 1 are raised to 1 and the fraction is kept, so 0.5 acts like 1.5 and 0 like
// 1. For 199.5 only the first half is seen, as the loop ends with sample 199.
INSTANTIATE_TEST_SUITE_P(Delays, BmspDelayInterp,
                         ::testing::Values(FractionalCase{2.25f, 2, 0.25f}, FractionalCase{0.5f, 1, 0.5f},
                                           FractionalCase{0.0f, 1, 0.0f}, FractionalCase{1.0f, 1, 0.0f},
                                           FractionalCase{10.75f, 10, 0.75f}, FractionalCase{199.5f, 199, 0.5f}));

TEST(BmspDelayInterp, TwoAndAQuarterMixesTheTwoNeighbours) {
    bmsp_delay_interp line;
    line.setLength(64);
    line.setDelayFractional(2.25f);
    const std::vector<float> x = ramp(50);
    // At n = 10 this gives 0.75 * 5 + 0.25 * 4.5 = 4.875, weighing the nearer sample more.
    for (int n = 0; n < 50; ++n)
        EXPECT_NEAR(line.process(x[n]), 0.75f * delayed(x, n, 2) + 0.25f * delayed(x, n, 3), 1e-5f) << n;
}

TEST(BmspDelayInterp, DelayLongerThanTheBufferGetsTheLongestItHolds) {
    bmsp_delay_interp line;
    line.setLength(100);
    line.setDelayFractional(250.0f);
    // The limit is the length minus 2 because the read also takes the next older sample, at 99.
    // The fraction is dropped with the excess, so the impulse comes out whole at sample 98.
    EXPECT_EQ(line.getDelaySamples(), 98);
    for (int n = 0; n < 300; ++n) {
        const float out = line.process(n == 0 ? 1.0f : 0.0f);
        EXPECT_EQ(out, n == 98 ? 1.0f : 0.0f) << n;
        if (n == 98) break;
    }
}
