// The modulation buses: their shortcuts for silent samples against the plain update.
#include "core/ModulationBuses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include "tests/FloatBits.h"

namespace {

// The update as written first, every sample stepped in full.
class PlainBuses {
public:
    PlainBuses()
    {
        follower.setRiseTime(0.0005f);
        follower.setFallTime(0.01f);
        filter.setFrequency(10000.0f);
    }
    void update(float amSum, float fmSum)
    {
        const float envelope = follower.process(amSum < 0.0f ? -amSum : amSum);
        const float sign = amSum > 0.001f ? 0.9f : (amSum < -0.001f ? -0.9f : amSum);
        am = limit(filter.process(sign * envelope));
        fm = fmSum * 8000.0f;
    }
    static float limit(float x) { return x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : x); }
    bool isResting() const { return fm == 0.0f && follower.value() < 1.0e-6f && std::fabs(am) < 1.0e-9f; }

    float am = 0.0f;
    float fm = 0.0f;

private:
    bmsp_filter_rbj_low_pass filter;
    bmsp_smoother_lag_processor follower;
};

// What the voices send in a stretch of samples: AM and FM, FM alone, AM sums too small for the
// sign's threshold, -0, or nothing (long enough for the follower to come to a stop).
enum class Send { both, fmOnly, tinyAm, minusZero, nothing };

struct Stretch {
    Send send;
    int samples;
};

void sums(Send send, std::mt19937& random, float& amSum, float& fmSum)
{
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    amSum = fmSum = 0.0f;
    switch (send) {
    case Send::both:
        amSum = uniform(random);
        fmSum = 0.1f * uniform(random);
        break;
    case Send::fmOnly:
        fmSum = 0.1f * uniform(random);
        break;
    case Send::tinyAm:
        amSum = 0.001f * uniform(random);
        break;
    case Send::minusZero:
        amSum = -0.0f;
        break;
    case Send::nothing:
        break;
    }
}

const Stretch kScript[] = {
    {Send::nothing, 100}, {Send::fmOnly, 300},  {Send::nothing, 3000}, {Send::both, 2000},
    {Send::nothing, 9000}, {Send::tinyAm, 500}, {Send::minusZero, 50}, {Send::nothing, 20001},
    {Send::both, 700},    {Send::nothing, 1},   {Send::both, 3},      {Send::nothing, 12000},
    {Send::both, 400},
};

void expectSame(const ModulationBuses& buses, const PlainBuses& plain, int sample)
{
    ASSERT_EQ(bitsOf(buses.values().am), bitsOf(plain.am)) << "sample " << sample;
    ASSERT_EQ(bitsOf(buses.values().fm), bitsOf(plain.fm)) << "sample " << sample;
    ASSERT_EQ(buses.isResting(), plain.isResting()) << "sample " << sample;
}

// Updates with an AM sum of 0 skip the follower once it stands still.
TEST(ModulationBusesTest, UpdatesKeepTheBitsOfThePlainUpdate)
{
    ModulationBuses buses;
    PlainBuses plain;
    std::mt19937 random(3);
    int n = 0;
    for (const Stretch& stretch : kScript)
        for (int i = 0; i < stretch.samples; ++i, ++n) {
            float amSum, fmSum;
            sums(stretch.send, random, amSum, fmSum);
            buses.update(amSum, fmSum);
            plain.update(amSum, fmSum);
            expectSame(buses, plain, n);
        }
}

// The AM bus's limit, bit for bit the plain comparisons: signed zeros, both edges and their
// neighbours, infinities and NaN (which passes, as a NaN).
TEST(ModulationBusesTest, LimitIsThePlainComparisons)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float cases[] = {0.0f, -0.0f, 0.5f, -0.5f, 1.0f, -1.0f, std::nextafter(1.0f, 2.0f),
                           std::nextafter(1.0f, 0.0f), std::nextafter(-1.0f, -2.0f), std::nextafter(-1.0f, 0.0f),
                           3.0e38f, -3.0e38f, inf, -inf, 1.0e-40f};
    for (float x : cases)
        EXPECT_EQ(bitsOf(ModulationBuses::limitAm(x)), bitsOf(PlainBuses::limit(x))) << x;
    EXPECT_TRUE(std::isnan(ModulationBuses::limitAm(std::numeric_limits<float>::quiet_NaN())));
}

// settle() against the render loop's samples without a sounding voice: updates with both sums
// 0 until the buses rest. In sub-blocks of uneven length, so that runs of either parity meet
// the AM filter's two-step cycle, and each stretch of silence followed by a signal again, which
// shows whether the filter was left in the right one of its two states.
TEST(ModulationBusesTest, SettleKeepsTheBitsOfTheRenderLoopsSilentSamples)
{
    ModulationBuses buses;
    PlainBuses plain;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> blockLength(1, 16);
    int n = 0;
    for (const Stretch& stretch : kScript) {
        for (int done = 0; done < stretch.samples;) {
            const int block = std::min(blockLength(random), stretch.samples - done);
            if (stretch.send == Send::nothing) {
                buses.settle(block);
                for (int k = 0; k < block && !plain.isResting(); ++k)
                    plain.update(0.0f, 0.0f);
                expectSame(buses, plain, n + done);
            } else {
                for (int k = 0; k < block; ++k) {
                    float amSum, fmSum;
                    sums(stretch.send, random, amSum, fmSum);
                    buses.update(amSum, fmSum);
                    plain.update(amSum, fmSum);
                    expectSame(buses, plain, n + done + k);
                }
            }
            done += block;
        }
        n += stretch.samples;
    }
}

}  // namespace
