// Curved envelope segments against the exact power formula computed in double.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/bmsp_eg_breakpoint_ar.h"
#include "dsp/bmsp_power_curve.h"
#include "tests/FloatBits.h"

namespace {

// The segment shape as defined, in double: L0 + delta * shaped(t).
double referenceLevel(double l0, double l1, double cv, int n, int length) {
    const double delta = l1 - l0;
    const double c = delta > 0.0 ? -cv : cv;
    const double t = static_cast<double>(n) / length;
    const double shaped = c > 0.0 ? std::pow(t, std::pow(10.0, c)) : 1.0 - std::pow(1.0 - t, std::pow(10.0, -c));
    return l0 + delta * shaped;
}

// Largest difference over an attack (0 -> 1) and a decay (1 -> 0) of `length` samples each.
double worstError(float curve, int length) {
    bmsp_eg_breakpoint_ar envelope;
    envelope.setSampleRate(1000.0f); // one sample per millisecond
    envelope.setAttackTime(static_cast<float>(length));
    envelope.setDecayTime(static_cast<float>(length));
    envelope.setAttackCurve(curve);
    envelope.setDecayCurve(curve);
    envelope.trigger();
    const bool ramp = length > 1;
    if (ramp)
        for (int i = 0; i < 5; ++i) envelope.process(0.0f);
    double worst = 0.0;
    for (int n = 0; n < length; ++n)
        worst = std::max(worst, std::fabs(envelope.process(0.0f) - referenceLevel(0.0, 1.0, curve, n, length)));
    for (int n = 0; n < length; ++n)
        worst = std::max(worst, std::fabs(envelope.process(0.0f) - referenceLevel(1.0, 0.0, curve, n, length)));
    EXPECT_TRUE(envelope.isDone());
    return worst;
}

// A curve as begin() takes it.
struct CurveCase {
    float start, delta;
    double exponent;
    bool convex;
    int length;
};

} // namespace

TEST(BmspPowerCurve, MatchesTheExactFormulaForAllCurvesAndShortSegments) {
    for (int length : {1, 2, 3, 5, 7, 16, 88, 129, 441, 1000, 4410}) {
        for (int step = -20; step <= 20; ++step) {
            const float curve = step * 0.05f;
            EXPECT_LT(worstError(curve, length), 1e-6) << "curve " << curve << ", " << length << " samples";
        }
        for (float curve : {-0.001f, 0.001f, -0.0301f, 0.0301f, -0.7781f, 0.7781f}) // exponents near 1, 2, 6
            EXPECT_LT(worstError(curve, length), 1e-6) << "curve " << curve << ", " << length << " samples";
    }
}

TEST(BmspPowerCurve, MatchesTheExactFormulaOverLongSegments) {
    // 2000 ms at 192 kHz is 384000 samples: no error may build up along the way.
    for (int length : {44100, 96001, 384000})
        for (float curve : {-1.0f, -0.5f, -0.1f, 0.0f, 0.25f, 0.5f, 1.0f})
            EXPECT_LT(worstError(curve, length), 1e-6) << "curve " << curve << ", " << length << " samples";
}

TEST(BmspPowerCurve, ArbitraryLevelsAndOutOfRangeSamples) {
    bmsp_power_curve curve;
    curve.begin(-0.25f, 0.75f, std::pow(10.0, 0.3), true, 1000);
    for (int n = 0; n <= 1000; ++n)
        EXPECT_NEAR(curve.valueAt(n), -0.25 + 0.75 * std::pow(n / 1000.0, std::pow(10.0, 0.3)), 1e-6) << n;
    EXPECT_FLOAT_EQ(curve.valueAt(5000), 0.5f); // clamped to the end
    EXPECT_FLOAT_EQ(curve.valueAt(-3), -0.25f);
}

TEST(BmspPowerCurve, LengthChangeMidwayFollowsTheNewLength) {
    bmsp_power_curve curve;
    const double p = std::pow(10.0, 0.8);
    curve.begin(1.0f, -1.0f, p, false, 2000);
    for (int n = 0; n < 700; ++n) curve.valueAt(n);
    curve.setLength(900);
    for (int n = 700; n <= 900; ++n) EXPECT_NEAR(curve.valueAt(n), std::pow(1.0 - n / 900.0, p), 1e-6) << n;
}

