// Wavetable oscillator: phase arithmetic, backwards running, notes, tables.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/bmsp_oscillator_wavetable.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

TEST(BmspOscillator, PhaseAfter100And101Samples) {
    bmsp_oscillator_wavetable osc;
    EXPECT_NEAR(osc.getIncrement(), 40.867119f, 1e-5f);
    EXPECT_NEAR(osc.getHzToIncrement(), 0.09287982f, 1e-8f);
    for (int i = 0; i < 100; ++i) osc.process(0.0f);
    EXPECT_NEAR(osc.getPhase(), 4086.71f, 0.01f);
    osc.process(0.0f);
    EXPECT_NEAR(osc.getPhase(), 31.58f, 0.01f);
}

TEST(BmspOscillator, PlaysASineAtItsFrequency) {
    bmsp_oscillator_wavetable osc;
    osc.setFrequency(1000.0f);
    // Each sample reads the position after one step.
    for (int n = 1; n <= 2000; ++n)
        EXPECT_NEAR(osc.process(0.0f), std::sin(kTwoPi * 1000.0 * n / 44100.0), 2e-4) << n;
}

TEST(BmspOscillator, OffsetInHzAddsToTheFrequency) {
    bmsp_oscillator_wavetable a, b;
    a.setFrequency(300.0f);
    b.setFrequency(200.0f);
    for (int n = 0; n < 1000; ++n) EXPECT_NEAR(a.process(0.0f), b.process(100.0f), 2e-4f) << n;
}

TEST(BmspOscillator, StepBelowZeroRunsBackwardsAndExtrapolates) {
    bmsp_oscillator_wavetable osc;
    const float* table = osc.getTable();
    // A step of -0.3 table points from phase 0.
    const float offset = (-0.3f - osc.getIncrement()) / osc.getHzToIncrement();
    const float out = osc.process(offset);
    EXPECT_NEAR(osc.getPhase(), -0.3f, 1e-4f);
    EXPECT_NEAR(out, 1.3f * table[0] - 0.3f * table[1], 1e-6f);
    osc.process(offset);
    osc.process(offset);
    osc.process(offset); // -1.2: wrapped to the top of the table
    EXPECT_NEAR(osc.getPhase(), 4094.8f, 1e-2f);
}

TEST(BmspOscillator, NotesFollowEqualTemperament) {
    struct Case {
        float note;
        float hz;
    };
    for (const Case c : {Case{69.0f, 440.0f}, Case{60.0f, 261.6256f}, Case{81.0f, 880.0f}, Case{57.5f, 226.4465f}}) {
        bmsp_oscillator_wavetable osc;
        osc.setNote(c.note);
        EXPECT_NEAR(osc.getFrequency(), c.hz, 1e-3f) << c.note;
    }
    bmsp_oscillator_wavetable osc;
    osc.setNoteNumber(60);
    EXPECT_NEAR(osc.getFrequency(), 261.6256f, 1e-3f);
}

TEST(BmspOscillator, UnknownTableTypeKeepsTheTable) {
    bmsp_oscillator_wavetable osc;
    osc.buildTable(7, 0.0f, 1);
    const std::vector<float> before(osc.getTable(), osc.getTable() + 4096);
    osc.buildTable(3, 0.0f, 16);
    EXPECT_EQ(std::vector<float>(osc.getTable(), osc.getTable() + 4096), before);
    osc.buildTable(7, 50.0f, 99); // type 7 ignores both
    EXPECT_EQ(std::vector<float>(osc.getTable(), osc.getTable() + 4096), before);
}

TEST(BmspOscillator, TableRecipes) {
    struct Case {
        int type;
        float parameter;
        int harmonics;
        int point;
        double expected;
    };
    const double w = kTwoPi * 300 / 4096;
    const Case cases[] = {
        {0, 0.0f, 16, 300, std::sin(w)},
        {4, 0.0f, 3, 300, std::sin(w) + std::sin(2 * w) / 2 + std::sin(3 * w) / 3},
        {5, 50.0f, 2, 300, std::sin(kTwoPi / 4) * std::sin(w) + std::sin(kTwoPi / 2) / 2 * std::sin(2 * w)},
        {6, 0.0f, 4, 300, std::sin(w) + std::sin(3 * w) / 9},
        {7, 0.0f, 0, 300, std::sin(w) + std::sin(3 * w) / 9},
        {8, 0.0f, 0, 1024, 1 - 0.058884 + 0.011749 - 0.010471},
    };
    for (const Case& c : cases) {
        bmsp_oscillator_wavetable osc;
        osc.buildTable(c.type, c.parameter, c.harmonics);
        EXPECT_NEAR(osc.getTable()[c.point], c.expected, 1e-5) << "type " << c.type;
        EXPECT_TRUE(osc.ownsTable());
    }
}

