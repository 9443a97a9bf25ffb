// The percussion voice: triggering, gain, timbre, FM and pitch derivations, AM, reset, and its sound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SpectrumProbe.h"
#include "dsp/ostin_voice.h"

namespace {

constexpr double kRate = 44100.0;

// A voice that sounds long and evenly: instant attack, 2 s straight decay.
ostin_voice sustainedVoice(float hz) {
    ostin_voice voice;
    voice.setFrequency(hz);
    voice.setAmpAttackTime(0.001f);
    voice.setAmpDecayTime(2000.0f);
    voice.setAmpAttackCurve(0.0f);
    voice.setAmpDecayCurve(0.0f);
    return voice;
}

std::vector<float> render(ostin_voice& voice, int count, float fm = 0.0f, float am = 0.0f) {
    std::vector<float> out(count);
    for (float& x : out) x = voice.render(fm, am);
    return out;
}

// Samples 2048 .. 2048 + 8192 of a triggered voice, its level still near 1.
std::vector<float> steadyWindow(ostin_voice& voice) {
    voice.trigger(1.0f);
    render(voice, 2048);
    return render(voice, 8192);
}

double amplitude(const std::vector<float>& x, double hz) { return dsptest::amplitudeAt(x, hz, kRate); }

} // namespace

TEST(OstinVoice, SilentBeforeAnyTrigger) {
    ostin_voice voice;
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(voice.render(100.0f, 0.5f), 0.0f);
    EXPECT_TRUE(voice.getAmpEnvelope().isDone());
    EXPECT_EQ(voice.getCarrier().getPhase(), 0.0f); // nothing advanced
}

TEST(OstinVoice, GainIsVelocitySquared) {
    ostin_voice loud = sustainedVoice(300.0f), soft = sustainedVoice(300.0f);
    loud.trigger(1.0f);
    soft.trigger(0.5f);
    EXPECT_EQ(soft.getGain(), 0.25f);
    for (int i = 0; i < 500; ++i) EXPECT_NEAR(soft.render(0.0f, 0.0f), 0.25f * loud.render(0.0f, 0.0f), 1e-6f);
}

TEST(OstinVoice, ChebyshevShaping) {
    // Carrier frozen at frequency 0; the first sample's FM offset places the phase, the second
    // sample (envelope level 1) shows y for that carrier value s.
    struct Case {
        float timbreX, timbreY;
        float placeHz; // 0: s = 0, 11025 Hz: one quarter cycle, s = 1
        float expected;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, -1.0f},    {0.0f, 1.0f, 11025.0f, 2.0f}, {0.0f, 0.0f, 11025.0f, 1.0f},
        {1.0f, 1.0f, 11025.0f, 3.0f}, {0.0f, 1.0f, 0.0f, 0.0f},     {1.0f, 0.0f, 11025.0f, 2.0f},
        {0.5f, 0.0f, 0.0f, -0.5f},
    };
    for (const Case& c : cases) {
        ostin_voice voice;
        voice.setFrequency(0.0f);
        voice.setFmFrequency(0.0f);
        voice.setAmpAttackTime(0.001f);
        voice.setTimbreX(c.timbreX);
        voice.setTimbreY(c.timbreY);
        voice.trigger(1.0f);
        EXPECT_EQ(voice.render(c.placeHz, 0.0f), 0.0f); // attack sample at level 0
        EXPECT_NEAR(voice.render(0.0f, 0.0f), c.expected, 1e-5f) << c.timbreX << ", " << c.timbreY << ", " << c.placeHz;
    }
}

TEST(OstinVoice, FmRatioAndDeviationAreDerivedWhenSet) {
    ostin_voice voice;
    voice.setFrequency(523.25f);
    voice.setFmFrequency(2.0f);
    EXPECT_NEAR(voice.getModulator().getFrequency(), 1046.5f, 1e-3f);
    voice.setFmAmount(10.0f);
    EXPECT_NEAR(voice.getFmDeviation(), 10465.0f, 1e-2f);
    voice.setFrequency(600.0f);
    EXPECT_NEAR(voice.getModulator().getFrequency(), 1046.5f, 1e-3f);
    EXPECT_NEAR(voice.getFmDeviation(), 10465.0f, 1e-2f);
}

