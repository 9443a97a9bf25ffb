// Bad arguments to every block: refused or clamped, never out of a buffer, never NaN from a setter.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "dsp/BandSection.h"
#include "dsp/LinearRamp.h"
#include "dsp/bmsp_delay.h"
#include "dsp/bmsp_delay_interp.h"
#include "dsp/bmsp_eg_breakpoint_ar.h"
#include "dsp/bmsp_filter_rbj_low_pass.h"
#include "dsp/bmsp_oscillator_wavetable.h"
#include "dsp/bmsp_smoother_lag_processor.h"
#include "dsp/ostin_voice.h"
#include "dsp/shared_sample_rate.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
// Zero, -1 and the huge or tiny finite values are here because a finiteness check alone lets them
// through. The reciprocal of denorm_min, for one, overflows to infinity in float.
const float kBadFloats[] = {kNaN, kInf, -kInf, -1.0f, 0.0f, -1e30f, 1e30f, std::numeric_limits<float>::denorm_min()};

// A delay equal to the length fails as well: a line of 100 samples may hold a delay of 99 at most.
// The tests call this right after the setters, before a sample is processed.
void expectIndicesInside(const bmsp_delay& line) {
    EXPECT_GE(line.getReadIndex(), 0);
    EXPECT_LT(line.getReadIndex(), line.getLength());
    EXPECT_GE(line.getWriteIndex(), 0);
    EXPECT_LT(line.getWriteIndex(), line.getLength());
    EXPECT_GE(line.getDelaySamples(), 0);
    EXPECT_LT(line.getDelaySamples(), line.getLength());
}

// Two laps and three samples take the indices past the end of the buffer more than once. A failed
// ASSERT leaves only this function, and the calling test goes on.
template <typename Line>
void runThrough(Line& line) {
    for (int i = 0; i < 2 * line.getLength() + 3; ++i) ASSERT_TRUE(std::isfinite(line.process(0.5f)));
}

} // namespace

TEST(BadInput, DelaySamplesOutsideTheBufferAreClamped) {
    // With a length of 100 the largest delay is 99, so 99 is the last value that fits and 100 the
    // first that does not. INT_MIN and INT_MAX would overflow in careless index arithmetic.
    for (int n : {-1, -1000, 99, 100, 101, INT_MAX, INT_MIN}) {
        bmsp_delay line;
        line.setLength(100);
        line.setDelaySamples(n);
        expectIndicesInside(line);
        runThrough(line);
    }
}

TEST(BadInput, DelayLengthsOutOfRangeAreRefused) {
    for (int n : {0, -1, -100000, INT_MIN, bmsp_delay::kMaxLength + 1, INT_MAX}) {
        bmsp_delay_interp line;
        // A valid length comes first, so a refusal shows as 64 and cannot be mistaken for the
        // length a new line starts with.
        line.setLength(64);
        line.setLength(n);
        EXPECT_EQ(line.getLength(), 64) << n;
        expectIndicesInside(line);
        runThrough(line);
    }
    // An interpolated read mixes two neighbouring samples, and this line holds just one.
    bmsp_delay_interp tiny;
    tiny.setLength(1);
    tiny.setDelayFractional(0.5f);
    expectIndicesInside(tiny);
    runThrough(tiny);
}

TEST(BadInput, DelayTimesNonFiniteOrOutOfRange) {
    for (float v : kBadFloats) {
        // The interpolating line limits its delay to two below the length, 98 for 100. At lengths
        // 1, 2 and 3 that limit would be -1, 0 and 1, so the short lines test the clamp itself.
        for (float length : {1.0f, 2.0f, 3.0f, 100.0f}) {
            bmsp_delay plain;
            bmsp_delay_interp interp;
            plain.setLength(static_cast<int>(length));
            interp.setLength(static_cast<int>(length));
            plain.setDelayMs(v);
            interp.setDelayMs(v);
            // This replaces the delay set in milliseconds, so the checks below see the
            // interpolating line as the fractional setter left it.
            interp.setDelayFractional(v);
            expectIndicesInside(plain);
            expectIndicesInside(interp);
            EXPECT_TRUE(std::isfinite(interp.getWeight()));
            runThrough(plain);
            runThrough(interp);
        }
    }
}