TEST(BmspOscillator, BuildFromHarmonicsAddsSines) {
    bmsp_oscillator_wavetable osc;
    const float amplitudes[] = {0.5f, 0.0f, 0.25f};
    osc.buildFromHarmonics(3, amplitudes);
    for (int j : {0, 100, 1000, 3000})
        EXPECT_NEAR(osc.getTable()[j], 0.5 * std::sin(kTwoPi * j / 4096) + 0.25 * std::sin(3 * kTwoPi * j / 4096), 1e-5);
}

TEST(BmspOscillator, LoadingOneOscillatorLeavesTheOthersSine) {
    bmsp_oscillator_wavetable a, b;
    const std::vector<float> square(4096, 0.5f);
    a.loadTable(square.data());
    EXPECT_EQ(a.getTable()[1024], 0.5f);
    EXPECT_NEAR(b.getTable()[1024], 1.0f, 1e-7f);
}

TEST(BmspOscillator, CallerTableIsReadNotOwned) {
    std::vector<float> points(4096, 0.25f);
    bmsp_oscillator_wavetable osc;
    osc.setTable(points.data());
    EXPECT_FALSE(osc.ownsTable());
    EXPECT_EQ(osc.process(0.0f), 0.25f);
}

TEST(BmspOscillator, SmallerTableKeepsThePitch) {
    bmsp_oscillator_wavetable osc;
    osc.setTableSize(256);
    ASSERT_EQ(osc.getTableSize(), 256);
    osc.buildTable(0, 0.0f, 1);
    osc.setFrequency(441.0f);
    for (int n = 1; n <= 500; ++n) EXPECT_NEAR(osc.process(0.0f), std::sin(kTwoPi * 441.0 * n / 44100.0), 1e-3) << n;
}

TEST(BmspOscillator, SampleRateAndFrequencyChangesKeepThePhase) {
    bmsp_oscillator_wavetable osc;
    for (int i = 0; i < 10; ++i) osc.process(0.0f);
    const float phase = osc.getPhase();
    osc.setSampleRate(48000.0f);
    osc.setFrequency(100.0f);
    EXPECT_EQ(osc.getPhase(), phase);
    EXPECT_NEAR(osc.getIncrement(), 4096.0f * 100.0f / 48000.0f, 1e-4f);
}

TEST(BmspOscillator, ScaledFreeAndNearestReads) {
    bmsp_oscillator_wavetable a, b, c;
    for (int n = 0; n < 200; ++n) {
        const float scaled = a.processScaled(2.0f, 10.0f);
        const float offset = b.process(440.0f + 10.0f);
        EXPECT_NEAR(scaled, offset, 1e-4f);
    }
    c.setPhase(1023.0f);
    c.setFrequency(0.0f);
    EXPECT_EQ(c.processNearest(1.0f, 0.0f), c.getTable()[1023]);
}

TEST(BmspOscillator, MovingTakesTheTableAndLeavesASine) {
    bmsp_oscillator_wavetable source;
    source.setTableSize(256);
    const std::vector<float> flat(256, 0.125f);
    source.loadTable(flat.data());
    bmsp_oscillator_wavetable target(std::move(source));
    EXPECT_EQ(target.getTableSize(), 256);
    EXPECT_EQ(target.process(0.0f), 0.125f);
    // The moved-from oscillator still plays safely: a sine of the default size.
    EXPECT_EQ(source.getTableSize(), 4096);
    EXPECT_NEAR(source.getTable()[1024], 1.0f, 1e-7f);
    bmsp_oscillator_wavetable other;
    other = std::move(target);
    EXPECT_EQ(other.process(0.0f), 0.125f);
}