// The render loop's runs of 16, wherever the curve offers one inside a piece: the same values
// as valueAt, with a gain the same values times the gain in float, and the last value back.
TEST(BmspPowerCurve, RunsInPiecesGiveWhatValueAtGives) {
    const CurveCase cases[] = {
        {0.0f, 1.0f, 1.0, false, 1000},                  // a line
        {1.0f, -1.0f, std::pow(10.0, 0.5), false, 5000}, // fitted pieces
        {1.0f, -1.0f, 10.0, true, 3000},                 // exact runs, then pieces of 0
        {0.0f, 1.0f, std::pow(10.0, 0.7781), true, 2000},
        {0.5f, -0.5f, 1.6, true, 700},
    };
    for (const CurveCase& c : cases) {
        // In order, as the runs go: where each piece starts depends on where planning starts.
        bmsp_power_curve single, runs;
        single.begin(c.start, c.delta, c.exponent, c.convex, c.length);
        std::vector<float> values;
        for (int n = 0; n < c.length; ++n) values.push_back(single.valueAt(n));
        runs.begin(c.start, c.delta, c.exponent, c.convex, c.length);
        int inPieces = 0;
        float out[16], scaled[16];
        for (int n = 0; n + 16 <= c.length; ++n) {
            if (!runs.hasRunInPiece(n)) {
                runs.fill(out, n, 1); // plans what covers n
                continue;
            }
            ++inPieces;
            const float last = runs.runInPiece(out, n);
            const float lastScaled = runs.runInPiece(scaled, n, -3.7f);
            for (int i = 0; i < 16; ++i) {
                const float expected = values[static_cast<size_t>(n + i)];
                ASSERT_EQ(bitsOf(out[i]), bitsOf(expected))
                    << c.length << " samples, run from " << n << ", sample " << n + i;
                ASSERT_EQ(bitsOf(scaled[i]), bitsOf(expected * -3.7f)) << c.length << " samples, run from " << n;
            }
            ASSERT_EQ(bitsOf(last), bitsOf(out[15]));
            ASSERT_EQ(bitsOf(lastScaled), bitsOf(out[15]));
        }
        EXPECT_GT(inPieces, c.length / 2) << c.length << " samples";
    }
    // A line is one piece to its end sample: the last run in it starts 15 samples before the end.
    bmsp_power_curve line;
    line.begin(0.0f, 1.0f, 1.0, true, 100);
    EXPECT_TRUE(line.hasRunInPiece(0));
    EXPECT_TRUE(line.hasRunInPiece(85));
    EXPECT_FALSE(line.hasRunInPiece(86));
    EXPECT_FALSE(line.hasRunInPiece(-1));
}

TEST(BmspPowerCurve, FillGivesWhatValueAtGives) {
    const CurveCase cases[] = {
        {0.0f, 1.0f, 1.0, false, 1000},               // a line
        {1.0f, -1.0f, std::pow(10.0, 0.5), false, 5000}, // fitted pieces
        {1.0f, -1.0f, 10.0, true, 3000},              // exact runs, then pieces of 0
        {0.0f, 1.0f, std::pow(10.0, 0.7781), true, 2000},
        {-0.25f, 0.75f, 2.0, true, 7},                // shorter than a piece
        {0.5f, 3e-9f, 1.0, false, 300},               // a tiny step: the line worked out exactly
        {1.0f, -1.0f, 1.6, false, 1},
        {-0.0f, -0.5f, 1.0, true, 50},                // a line from -0
    };
    // Levels that small are +0, on a line as in the exact formula.
    bmsp_power_curve fromMinusZero;
    fromMinusZero.begin(-0.0f, -0.5f, 1.0, true, 50);
    EXPECT_EQ(bitsOf(fromMinusZero.valueAt(0)), bitsOf(0.0f));
    for (const CurveCase& c : cases) {
        for (int chunk : {1, 2, 3, 5, 16, 37, 200}) {
            // Both run from before the start to the middle, the length changes (a sample past
            // the new end is held), then both run past the end.
            const int middle = c.length / 2, shorter = c.length / 3;
            bmsp_power_curve single, runs;
            single.begin(c.start, c.delta, c.exponent, c.convex, c.length);
            runs.begin(c.start, c.delta, c.exponent, c.convex, c.length);
            std::vector<float> out(static_cast<size_t>(chunk));
            float last = 0.0f;
            const auto compare = [&](int from, int to) {
                for (int n = from; n < to;) {
                    const int count = std::min(chunk, to - n);
                    runs.fill(out.data(), n, count);
                    for (int i = 0; i < count; ++i, ++n) {
                        last = single.valueAt(n);
                        ASSERT_EQ(bitsOf(out[i]), bitsOf(last)) << c.length << " samples, chunk " << chunk << ", sample " << n;
                    }
                }
            };
            compare(-3, middle);
            single.setLength(shorter);
            runs.setLength(shorter);
            if (middle > shorter) {
                single.hold(middle, last);
                runs.hold(middle, last);
            }
            compare(middle, std::max(middle, shorter) + 4);
        }
    }
}

namespace {

// The piece writers that runWith() takes, one sample at a time in double with the curve's own
// operations in their order (Quintic, Line), narrowed as static_cast<float> does.
struct ScalarRuns {
    static double line(const double* a, double j) { return a[0] + a[1] * j; }
    static double quintic(const double* a, double j) {
        const double j2 = j * j;
        return (a[0] + a[1] * j) + j2 * ((a[2] + a[3] * j) + j2 * (a[4] + a[5] * j));
    }
    template <class Value>
    static float run(float* out, Value value, float gain) {
        for (int i = 0; i < 16; ++i) out[i] = static_cast<float>(value(i)) * gain;
        return static_cast<float>(value(15));
    }
    static float line(float* out, const double* a, int offset, float gain = 1.0f) {
        return run(out, [&](int i) { return line(a, offset + i); }, gain);
    }
    static float quintic(float* out, const double* a, int offset, float gain = 1.0f) {
        return run(out, [&](int i) { return quintic(a, offset + i); }, gain);
    }
    static float across(float* out, const double* a, int offset, const double* b, int offsetInB, int split,
                        float gain = 1.0f) {
        return run(out, [&](int i) { return i < split ? quintic(a, offset + i) : quintic(b, offsetInB + i); }, gain);
    }
    static float copy(float* out, const float* values, float gain = 1.0f) {
        return run(out, [&](int i) { return static_cast<double>(values[i]); }, gain);
    }
};

} // namespace