TEST(BadInput, SampleRatesAreRefusedByEveryBlock) {
    // 0.5 and 1e30 are positive and finite, so the setters have to test a range and not just the
    // sign and finiteness.
    for (float rate : {0.0f, -44100.0f, kNaN, kInf, -kInf, 0.5f, 1e30f}) {
        bmsp_smoother_lag_processor smoother;
        bmsp_delay_interp line;
        bmsp_eg_breakpoint_ar envelope;
        bmsp_oscillator_wavetable osc;
        bmsp_filter_rbj_low_pass filter;
        ostin_voice voice;
        smoother.setSampleRate(rate);
        line.setSampleRate(rate);
        envelope.setSampleRate(rate);
        osc.setSampleRate(rate);
        filter.setSampleRate(rate);
        voice.setSampleRate(rate);
        // The casts give the list one element type, so the same check runs on six different
        // classes through their common base.
        for (const bmsp_block* b : {static_cast<const bmsp_block*>(&smoother), static_cast<const bmsp_block*>(&line),
                                    static_cast<const bmsp_block*>(&envelope), static_cast<const bmsp_block*>(&osc),
                                    static_cast<const bmsp_block*>(&filter), static_cast<const bmsp_block*>(&voice)}) {
            EXPECT_EQ(b->getSampleRate(), 44100.0f) << rate;
        }
        // An accepted rate would also rescale what is derived from it. The length and the 11025
        // samples, 250 ms at 44100 Hz, show that nothing was recomputed.
        EXPECT_EQ(line.getLength(), 4096);
        EXPECT_EQ(envelope.getBreakpoint(2).samples, 11025);
    }
}

TEST(BadInput, SharedSampleRateWrittenBadlyStillGivesSafeRampsAndFilters) {
    setSharedSampleRate(0.0f);
    EXPECT_EQ(sharedSampleRate.load(), 44100.0f);
    for (float rate : {0.0f, kNaN, -1.0f, kInf}) {
        // Writing the two shared values directly goes round the setter, which refuses such rates.
        // The period becomes infinity for 0, NaN for NaN, -1 for -1 and 0 for infinity, so the
        // ramp and the section have to cope when they read them.
        sharedSampleRate = rate;
        sharedSamplePeriod = 1.0f / rate;
        LinearRamp ramp;
        ramp.setGlideTime(0.00625f);
        // 275 steps, and below it the b0 of a 1000 Hz low pass, are the results for 44100 Hz, the
        // rate used in place of a bad one.
        EXPECT_EQ(ramp.riseSteps, 275) << rate;
        BandSection section;
        section.setLowPass(1000.0f);
        EXPECT_NEAR(section.b0, 0.0046040f, 2e-7f) << rate;
    }
    // The rate is shared by the whole program, so later tests would start from infinity without
    // this. The checks above are EXPECTs because a failed ASSERT would return before the rate is
    // restored.
    setSharedSampleRate(44100.0f);
}

