// No state of any block becomes a denormal number, through a signal and a long silence after it.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "dsp/BandSection.h"
#include "dsp/bmsp_delay_interp.h"
#include "dsp/bmsp_eg_breakpoint_ar.h"
#include "dsp/bmsp_filter_rbj_low_pass.h"
#include "dsp/bmsp_smoother_lag_processor.h"
#include "dsp/ostin_voice.h"

namespace {

// This also rejects NaN and infinity, so a block that blows up fails these tests as well.
bool normalOrZero(float x) {
    const int kind = std::fpclassify(x);
    return kind == FP_NORMAL || kind == FP_ZERO;
}

bool allNormalOrZero(std::initializer_list<float> values) {
    for (float v : values)
        if (!normalOrZero(v)) return false;
    return true;
}

// A decaying sine with a period of about 126 samples. Its envelope is still about 0.11 at n =
// 20000, so the silence starts with the blocks' states well away from 0.
float signal(int n) { return static_cast<float>(0.8 * std::sin(n * 0.05) * std::exp(-n * 1e-4)); }

constexpr int kSignal = 20000;
constexpr int kSilence = 10 * 44100;

} // namespace

TEST(Denormals, SmoothersAfterASignalAndSilence) {
    bmsp_smoother_lag_processor follower;
    follower.setRiseTime(0.0005f);
    follower.setFallTime(0.01f);
    for (int n = 0; n < kSignal; ++n) follower.process(std::fabs(signal(n)));
    // With a fall time of 441 samples, a plain exponential decay from 0.1 would reach the denormal
    // range after about 37500 samples, far inside this silence.
    for (int n = 0; n < kSilence; ++n) {
        const float v = follower.process(0.0f);
        ASSERT_TRUE(allNormalOrZero({v, follower.getState()})) << n;
    }
    // The +5 offset stalls the last approach a few hundred float steps of 5 above 0.
    EXPECT_LT(follower.value(), 2e-4f);
}

TEST(Denormals, FiltersAfterASignalAndSilence) {
    bmsp_filter_rbj_low_pass filter;
    filter.setFrequency(10000.0f);
    BandSection low, high;
    low.setLowPass(300.0f);
    high.setHighPass(300.0f);
    for (int n = 0; n < kSignal; ++n) low.process(high.process(filter.process(signal(n))));
    for (int n = 0; n < kSilence; ++n) {
        const float a = filter.process(0.0f);
        // The band sections get their own zero input rather than the low-pass filter's tail, so
        // each chain decays from its own state.
        const float b = low.process(high.process(0.0f));
        const auto s = filter.getState();
        // The histories are checked besides the outputs, because a denormal kept there would enter
        // the next sample's arithmetic even when the current output is normal.
        ASSERT_TRUE(allNormalOrZero({a, b, s.x1, s.x2, s.y1, s.y2, low.x1, low.x2, low.y1, low.y2, low.y, high.x1,
                                     high.x2, high.y1, high.y2, high.y}))
            << n;
    }
}

TEST(Denormals, FxLoopOfDelayAndBandFilterFadesOutWithoutDenormals) {
    bmsp_delay_interp line;
    line.setLength(2000);
    line.setDelayFractional(1234.5f);
    BandSection low, high;
    low.setLowPass(5000.0f);
    high.setHighPass(100.0f);
    float out = 0.0f;
    for (int n = 0; n < kSignal + kSilence; ++n) {
        // For small signals the loop gain is about 0.5 * 0.45 * 3 = 0.675 per pass of roughly
        // 1234.5 samples. The silence holds about 357 passes, while some 220 are enough to bring a
        // plain decay down to the denormal range.
        const float u = out * 0.5f + (n < kSignal ? signal(n) : 0.0f);
        out = line.process(low.process(high.process(0.45f * (3.0f * u - u * u * u))));
        ASSERT_TRUE(normalOrZero(out)) << n;
    }
    // Flushing a section's output while its older output is not yet 0 rings the section on, so
    // the loop may hover just above the smallest normal number: harmless, never denormal.
    for (int i = 0; i < line.getLength(); ++i) {
        // The loop above saw only the interpolated output, so the stored samples are checked one
        // by one here.
        EXPECT_TRUE(normalOrZero(line.getBuffer()[i])) << i;
        EXPECT_LT(std::fabs(line.getBuffer()[i]), 1e-30f) << i;
    }
}

TEST(Denormals, EnvelopeOutputsNeverDenormalEvenOnSteepLongCurves) {
    for (float curve : {-1.0f, -0.5f, 0.5f, 1.0f}) {
        bmsp_eg_breakpoint_ar envelope;
        envelope.setSampleRate(192000.0f);
        // At 192 kHz each 2000 ms segment lasts 384000 samples, which makes the steps near the
        // flat end of a curve extremely small.
        envelope.setAttackTime(2000.0f);
        envelope.setDecayTime(2000.0f);
        envelope.setAttackCurve(curve);
        envelope.setDecayCurve(curve);
        envelope.setLevel(1, 1e-3f);
        envelope.trigger();
        while (envelope.isActive()) {
            const float v = envelope.process(0.0f);
            ASSERT_TRUE(normalOrZero(v)) << "curve " << curve << ", stage " << envelope.getStage();
        }
        // Once inactive, the envelope must give exactly 0, not merely a small normal number.
        EXPECT_EQ(envelope.process(0.0f), 0.0f);
    }
}

TEST(Denormals, VoiceStatesThroughARunAndSilence) {
    ostin_voice voice;
    voice.setAmpDecayTime(300.0f);
    voice.setAmpDecayCurve(-1.0f);
    voice.setPitchAmount(0.5f);
    voice.setFmAmount(2.0f);
    voice.trigger(1.0f);
    // The 300 ms decay ends after about 13000 samples, so most of this run checks the state the
    // voice keeps once its sound is over.
    for (int n = 0; n < kSilence; ++n) {
        const float y = voice.render(0.0f, 0.0f);
        ASSERT_TRUE(allNormalOrZero({y, voice.getAmpEnvelope().getOutput(), voice.getPitchEnvelope().getOutput(),
                                     voice.getCarrier().getPhase(), voice.getModulator().getPhase(),
                                     voice.getCarrier().getFraction()}))
            << n;
    }
}
