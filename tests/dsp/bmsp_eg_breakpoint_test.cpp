// Breakpoint envelopes: runs, retrigger, curves, timing changes, runs against single samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "dsp/bmsp_eg_breakpoint_ar.h"
#include "tests/FloatBits.h"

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

namespace {

// Something done to both envelopes before sample `at`.
struct Event {
    int at;
    std::function<void(bmsp_eg_breakpoint&)> apply;
};

struct RunCase {
    const char* name;
    std::function<void(bmsp_eg_breakpoint&)> configure;
    std::vector<Event> events;
    int samples;
};

// One envelope by process(), one by processRun() in runs of `runLength` (0: lengths that cycle
// through 1 .. 16 unevenly), cut where an event falls; every value, count and state the same.
void expectRunsMatchSingleSamples(const RunCase& c, int runLength) {
    bmsp_eg_breakpoint_ar single, runs;
    c.configure(single);
    c.configure(runs);
    size_t next = 0;
    float out[16];
    for (int n = 0, k = 0; n < c.samples; ++k) {
        while (next < c.events.size() && c.events[next].at <= n) {
            c.events[next].apply(single);
            c.events[next].apply(runs);
            ++next;
        }
        const int wanted = runLength > 0 ? runLength : 1 + (k * 7) % 16;
        const int until = next < c.events.size() ? c.events[next].at : c.samples;
        const int length = std::min(wanted, until - n);
        const int written = runs.processRun(out, length);
        for (int i = 0; i < length; ++i, ++n) {
            // The run stops exactly where the single samples find the envelope done.
            ASSERT_EQ(i < written, single.isActive()) << c.name << ", run " << runLength << ", sample " << n;
            if (i >= written) continue; // no process() past the end, as a run makes none
            const float expected = single.process(0.0f);
            ASSERT_EQ(bitsOf(out[i]), bitsOf(expected))
                << c.name << ", run " << runLength << ", sample " << n << ": " << out[i] << " for " << expected;
        }
        ASSERT_EQ(runs.getStage(), single.getStage()) << c.name << ", run " << runLength << ", sample " << n;
        ASSERT_EQ(runs.getCounter(), single.getCounter()) << c.name << ", run " << runLength << ", sample " << n;
        ASSERT_EQ(bitsOf(runs.getOutput()), bitsOf(single.getOutput())) << c.name << ", sample " << n;
    }
    // Once done, both give the idle level.
    EXPECT_EQ(bitsOf(runs.process(0.0f)), bitsOf(single.process(0.0f))) << c.name;
}

std::function<void(bmsp_eg_breakpoint&)> ar(float attackMs, float attackCurve, float decayMs, float decayCurve) {
    return [=](bmsp_eg_breakpoint& e) {
        auto& envelope = static_cast<bmsp_eg_breakpoint_ar&>(e);
        envelope.setAttackTime(attackMs);
        envelope.setAttackCurve(attackCurve);
        envelope.setDecayTime(decayMs);
        envelope.setDecayCurve(decayCurve);
        envelope.trigger();
    };
}

void retrigger(bmsp_eg_breakpoint& e) { e.trigger(); }

} // namespace

TEST(BmspEgBreakpoint, RunsGiveExactlyWhatSingleSamplesGive) {
    const auto decayTime = [](float ms) { return [ms](bmsp_eg_breakpoint& e) { e.setTime(2, ms); }; };
    const RunCase cases[] = {
        // Fitted pieces, exact runs near b = 0 and pieces of 0 toward the end, to the end.
        {"curved to the end", ar(3.0f, -0.5f, 200.0f, -0.8f), {}, 9500},
        {"bowed toward 1", ar(1.0f, 0.7f, 150.0f, 1.0f), {}, 7000},
        {"exponents near 1, 2 and 6", ar(2.0f, 0.001f, 90.0f, 0.7781f), {{2100, retrigger}}, 6400},
        // Lines with retriggers mid-attack and mid-decay, as the sequencer gives them.
        {"linear, retriggered", ar(10.0f, 0.0f, 2000.0f, 0.0f), {{1378, retrigger}, {2756, retrigger}, {2900, retrigger}},
         5000},
        {"one-sample attack", ar(0.001f, -0.5f, 20.0f, -0.5f), {{3, retrigger}, {500, retrigger}}, 2000},
        // The running decay shortened behind its counter (held sample), onto it, stretched.
        {"shortened past the counter", ar(1.0f, -0.5f, 100.0f, -0.5f), {{1000, decayTime(5.0f)}}, 1400},
        {"shortened onto the counter", ar(1.0f, 0.0f, 100.0f, 0.3f), {{44 + 441, decayTime(10.0f)}}, 900},
        {"stretched and shortened", ar(1.0f, 0.4f, 50.0f, -0.6f),
         {{700, decayTime(300.0f)}, {3000, decayTime(80.0f)}, {3500, retrigger}}, 9000},
        // Stopped and started again; a curve change waits for the next segment.
        {"stopped and retriggered", ar(2.0f, -0.3f, 50.0f, -0.3f),
         {{300, [](bmsp_eg_breakpoint& e) { e.stop(); }}, {350, retrigger}}, 2600},
        {"curve changed while running", ar(5.0f, -1.0f, 40.0f, -1.0f),
         {{100, [](bmsp_eg_breakpoint& e) { e.setCurve(1, 0.9f); }}}, 2300},
        // Tiny levels: the line is worked out exactly, the curve reaches 0 early.
        {"tiny levels", [](bmsp_eg_breakpoint& e) {
             e.setLevel(1, 3e-9f);
             ar(1.0f, 0.0f, 30.0f, 0.5f)(e);
         }, {{700, [](bmsp_eg_breakpoint& e) { e.setCurve(0, -0.6f); }}, {800, retrigger}}, 2500},
    };
    for (const RunCase& c : cases)
        for (int runLength = 0; runLength <= 16; ++runLength) expectRunsMatchSingleSamples(c, runLength);
    // A segment's end at each place of a run of 16, the run that reaches it finishing the
    // segment: a running line shortened; a short line after a long one, first without the
    // restart ramp (an attack of 1 ms at 1 MHz), then after it.
    const auto at = [](float rate, std::function<void(bmsp_eg_breakpoint&)> configure) {
        return [rate, configure](bmsp_eg_breakpoint& e) {
            e.setSampleRate(rate);
            configure(e);
        };
    };
    for (int end = 0; end < 16; ++end) {
        const float ms = static_cast<float>(1000 + end);
        const RunCase ends[] = {
            {"line shortened under a run", at(1000.0f, ar(10.0f, 0.0f, 3000.0f, 0.0f)), {{1000, decayTime(ms)}}, 2000},
            {"short line after a first one", at(1.0e6f, ar(1.0f, 0.0f, (100 + end) / 1000.0f, 0.0f)), {}, 1200},
            {"short line after a long one", at(1000.0f, ar(ms, 0.0f, 100.0f, 0.0f)), {}, 1200},
        };
        for (const RunCase& c : ends) expectRunsMatchSingleSamples(c, 16);
    }
}