TEST(BadInput, TimesNegativeOrNaN) {
    for (float t : kBadFloats) {
        bmsp_smoother_lag_processor smoother;
        smoother.setRiseTime(t);
        smoother.setFallTime(t);
        EXPECT_GE(smoother.getRiseCoefficient(), 0.0f);
        EXPECT_LE(smoother.getRiseCoefficient(), 1.0f);
        // Converting NaN or a float beyond the int range to int is undefined, so those become 0
        // here. That leaves -1 and 0 as the intervals tried.
        smoother.setUpdateInterval(static_cast<int>(std::isfinite(t) && std::fabs(t) < 1e9f ? t : 0));
        smoother.setTarget(1.0f);
        for (int i = 0; i < 100; ++i) ASSERT_TRUE(std::isfinite(smoother.step()));

        LinearRamp ramp;
        ramp.setGlideTime(t);
        ramp.setRiseTime(t);
        ramp.setFallTime(t);
        // The distance to the target is divided by the step count, so a count of 0 must not occur.
        EXPECT_GE(ramp.riseSteps, 1);
        EXPECT_GE(ramp.fallSteps, 1);
        ASSERT_TRUE(std::isfinite(ramp.advance(1.0f)));
        // Here the bad value is the target itself, and the ramp still has to return a finite
        // number for NaN and infinity.
        ASSERT_TRUE(std::isfinite(ramp.advance(t)));

        bmsp_eg_breakpoint_ar envelope;
        envelope.setAttackTime(t);
        envelope.setDecayTime(t);
        envelope.setAttackCurve(t);
        envelope.setDecayCurve(t);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(envelope.getBreakpoint(i).samples, 1);
            EXPECT_TRUE(std::isfinite(envelope.getBreakpoint(i).timeMs));
            EXPECT_TRUE(std::isfinite(envelope.getBreakpoint(i).curve));
        }
        envelope.trigger();
        // The cap keeps a very long segment from holding up the test; an envelope that ends sooner
        // leaves the loop through isActive().
        for (int i = 0; i < 20000 && envelope.isActive(); ++i) ASSERT_TRUE(std::isfinite(envelope.process(0.0f)));
    }
}

TEST(BadInput, FrequenciesNonFiniteNegativeOrBeyondNyquist) {
    for (float hz : kBadFloats) {
        bmsp_oscillator_wavetable osc;
        osc.setFrequency(hz);
        osc.setNote(hz);
        osc.setPhase(hz);
        EXPECT_TRUE(std::isfinite(osc.getFrequency()));
        EXPECT_GE(osc.getFrequency(), 0.0f);
        for (int i = 0; i < 100; ++i) ASSERT_TRUE(std::isfinite(osc.process(hz))) << hz;
        ASSERT_TRUE(std::isfinite(osc.processScaled(hz, hz)));
        ASSERT_TRUE(std::isfinite(osc.processNearest(hz, hz)));

        bmsp_filter_rbj_low_pass filter;
        filter.setFrequency(hz);
        filter.setQ(hz);
        // 30000 Hz lies above half of 44100 Hz. It replaces the bad frequency, so the coefficients
        // below come from an excessive frequency together with the bad Q.
        filter.setFrequency(30000.0f);
        const auto c = filter.getCoefficients();
        // a2 is the product of the two poles, so a magnitude of 1 or more would mean an unstable
        // filter. The loop below then alternates the input at half the sample rate and would show
        // an output that grows.
        EXPECT_LT(std::fabs(c.a2), 1.0f) << hz;
        float out = 0.0f;
        for (int i = 0; i < 10000; ++i) out = filter.process(i % 2 ? 1.0f : -1.0f);
        EXPECT_LT(std::fabs(out), 100.0f) << hz;

        for (bool lowPass : {true, false}) {
            BandSection section;
            if (lowPass) section.setLowPass(hz); else section.setHighPass(hz);
            for (float k : {section.b0, section.b1, section.b2, section.a1, section.a2}) EXPECT_TRUE(std::isfinite(k)) << hz;
            EXPECT_LT(std::fabs(section.a2), 1.0f) << hz;
        }
    }
}

TEST(BadInput, TableSizesThatAreNotPowersOfTwoAreRefused) {
    // The list mixes sizes next to a power of two, such as 4095 and 4097, with one beyond the
    // maximum and with zero and negative ones. The initial 4096 has to survive each of them.
    for (int n : {0, -1, -4096, 3, 1000, 4095, 4097, bmsp_oscillator_wavetable::kMaxTableSize * 2, INT_MIN, INT_MAX}) {
        bmsp_oscillator_wavetable osc;
        osc.setTableSize(n);
        EXPECT_EQ(osc.getTableSize(), 4096) << n;
    }
    // A caller's table of unknown size is never read past a new size.
    std::vector<float> caller(16, 0.5f);
    bmsp_oscillator_wavetable osc;
    osc.setTableSize(16);
    osc.setTable(caller.data());
    // The caller's table holds 16 values, so keeping it at 8192 would read past its end. The
    // oscillator changes to a table of its own, which is silent: the output is 0 and not the
    // caller's 0.5.
    osc.setTableSize(8192);
    EXPECT_TRUE(osc.ownsTable());
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(osc.process(0.0f), 0.0f);
    osc.setTable(nullptr);
    osc.loadTable(nullptr);
    osc.buildFromHarmonics(-1, nullptr);
    osc.buildTable(4, 0.0f, INT_MAX);
    EXPECT_TRUE(std::isfinite(osc.getTable()[1]));
    EXPECT_LT(std::fabs(osc.getTable()[1]), 2.0f); // a saw, harmonics limited to half the table
}

