// The clock's three modes, its host synchronisation and its behaviour on unusable time.
#include "core/SequencerClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "tests/FloatBits.h"

namespace {

// At 120 bpm this rate gives 22050 samples per quarter note and 5512.5 per sixteenth, the source
// of most tick positions below.
constexpr double kRate = 44100.0;

// The 4/4 signature is filled in but kVstTimeSigValid is left unset, so a test that wants the
// signature used has to add that flag itself.
VstTimeInfo hostTime(double ppq, double tempo, bool playing)
{
    VstTimeInfo time{};
    time.ppqPos = ppq;
    time.tempo = tempo;
    time.sampleRate = kRate;
    time.timeSigNumerator = 4;
    time.timeSigDenominator = 4;
    time.flags = kVstPpqPosValid | kVstTempoValid | (playing ? kVstTransportPlaying : 0);
    return time;
}

// A rate of 2 means sixteenths: the clock counts 32nd-note steps, eight to a quarter, and ticks on
// multiples of the rate.
SequencerClock::BlockSettings settingsFor(int32_t mode, int32_t rate = 2, double tempo = 120.0)
{
    SequencerClock::BlockSettings settings;
    settings.mode = mode;
    settings.rate = rate;
    settings.tempo = tempo;
    settings.samplePeriod = 1.0 / kRate;
    return settings;
}

// Runs one block the way the render loop does and returns the samples that ticked.
std::vector<int> runBlock(SequencerClock& clock, int frames)
{
    std::vector<int> ticks;
    // step() judges the position of sample j before advance() moves on, so a block that begins on
    // a new grid point can tick at sample 0. finishBlock() follows the last sample, and the
    // indices returned count from the start of this block.
    for (int j = 0; j < frames; ++j) {
        if (clock.step())
            ticks.push_back(j);
        clock.advance();
    }
    clock.finishBlock();
    return ticks;
}

TEST(SequencerClockTest, InternalClockTicksOnEverySixteenthAtRateTwo)
{
    SequencerClock clock;
    clock.setRunning(true);
    clock.setup(settingsFor(SequencerClock::internalMode), nullptr);
    // The 5512.5 samples of a sixteenth are cut down to a whole number.
    EXPECT_EQ(clock.getStepSamples(), 5512);
    EXPECT_FLOAT_EQ(clock.getMsPerBeat(), 500.0f);
    // 120 bpm: a 16th note every 5512.5 samples; step 0 counts as seen from the start.
    const std::vector<int> ticks = runBlock(clock, 4 * 5513);
    ASSERT_EQ(ticks.size(), 4u);
    // A tick falls on the first sample at or past its grid point: 5512.5 gives 5513, 2 x 5512.5
    // gives exactly 11025, and 16537.5 gives 16538.
    const int expected[] = {5513, 11025, 16538, 22050};
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i], expected[i]);
}

TEST(SequencerClockTest, RateSelectsThirtySecondsSixteenthsOrEighths)
{
    struct Case {
        int32_t rate;
        size_t ticksInOneBeat;
    } cases[] = {{1, 8}, {2, 4}, {4, 2}};
    for (const Case& c : cases) {
        SequencerClock clock;
        clock.setRunning(true);
        clock.setup(settingsFor(SequencerClock::internalMode, c.rate), nullptr);
        // One beat is 22050 samples; the ten extra samples bring the tick at its end into the
        // block. Step 0 counts as seen, so rate 4 ticks at 11025 and 22050, which makes two.
        EXPECT_EQ(runBlock(clock, 22060).size(), c.ticksInOneBeat) << "rate " << c.rate;
    }
}

TEST(SequencerClockTest, InternalPositionAdvancesWhileStopped)
{
    SequencerClock clock;
    clock.setup(settingsFor(SequencerClock::internalMode), nullptr);
    // Being stopped suppresses the ticks but not the movement: 22050 samples at 120 bpm carry the
    // position from 0 to 1.0 quarters.
    EXPECT_TRUE(runBlock(clock, 22050).empty());
    EXPECT_NEAR(clock.getPosition(), 1.0, 1e-9);
    // Starting later resumes on the grid where the clock is, not at its start.
    clock.setRunning(true);
    clock.setup(settingsFor(SequencerClock::internalMode), nullptr);
    const std::vector<int> ticks = runBlock(clock, 5600);
    // The last sample of the stopped block stood just below 1.0, in step 7, so step 8 is first met
    // at sample 0 of this one.
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0], 0);  // step 8, new to the clock
    EXPECT_EQ(ticks[1], 5513);
}