// A curve remembers the plans of the segments it has run and replays them when settings come
// back: runs of 16 from remembered plans (within a piece, into the next piece, from kept exact
// values) and fill() must give a fresh curve's samples, after other settings have come between
// (more of them than the curve keeps), after a length change, and when struck again midway.
TEST(BmspPowerCurve, RememberedPlansGiveWhatFreshPlansGive) {
    const CurveCase cases[] = {
        {1.0f, -1.0f, std::pow(10.0, 0.5), false, 5000}, // fitted pieces
        {1.0f, -1.0f, 10.0, true, 3000},                 // exact runs, then pieces of 0
        {0.0f, 1.0f, std::pow(10.0, 0.7781), true, 2000},
        {0.0f, 1.0f, 5.0, true, 110},                    // exact throughout
        {0.5f, -0.5f, 1.6, true, 700},
        {0.0f, 1.0f, 1.0, false, 1000},                  // a line
        {-0.25f, 0.75f, 2.0, true, 7},
        {0.0f, 1.0f, 3.3, true, 20000},                  // short pieces and exact runs near b = 0
        {1.0f, -1.0f, 1.3, false, 30000},
        {0.2f, 0.8f, 2.5, true, 6000},                   // exact runs after exact runs
        // The first one's length with another shape, level and exponent.
        {1.0f, -1.0f, std::pow(10.0, 0.5), true, 5000},
        {0.5f, -0.5f, std::pow(10.0, 0.5), false, 5000},
        {1.0f, -1.0f, std::pow(10.0, 0.6), false, 5000},
        {0.0f, 1.0f, std::pow(10.0, 0.5), false, 5000}, // the convex one's base and scale, concave
    };
    bmsp_power_curve remembering;
    int kinds[4] = {};
    int fills = 0;
    const auto strike = [&](const CurveCase& c, int until, int newLength) {
        bmsp_power_curve fresh;
        fresh.begin(c.start, c.delta, c.exponent, c.convex, c.length);
        remembering.begin(c.start, c.delta, c.exponent, c.convex, c.length);
        float out[16], scaled[16];
        for (int n = 0; n < until;) {
            if (n == until / 2 && newLength > 0) {
                fresh.setLength(newLength);
                remembering.setLength(newLength);
            }
            const int length = remembering.getLength();
            if (n >= length) break;
            const bmsp_power_curve::Run kind = remembering.runAt(n);
            int count = std::min(16, length - n);
            if (kind != bmsp_power_curve::Run::none && n + 16 <= length) {
                ++kinds[static_cast<int>(kind)];
                // Both forms from the same state: the run moves on to the next piece only once.
                bmsp_power_curve copy = remembering;
                const float lastScaled = copy.runWith<ScalarRuns>(kind, scaled, n, -3.7f);
                const float last = remembering.runWith<ScalarRuns>(kind, out, n);
                count = 16;
                ASSERT_EQ(bitsOf(last), bitsOf(out[15]));
                ASSERT_EQ(bitsOf(lastScaled), bitsOf(out[15]));
            } else {
                // Chunks of every size from 1 to 16, so that runs start at every place in the plans.
                count = std::min(count, 1 + fills++ % 16);
                remembering.fill(out, n, count);
                for (int i = 0; i < count; ++i) scaled[i] = out[i] * -3.7f;
            }
            for (int i = 0; i < count; ++i, ++n) {
                const float expected = fresh.valueAt(n);
                ASSERT_EQ(bitsOf(out[i]), bitsOf(expected)) << c.length << " samples, sample " << n;
                ASSERT_EQ(bitsOf(scaled[i]), bitsOf(expected * -3.7f)) << c.length << " samples, sample " << n;
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        // Each struck twice running: the second replays all of the first's plans.
        for (const CurveCase& c : cases) {
            strike(c, c.length, 0);
            strike(c, c.length, 0);
        }
        // Back the other way, struck again before the end, and stretched or shortened midway.
        for (int i = 13; i >= 0; --i) strike(cases[i], cases[i].length * 2 / 3, 0);
        strike(cases[0], 4000, 2400);
        strike(cases[2], 1500, 4000);
        strike(cases[0], 4000, 2400);
        // Right after the first one, its length with each of the other settings.
        for (int i : {0, 10, 11, 12, 13}) strike(cases[i], cases[i].length, 0);
    }
    for (int kind = 1; kind < 4; ++kind) EXPECT_GT(kinds[kind], 0) << "run kind " << kind;
}
