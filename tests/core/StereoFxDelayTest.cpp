// The FX delay's band clamps, its glides, its shaper, and its lanes against one side at a time.
#include "core/StereoFxDelay.h"
#include "core/StereoFxLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>
#include <random>
#include <vector>
#include "dsp/shared_sample_rate.h"
#include "tests/FloatBits.h"

namespace {

// The FX as written for one side at a time, from the public parts: shaper, high-pass, low-pass,
// delay line, each side feeding back into itself.
class OneSideAtATime {
public:
    OneSideAtATime()
    {
        for (bmsp_delay_interp& line : lines)
            line.setLength(StereoFxDelay::kDelayLength);
    }
    void setSampleRate(float rate)
    {
        for (bmsp_delay_interp& line : lines)
            line.setSampleRate(rate);
    }
    // The settings the FX took for this sub-block.
    void follow(const StereoFxDelay& fx)
    {
        for (int side = 0; side < 2; ++side) {
            highPass[side].setHighPass(fx.highPassFrequency());
            lowPass[side].setLowPass(fx.lowPassFrequency());
            lines[side].setDelayMs(side == 0 ? fx.leftDelayMs() : fx.rightDelayMs());
        }
    }
    float process(int side, float send, float feedback)
    {
        const float filtered =
            lowPass[side].process(highPass[side].process(StereoFxDelay::shape(last[side] * feedback + send)));
        last[side] = lines[side].process(filtered);
        return last[side];
    }

private:
    BandSection highPass[2];
    BandSection lowPass[2];
    bmsp_delay_interp lines[2];
    float last[2] = {};
};

struct LaneCase {
    const char* name;
    float leftMs[2];  // the delay glides from the first to the second
    float rightMs[2];
    float feedback;
    float sendLevel;
    int longestBlock;  // sub-blocks of 1 .. longestBlock samples
};

TEST(StereoFxDelayTest, BandFrequenciesClampExactly)
{
    struct Case {
        float centre;
        float width;
        float lowPass;
        float highPass;
    } cases[] = {
        {10000.0f, 7.0f, 20000.0f, 10000.0f / 7.0f},  // Fs * W far above 20 kHz
        {10000.0f, 2.0f, 20000.0f, 5000.0f},          // exactly 20 kHz
        {10.0f, 7.0f, 70.0f, 10.0f},                  // Fs / W below 10 Hz
        {1000.0f, 1.0f, 1000.0f, 1000.0f},
        {18000.0f, 0.5f, 18000.0f, 18000.0f},          // a width below 1 counts as 1
    };
    for (const Case& c : cases) {
        StereoFxDelay fx;
        // A glide lasts 275 sub-blocks; let it arrive.
        for (int i = 0; i < 300; ++i)
            fx.updateSubBlock(0.0f, 0.0f, c.centre, c.width);
        EXPECT_EQ(fx.lowPassFrequency(), c.lowPass) << c.centre << " x " << c.width;
        EXPECT_FLOAT_EQ(fx.highPassFrequency(), c.highPass) << c.centre << " / " << c.width;
    }
}

TEST(StereoFxDelayTest, DelayTimeGlidesOver275SubBlocks)
{
    StereoFxDelay fx;
    for (int i = 0; i < 300; ++i)
        fx.updateSubBlock(100.0f, 100.0f, 1000.0f, 2.0f);
    ASSERT_EQ(fx.leftDelayMs(), 100.0f);
    float previous = fx.leftDelayMs();
    for (int step = 1; step <= 275; ++step) {
        fx.updateSubBlock(600.0f, 100.0f, 1000.0f, 2.0f);
        const float now = fx.leftDelayMs();
        // Equal steps: no jump anywhere on the way, and not there before the last one.
        EXPECT_NEAR(now - previous, 500.0f / 275.0f, 1e-3f) << "step " << step;
        EXPECT_TRUE(step == 275 || now < 600.0f) << "step " << step;
        previous = now;
    }
    fx.updateSubBlock(600.0f, 100.0f, 1000.0f, 2.0f);
    EXPECT_EQ(fx.leftDelayMs(), 600.0f);
    EXPECT_EQ(fx.rightDelayMs(), 100.0f);
}

TEST(StereoFxDelayTest, DelayTimesBeyondTheLineStayAtItsLength)
{
    const float nan = std::nanf("");
    const float times[] = {5000.0f, 1.0e30f, INFINITY, -INFINITY, nan, -20.0f};
    for (float ms : times) {
        const float clamped = StereoFxDelay::clampDelayMs(ms);
        EXPECT_GE(clamped, 0.0f) << ms;
        EXPECT_LE(clamped, StereoFxDelay::kLongestDelayMs) << ms;
    }
    EXPECT_EQ(StereoFxDelay::clampDelayMs(1999.0f), 1999.0f);
    EXPECT_EQ(StereoFxDelay::clampDelayMs(5000.0f), StereoFxDelay::kLongestDelayMs);
}

TEST(StereoFxDelayTest, ShaperIsTheCubicUpToItsKneeAndHoldsBeyond)
{
    struct Case {
        float u;
        float expected;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.45f * (1.5f - 0.125f)}, {-0.5f, -0.45f * (1.5f - 0.125f)},
                 {1.0f, 0.9f}, {-1.0f, -0.9f}, {2.0f, 0.9f}, {-50.0f, -0.9f}, {1.0e30f, 0.9f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(StereoFxDelay::shape(c.u), c.expected) << c.u;
}

// Full feedback with a loud send: the loop must stay bounded instead of running away.
TEST(StereoFxDelayTest, FeedbackLoopStaysBoundedUnderOverload)
{
    StereoFxDelay fx;
    fx.setFeedback(0.944f);
    double largest = 0.0;
    for (int block = 0; block < 4000; ++block) {
        fx.updateSubBlock(10.0f, 13.0f, 2000.0f, 1.0f);
        for (int j = 0; j < 16; ++j) {
            const float send = (block % 2 == 0) ? 40.0f : -40.0f;
            fx.process(send, -send);
            largest = std::fmax(largest, std::fabs(fx.returnLeft()));
            largest = std::fmax(largest, std::fabs(fx.returnRight()));
        }
    }
    EXPECT_TRUE(std::isfinite(largest));
    EXPECT_LT(largest, 10.0);
}

TEST(StereoFxDelayTest, ClearSilencesLinesAndFilters)
{
    StereoFxDelay fx;
    for (int block = 0; block < 400; ++block) {
        fx.updateSubBlock(20.0f, 20.0f, 1000.0f, 2.0f);
        for (int j = 0; j < 16; ++j)
            fx.process(0.5f, 0.5f);
    }
    ASSERT_NE(fx.returnLeft(), 0.0f);
    fx.clear();
    for (int block = 0; block < 400; ++block) {
        fx.updateSubBlock(20.0f, 20.0f, 1000.0f, 2.0f);
        for (int j = 0; j < 16; ++j) {
            fx.process(0.0f, 0.0f);
            ASSERT_EQ(fx.returnLeft(), 0.0f);
            ASSERT_EQ(fx.returnRight(), 0.0f);
        }
    }
}

// The FX stops working once its lines have given and taken nothing above its silence floor for
// a whole line length and its filters rest below it, never earlier; and what it holds then is
// exactly a fresh FX's: the same burst sent to both comes back with the same bits. With a floor
// of 0 only exact zeros count as silence; with the usual floor the tail is cut where it has
// decayed below 1e-20, long before its rounding leaves a value circulating.
TEST(StereoFxDelayTest, GoesSilentOnlyWhenItHoldsNothingAboveTheFloor)
{
    constexpr int kBlock = 16;
    const auto settle = [](StereoFxDelay& fx) { fx.updateSubBlock(20.0f, 27.0f, 1000.0f, 2.0f); };
    const auto burst = [](int j) { return j < 64 ? ((j % 3 == 0) ? 0.8f : -0.5f) : 0.0f; };
    const struct {
        float floor;
        float feedback;
    } cases[] = {{0.0f, 0.5f}, {StereoFxDelay::kSilenceFloor, 0.5f}, {StereoFxDelay::kSilenceFloor, 0.7f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "floor " << c.floor << ", feedback " << c.feedback);
        StereoFxDelay fx;
        fx.setSilenceFloor(c.floor);
        fx.setFeedback(c.feedback);
        float send[2][kBlock], out[2][kBlock];
        int done = 0;
        int lastHeard = -1;  // the last sample that returned anything above the floor
        // Silent from the start, until the burst.
        while (done == 0 || !fx.isSilent()) {
            ASSERT_LT(done, 4000000) << "never silent";
            settle(fx);
            for (int j = 0; j < kBlock; ++j)
                send[0][j] = send[1][j] = burst(done + j);
            fx.process(send[0], send[1], out[0], out[1], kBlock);
            for (int j = 0; j < kBlock; ++j)
                if (std::fabs(out[0][j]) > c.floor || std::fabs(out[1][j]) > c.floor)
                    lastHeard = done + j;
            done += kBlock;
        }
        ASSERT_GT(lastHeard, 2 * 882) << "the echoes came back";
        EXPECT_GE(done - 1 - lastHeard, StereoFxDelay::kDelayLength);
        EXPECT_EQ(fx.returnLeft(), 0.0f);
        EXPECT_EQ(fx.returnRight(), 0.0f);

        StereoFxDelay fresh;
        fresh.setFeedback(c.feedback);
        for (int i = 0; i < 300; ++i)
            settle(fresh);
        float freshOut[2][kBlock];
        for (int start = 0; start < 20000; start += kBlock) {
            settle(fx);
            settle(fresh);
            for (int j = 0; j < kBlock; ++j)
                send[0][j] = send[1][j] = burst(start + j);
            fx.process(send[0], send[1], out[0], out[1], kBlock);
            fresh.process(send[0], send[1], freshOut[0], freshOut[1], kBlock);
            for (int side = 0; side < 2; ++side)
                for (int j = 0; j < kBlock; ++j)
                    ASSERT_EQ(bitsOf(out[side][j]), bitsOf(freshOut[side][j]))
                        << "side " << side << ", sample " << start + j;
        }
    }
}

// A new sample rate while the settings rest: the band sections and the delays follow it at the
// next sub-block, though the settings stay as they were.
TEST(StereoFxDelayTest, NewSampleRateAtRestRemakesTheBand)
{
    struct SharedRate {
        explicit SharedRate(float rate) { setSharedSampleRate(rate); }
        ~SharedRate() { setSharedSampleRate(44100.0f); }
    };
    constexpr float kFeedback = 0.7f;
    StereoFxDelay fx;
    fx.setFeedback(kFeedback);
    const auto settle = [&fx] { fx.updateSubBlock(5.0f, 7.0f, 3000.0f, 1.5f); };
    for (int i = 0; i < 300; ++i)
        settle();
    const SharedRate rate(88200.0f);
    fx.setSampleRate(88200.0f);
    OneSideAtATime reference;
    reference.setSampleRate(88200.0f);
    float send[2][16], out[2][16];
    for (int block = 0; block < 200; ++block) {
        settle();
        reference.follow(fx);
        for (int j = 0; j < 16; ++j) {
            send[0][j] = block < 4 ? 0.6f * std::sin(0.3f * static_cast<float>(block * 16 + j)) : 0.0f;
            send[1][j] = -0.5f * send[0][j];
        }
        fx.process(send[0], send[1], out[0], out[1], 16);
        for (int j = 0; j < 16; ++j)
            for (int side = 0; side < 2; ++side)
                ASSERT_EQ(bitsOf(out[side][j]), bitsOf(reference.process(side, send[side][j], kFeedback)))
                    << "side " << side << ", sample " << block * 16 + j;
    }
}

// Both sides run side by side in SSE2 lanes, with the delay lines read ahead where a line's delay
// is longer than the sub-block: every output sample must keep the bits of one side at a time,
// through glides, silences with denormal-sized sends, the buffer's wrap, and short delays where
// the lines read what the sub-block itself wrote.
TEST(StereoFxDelayTest, LanesGiveTheBitsOfOneSideAtATime)
{
    const LaneCase cases[] = {
        {"long delays", {300.0f, 450.0f}, {440.0f, 120.0f}, 1.0f, 0.7f, 16},
        {"shorter than a sub-block", {0.0f, 0.3f}, {0.1f, 0.05f}, 0.9f, 0.5f, 16},
        {"across the sub-block length", {0.2f, 0.5f}, {0.5f, 0.2f}, 0.944f, 2.0f, 16},
        {"overloaded", {5.0f, 7.0f}, {3.0f, 11.0f}, 1.0f, 40.0f, 16},
        {"one sample at a time", {1.0f, 2.5f}, {20.0f, 0.0f}, 0.8f, 0.5f, 1},
        {"blocks longer than a run", {30.0f, 31.0f}, {2000.0f, 1500.0f}, 1.0f, 0.7f, 100},
    };
    for (const LaneCase& c : cases) {
        StereoFxDelay fx;
        fx.setFeedback(c.feedback);
        OneSideAtATime reference;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
        std::uniform_int_distribution<int> blockLength(1, c.longestBlock);
        std::vector<float> send[2], out[2];
        int done = 0;
        // Past the 96000-sample buffer's end: the run splits where the positions wrap.
        for (int block = 0; done < 2 * StereoFxDelay::kDelayLength; ++block) {
            const bool later = block % 600 >= 300;  // glides there and back
            const float glide = (block % 7 == 0) ? 0.5f : 1.0f;
            fx.updateSubBlock(c.leftMs[later ? 1 : 0], c.rightMs[later ? 1 : 0], later ? 3000.0f : 700.0f,
                              1.0f + glide);
            reference.follow(fx);
            const int n = blockLength(random);
            for (int side = 0; side < 2; ++side) {
                send[side].assign(n, 0.0f);
                out[side].assign(n, 0.0f);
                // Bursts, silences, and sends so small that the products are denormal.
                const int phase = (done / 5000) % 4;
                for (float& x : send[side])
                    x = phase == 0 ? c.sendLevel * uniform(random) : (phase == 1 ? 1e-39f * uniform(random) : 0.0f);
            }
            if (n == 1) {
                fx.process(send[0][0], send[1][0]);
                out[0][0] = fx.returnLeft();
                out[1][0] = fx.returnRight();
            } else {
                fx.process(send[0].data(), send[1].data(), out[0].data(), out[1].data(), n);
            }
            for (int j = 0; j < n; ++j)
                for (int side = 0; side < 2; ++side)
                    ASSERT_EQ(bitsOf(out[side][j]), bitsOf(reference.process(side, send[side][j], c.feedback)))
                        << c.name << ": side " << side << ", sample " << done + j;
            done += n;
        }
    }
}

// The render loop makes a whole sub-block's run in parts beside its voices: what it gives, and
// the state it leaves, must be process()'s to the bit, through bursts, silence (where begin
// declines) and the lines' wrap (where it declines too).
TEST(StereoFxDelayTest, ASubBlockRunMadeInPartsGivesTheBitsOfProcess)
{
    StereoFxDelay whole, parts;
    whole.setFeedback(0.5f);
    parts.setFeedback(0.5f);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    float send[2][16], out[2][2][16];
    int made = 0, declined = 0, silentSubBlocks = 0;
    // A burst, sends so small they are denormal, silence long enough for the tail to end, and a
    // burst into the emptied loop; the lines wrap several times.
    const auto level = [](int sample) {
        return sample < 20000 || (sample >= 300000 && sample < 320000) ? 0.7f : (sample < 30000 ? 1e-39f : 0.0f);
    };
    for (int done = 0; done < 4 * StereoFxDelay::kDelayLength; done += 16) {
        const bool later = done / 16 % 600 >= 300;
        for (StereoFxDelay* fx : {&whole, &parts})
            fx->updateSubBlock(later ? 31.0f : 30.0f, later ? 2.0f : 45.0f, later ? 3000.0f : 700.0f, 1.5f);
        for (auto& side : send)
            for (float& x : side)
                x = level(done) * uniform(random);
        whole.process(send[0], send[1], out[0][0], out[0][1], 16);
        stereo_fx::SubBlockRun run;
        if (!parts.beginSubBlockRun(run, send[0], send[1], out[1][0], out[1][1])) {
            parts.process(send[0], send[1], out[1][0], out[1][1], 16);
            ++declined;
        } else {
            // In the render loop's order.
            ReadAhead<kLongestRun> ahead(run.state, run.left, run.right, kLongestRun);
            ahead.read(0, 4);
            ahead.read(4, 4);
            ahead.firstSteps();
            for (int j = 2; j < 8; ++j)
                ahead.step(j);
            ahead.read(8, 4);
            ahead.read(12, 4);
            for (int j = 8; j < 16; ++j)
                ahead.step(j);
            ahead.lastSteps();
            parts.endSubBlockRun(run, ahead.finish());
            ++made;
        }
        for (int side = 0; side < 2; ++side)
            for (int j = 0; j < 16; ++j)
                ASSERT_EQ(bitsOf(out[1][side][j]), bitsOf(out[0][side][j])) << "side " << side << ", sample " << done + j;
        ASSERT_EQ(parts.isSilent(), whole.isSilent()) << "sample " << done;
        silentSubBlocks += whole.isSilent() ? 1 : 0;
    }
    EXPECT_GT(made, 0);
    EXPECT_GT(declined, 0);
    EXPECT_GT(silentSubBlocks, 0);
}

}  // namespace

namespace {

// Sub-blocks of 16 with the same settings; `send(j)` gives both sides' send at sample j.
template <class Send>
void runFx(StereoFxDelay& fx, int from, int samples, Send send, float* peakOut = nullptr)
{
    float in[16], out[2][16];
    for (int start = from; start < from + samples; start += 16) {
        fx.updateSubBlock(20.0f, 27.0f, 1000.0f, 2.0f);
        for (int j = 0; j < 16; ++j)
            in[j] = send(start + j);
        fx.process(in, in, out[0], out[1], 16);
        if (peakOut != nullptr)
            for (int j = 0; j < 16; ++j)
                *peakOut = std::max(*peakOut, std::max(std::fabs(out[0][j]), std::fabs(out[1][j])));
    }
}

float burstAt(int j) { return j >= 0 && j < 64 ? ((j % 3 == 0) ? 0.8f : -0.5f) : 0.0f; }

}  // namespace

// Side by side with the loop that counts only exact zeros as silence: every sample above
// -200 dBFS is the same until the cut; a burst that meets the emptied loop instead of the
// residue differs from the old loop's only at the level of rounding.
TEST(StereoFxDelayTest, CutAtTheFloorKeepsTheTailAndABurstAfterIt)
{
    StereoFxDelay cut, old;
    old.setSilenceFloor(0.0f);
    for (StereoFxDelay* fx : {&cut, &old})
        fx->setFeedback(0.7f);
    float in[16], outCut[2][16], outOld[2][16];
    float largestAfter = 0.0f, differenceAfter = 0.0f;
    int cutAt = -1;
    const int burstAgain = 3000000;
    for (int start = 0; start < burstAgain + 200000; start += 16) {
        for (StereoFxDelay* fx : {&cut, &old})
            fx->updateSubBlock(20.0f, 27.0f, 1000.0f, 2.0f);
        for (int j = 0; j < 16; ++j)
            in[j] = burstAt(start + j) + burstAt(start + j - burstAgain);
        cut.process(in, in, outCut[0], outCut[1], 16);
        old.process(in, in, outOld[0], outOld[1], 16);
        if (cutAt < 0 && cut.isSilent())
            cutAt = start;
        for (int side = 0; side < 2; ++side)
            for (int j = 0; j < 16; ++j) {
                const float a = outCut[side][j], b = outOld[side][j];
                if (start < burstAgain) {
                    if (std::fabs(b) > 1.0e-10f) {
                        ASSERT_EQ(bitsOf(a), bitsOf(b)) << "sample " << start + j;
                    }
                } else {
                    largestAfter = std::max(largestAfter, std::fabs(b));
                    differenceAfter = std::max(differenceAfter, std::fabs(a - b));
                }
            }
    }
    ASSERT_GT(cutAt, 0) << "the tail was cut before the second burst";
    ASSERT_GT(largestAfter, 0.05f);
    EXPECT_LT(differenceAfter, 1.0e-6f * largestAfter);
}

// Sends a broken host could give: NaN and infinities do not stick in the loop, which stays
// finite and still empties once the sends are clean; feedback beyond 0 .. 1 or NaN is held there.
TEST(StereoFxDelayTest, NonFiniteSendsAndFeedbackDoNotStick)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float send;
        float feedback;
        float heldFeedback;
    } cases[] = {{nan, 0.5f, 0.5f}, {inf, 0.5f, 0.5f}, {-inf, 0.5f, 0.5f}, {0.5f, 7.0f, 1.0f},
                 {0.5f, nan, 0.0f}, {nan, inf, 1.0f}, {0.5f, -3.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "send " << c.send << ", feedback " << c.feedback);
        StereoFxDelay fx;
        fx.setFeedback(c.feedback);
        EXPECT_EQ(bitsOf(fx.getFeedback()), bitsOf(c.heldFeedback));
        fx.setFeedback(c.feedback);
        float peak = 0.0f;
        runFx(fx, 0, 4096, [&](int j) { return j % 7 == 0 ? c.send : 0.2f; }, &peak);
        EXPECT_TRUE(std::isfinite(peak));
        EXPECT_LE(peak, 1.0f);
        fx.setFeedback(0.5f);
        int samples = 0;
        for (; !fx.isSilent() && samples < 20000000; samples += 16)
            runFx(fx, 0, 16, [](int) { return 0.0f; });
        EXPECT_TRUE(fx.isSilent());
        EXPECT_EQ(fx.returnLeft(), 0.0f);
        EXPECT_EQ(fx.returnRight(), 0.0f);
    }
}

// A new sample rate while the tail rings: the lines start empty at the new rate, and the rest
// of the tail (what the band sections held) still ends in exact rest.
TEST(StereoFxDelayTest, NewSampleRateInTheTailStillEndsInRest)
{
    for (float rate : {48000.0f, 22050.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        setSharedSampleRate(44100.0f);
        StereoFxDelay fx;
        fx.setFeedback(0.7f);
        runFx(fx, 0, 44100, burstAt);
        ASSERT_FALSE(fx.isSilent());
        setSharedSampleRate(rate);
        fx.setSampleRate(rate);
        int samples = 0;
        for (; !fx.isSilent() && samples < 40000000; samples += 16)
            runFx(fx, 0, 16, [](int) { return 0.0f; });
        EXPECT_TRUE(fx.isSilent());
        EXPECT_EQ(fx.returnLeft(), 0.0f);
        setSharedSampleRate(44100.0f);
    }
}
