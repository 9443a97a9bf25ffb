// SimulatedTransport: positions and flags block by block, stops, loop wraps, 6/8, bad input.
#include "tools/host/SimulatedTransport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Flags expected in every block, playing or stopped. The tests mostly compare the whole flag word,
// so an extra bit fails as well as a missing one.
constexpr int32_t kAlwaysValid = kVstTempoValid | kVstPpqPosValid | kVstTimeSigValid | kVstBarsValid;

// What the host saw at the start of a block, with the number of frames it then rendered.
struct Block {
    VstTimeInfo info;
    int32_t frames;
};

// Runs the transport as a host does: ask, render at most up to the next change, advance.
std::vector<Block> run(SimulatedTransport& transport, int32_t blockSize, int64_t totalFrames)
{
    std::vector<Block> blocks;
    for (int64_t done = 0; done < totalFrames;) {
        const int64_t left = totalFrames - done;
        // Compared in 64 bits first, so the narrowing cast happens only when the rest is smaller
        // than a block.
        const int32_t wanted = left < blockSize ? static_cast<int32_t>(left) : blockSize;
        // Shortens the block when a stop or a wrap comes sooner, so such a change falls on a block
        // edge and the next time info can report it.
        const int32_t frames = transport.framesUntilNextChange(wanted);
        // Taken before advance(), which moves the position and clears the changed flag.
        blocks.push_back({transport.timeInfo(), frames});
        transport.advance(frames);
        done += frames;
    }
    return blocks;
}

TEST(SimulatedTransport, PlayingAdvancesSampleAndQuarterPositionsByBlock)
{
    struct Case {
        double sampleRate;
        double tempo;
        TimeSignature signature;
        double startBar;
    };
    const Case cases[] = {
        {44100, 120, {4, 4}, 0},
        {48000, 97, {4, 4}, 2},
        {44100, 97, {6, 8}, 1},
        {96000, 180, {7, 4}, 3},
    };
    for (const Case& c : cases) {
        SimulatedTransport transport(c.sampleRate, c.tempo, c.signature);
        // Bars count from 0 here, so bar 2 of 4/4 is quarter 8.
        const double startQuarter = transport.barToQuarter(c.startBar);
        transport.play(startQuarter);
        const double samplesPerQuarter = c.sampleRate * 60 / c.tempo;
        const std::vector<Block> blocks = run(transport, 512, 512 * 40);
        // Without a stop or a loop no block is shortened, so there are exactly 40.
        ASSERT_EQ(blocks.size(), 40u);
        for (size_t k = 0; k < blocks.size(); ++k) {
            const VstTimeInfo& info = blocks[k].info;
            // Worked out from the block number and not summed up, so drift in the transport would
            // show. At 97 bpm the start is fractional: quarter 8 is sample 237525.77.
            const double samplePos = startQuarter * samplesPerQuarter + 512.0 * k;
            EXPECT_NEAR(info.samplePos, samplePos, 1e-6) << "block " << k;
            EXPECT_NEAR(info.ppqPos, samplePos / samplesPerQuarter, 1e-9) << "block " << k;
            EXPECT_EQ(info.tempo, c.tempo);
            EXPECT_EQ(info.sampleRate, c.sampleRate);
            EXPECT_EQ(info.timeSigNumerator, c.signature.numerator);
            EXPECT_EQ(info.timeSigDenominator, c.signature.denominator);
            // Starting to play counts as a change, reported in the first block and not again.
            const int32_t changed = k == 0 ? kVstTransportChanged : 0;
            EXPECT_EQ(info.flags, kAlwaysValid | kVstTransportPlaying | changed) << "block " << k;
        }
    }
}

TEST(SimulatedTransport, SixEightBarsAreThreeQuartersLong)
{
    SimulatedTransport transport(48000, 120, {6, 8});
    EXPECT_DOUBLE_EQ(transport.timeSignature().quartersPerBar(), 3.0);
    EXPECT_DOUBLE_EQ(transport.barToQuarter(2), 6.0);
    // Quarter notes still go at the tempo: 24000 samples each at 120 bpm.
    transport.play(transport.barToQuarter(1));
    EXPECT_DOUBLE_EQ(transport.timeInfo().samplePos, 72000.0);
    const std::vector<Block> blocks = run(transport, 6000, 24000 * 5);
    // A block of 6000 samples is a quarter of a quarter note, so a bar takes 12 blocks. Five
    // quarters from the start of bar 1 give 12 blocks in that bar and 8 in the next.
    const double expectedBarStarts[] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 6, 6, 6, 6, 6, 6, 6, 6};
    ASSERT_EQ(blocks.size(), 20u);
    for (size_t k = 0; k < blocks.size(); ++k) {
        EXPECT_DOUBLE_EQ(blocks[k].info.ppqPos, 3.0 + 0.25 * k);
        EXPECT_DOUBLE_EQ(blocks[k].info.barStartPos, expectedBarStarts[k]) << "block " << k;
    }
}