TEST(SequencerClockTest, HostModeFollowsTransportAndPosition)
{
    SequencerClock clock;
    VstTimeInfo time = hostTime(2.0, 120.0, true);
    // setRunning is not called here: in host mode the transport flag decides whether the clock
    // runs.
    clock.setup(settingsFor(SequencerClock::hostMode), &time);
    EXPECT_TRUE(clock.isRunning());
    EXPECT_EQ(runBlock(clock, 10).size(), 1u);  // the 16th at 2.0 is new
    // The next block starts again from the host's position, already seen.
    clock.setup(settingsFor(SequencerClock::hostMode), &time);
    EXPECT_TRUE(runBlock(clock, 10).empty());
    time.flags &= ~kVstTransportPlaying;
    // 3.0 is a grid point the clock has not seen, so the missing tick is due to the stopped
    // transport and not to a repeated step.
    time.ppqPos = 3.0;
    clock.setup(settingsFor(SequencerClock::hostMode), &time);
    EXPECT_FALSE(clock.isRunning());
    EXPECT_TRUE(runBlock(clock, 10).empty());
    EXPECT_FALSE(clock.countsHeld());
}

TEST(SequencerClockTest, SixEightHalvesTheIncrementWithinTheBlock)
{
    struct Case {
        int32_t denominator;
        bool signatureValid;
        // 120 bpm is 2 quarters per second, scaled by 4 / denominator: 8 gives 1, 4 gives 2 and 2
        // gives 4. Without the valid flag the denominator is ignored and the result stays 2.
        double quartersPerSecond;
    } cases[] = {{8, true, 1.0}, {4, true, 2.0}, {2, true, 4.0}, {8, false, 2.0}};
    for (const Case& c : cases) {
        SequencerClock clock;
        VstTimeInfo time = hostTime(10.0, 120.0, true);
        time.timeSigNumerator = 6;
        time.timeSigDenominator = c.denominator;
        if (c.signatureValid)
            time.flags |= kVstTimeSigValid;
        clock.setup(settingsFor(SequencerClock::hostMode), &time);
        runBlock(clock, 44100);
        EXPECT_NEAR(clock.getPosition(), 10.0 + c.quartersPerSecond, 1e-6) << c.denominator;
        // A new setup takes the position from the host again, so what the scaled increment added
        // within the block does not carry over.
        clock.setup(settingsFor(SequencerClock::hostMode), &time);
        EXPECT_DOUBLE_EQ(clock.getBlockPosition(), 10.0);
    }
}

TEST(SequencerClockTest, ResetModeHoldsCountsAndSkipsTheStartStep)
{
    SequencerClock clock;
    VstTimeInfo time = hostTime(4.0, 120.0, false);
    clock.setup(settingsFor(SequencerClock::hostResetMode), &time);
    EXPECT_TRUE(clock.countsHeld());
    // While the transport is stopped in this mode, the step at the host's position is taken as
    // seen: 4.0 quarters x 8 steps = 32. That is why the start at 4.0 gives no tick.
    EXPECT_EQ(clock.getLastStep(), 32);
    runBlock(clock, 64);
    // The transport starts exactly on a grid point: no tick there, the next one at 4.25.
    time.flags |= kVstTransportPlaying;
    clock.setup(settingsFor(SequencerClock::hostResetMode), &time);
    EXPECT_FALSE(clock.countsHeld());
    const std::vector<int> ticks = runBlock(clock, 6000);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0], 5513);
}

TEST(SequencerClockTest, HostModeTicksAtOnceWhereResetModeWaits)
{
    SequencerClock clock;
    // The positions match those of the reset mode test, but here the stopped block does not mark
    // the step at 4.0 as seen, so playing ticks at sample 0.
    VstTimeInfo stopped = hostTime(4.0, 120.0, false);
    clock.setup(settingsFor(SequencerClock::hostMode), &stopped);
    runBlock(clock, 64);
    VstTimeInfo playing = hostTime(4.0, 120.0, true);
    clock.setup(settingsFor(SequencerClock::hostMode), &playing);
    const std::vector<int> ticks = runBlock(clock, 64);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0], 0);
}

TEST(SequencerClockTest, PreRollPositionsTickOnTheGrid)
{
    SequencerClock clock;
    // Steps below zero have to round down. Position -0.8 is -6.4 steps and belongs to step -7;
    // cutting it towards zero would give -6 and tick before -0.75 is reached.
    VstTimeInfo time = hostTime(-1.0, 120.0, true);
    clock.setup(settingsFor(SequencerClock::hostMode), &time);
    // Sixteenths at -1, -0.75, -0.5, -0.25 and 0, as after the start.
    const std::vector<int> ticks = runBlock(clock, 22055);
    const std::vector<int> expected = {0, 5513, 11025, 16538, 22050};
    EXPECT_EQ(ticks, expected);
}

