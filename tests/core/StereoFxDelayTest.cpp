// The FX delay's band clamps, its glides and its shaper.
#include "core/StereoFxDelay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(StereoFxDelayTest, BandFrequenciesClampExactly)
{
    struct Case {
        float centre;
        float width;
        float lowPass;
        float highPass;
    } cases[] = {
        {10000.0f, 7.0f, 20000.0f, 10000.0f / 7.0f},  // Fs * W far above 20 kHz
        {10000.0f, 2.0f, 20000.0f, 5000.0f},          // exactly 20 kHz
        {10.0f, 7.0f, 70.0f, 10.0f},                  // Fs / W below 10 Hz
        {1000.0f, 1.0f, 1000.0f, 1000.0f},
        {18000.0f, 0.5f, 18000.0f, 18000.0f},          // a width below 1 counts as 1
    };
    for (const Case& c : cases) {
        StereoFxDelay fx;
        // A glide lasts 275 sub-blocks; let it arrive.
        for (int i = 0; i < 300; ++i)
            fx.updateSubBlock(0.0f, 0.0f, c.centre, c.width);
        EXPECT_EQ(fx.lowPassFrequency(), c.lowPass) << c.centre << " x " << c.width;
        EXPECT_FLOAT_EQ(fx.highPassFrequency(), c.highPass) << c.centre << " / " << c.width;
    }
}

TEST(StereoFxDelayTest, DelayTimeGlidesOver275SubBlocks)
{
    StereoFxDelay fx;
    for (int i = 0; i < 300; ++i)
        fx.updateSubBlock(100.0f, 100.0f, 1000.0f, 2.0f);
    ASSERT_EQ(fx.leftDelayMs(), 100.0f);
    float previous = fx.leftDelayMs();
    for (int step = 1; step <= 275; ++step) {
        fx.updateSubBlock(600.0f, 100.0f, 1000.0f, 2.0f);
        const float now = fx.leftDelayMs();
        // Equal steps: no jump anywhere on the way, and not there before the last one.
        EXPECT_NEAR(now - previous, 500.0f / 275.0f, 1e-3f) << "step " << step;
        EXPECT_TRUE(step == 275 || now < 600.0f) << "step " << step;
        previous = now;
    }
    fx.updateSubBlock(600.0f, 100.0f, 1000.0f, 2.0f);
    EXPECT_EQ(fx.leftDelayMs(), 600.0f);
    EXPECT_EQ(fx.rightDelayMs(), 100.0f);
}

TEST(StereoFxDelayTest, DelayTimesBeyondTheLineStayAtItsLength)
{
    const float nan = std::nanf("");
    const float times[] = {5000.0f, 1.0e30f, INFINITY, -INFINITY, nan, -20.0f};
    for (float ms : times) {
        const float clamped = StereoFxDelay::clampDelayMs(ms);
        EXPECT_GE(clamped, 0.0f) << ms;
        EXPECT_LE(clamped, StereoFxDelay::kLongestDelayMs) << ms;
    }
    EXPECT_EQ(StereoFxDelay::clampDelayMs(1999.0f), 1999.0f);
    EXPECT_EQ(StereoFxDelay::clampDelayMs(5000.0f), StereoFxDelay::kLongestDelayMs);
}

TEST(StereoFxDelayTest, ShaperIsTheCubicUpToItsKneeAndHoldsBeyond)
{
    struct Case {
        float u;
        float expected;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.45f * (1.5f - 0.125f)}, {-0.5f, -0.45f * (1.5f - 0.125f)},
                 {1.0f, 0.9f}, {-1.0f, -0.9f}, {2.0f, 0.9f}, {-50.0f, -0.9f}, {1.0e30f, 0.9f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(StereoFxDelay::shape(c.u), c.expected) << c.u;
}

// Full feedback with a loud send: the loop must stay bounded instead of running away.
TEST(StereoFxDelayTest, FeedbackLoopStaysBoundedUnderOverload)
{
    StereoFxDelay fx;
    fx.setFeedback(0.944f);
    double largest = 0.0;
    for (int block = 0; block < 4000; ++block) {
        fx.updateSubBlock(10.0f, 13.0f, 2000.0f, 1.0f);
        for (int j = 0; j < 16; ++j) {
            const float send = (block % 2 == 0) ? 40.0f : -40.0f;
            fx.process(send, -send);
            largest = std::fmax(largest, std::fabs(fx.returnLeft()));
            largest = std::fmax(largest, std::fabs(fx.returnRight()));
        }
    }
    EXPECT_TRUE(std::isfinite(largest));
    EXPECT_LT(largest, 10.0);
}

TEST(StereoFxDelayTest, ClearSilencesLinesAndFilters)
{
    StereoFxDelay fx;
    for (int block = 0; block < 400; ++block) {
        fx.updateSubBlock(20.0f, 20.0f, 1000.0f, 2.0f);
        for (int j = 0; j < 16; ++j)
            fx.process(0.5f, 0.5f);
    }
    ASSERT_NE(fx.returnLeft(), 0.0f);
    fx.clear();
    for (int block = 0; block < 400; ++block) {
        fx.updateSubBlock(20.0f, 20.0f, 1000.0f, 2.0f);
        for (int j = 0; j < 16; ++j) {
            fx.process(0.0f, 0.0f);
            ASSERT_EQ(fx.returnLeft(), 0.0f);
            ASSERT_EQ(fx.returnRight(), 0.0f);
        }
    }
}

}  // namespace
