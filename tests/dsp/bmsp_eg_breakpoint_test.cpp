// Breakpoint envelopes: runs, retrigger, curves, timing changes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/bmsp_eg_breakpoint_ar.h"

namespace {

std::vector<float> runCurved(bmsp_eg_breakpoint& envelope, int maxSamples = 1 << 20) {
    std::vector<float> out;
    while (envelope.isActive() && static_cast<int>(out.size()) < maxSamples) out.push_back(envelope.process(0.0f));
    return out;
}

bmsp_eg_breakpoint_ar envelopeWith(float attackMs, float decayMs) {
    bmsp_eg_breakpoint_ar envelope;
    envelope.setAttackTime(attackMs);
    envelope.setDecayTime(decayMs);
    return envelope;
}

} // namespace

TEST(BmspEgBreakpoint, FreshEnvelopeIsSilentAndDone) {
    bmsp_eg_breakpoint_ar envelope;
    EXPECT_TRUE(envelope.isDone());
    EXPECT_FALSE(envelope.isActive());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(envelope.process(0.0f), 0.0f);
        EXPECT_EQ(envelope.processLinear(), 0.0f);
    }
}

TEST(BmspEgBreakpoint, ConstructionTimesInSamples) {
    bmsp_eg_breakpoint_ar envelope;
    EXPECT_EQ(envelope.getBreakpointCount(), 3);
    EXPECT_EQ(envelope.getBreakpoint(0).samples, 220);
    EXPECT_EQ(envelope.getBreakpoint(1).samples, 44);
    EXPECT_EQ(envelope.getBreakpoint(2).samples, 11025);
    EXPECT_EQ(envelope.getBreakpoint(1).level, 1.0f);
}

TEST(BmspEgBreakpoint, TinyAttackLastsOneSample) {
    bmsp_eg_breakpoint_ar envelope = envelopeWith(0.001f, 10.0f);
    EXPECT_EQ(envelope.getBreakpoint(1).samples, 1);
    envelope.trigger();
    EXPECT_EQ(envelope.process(0.0f), 0.0f); // the attack's only sample, at t = 0
    EXPECT_EQ(envelope.process(0.0f), 1.0f); // the decay starts at its start level
}

TEST(BmspEgBreakpoint, TwoAndTenMillisecondRunIsRampAttackDecay) {
    for (const bool linear : {false, true}) {
        bmsp_eg_breakpoint_ar envelope = envelopeWith(2.0f, 10.0f);
        if (linear) envelope.start(); else envelope.trigger();
        std::vector<float> out;
        while (envelope.isActive()) out.push_back(linear ? envelope.processLinear() : envelope.process(0.0f));
        ASSERT_EQ(out.size(), 5u + 88u + 441u) << (linear ? "linear" : "curved");
        for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], 0.0f);
        for (int i = 0; i < 88; ++i) EXPECT_NEAR(out[5 + i], i / 88.0f, 1e-6f) << i;
        for (int i = 0; i < 441; ++i) EXPECT_NEAR(out[93 + i], 1.0f - i / 441.0f, 1e-6f) << i;
        EXPECT_TRUE(envelope.isDone());
        EXPECT_EQ(envelope.process(0.0f), 0.0f);
    }
}

TEST(BmspEgBreakpoint, RunLengthsForAttackAndDecayTimes) {
    struct Case {
        float attackMs, decayMs;
        size_t samples;
    };
    const Case cases[] = {
        {2.0f, 10.0f, 5 + 88 + 441},  {1.0f, 10.0f, 44 + 441},     {0.5f, 1.0f, 22 + 44},
        {1.01f, 250.0f, 5 + 44 + 11025}, {0.0f, 0.0f, 1 + 1}, {2000.0f, 2000.0f, 5 + 88200 + 88200},
    };
    for (const Case& c : cases) {
        bmsp_eg_breakpoint_ar envelope = envelopeWith(c.attackMs, c.decayMs);
        envelope.trigger();
        EXPECT_EQ(runCurved(envelope).size(), c.samples) << c.attackMs << " / " << c.decayMs;
    }
}

TEST(BmspEgBreakpoint, RetriggerRampsFromThePresentOutputToZero) {
    bmsp_eg_breakpoint_ar envelope = envelopeWith(5.0f, 100.0f);
    envelope.setLevel(1, 0.8f);
    envelope.trigger();
    // Ramp, attack, then the first decay sample sits exactly on the attack level.
    for (int i = 0; i < 5 + 220; ++i) envelope.process(0.0f);
    ASSERT_EQ(envelope.process(0.0f), 0.8f);
    envelope.trigger();
    const float expected[] = {0.8f, 0.64f, 0.48f, 0.32f, 0.16f, 0.0f};
    for (float e : expected) EXPECT_NEAR(envelope.process(0.0f), e, 1e-6f);
    EXPECT_EQ(envelope.getStage(), 1);
    EXPECT_NEAR(envelope.process(0.0f), 0.8f / 220.0f, 1e-6f);
}

