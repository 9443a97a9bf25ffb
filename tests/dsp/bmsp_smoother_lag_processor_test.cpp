// Lag smoother: time constant, rise and fall coefficients, update interval.
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/bmsp_smoother_lag_processor.h"

TEST(BmspSmoother, DefaultCoefficientIsFiveMillisecondsAt44100) {
    bmsp_smoother_lag_processor smoother;
    // The expected number is exp(-1 / (0.005 * 44100)) = exp(-1 / 220.5), with both times at their
    // default.
    EXPECT_NEAR(smoother.getRiseCoefficient(), 0.9954751f, 1e-7f);
    EXPECT_NEAR(smoother.getFallCoefficient(), 0.9954751f, 1e-7f);
}

TEST(BmspSmoother, ReachesOneMinusOneOverEAfter220Or221Steps) {
    bmsp_smoother_lag_processor smoother;
    smoother.jumpTo(0.0f);
    smoother.setTarget(1.0f);
    const float goal = 1.0f - std::exp(-1.0f);
    int steps = 0;
    // After n steps the value is 1 - c^n for coefficient c, which meets the goal at n = 220.5, so
    // float rounding decides between neighbouring counts. The cap of 1000 turns a stalled smoother
    // into a failure instead of a hang.
    while (smoother.value() < goal && steps < 1000) {
        smoother.step();
        ++steps;
    }
    EXPECT_GE(steps, 220);
    EXPECT_LE(steps, 221);
}

TEST(BmspSmoother, UpdateIntervalKeepsTheTimeInSeconds) {
    bmsp_smoother_lag_processor smoother;
    smoother.setUpdateInterval(16);
    smoother.jumpTo(0.0f);
    smoother.setTarget(1.0f);
    // 0.005 s is 220.5 samples, about 13.8 steps of 16 samples.
    int steps = 0;
    while (smoother.value() < 1.0f - std::exp(-1.0f)) {
        smoother.step();
        ++steps;
    }
    EXPECT_EQ(steps, 14);
}

TEST(BmspSmoother, RisingUsesTheRiseAndFallingTheFallCoefficient) {
    bmsp_smoother_lag_processor follower;
    follower.setRiseTime(0.0005f);
    follower.setFallTime(0.01f);
    const float rise = follower.getRiseCoefficient();
    const float fall = follower.getFallCoefficient();
    ASSERT_LT(rise, fall);

    follower.jumpTo(0.0f);
    // The coefficient is the share of the remaining distance kept per step. A rise time of 0.0005
    // s is 22.05 samples, so rise is about 0.956 and one step from 0 covers about 0.044.
    EXPECT_NEAR(follower.process(1.0f), 1.0f - rise, 1e-6f);
    follower.jumpTo(1.0f);
    EXPECT_NEAR(follower.process(0.0f), fall, 1e-6f);
}

TEST(BmspSmoother, UnchangedTargetLeavesTheValue) {
    bmsp_smoother_lag_processor smoother;
    smoother.jumpTo(0.4f);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(smoother.step(), smoother.value());
    EXPECT_FLOAT_EQ(smoother.value(), 0.4f);
}

TEST(BmspSmoother, SteppingBeforeAnyTargetHoldsZero) {
    bmsp_smoother_lag_processor smoother;
    for (int i = 0; i < 10000; ++i) smoother.step();
    // The comparison is exact, so no rounding residue may build up while value and target are both
    // 0.
    EXPECT_EQ(smoother.value(), 0.0f);
}

TEST(BmspSmoother, ZeroTimeJumpsAtOnce) {
    bmsp_smoother_lag_processor smoother;
    smoother.setRiseTime(0.0f);
    smoother.jumpTo(0.0f);
    EXPECT_EQ(smoother.process(0.75f), 0.75f);
}

TEST(BmspSmoother, SampleRateChangeKeepsTheTimeInSeconds) {
    bmsp_smoother_lag_processor smoother;
    // Only the rate changes here, so the setter itself must renew the coefficients: 0.005 s is now
    // 441 samples.
    smoother.setSampleRate(88200.0f);
    EXPECT_NEAR(smoother.getRiseCoefficient(), std::exp(-1.0 / (0.005 * 88200.0)), 1e-7);
}
