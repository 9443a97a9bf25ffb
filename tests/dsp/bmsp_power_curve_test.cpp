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
