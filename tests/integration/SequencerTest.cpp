// The neural sequencer through the built plug-in: clock modes, thresholds and MIDI out timing.
#include "tests/integration/EngineHostTest.h"

using namespace ostin;

namespace {

// Drives the sequencer with its internal clock or with a scripted host transport, renders a known
// number of samples and checks where the recorded MIDI events fall. Set-up gives the voices
// distinct pitches and unmutes voice 0, so that its notes are sent and can be told from the
// others. Event positions count samples across blocks, and clearing the records does not restart
// them. Cases that need a fresh count and clock reload the plug-in first.
class SequencerTest : public EngineHostTest {
protected:
    void SetUp() override
    {
        EngineHostTest::SetUp();
        distinctPitches();
        set(mixerParameter(0, kMixerMute), 0.0f);
    }

    // Picks out one voice by mapping each note number back to its voice, which works only while
    // the pitches are distinct. Positions keep the order in which the events were recorded.
    std::vector<int64_t> noteOnSamples(int voice) const
    {
        std::vector<int64_t> at;
        for (const RecordedMidiEvent& e : noteOns())
            if (voiceOfNote(e.bytes[1]) == voice)
                at.push_back(e.samplePosition);
        return at;
    }
};

// 120 bpm at 44100 Hz: a 16th note lasts 5512.5 samples.
constexpr double kSixteenth = 5512.5;

TEST_F(SequencerTest, InternalClockPlaysVoiceZeroOnEverySixteenth)
{
    useInternalClock(120.0, 2, true);
    render(44100, 512);
    const std::vector<int64_t> at = noteOnSamples(0);
    ASSERT_EQ(at.size(), 7u);  // step 0 counts as seen; the 8th 16th is at sample 44100
    for (size_t k = 0; k < at.size(); ++k)
        EXPECT_NEAR(static_cast<double>(at[k]), (k + 1) * kSixteenth, 1.0) << k;
    for (const RecordedMidiEvent& e : noteOns()) {
        EXPECT_EQ(e.bytes[0], 0x90);  // channel 1
        // Blocks are 512 samples from position 0, so a note at 5513 lies in the block starting at
        // 5120 and has delta 393.
        EXPECT_EQ(e.deltaFrames, e.samplePosition % 512);
    }
}

// The tempo is read at the start of each block: set between blocks, it times the next one.
TEST_F(SequencerTest, TempoSetBetweenBlocksTimesTheNextBlock)
{
    useInternalClock(120.0, 2, true);
    render(32, 32);
    set(kTempo, tempo(240.0));
    render(22000, 32);
    const std::vector<int64_t> at = noteOnSamples(0);
    ASSERT_EQ(at.size(), 7u);
    // The first 32 samples at 120 bpm, the rest of the first 16th at twice the speed.
    const double first = 32.0 + (kSixteenth - 32.0) / 2.0;
    for (size_t k = 0; k < at.size(); ++k)
        EXPECT_NEAR(static_cast<double>(at[k]), first + k * kSixteenth / 2.0, 1.0) << k;
}

TEST_F(SequencerTest, ThresholdTwoPlaysEveryThirdTick)
{
    set(voiceParameter(0, kVoiceThreshold), threshold(2));
    useInternalClock(120.0, 2, true);
    render(70000, 1024);
    const std::vector<int64_t> at = noteOnSamples(0);
    // Two ticks raise the count to 2 and the third plays, so notes fall 16537.5 samples apart: the
    // fourth at 66150, the fifth beyond the 70000 rendered.
    ASSERT_EQ(at.size(), 4u);
    for (size_t k = 0; k < at.size(); ++k)
        EXPECT_NEAR(static_cast<double>(at[k]), 3 * (k + 1) * kSixteenth, 1.0) << k;
}

TEST_F(SequencerTest, NoteOffFollowsItsNoteOnAcrossBlocks)
{
    set(voiceParameter(0, kVoiceAmpDecayTime), 0.5f);
    useInternalClock(120.0, 2, true);
    render(30000, 1000);
    const auto on = noteOns();
    const auto off = noteOffs();
    ASSERT_GE(on.size(), 5u);
    ASSERT_EQ(off.size() + 1, on.size());  // the last note ends after the render
    for (size_t k = 0; k < off.size(); ++k) {
        // stepSamples 5512, note length 5512 x 0.5 = 2756: the note-off comes 2755 later.
        EXPECT_EQ(off[k].samplePosition - on[k].samplePosition, 2755) << k;
        EXPECT_EQ(off[k].bytes[1], on[k].bytes[1]);
        EXPECT_EQ(off[k].bytes[2], 64);
    }
    // With 1000-sample blocks the first note starts at about 5513 and ends at about 8268, three
    // blocks later, so the pending note-off has to survive block boundaries.
    bool crossedABlock = false;
    for (size_t k = 0; k < off.size(); ++k)
        crossedABlock = crossedABlock || on[k].samplePosition / 1000 != off[k].samplePosition / 1000;
    EXPECT_TRUE(crossedABlock);
}

TEST_F(SequencerTest, RetriggerSendsTheNoteOffFirstAtTheSameDelta)
{
    set(voiceParameter(0, kVoiceAmpDecayTime), 1.0f);  // a long note
    useHostClock(0, 1.0, 120.0, true);
    host.process(256);
    // Only 256 samples have passed and the note lasts over 5000, so it is still held when the new
    // tick arrives. Its note-off must precede the new note-on, or it could end the new note of the
    // same pitch.
    hostTime(1.25, 120.0, true);  // the host jumps to the next 16th
    host.process(256);
    const std::vector<RecordedMidiEvent> events = midiOut();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].bytes[0], 0x90);
    EXPECT_EQ(events[0].samplePosition, 0);
    EXPECT_EQ(events[1].bytes[0], 0x80);
    EXPECT_EQ(events[1].samplePosition, 256);
    EXPECT_EQ(events[2].bytes[0], 0x90);
    EXPECT_EQ(events[2].samplePosition, 256);
}