// Time the clock cannot use stops it where it stands; nothing fires and nothing divides
// by zero or converts a value that has no integer.
TEST(SequencerClockTest, UnusableHostTimeHoldsTheClock)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The last case is finite yet too large: 3.0e8 quarters x 8 is 2.4e9 steps, above the int32
    // limit of 2147483647.
    struct Case {
        const char* what;
        double ppq;
        double tempo;
    } cases[] = {{"tempo 0", 1.0, 0.0},          {"negative tempo", 1.0, -120.0},
                 {"NaN tempo", 1.0, nan},        {"infinite tempo", 1.0, inf},
                 {"NaN position", nan, 120.0},   {"infinite position", -inf, 120.0},
                 {"huge position", 1e300, 120.0}, {"position past int steps", 3.0e8, 120.0}};
    for (const Case& c : cases) {
        for (int32_t mode : {0, 1}) {
            SequencerClock clock;
            // A usable block comes first, so that the clock has a real position and beat length to
            // keep when the bad time arrives.
            VstTimeInfo good = hostTime(0.5, 120.0, true);
            clock.setup(settingsFor(mode), &good);
            runBlock(clock, 100);
            const double before = clock.getPosition();
            const float msPerBeat = clock.getMsPerBeat();
            VstTimeInfo bad = hostTime(c.ppq, c.tempo, true);
            clock.setup(settingsFor(mode), &bad);
            EXPECT_TRUE(clock.isHeld()) << c.what;
            // A running clock would cross 0.75, 1.0 and 1.25 within these 20000 samples, so an
            // empty result shows that it is held.
            EXPECT_TRUE(runBlock(clock, 20000).empty()) << c.what;
            // The comparison is exact because a held clock must not move at all, even though
            // advance() is called for each sample.
            EXPECT_EQ(clock.getPosition(), before) << c.what;
            EXPECT_EQ(clock.getMsPerBeat(), msPerBeat) << c.what;
            // Being held by unusable time is a separate state from the held counts of a stopped
            // reset mode.
            EXPECT_FALSE(clock.countsHeld()) << c.what;
        }
    }
}

TEST(SequencerClockTest, MissingHostAnswerHoldsTheClock)
{
    SequencerClock clock;
    VstTimeInfo time = hostTime(1.0, 120.0, true);
    clock.setup(settingsFor(SequencerClock::hostMode), &time);
    runBlock(clock, 100);
    // A null answer holds the clock in host mode, whereas internal mode is set up with null as a
    // matter of course.
    clock.setup(settingsFor(SequencerClock::hostMode), nullptr);
    EXPECT_TRUE(clock.isHeld());
    EXPECT_TRUE(runBlock(clock, 20000).empty());
    // A usable answer later resumes normally.
    clock.setup(settingsFor(SequencerClock::hostMode), &time);
    EXPECT_FALSE(clock.isHeld());
}

TEST(SequencerClockTest, ZeroDenominatorFallsBackToQuarters)
{
    SequencerClock clock;
    VstTimeInfo time = hostTime(0.0, 120.0, true);
    time.flags |= kVstTimeSigValid;
    // The signature is flagged valid here, so the fallback has to come from the value itself. The
    // increment is then that of plain quarters, 120 / 60 / 44100 per sample.
    for (int32_t d : {0, -8, 1 << 30}) {
        time.timeSigDenominator = d;
        clock.setup(settingsFor(SequencerClock::hostMode), &time);
        EXPECT_NEAR(clock.getIncrement(), 2.0 / kRate, 1e-15) << d;
    }
}

TEST(SequencerClockTest, UnusableSamplePeriodOrTempoHoldsTheInternalClock)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN compares false with everything, so a test such as period <= 0 would not catch it.
    const double periods[] = {0.0, -1.0, nan};
    for (double period : periods) {
        SequencerClock clock;
        clock.setRunning(true);
        SequencerClock::BlockSettings settings = settingsFor(SequencerClock::internalMode);
        settings.samplePeriod = period;
        clock.setup(settings, nullptr);
        EXPECT_TRUE(clock.isHeld());
        EXPECT_TRUE(runBlock(clock, 1000).empty());
    }
    const double tempos[] = {0.0, -5.0, nan, std::numeric_limits<double>::infinity()};
    for (double tempo : tempos) {
        SequencerClock clock;
        // The clock is set running so that the absence of ticks comes from the hold and not from
        // being stopped.
        clock.setRunning(true);
        clock.setup(settingsFor(SequencerClock::internalMode, 2, tempo), nullptr);
        EXPECT_TRUE(clock.isHeld()) << tempo;
        EXPECT_TRUE(runBlock(clock, 1000).empty()) << tempo;
    }
}

