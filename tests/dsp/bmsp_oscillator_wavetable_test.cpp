// Wavetable oscillator: phase arithmetic, backwards running, notes, tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <xmmintrin.h>

#include "dsp/bmsp_oscillator_wavetable.h"
#include "tests/FloatBits.h"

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

// The phase step's wrap, against the formula as first written, bit for bit: phase, fraction
// and index, for one oscillator and for four and eight lanes, both forms of the step.
namespace {

struct Stepped {
    float phase, fraction;
    int32_t index;
};

// The position after a step: p inside [0, length), else (trunc(p) AND mask) + fraction, with
// NaN, infinite and absurd phases restarting at 0.
Stepped plainStep(float p, float length, int32_t mask) {
    if (!(p >= 0.0f && p < length)) {
        const float limit = bmsp_oscillator_wavetable::kPhaseLimit;
        const float sane = (p < limit && -p < limit) ? p : 0.0f;
        const int32_t whole = static_cast<int32_t>(sane);
        p = static_cast<float>(whole & mask) + (sane - static_cast<float>(whole));
    }
    const int32_t whole = static_cast<int32_t>(p);
    return {p, p - static_cast<float>(whole), whole & mask};
}

// Steps by step[i] in tables of length[i] points, from the phase start[k] in lane k.
struct Steps {
    const float* start;
    std::vector<float> step, length;
    std::vector<int32_t> mask;
    int size() const { return static_cast<int>(step.size()); }
};

void get(float& x, const float* p) { x = *p; }
void get(bmsp_f4& x, const float* p) { x = bmsp_load(p); }
void get(int32_t& x, const int32_t* p) { x = *p; }
void get(bmsp_i4& x, const int32_t* p) { x = bmsp_load(p); }
void put(float* p, float x) { *p = x; }
void put(float* p, bmsp_f4 x) { bmsp_store(p, x); }
void put(int32_t* p, int32_t x) { *p = x; }
void put(int32_t* p, bmsp_i4 x) { bmsp_store(p, x); }

// stepPhase for float (I = int32_t) or bmsp_f4 (I = bmsp_i4), as many lanes at a time.
template <bool kOftenWraps, class F, class I>
std::vector<Stepped> stepLanes(const Steps& s) {
    constexpr int width = sizeof(F) / sizeof(float);
    std::vector<Stepped> out(s.size());
    for (int i = 0; i + width <= s.size(); i += width) {
        F p, f, step, length;
        I mask;
        get(p, s.start);
        get(f, s.start);
        get(step, &s.step[i]);
        get(length, &s.length[i]);
        get(mask, &s.mask[i]);
        float phase[width], fraction[width];
        int32_t index[width];
        put(index, bmsp_oscillator_wavetable::stepPhase<kOftenWraps>(p, f, step, length, mask));
        put(phase, p);
        put(fraction, f);
        for (int k = 0; k < width; ++k) out[i + k] = {phase[k], fraction[k], index[k]};
    }
    return out;
}

} // namespace

// Defined in bmsp_oscillator_wavetable_wide.cpp, compiled for AVX2: call only where the
// processor has it.
void stepPhaseEightLanes(bool oftenWraps, const float* start, const float* step, const float* length,
                         const int32_t* mask, float* phase, float* fraction, int32_t* index, int n);
void readPairsEightLanes(const float* const* tables, bool shareOne, const int32_t* index, float* here, float* next, int n);

namespace {

float nudged(float x, int ulps) {
    for (; ulps > 0; --ulps) x = std::nextafter(x, std::numeric_limits<float>::infinity());
    for (; ulps < 0; ++ulps) x = std::nextafter(x, -std::numeric_limits<float>::infinity());
    return x;
}

// For a table of length points: every edge of the wrap's ranges and the points and floats
// around it, many values across each range and beyond, random bit patterns, non-finite values.
std::vector<float> phasesToStep(float length, std::mt19937& random) {
    const float inf = std::numeric_limits<float>::infinity();
    const float limit = bmsp_oscillator_wavetable::kPhaseLimit;
    std::vector<float> values = {0.0f, -0.0f, 1e-40f, -1e-40f, std::numeric_limits<float>::min(),
                                 -std::numeric_limits<float>::min(), inf, -inf,
                                 std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 3e9f,
                                 -3e9f, 2147483648.0f, -2147483648.0f};
    const float edges[] = {0.0f, 1.0f, -1.0f, 0.5f, -0.5f, length, -length, 2 * length, -2 * length, 3 * length,
                           length - 1, length + 1, -length - 1, -length + 1, 2 * length - 1, 2 * length + 1,
                           -2 * length - 1, limit, -limit};
    for (const float edge : edges)
        for (int ulps = -3; ulps <= 3; ++ulps) values.push_back(nudged(edge, ulps));
    for (const float edge : edges)
        for (const float offset : {-1.0f, -0.75f, -0.5f, -0.25f, 0.25f, 0.5f, 0.75f, 1.0f})
            values.push_back(edge + offset);
    struct Range {
        float low, high;
    };
    const Range ranges[] = {{length, 2 * length}, {-length, -1.0f},       {-1.0f, 0.0f},
                            {0.0f, length},       {2 * length, 8 * length}, {-8 * length, -length},
                            {-length - 1, -length}, {-1e9f, 1e9f}};
    for (const Range r : ranges) {
        std::uniform_real_distribution<float> inside(r.low, r.high);
        for (int i = 0; i < 3000; ++i) values.push_back(inside(random));
    }
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 3000; ++i) {
        const uint32_t b = bits(random);
        float x;
        std::memcpy(&x, &b, sizeof x);
        values.push_back(x);
    }
    return values;
}