TEST_F(SequencerTest, SixEightRunsAtHalfRateWithinABlockAndResyncsAtTheNext)
{
    const struct {
        int32_t denominator;
        size_t ticks;
    } cases[] = {{4, 4}, {8, 2}};
    for (const auto& c : cases) {
        ASSERT_TRUE(loadVoiceZero());
        useHostClock(0, 1.0, 120.0, true, c.denominator);
        // The block spans four 16ths, with ticks at 0, 5512.5, 11025 and 16537.5. At half rate
        // only 0 and 11025 remain; the next tick would be at 22050, just outside.
        host.process(22050);
        EXPECT_EQ(noteOnSamples(0).size(), c.ticks) << c.denominator;
        // The next block starts from the host's position again, here a new 16th.
        hostTime(1.25, 120.0, true, c.denominator);
        host.clearRecords();
        host.process(16);
        EXPECT_EQ(noteOnSamples(0).size(), 1u) << c.denominator;
    }
}

// Mode 1 holds every count at 0 while the host is stopped, and the 16th under the stopped
// position does not tick when the host starts there; mode 0 does neither.
TEST_F(SequencerTest, ResetModeHoldsCountsAndSkipsTheStartPosition)
{
    const struct {
        int mode;
        double firstNoteAfterStart;
    } cases[] = {{1, 3 * kSixteenth}, {0, kSixteenth}};
    for (const auto& c : cases) {
        ASSERT_TRUE(loadVoiceZero());
        set(voiceParameter(0, kVoiceThreshold), threshold(2));
        useHostClock(c.mode, 1.0, 120.0, true);
        // In mode 1 the stop clears this count and the start position is skipped, so counting
        // takes the next two 16ths and the third plays. In mode 0 the count stays 1, the start
        // position makes it 2 and the next 16th plays.
        host.process(64);  // one tick: count 1
        hostTime(2.0, 120.0, false);
        host.process(64);
        host.clearRecords();
        hostTime(2.0, 120.0, true);
        host.process(20000);
        const std::vector<int64_t> at = noteOnSamples(0);
        ASSERT_FALSE(at.empty()) << "mode " << c.mode;
        // Positions run on from the load, so subtracting the start of the last block, elapsed() -
        // 20000, gives the distance from the restart.
        EXPECT_NEAR(static_cast<double>(at[0] - elapsed() + 20000), c.firstNoteAfterStart, 1.0)
            << "mode " << c.mode;
    }
}

TEST_F(SequencerTest, InternalClockAdvancesWhileStopped)
{
    useInternalClock(120.0, 2, false);
    render(3000, 500);
    EXPECT_TRUE(noteOns().empty());
    set(kPlayStop, 1.0f);
    render(9000, 500);
    const std::vector<int64_t> at = noteOnSamples(0);
    // The two renders cover 12000 samples in all, enough for the 16ths at 5512.5 and 11025. A
    // clock that stood still while stopped would play first at about 8512.5.
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(static_cast<double>(at[0]), kSixteenth, 1.0);  // on the grid, not 3000 later
    EXPECT_NEAR(static_cast<double>(at[1]), 2 * kSixteenth, 1.0);
}

TEST_F(SequencerTest, MutedVoiceSendsNoMidiAndMidiOnlyVoiceDoes)
{
    set(mixerParameter(0, kMixerMute), 1.0f);
    useInternalClock(120.0, 2, true);
    const Channels muted = render(12000, 500);
    EXPECT_TRUE(noteOns().empty());
    EXPECT_GT(peak(muted[2]), 0.01);

    ASSERT_TRUE(loadVoiceZero());
    set(voiceParameter(0, kVoiceMidiOnly), 1.0f);
    useInternalClock(120.0, 2, true);
    const Channels midiOnly = render(12000, 500);
    // The ticks at 5512.5 and 11025 still send notes, while the mix and voice 0's own pair stay at
    // zero.
    EXPECT_EQ(noteOns().size(), 2u);
    for (int channel : {0, 1, 2, 3})
        EXPECT_TRUE(allZero(midiOnly[channel])) << channel;
}

TEST_F(SequencerTest, HostWithoutTimeInformationHoldsTheClock)
{
    useHostClock(0, 1.0, 120.0, true);
    host.process(512);
    // The first block plays a note at its first sample; dropping it lets the later checks expect
    // no notes at all.
    host.clearRecords();
    host.clearTimeInfo();
    // A clock that ran on would pass at least three 16ths in this time.
    render(20000, 512);
    EXPECT_TRUE(noteOns().empty());
    // Unusable answers hold it as well.
    const double tempos[] = {0.0, -90.0, std::nan("")};
    for (double bpm : tempos) {
        hostTime(2.0, bpm, true);
        render(20000, 512);
    }
    hostTime(std::nan(""), 120.0, true);
    render(20000, 512);
    // This position is finite, so a check for NaN or infinity alone would let it through.
    hostTime(1e300, 120.0, true);
    render(20000, 512);
    EXPECT_TRUE(noteOns().empty());
}

}  // namespace