TEST(SimulatedTransport, StopsExactlyAtTheStopPointAndHolds)
{
    // Bar 2 of 4/4 at 97 bpm and 48000 Hz is at 237525.77 samples: not on a block edge.
    SimulatedTransport transport(48000, 97);
    transport.play(0);
    const double stopQuarter = transport.barToQuarter(2);
    transport.stopAt(stopQuarter);
    const std::vector<Block> blocks = run(transport, 1000, 300000);

    int64_t rendered = 0;
    size_t stopBlock = 0;
    for (size_t k = 0; k < blocks.size(); ++k) {
        // The first block without the playing flag marks the stop; the frames before it are summed
        // to find when it came.
        if ((blocks[k].info.flags & kVstTransportPlaying) == 0) {
            stopBlock = k;
            break;
        }
        rendered += blocks[k].frames;
    }
    // Zero would mean that the transport did not stop, or did not play at all.
    ASSERT_GT(stopBlock, 0u);
    EXPECT_EQ(rendered, 237526);  // the frame that crosses the stop point is still played
    const VstTimeInfo& stopped = blocks[stopBlock].info;
    // 237 full blocks and then 526 frames, so the block before the stop was cut short.
    EXPECT_EQ(blocks[stopBlock - 1].frames, 526);
    EXPECT_NE(stopped.flags & kVstTransportChanged, 0);
    // The position is set back to the stop point itself, not left at frame 237526, which lies a
    // fraction of a sample after it.
    EXPECT_DOUBLE_EQ(stopped.ppqPos, stopQuarter);
    // The change is reported once; from then on the flags are plain and the position stands still.
    for (size_t k = stopBlock + 1; k < blocks.size(); ++k) {
        EXPECT_DOUBLE_EQ(blocks[k].info.ppqPos, stopQuarter);
        EXPECT_EQ(blocks[k].info.flags, kAlwaysValid);
    }
}

TEST(SimulatedTransport, LoopWrapsOnItsSampleAndKeepsTheFraction)
{
    struct Case {
        double sampleRate;
        double tempo;
        double startQuarter;
        double endQuarter;
        int32_t blockSize;
    };
    const Case cases[] = {
        {44100, 120, 0, 4, 512},    // a whole number of samples long
        {48000, 97, 4, 12, 1000},   // 237525.77 samples long
        {44100, 97, 1.5, 2, 64},    // shorter than one block of 512 would be
    };
    for (const Case& c : cases) {
        SimulatedTransport transport(c.sampleRate, c.tempo);
        ASSERT_TRUE(transport.setLoop(c.startQuarter, c.endQuarter));
        transport.play(c.startQuarter);
        const double loopStart = transport.quarterToSample(c.startQuarter);
        const double loopEnd = transport.quarterToSample(c.endQuarter);
        const double loopLength = loopEnd - loopStart;
        // Three and a half passes end in the middle of one, so the count of wraps does not hang on
        // rounding at a loop edge.
        const int64_t total = static_cast<int64_t>(loopLength * 3.5);
        const std::vector<Block> blocks = run(transport, c.blockSize, total);

        // The timeline, unrolled over the wraps seen, must match the frames rendered.
        int wraps = 0;
        double expected = loopStart;
        for (size_t k = 0; k < blocks.size(); ++k) {
            const VstTimeInfo& info = blocks[k].info;
            // While playing, the position goes back only at a wrap.
            const bool wrapped = k > 0 && info.samplePos < blocks[k - 1].info.samplePos;
            wraps += wrapped ? 1 : 0;
            // Adding one loop length per wrap turns the position back into a straight line. If a
            // wrap dropped the fraction of a sample, the error would grow with each pass and break
            // the tolerance.
            EXPECT_NEAR(info.samplePos + wraps * loopLength, expected, 1e-6) << "block " << k;
            EXPECT_GE(info.samplePos, loopStart - 1e-9);
            // The loop end is exclusive: a position that reaches it belongs to the next pass.
            EXPECT_LT(info.samplePos, loopEnd);
            if (wrapped) {
                // The overshoot is less than one sample. A loop of 237525.77 samples is crossed by
                // frame 237526, so the first wrap lands about 0.23 after the loop start.
                EXPECT_LT(info.samplePos, loopStart + 1.0) << "block " << k;
            }
            EXPECT_EQ((info.flags & kVstTransportChanged) != 0, k == 0 || wrapped) << "block " << k;
            // The changed bit is copied from the value under test because the check above has
            // covered it; this one is for the remaining bits.
            EXPECT_EQ(info.flags, kAlwaysValid | kVstTransportPlaying | kVstCyclePosValid |
                                      kVstTransportCycleActive | (info.flags & kVstTransportChanged));
            EXPECT_DOUBLE_EQ(info.cycleStartPos, c.startQuarter);
            EXPECT_DOUBLE_EQ(info.cycleEndPos, c.endQuarter);
            expected += blocks[k].frames;
        }
        EXPECT_EQ(wraps, 3) << c.tempo << " bpm";
    }
}