TEST(BmspEgBreakpoint, CurvesBowSegmentsTowardTheLowerOrHigherLevel) {
    // Value at t = 0.5 of the attack (0 -> 1) and of the decay (1 -> 0) for curve values.
    struct Case {
        float curve;
        float attackMid, decayMid;
    };
    const Case cases[] = {
        {-0.5f, 0.1117016f, 0.1117016f}, // 0.5^3.1623: both bowed toward 0
        {0.5f, 0.8882984f, 0.8882984f}, // bowed toward 1
        {0.0f, 0.5f, 0.5f},
        {-1.0f, 0.000976562f, 0.000976562f}, // 0.5^10
        {1.0f, 0.999023f, 0.999023f},
    };
    for (const Case& c : cases) {
        bmsp_eg_breakpoint_ar envelope = envelopeWith(20.0f, 20.0f); // 882 samples each
        envelope.setAttackCurve(c.curve);
        envelope.setDecayCurve(c.curve);
        envelope.trigger();
        const std::vector<float> out = runCurved(envelope);
        ASSERT_EQ(out.size(), 5u + 882u + 882u);
        EXPECT_NEAR(out[5 + 441], c.attackMid, 1e-6f) << "attack, curve " << c.curve;
        EXPECT_NEAR(out[5 + 882 + 441], c.decayMid, 1e-6f) << "decay, curve " << c.curve;
    }
}

TEST(BmspEgBreakpoint, SetTimeOfBreakpointZeroChangesNothing) {
    bmsp_eg_breakpoint_ar envelope;
    envelope.setTime(0, 50.0f);
    EXPECT_EQ(envelope.getBreakpoint(0).timeMs, 5.0f);
    EXPECT_EQ(envelope.getBreakpoint(0).samples, 220);
}

TEST(BmspEgBreakpoint, TimeChangeStretchesTheRunningSegment) {
    bmsp_eg_breakpoint_ar envelope = envelopeWith(0.5f, 10.0f);
    envelope.setDecayCurve(-0.5f);
    envelope.trigger();
    for (int i = 0; i < 22 + 100; ++i) envelope.process(0.0f);
    envelope.setDecayTime(20.0f); // 441 -> 882 samples, at once
    EXPECT_EQ(envelope.getSegmentLength(), 882);
    const float next = envelope.process(0.0f); // t = 100 / 882
    EXPECT_NEAR(next, std::pow(1.0 - 100.0 / 882.0, std::pow(10.0, 0.5)), 1e-6);
    EXPECT_EQ(runCurved(envelope).size(), 882u - 101u);
}

TEST(BmspEgBreakpoint, ShortenedSegmentHoldsItsOutputAndEnds) {
    bmsp_eg_breakpoint_ar envelope = envelopeWith(0.5f, 10.0f);
    envelope.trigger();
    for (int i = 0; i < 22 + 300; ++i) envelope.process(0.0f);
    const float held = envelope.getOutput();
    envelope.setDecayTime(1.0f); // 44 samples: the segment is already past its end
    EXPECT_EQ(envelope.process(0.0f), held);
    EXPECT_TRUE(envelope.isDone());
}

TEST(BmspEgBreakpoint, StopGoesIdleAtTheLastLevel) {
    bmsp_eg_breakpoint_ar envelope;
    envelope.setLevel(2, 0.25f);
    envelope.trigger();
    for (int i = 0; i < 30; ++i) envelope.process(0.0f);
    envelope.stop();
    EXPECT_TRUE(envelope.isDone());
    EXPECT_EQ(envelope.process(0.0f), 0.25f);
}

TEST(BmspEgBreakpoint, SampleRateChangeRecomputesSamples) {
    bmsp_eg_breakpoint_ar envelope = envelopeWith(2.0f, 10.0f);
    envelope.setSampleRate(96000.0f);
    EXPECT_EQ(envelope.getBreakpoint(1).samples, 192);
    EXPECT_EQ(envelope.getBreakpoint(2).samples, 960);
}

TEST(BmspEgBreakpoint, TriggerReportsAConvexFirstSegment) {
    bmsp_eg_breakpoint_ar envelope = envelopeWith(1.0f, 10.0f);
    envelope.setAttackCurve(-0.5f);
    EXPECT_TRUE(envelope.trigger()); // a rising segment with a negative value follows t^k
    envelope.setAttackCurve(0.5f);
    EXPECT_FALSE(envelope.trigger());
}

TEST(BmspEgBreakpoint, GeneralEnvelopeRunsThroughAddedBreakpoints) {
    bmsp_eg_breakpoint envelope;
    envelope.setSampleRate(1000.0f); // one sample per millisecond
    envelope.setLevel(1, 1.0f);
    envelope.setTime(1, 1.0f);
    EXPECT_EQ(envelope.addBreakpoint(0.5f, 4.0f), 2);
    EXPECT_EQ(envelope.addBreakpoint(0.0f, 2.0f), 3);
    envelope.trigger();
    const std::vector<float> out = runCurved(envelope);
    const std::vector<float> expected = {0.0f, 1.0f, 0.875f, 0.75f, 0.625f, 0.5f, 0.25f};
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
}