TEST(OstinVoice, PitchAmountScalesTheModulatorFrequency) {
    ostin_voice voice;
    voice.setPitchAmount(0.1f);
    EXPECT_NEAR(voice.getPitchDepth(), 44.0f, 1e-4f);
    voice.setFrequency(200.0f); // later carrier changes leave it
    EXPECT_NEAR(voice.getPitchDepth(), 44.0f, 1e-4f);
}

TEST(OstinVoice, AmInputMinusOneSilencesAndPlusOneDoubles) {
    ostin_voice plain = sustainedVoice(250.0f), silenced = sustainedVoice(250.0f), doubled = sustainedVoice(250.0f);
    for (ostin_voice* v : {&plain, &silenced, &doubled}) v->trigger(0.9f);
    for (int i = 0; i < 2000; ++i) {
        const float y = plain.render(0.0f, 0.0f);
        EXPECT_EQ(silenced.render(0.0f, -1.0f), 0.0f);
        EXPECT_FLOAT_EQ(doubled.render(0.0f, 1.0f), 2.0f * y);
    }
}

TEST(OstinVoice, ResetDuringTheDecaySilencesAtOnce) {
    ostin_voice voice = sustainedVoice(200.0f);
    voice.trigger(1.0f);
    render(voice, 1000);
    voice.reset();
    EXPECT_EQ(voice.render(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(voice.nextSample(), 0.0f);
}

TEST(OstinVoice, SoundEndsWithTheAmplitudeEnvelope) {
    ostin_voice voice;
    voice.setAmpAttackTime(2.0f);
    voice.setAmpDecayTime(10.0f);
    voice.trigger(1.0f);
    const std::vector<float> out = render(voice, 5 + 88 + 441 + 100);
    EXPECT_NE(out[200], 0.0f);
    for (size_t i = 5 + 88 + 441; i < out.size(); ++i) EXPECT_EQ(out[i], 0.0f) << i;
}

TEST(OstinVoice, RetriggerKeepsTheOscillatorPhases) {
    ostin_voice voice = sustainedVoice(440.0f);
    voice.trigger(1.0f);
    render(voice, 123);
    const float phase = voice.getCarrier().getPhase();
    voice.trigger(1.0f);
    EXPECT_EQ(voice.getCarrier().getPhase(), phase);
}

TEST(OstinVoice, SampleRateReachesAllFourParts) {
    ostin_voice voice = sustainedVoice(441.0f);
    voice.setFmFrequency(2.0f);
    voice.setSampleRate(96000.0f);
    EXPECT_EQ(voice.getAmpEnvelope().getSampleRate(), 96000.0f);
    EXPECT_EQ(voice.getPitchEnvelope().getSampleRate(), 96000.0f);
    EXPECT_NEAR(voice.getCarrier().getIncrement(), 4096.0f * 441.0f / 96000.0f, 1e-4f);
    EXPECT_NEAR(voice.getModulator().getIncrement(), 4096.0f * 882.0f / 96000.0f, 1e-4f);
    voice.trigger(1.0f);
    std::vector<float> out(8192);
    for (int i = 0; i < 2048; ++i) voice.render(0.0f, 0.0f);
    for (float& x : out) x = voice.render(0.0f, 0.0f);
    EXPECT_NEAR(dsptest::strongestFrequency(out, 300, 600, 1, 96000.0), 441.0, 2.0);
}

// The sound itself, looked at through its spectrum.
TEST(OstinVoiceSound, PlainVoiceIsASineAtItsPitch) {
    ostin_voice voice = sustainedVoice(441.0f);
    const std::vector<float> x = steadyWindow(voice);
    EXPECT_NEAR(dsptest::strongestFrequency(x, 100, 5000, 1, kRate), 441.0, 1.0);
    EXPECT_GT(amplitude(x, 441.0), 0.9);
    EXPECT_LT(amplitude(x, 882.0), 1e-3);
    EXPECT_LT(amplitude(x, 1323.0), 1e-3);
}

TEST(OstinVoiceSound, TimbreXPutsEnergyAtTwiceTheCarrier) {
    ostin_voice voice = sustainedVoice(441.0f);
    voice.setTimbreX(1.0f);
    const std::vector<float> x = steadyWindow(voice);
    // y = s + T2(s) = sin w - cos 2w: the second harmonic as strong as the fundamental.
    EXPECT_GT(amplitude(x, 882.0), 0.9);
    EXPECT_NEAR(amplitude(x, 882.0) / amplitude(x, 441.0), 1.0, 0.02);
    EXPECT_LT(amplitude(x, 1323.0), 1e-3);
}

TEST(OstinVoiceSound, TimbreYPutsEnergyAtThreeTimesTheCarrier) {
    ostin_voice voice = sustainedVoice(441.0f);
    voice.setTimbreY(1.0f);
    const std::vector<float> x = steadyWindow(voice);
    EXPECT_GT(amplitude(x, 1323.0), 0.9);
    EXPECT_NEAR(amplitude(x, 1323.0) / amplitude(x, 441.0), 1.0, 0.02);
    EXPECT_LT(amplitude(x, 882.0), 1e-3);
}

TEST(OstinVoiceSound, FmAddsSidebandsAtTheModulatorSpacing) {
    ostin_voice plain = sustainedVoice(1000.0f), modulated = sustainedVoice(1000.0f);
    modulated.setFmFrequency(0.25f); // 250 Hz modulator
    modulated.setFmAmount(1.0f);     // 250 Hz deviation: index 1 at full level
    const std::vector<float> x = steadyWindow(plain), y = steadyWindow(modulated);
    for (double side : {750.0, 1250.0, 500.0, 1500.0}) {
        EXPECT_LT(amplitude(x, side), 1e-3) << side;
        EXPECT_GT(amplitude(y, side), 0.05) << side;
    }
    // Index near 1 (the level is about 0.98): J1 about 0.43 on each first sideband.
    EXPECT_NEAR(amplitude(y, 1250.0), 0.43 * 0.98, 0.04);
}

TEST(OstinVoiceSound, PitchAmountRaisesThePitchWhileThePitchEnvelopeIsHigh) {
    ostin_voice voice = sustainedVoice(440.0f);
    voice.setPitchAttackTime(0.001f);
    voice.setPitchDecayTime(2000.0f);
    voice.setPitchDecayCurve(0.0f);
    voice.setPitchAmount(1.0f); // 440 Hz more at level 1
    const std::vector<float> x = steadyWindow(voice);
    EXPECT_NEAR(dsptest::strongestFrequency(x, 300, 1200, 1, kRate), 880.0 - 440.0 * 6144 / 88200, 3.0);
}

TEST(OstinVoiceSound, FmInputShiftsThePitch) {
    ostin_voice voice = sustainedVoice(440.0f);
    voice.trigger(1.0f);
    render(voice, 2048, 110.0f);
    const std::vector<float> x = render(voice, 8192, 110.0f);
    EXPECT_NEAR(dsptest::strongestFrequency(x, 300, 1000, 1, kRate), 550.0, 1.0);
}

// Whether this build writes the envelope lines in AVX2 (instrumented builds do not).
#ifdef OSTIN_AVX2_FILES
constexpr bool kLinesInAvx2 = true;
#else
constexpr bool kLinesInAvx2 = false;
#endif

// The render loop prepares up to 16 samples of the envelopes ahead and finishes them one by
// one with the buses' inputs: it must give render()'s bits exactly, over curved and straight
// segments, a retrigger and the end of the sound, whatever the run lengths. With eight lanes
// it tries the AVX2 lines first, which must give the same bits and, where they refuse, leave
// the voice to prepare() untouched.
TEST(OstinVoice, PreparedRunsFinishAsRenderDoes) {
    const bool hasAvx2 = __builtin_cpu_supports("avx2");
    struct Shape {
        const char* name;
        float ampAttackMs, ampAttackCurve, ampDecayMs, ampDecayCurve;
        float pitchAttackMs, pitchAttackCurve, pitchDecayMs, pitchDecayCurve;
    };
    const Shape shapes[] = {
        {"curved", 3.0f, 0.4f, 40.0f, -0.7f, 1.0f, 0.0f, 15.0f, 0.6f},
        // Lines throughout, as in the heaviest scene; the retrigger ramps back to 0 first.
        {"straight", 8.0f, 0.0f, 30.0f, 0.0f, 4.0f, 0.0f, 30.0f, 0.0f},
    };
    const auto fm = [](int n) { return 300.0f * std::sin(0.01f * static_cast<float>(n)); };
    const auto am = [](int n) { return 0.5f * std::cos(0.003f * static_cast<float>(n)); };
    constexpr int kSamples = 3000, kRetrigger = 1000;
    for (const Shape& shape : shapes) {
        for (const int runLength : {1, 5, 16}) {
            const auto configured = [&shape] {
                ostin_voice voice;
                voice.setFrequency(180.0f);
                voice.setAmpAttackTime(shape.ampAttackMs);
                voice.setAmpAttackCurve(shape.ampAttackCurve);
                voice.setAmpDecayTime(shape.ampDecayMs);
                voice.setAmpDecayCurve(shape.ampDecayCurve);
                voice.setPitchAttackTime(shape.pitchAttackMs);
                voice.setPitchAttackCurve(shape.pitchAttackCurve);
                voice.setPitchDecayTime(shape.pitchDecayMs);
                voice.setPitchDecayCurve(shape.pitchDecayCurve);
                voice.setFmFrequency(1.5f);
                voice.setFmAmount(2.0f);
                voice.setPitchAmount(0.3f);
                voice.setTimbreX(0.3f);
                voice.setTimbreY(0.2f);
                return voice;
            };
            ostin_voice single = configured(), ahead = configured(), wide = configured();
            single.trigger(0.9f);
            ahead.trigger(0.9f);
            wide.trigger(0.9f);
            float amplitude[16], pitchHz[16], level[16];
            float wideAmplitude[16], widePitchHz[16], wideLevel[16];
            int wideRuns = 0;
            for (int n = 0; n < kSamples;) {
                if (n == kRetrigger) {
                    single.trigger(0.7f);
                    ahead.trigger(0.7f);
                    wide.trigger(0.7f);
                }
                const int length = std::min(runLength, (n < kRetrigger ? kRetrigger : kSamples) - n);
                const int prepared = ahead.prepare(amplitude, pitchHz, level, length);
                int preparedWide = prepared;
                if (hasAvx2) {
                    const bool inPieces = wide.prepareRunWide(wideAmplitude, widePitchHz, wideLevel, length);
                    wideRuns += inPieces ? 1 : 0;
                    preparedWide = inPieces ? length : wide.prepare(wideAmplitude, widePitchHz, wideLevel, length);
                }
                for (int k = 0; k < length; ++k, ++n) {
                    const float expected = single.render(fm(n), am(n));
                    const float got =
                        k < prepared ? ahead.finish(amplitude[k], pitchHz[k], level[k], fm(n), am(n)) : 0.0f;
                    ASSERT_EQ(got, expected) << shape.name << ", run " << runLength << ", sample " << n;
                    if (!hasAvx2) continue;
                    const float gotWide =
                        k < preparedWide
                            ? wide.finish(wideAmplitude[k], widePitchHz[k], wideLevel[k], fm(n), am(n))
                            : 0.0f;
                    ASSERT_EQ(gotWide, expected) << shape.name << ", AVX2, run " << runLength << ", sample " << n;
                }
            }
            EXPECT_TRUE(ahead.getAmpEnvelope().isDone()) << shape.name << ": the test runs past the end of the sound";
            // Runs of 16 inside a piece (a line or a fitted quintic) are where the AVX2 pieces
            // apply; a build without them declines every run.
            if (hasAvx2) {
                const bool apply = kLinesInAvx2 && runLength == 16;
                EXPECT_EQ(wideRuns > 0, apply) << shape.name;
            }
        }
    }
}