TEST(SimulatedTransport, TempoChangeKeepsTheMusicalPosition)
{
    SimulatedTransport transport(44100, 120);
    transport.play(2.0);
    transport.advance(22050);  // one more quarter at 120 bpm
    // The quarter position is kept and the sample position worked out anew: quarter 3 was sample
    // 66150 at 120 bpm and is 132300 at 60. That jump is why the change is flagged.
    transport.setTempo(60);
    const VstTimeInfo info = transport.timeInfo();
    EXPECT_DOUBLE_EQ(info.ppqPos, 3.0);
    EXPECT_DOUBLE_EQ(info.samplePos, 3.0 * 44100);
    EXPECT_NE(info.flags & kVstTransportChanged, 0);
    transport.advance(44100);
    EXPECT_DOUBLE_EQ(transport.timeInfo().ppqPos, 4.0);
    EXPECT_EQ(transport.timeInfo().flags & kVstTransportChanged, 0);
}

TEST(SimulatedTransport, BadSettingsFallBackOrAreRefused)
{
    const double nan = std::nan("");
    // The constructor cannot refuse, so it puts usable values in place of a zero rate, a NaN tempo
    // and a zero denominator.
    SimulatedTransport broken(0, nan, {3, 0});
    const VstTimeInfo info = broken.timeInfo();
    EXPECT_GT(info.sampleRate, 0);
    EXPECT_GT(info.tempo, 0);
    EXPECT_EQ(info.timeSigDenominator, 4);
    EXPECT_TRUE(std::isfinite(info.ppqPos));

    SimulatedTransport transport(44100, 120);
    // The setters ignore a bad value and keep the one before, so the transport still has its 120
    // bpm and 4/4 at the checks.
    transport.setTempo(0);
    transport.setTempo(-5);
    transport.setTempo(nan);
    EXPECT_EQ(transport.tempo(), 120);
    transport.setTimeSignature({0, 4});
    transport.setTimeSignature({4, 3});
    transport.setTimeSignature({4, 0});
    EXPECT_EQ(transport.timeSignature().numerator, 4);
    EXPECT_EQ(transport.timeSignature().denominator, 4);
    // An empty, reversed, negative or NaN loop returns false and leaves the transport without a
    // cycle, as the flag check after these shows.
    EXPECT_FALSE(transport.setLoop(4, 4));
    EXPECT_FALSE(transport.setLoop(4, 2));
    EXPECT_FALSE(transport.setLoop(-1, 2));
    EXPECT_FALSE(transport.setLoop(nan, 2));
    EXPECT_EQ(transport.timeInfo().flags & kVstCyclePosValid, 0);
    EXPECT_EQ(transport.framesUntilNextChange(-3), 0);
}

TEST(SimulatedTransport, StoppedTransportHoldsItsPosition)
{
    SimulatedTransport transport(44100, 120);
    transport.play(1.0);
    transport.advance(100);
    transport.stop();
    const double held = transport.timeInfo().samplePos;
    // Reading the time info does not clear the changed flag: it is still set on this second call.
    EXPECT_NE(transport.timeInfo().flags & kVstTransportChanged, 0);
    EXPECT_EQ(transport.timeInfo().flags & kVstTransportPlaying, 0);
    // While stopped, advancing leaves the position at sample 22150 but does end the block that
    // reported the change.
    transport.advance(5000);
    EXPECT_DOUBLE_EQ(transport.timeInfo().samplePos, held);
    EXPECT_EQ(transport.timeInfo().flags, kAlwaysValid);
}

}  // namespace