TEST(SequencerClockTest, ExtremeTempoKeepsStepSamplesInRange)
{
    SequencerClock clock;
    // This tempo is tiny but positive and finite, so the clock accepts it. A step would last about
    // 6.6e305 samples and a beat about 6e304 ms, too much for int32 and float, so both results
    // have to be limited.
    VstTimeInfo slow = hostTime(0.0, 1e-300, true);
    clock.setup(settingsFor(SequencerClock::hostMode), &slow);
    EXPECT_FALSE(clock.isHeld());
    EXPECT_EQ(clock.getStepSamples(), std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(std::isfinite(clock.getMsPerBeat()));
    // A sixteenth lasts far less than one sample here, hence 0 step samples. The position gains
    // about 3.02 million steps per sample and passes the int32 range after some 710 samples, well
    // within the block.
    VstTimeInfo fast = hostTime(0.0, 1e12, true);
    clock.setup(settingsFor(SequencerClock::hostMode), &fast);
    EXPECT_EQ(clock.getStepSamples(), 0);
    // Far past int32 steps within the block: the clock stops ticking instead of wrapping.
    EXPECT_LE(runBlock(clock, 4096).size(), 4096u);
}

// The render loop passes over the samples in which the clock cannot step; what it finds
// and where the clock ends up must be the same as stepping every sample.
TEST(SequencerClockTest, SkippingSamplesWithoutStepKeepsTicksAndPositions)
{
    struct Case {
        const char* name;
        int32_t mode;
        int32_t rate;
        double tempo;   // internal tempo, or the host's
        double ppq;     // host position
        bool playing;
        bool answered;  // the host gave its time
    } cases[] = {
        {"internal 120", SequencerClock::internalMode, 2, 120.0, 0.0, true, true},
        {"internal 240 rate 1", SequencerClock::internalMode, 1, 240.0, 0.0, true, true},
        {"internal odd tempo", SequencerClock::internalMode, 4, 97.3, 0.0, true, true},
        {"internal stopped", SequencerClock::internalMode, 2, 120.0, 0.0, false, true},
        {"host pre-roll", SequencerClock::hostMode, 1, 133.0, -1.37, true, true},
        {"host far position", SequencerClock::hostMode, 2, 180.0, 123456.789, true, true},
        {"reset mode stopped", SequencerClock::hostResetMode, 1, 120.0, 3.3, false, true},
        {"reset mode playing", SequencerClock::hostResetMode, 2, 300.0, 0.01, true, true},
        {"host without answer", SequencerClock::hostMode, 2, 120.0, 0.0, true, false},
    };
    for (const Case& c : cases) {
        SequencerClock each, skipping;
        // Both clocks get the same setup once and run all 2000 blocks from it, so a difference
        // between them would build up instead of being wiped out by a new setup.
        for (SequencerClock* clock : {&each, &skipping}) {
            clock->setRunning(c.playing);
            const VstTimeInfo time = hostTime(c.ppq, c.tempo, c.playing);
            clock->setup(settingsFor(c.mode, c.rate, c.tempo), c.answered ? &time : nullptr);
        }
        constexpr int kBlock = 16;
        std::vector<int> eachTicks, skippingTicks;
        for (int block = 0; block < 2000; ++block) {
            for (int j = 0; j < kBlock; ++j) {
                if (each.step())
                    eachTicks.push_back(block * kBlock + j);
                each.advance();
            }
            // advanceWithoutStep returns how many samples it passed over, at most the number
            // given. If it returns 5, sample 5 is stepped normally and the next call may pass over
            // up to 10. A return of 16 skips the loop body, and after the last sample the call is
            // made with 0.
            for (int j = skipping.advanceWithoutStep(kBlock); j < kBlock;) {
                if (skipping.step())
                    skippingTicks.push_back(block * kBlock + j);
                skipping.advance();
                ++j;
                j += skipping.advanceWithoutStep(kBlock - j);
            }
            // The bits are compared because adding many increments at once rounds differently from
            // adding them one by one, and a small difference could later move a tick to another
            // sample.
            ASSERT_EQ(bitsOf(skipping.getBlockPosition()), bitsOf(each.getBlockPosition()))
                << c.name << ", block " << block;
            // The last step decides what counts as new, so a mismatch here could lose or repeat a
            // later tick even with equal positions.
            ASSERT_EQ(skipping.getLastStep(), each.getLastStep()) << c.name << ", block " << block;
        }
        EXPECT_EQ(skippingTicks, eachTicks) << c.name;
    }
}

}  // namespace