TEST(BadInput, BreakpointIndicesOutOfRangeAreIgnored) {
    bmsp_eg_breakpoint_ar envelope;
    // The envelope has breakpoints 0 to 2, so 3 is the first index outside. Reading such an index
    // gives a breakpoint of one sample.
    for (int i : {-1, 3, 16, 100, INT_MIN, INT_MAX}) {
        envelope.setLevel(i, 0.5f);
        envelope.setTime(i, 10.0f);
        envelope.setCurve(i, 0.5f);
        envelope.updateSamples(i);
        EXPECT_EQ(envelope.getBreakpoint(i).samples, 1);
    }
    EXPECT_EQ(envelope.getBreakpointCount(), 3);
    EXPECT_EQ(envelope.getBreakpoint(1).level, 1.0f);
    // A non-finite level is refused even at a valid index, and the earlier level of 1 stays.
    for (float level : {kNaN, kInf}) envelope.setLevel(1, level);
    EXPECT_EQ(envelope.getBreakpoint(1).level, 1.0f);

    bmsp_eg_breakpoint full;
    // addBreakpoint returns the new index, or a negative number once the envelope is full, which
    // is what ends this loop.
    while (full.addBreakpoint(0.5f, 1.0f) >= 0) {}
    EXPECT_EQ(full.getBreakpointCount(), bmsp_eg_breakpoint::kMaxBreakpoints);
    full.trigger();
    for (int i = 0; i < 10000 && full.isActive(); ++i) ASSERT_TRUE(std::isfinite(full.process(0.0f)));
}

TEST(BadInput, VoiceSettersAndInputs) {
    for (float v : kBadFloats) {
        ostin_voice voice;
        voice.setFrequency(v);
        voice.setPitchAmount(v);
        voice.setFmFrequency(v);
        voice.setFmAmount(v);
        voice.setTimbreX(v);
        voice.setTimbreY(v);
        voice.setAmpAttackTime(v);
        voice.setAmpDecayTime(v);
        voice.setPitchAttackCurve(v);
        voice.trigger(v);
        EXPECT_TRUE(std::isfinite(voice.getGain()));
        for (int i = 0; i < 1000; ++i) {
            // Finite extremes such as 1e30 go in as modulation, while NaN and infinity are
            // replaced by 0, because a finite output is demanded here. The loop below passes them
            // in unchanged and does not check the output.
            const float out = voice.render(std::isfinite(v) ? v : 0.0f, 0.0f);
            ASSERT_TRUE(std::isfinite(out)) << v;
        }
        for (int i = 0; i < 100; ++i) voice.render(v, 0.0f); // no undefined behaviour even with NaN
    }
}

TEST(BadInput, BlockProcessingWithNullBuffers) {
    bmsp_smoother_lag_processor smoother;
    float out[4] = {};
    const float in[4] = {1, 2, 3, 4};
    smoother.processBlock(nullptr, out, 4);
    smoother.processBlock(in, nullptr, 4);
    smoother.processBlock(in, out, -3);
    // A value still at 0 shows that the call without an output buffer did not consume the input
    // either.
    EXPECT_EQ(smoother.value(), 0.0f);
    // The base block passes its input through. The array was zero before, so the 4 at the end
    // shows that the whole block was copied.
    bmsp_block identity;
    identity.processBlock(in, out, 4);
    EXPECT_EQ(out[3], 4.0f);
}