bool sameBits(const Stepped& a, const Stepped& b) {
    return bitsOf(a.phase) == bitsOf(b.phase) && bitsOf(a.fraction) == bitsOf(b.fraction) && a.index == b.index;
}

// Every value alone among lanes inside their tables (the exact shortcut for all lanes, or the
// general form where the value is far out), in every lane position, and packed next to each
// other, where one far lane sends its neighbours to the general form too. Lanes have tables of
// their own sizes.
void expectPlainWraps(const char* mode) {
    const int sizes[] = {1, 2, 512, 4096, 1 << 20};
    const bool wide = __builtin_cpu_supports("avx2");
    std::mt19937 random(2024);
    // Every step starts from -0, so that the new phase is the step itself, -0 included. The
    // additions run as the step's do, in this mode (which may read denormals as 0): the
    // compiler sees no constant to fold them with.
    volatile float minusZero = -0.0f;
    float start[8];
    for (float& z : start) z = minusZero;
    for (const int size : sizes) {
        const std::vector<float> values = phasesToStep(static_cast<float>(size), random);
        Steps s{start, {}, {}, {}};
        const auto add = [&s](float step, int tableSize) {
            s.step.push_back(step);
            s.length.push_back(static_cast<float>(tableSize));
            s.mask.push_back(tableSize - 1);
        };
        for (size_t v = 0; v < values.size(); ++v)
            for (int lane = 0; lane < 8; ++lane) {
                // The value moves through the eight lanes; the others hold 0.5 in tables of other
                // sizes.
                if (lane == static_cast<int>(v % 8))
                    add(values[v], size);
                else
                    add(0.5f, sizes[(v + lane) % 5]);
            }
        for (const float v : values) add(v, size);
        while (s.size() % 8 != 0) add(0.0f, 1);
        const int n = s.size();
        std::vector<Stepped> expected(n);
        for (int i = 0; i < n; ++i) expected[i] = plainStep(start[0] + s.step[i], s.length[i], s.mask[i]);
        const auto check = [&](const std::vector<Stepped>& got, const char* form) {
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE(sameBits(got[i], expected[i]))
                    << form << ", " << mode << ", table of " << size << " points: step " << s.step[i] << " (bits "
                    << std::hex << bitsOf(s.step[i]) << std::dec << ") gives " << got[i].phase << ", "
                    << got[i].fraction << ", " << got[i].index << " for " << expected[i].phase << ", "
                    << expected[i].fraction << ", " << expected[i].index;
        };
        check(stepLanes<false, float, int32_t>(s), "one oscillator");
        check(stepLanes<true, float, int32_t>(s), "one oscillator, often wrapping");
        check(stepLanes<false, bmsp_f4, bmsp_i4>(s), "four lanes");
        check(stepLanes<true, bmsp_f4, bmsp_i4>(s), "four lanes, often wrapping");
        if (!wide) continue;
        for (const bool often : {false, true}) {
            std::vector<float> phase(n), fraction(n);
            std::vector<int32_t> index(n);
            stepPhaseEightLanes(often, start, s.step.data(), s.length.data(), s.mask.data(), phase.data(),
                                fraction.data(), index.data(), n);
            std::vector<Stepped> got(n);
            for (int i = 0; i < n; ++i) got[i] = {phase[i], fraction[i], index[i]};
            check(got, often ? "eight lanes, often wrapping" : "eight lanes");
        }
    }
    if (!wide) GTEST_SKIP() << "eight lanes not checked: this processor has no AVX2";
}

} // namespace

TEST(BmspOscillatorWrap, StepsGiveThePlainFormulasBits) {
    expectPlainWraps("default mode");
}

// As the plug-in processes: denormal results flushed to zero, denormal inputs read as zero.
TEST(BmspOscillatorWrap, StepsGiveThePlainFormulasBitsWithDenormalsFlushed) {
    const unsigned int saved = _mm_getcsr();
    _mm_setcsr(saved | 0x8040u);
    expectPlainWraps("denormals flushed");
    _mm_setcsr(saved);
}

// Each of eight lanes reads its own guarded table, or all one, at every index from the first
// point to the last (whose next point is the guard).
TEST(BmspOscillatorLanes, EightLanesReadTheirOwnTablesPairs) {
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "this processor has no AVX2";
    constexpr int kSize = 64;
    std::vector<std::vector<float>> points(8, std::vector<float>(kSize + 1));
    const float* tables[8];
    for (int k = 0; k < 8; ++k) {
        for (int i = 0; i < kSize; ++i) points[k][i] = static_cast<float>(100 * k + i);
        points[k][kSize] = points[k][0];
        tables[k] = points[k].data();
    }
    // Lane k starts at index 7k and moves on by 1 + k every eight indices, so that each lane meets
    // every index and the lanes' indices differ.
    std::vector<int32_t> index;
    for (int round = 0; round < 8 * kSize; ++round)
        for (int k = 0; k < 8; ++k) index.push_back((7 * k + round * (1 + k)) % kSize);
    const int n = static_cast<int>(index.size());
    for (const bool shareOne : {false, true}) {
        std::vector<float> here(n), next(n);
        readPairsEightLanes(tables, shareOne, index.data(), here.data(), next.data(), n);
        for (int i = 0; i < n; ++i) {
            const float* table = tables[shareOne ? 0 : i % 8];
            ASSERT_EQ(here[i], table[index[i]]) << "lane " << i % 8 << ", index " << index[i] << (shareOne ? ", one table" : "");
            ASSERT_EQ(next[i], table[index[i] + 1]) << "lane " << i % 8 << ", index " << index[i] << (shareOne ? ", one table" : "");
        }
    }
}
