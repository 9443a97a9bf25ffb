// Linear ramp: fixed number of steps, exact end, restart on a new target.
#include <gtest/gtest.h>

#include "dsp/LinearRamp.h"

namespace {

// 0.00625 s at 44100 Hz is 275.625 samples, and the fraction is dropped. The rate is the shared
// one, so a test that leaves another rate behind would change the count.
LinearRamp glideRamp() {
    LinearRamp ramp;
    ramp.setGlideTime(0.00625f); // 275 steps at 44100 Hz
    return ramp;
}

} // namespace

TEST(LinearRamp, GlideTimeGives275StepsAt44100) {
    const LinearRamp ramp = glideRamp();
    EXPECT_EQ(ramp.riseSteps, 275);
    EXPECT_EQ(ramp.fallSteps, 275);
}

TEST(LinearRamp, RisesIn275StepsAndEndsExactlyOnTheTarget) {
    LinearRamp ramp = glideRamp();
    // The first call already moves one step, 500 / 275 = 1.818, so the loop below starts at call 2
    // and the target is reached on call 275.
    EXPECT_FLOAT_EQ(ramp.advance(500.0f), 500.0f / 275.0f);
    float value = 0.0f;
    for (int call = 2; call <= 275; ++call) value = ramp.advance(500.0f);
    // The steps add up with rounding, so call 275 is only near the target. From call 276 on the
    // ramp gives the target itself.
    EXPECT_NEAR(value, 500.0f, 1e-3f);
    for (int call = 276; call < 400; ++call) EXPECT_EQ(ramp.advance(500.0f), 500.0f) << call;
}

TEST(LinearRamp, NewTargetRestartsTheFullCountFromThePresentPosition) {
    LinearRamp ramp = glideRamp();
    for (int i = 0; i < 100; ++i) ramp.advance(500.0f);
    const double present = ramp.current;
    const float first = ramp.advance(0.0f);
    // After 100 steps the ramp stands near 181.82. The way back is divided by the full 275, about
    // 0.661 a step, not by the 100 steps already taken.
    EXPECT_NEAR(first, present - present / 275.0, 1e-3);
    float value = first;
    for (int call = 2; call <= 275; ++call) value = ramp.advance(0.0f);
    EXPECT_NEAR(value, 0.0f, 1e-3f);
    EXPECT_EQ(ramp.advance(0.0f), 0.0f);
}

TEST(LinearRamp, SeparateRiseAndFallTimes) {
    LinearRamp ramp;
    // The added 1e-7 s is about 0.004 samples. It keeps a quotient that rounds just under 10 or 20
    // from being cut to 9 or 19.
    ramp.setRiseTime(10.0f / 44100.0f + 1e-7f);
    ramp.setFallTime(20.0f / 44100.0f + 1e-7f);
    EXPECT_EQ(ramp.riseSteps, 10);
    EXPECT_EQ(ramp.fallSteps, 20);
    for (int call = 1; call <= 10; ++call) EXPECT_NEAR(ramp.advance(1.0f), call / 10.0f, 1e-6f) << call;
    for (int call = 1; call <= 20; ++call) EXPECT_NEAR(ramp.advance(0.0f), 1.0f - call / 20.0f, 1e-6f) << call;
    EXPECT_EQ(ramp.advance(0.0f), 0.0f);
}

TEST(LinearRamp, ZeroTimeStillTakesOneStep) {
    LinearRamp ramp;
    ramp.setGlideTime(0.0f);
    EXPECT_EQ(ramp.advance(3.0f), 3.0f);
}

TEST(LinearRamp, TargetEqualToThePresentPositionHoldsIt) {
    LinearRamp ramp = glideRamp();
    for (int i = 0; i < 100; ++i) ramp.advance(500.0f);
    const float here = static_cast<float>(ramp.current);
    // The position is held in double. Writing the rounded float back makes position and target
    // equal, so the restarted ramp has no distance left to cover.
    ramp.current = here;
    for (int i = 0; i < 300; ++i) EXPECT_FLOAT_EQ(ramp.advance(here), here);
}
