// Four voices in lanes give the bits of four voices rendered one by one, in every situation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "dsp/ostin_voice_lanes.h"
#include "tests/FloatBits.h"

namespace {

constexpr int kVoices = 4;

// Strong FM, timbre and pitch sweeps, curved envelopes; voice 3 decays fast and ends.
void configure(ostin_voice (&voices)[kVoices]) {
    for (int v = 0; v < kVoices; ++v) {
        ostin_voice& voice = voices[v];
        voice.setSampleRate(44100.0f);
        voice.setFrequency(60.0f + 170.0f * v);
        voice.setFmFrequency(1.0f + 0.75f * v);
        voice.setFmAmount(2.0f + v);
        voice.setPitchAmount(3.0f);
        voice.setTimbreX(0.3f * v);
        voice.setTimbreY(0.5f - 0.1f * v);
        voice.setAmpAttackTime(v == 2 ? 5.0f : 0.5f);
        voice.setAmpAttackCurve(0.4f);
        voice.setAmpDecayTime(v == 3 ? 20.0f : 800.0f + 300.0f * v);
        voice.setAmpDecayCurve(-0.6f + 0.4f * v);
        voice.setPitchDecayTime(30.0f + 20.0f * v);
        voice.setPitchDecayCurve(0.7f);
        voice.trigger(0.6f + 0.1f * v);
    }
}

// inputs(n, v, previous, fm, am) gives voice v's FM and AM input at sample n; voices outside
// inGroup are not rendered and stand still. The group holds the first `loaded` voices.
template <class Inputs>
void compare(int samples, unsigned inGroup, Inputs inputs, int loaded = kVoices) {
    ostin_voice scalar[kVoices], lanes[kVoices];
    configure(scalar);
    configure(lanes);
    ostin_voice_lanes group;
    float previous[kVoices] = {};
    for (int n = 0; n < samples; ++n) {
        // A run of 16 between loads and stores, as the engine's sub-blocks.
        if (n % 16 == 0) group.load(lanes, loaded);
        float fm[kVoices], am[kVoices], amplitude[kVoices] = {}, pitchHz[kVoices] = {}, level[kVoices] = {}, expected[kVoices], got[kVoices];
        unsigned sounding = 0;
        for (int v = 0; v < kVoices; ++v) {
            inputs(n, v, previous, fm[v], am[v]);
            const bool rendered = (inGroup >> v & 1u) != 0;
            expected[v] = rendered ? scalar[v].render(fm[v], am[v]) : 0.0f;
            if (rendered && lanes[v].prepare(&amplitude[v], &pitchHz[v], &level[v], 1) == 1) sounding |= 1u << v;
        }
        const bmsp_f4 m = group.modulator(sounding);
        bmsp_store(got, group.carrier(sounding, bmsp_load(amplitude), bmsp_load(pitchHz), bmsp_load(level), m,
                                           bmsp_load(fm), bmsp_load(am)));
        for (int v = 0; v < kVoices; ++v) {
            ASSERT_EQ(bitsOf(got[v]), bitsOf(expected[v])) << "sample " << n << ", voice " << v;
            previous[v] = expected[v];
        }
        if (n % 16 == 15) group.store();
        if (n % 1377 == 1376) {
            const int v = (n / 1377) % kVoices;
            scalar[v].trigger(0.9f);
            lanes[v].trigger(0.9f);
        }
    }
    group.store();
    for (int v = 0; v < kVoices; ++v) {
        EXPECT_EQ(bitsOf(lanes[v].getCarrier().getPhase()), bitsOf(scalar[v].getCarrier().getPhase()));
        EXPECT_EQ(bitsOf(lanes[v].getModulator().getPhase()), bitsOf(scalar[v].getModulator().getPhase()));
    }
}

// Each voice's FM and AM come from the others' last samples, as on the engine's buses.
void crossModulated(int, int v, const float* previous, float& fm, float& am) {
    float sum = 0.0f;
    for (int k = 0; k < kVoices; ++k) sum += previous[k] * (0.5f + 0.25f * k);
    fm = sum * (400.0f + 900.0f * v);
    am = sum * 0.4f;
}

TEST(OstinVoiceLanesTest, CrossModulatedVoicesMatchBitForBit) {
    compare(20000, 0xFu, crossModulated);
}

// Each count loads its own way (the engine's second group holds three voices).
TEST(OstinVoiceLanesTest, FewerVoicesLoadedMatchBitForBit) {
    for (int loaded = 1; loaded < kVoices; ++loaded) {
        SCOPED_TRACE(loaded);
        compare(3000, (1u << loaded) - 1u, crossModulated, loaded);
    }
}

TEST(OstinVoiceLanesTest, VoicesLeftOutNeitherSoundNorAdvance) {
    compare(6000, 0x5u, [](int n, int, const float*, float& fm, float& am) {
        fm = 300.0f * std::sin(0.01f * static_cast<float>(n));
        am = 0.0f;
    });
}

TEST(OstinVoiceLanesTest, ExtremeInputsWrapAsOneVoiceDoes) {
    // Huge, negative and non-finite offsets drive the phases out of the table every way.
    const float values[] = {-1e6f, 3e9f, -44100.0f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), 1e-3f, -2.5e5f, 0.0f};
    compare(3000, 0xFu, [&values](int n, int v, const float*, float& fm, float& am) {
        fm = values[(n / 7 + v) % 8];
        am = (n % 11 == 0) ? std::numeric_limits<float>::infinity() : 0.5f;
    });
}

// A caller's table has no guard point: its lanes read the two points apart, with the same result.
TEST(OstinVoiceLanesTest, TablesWithoutGuardPointReadAlike) {
    std::vector<float> table(bmsp_oscillator_wavetable::kDefaultTableSize + 1);
    for (size_t i = 0; i < table.size(); ++i) table[i] = std::sin(0.37f * static_cast<float>(i));
    table.back() = table[0];
    const float* tables[4] = {table.data(), table.data(), table.data(), table.data()};
    const bmsp_f4 length = bmsp_splat(static_cast<float>(bmsp_oscillator_wavetable::kDefaultTableSize));
    const int32_t masks[4] = {4095, 4095, 4095, 4095};
    const bmsp_i4 mask = bmsp_load(masks);
    const float starts[4] = {0.0f, 4095.5f, 100.25f, 4094.9f};
    bmsp_f4 phaseA = bmsp_load(starts), phaseB = phaseA, fractionA{}, fractionB{};
    const float steps[4] = {0.75f, 1.0f, -3.5f, 4096.25f};
    for (int n = 0; n < 5000; ++n) {
        float a[4], b[4];
        bmsp_store(a, bmsp_oscillator_wavetable::stepRead<true>(phaseA, fractionA, bmsp_load(steps), length, mask, tables, true));
        bmsp_store(b, bmsp_oscillator_wavetable::stepRead<true>(phaseB, fractionB, bmsp_load(steps), length, mask, tables, false));
        for (int k = 0; k < 4; ++k) ASSERT_EQ(bitsOf(a[k]), bitsOf(b[k])) << "sample " << n << ", lane " << k;
    }
}

} // namespace
