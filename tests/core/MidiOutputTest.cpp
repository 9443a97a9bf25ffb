// The sequencer's MIDI output: event bytes, note-off timing and retriggers.
#include "core/MidiOutput.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

// Checks which MIDI events leave a MidiOutput and at which sample. run() imitates a render loop:
// for each sample it first sends a note-on that is due, then calls countDown(), and record()
// receives each event and adds blockStart to its delta. Both share blockStart, so run() has to use
// the member as its loop variable. The tests then read the sent list, or the countdowns where no
// sender is set.
struct SentEvent {
    int32_t sample;  // absolute: block start + delta
    uint8_t status;
    uint8_t note;
    uint8_t velocity;
};

class MidiOutputTest : public ::testing::Test {
protected:
    void SetUp() override { out.setSender(&MidiOutputTest::record, this); }

    // Called back from within sendNoteOn() and countDown(); context is the fixture handed over in
    // SetUp().
    static void record(void* context, VstEvents* events)
    {
        auto* self = static_cast<MidiOutputTest*>(context);
        ASSERT_EQ(events->numEvents, 1);
        EXPECT_EQ(events->reserved, 0);
        const auto* e = reinterpret_cast<const VstMidiEvent*>(events->events[0]);
        EXPECT_EQ(e->type, kVstMidiType);
        EXPECT_EQ(e->byteSize, 32);
        EXPECT_EQ(e->flags, kVstMidiEventIsRealtime);
        EXPECT_EQ(e->noteLength, 0);
        EXPECT_EQ(e->noteOffset, 0);
        EXPECT_EQ(e->midiData[3], 0);
        EXPECT_EQ(e->detune, 0);
        EXPECT_EQ(e->noteOffVelocity, 0);
        self->sent.push_back({self->blockStart + e->deltaFrames,
                              static_cast<uint8_t>(e->midiData[0]),
                              static_cast<uint8_t>(e->midiData[1]),
                              static_cast<uint8_t>(e->midiData[2])});
    }

    // Renders blocks of blockSize samples, sending a note-on at the given absolute samples.
    void run(int total, int blockSize, const std::vector<int>& noteOnAt, int length)
    {
        size_t next = 0;
        for (blockStart = 0; blockStart < total; blockStart += blockSize)
            for (int j = 0; j < blockSize; ++j) {
                // The times have to ascend, as only noteOnAt[next] is waited for. The countdown
                // below follows in the same sample and already counts it, which is why a note of
                // length n ends n - 1 samples after its start.
                if (next < noteOnAt.size() && noteOnAt[next] == blockStart + j) {
                    out.sendNoteOn(2, j, length, 64, 100);
                    ++next;
                }
                out.countDown(j);
            }
    }

    MidiOutput out;
    std::vector<SentEvent> sent;
    int32_t blockStart = 0;
};

TEST_F(MidiOutputTest, NoteOffFollowsLengthMinusOneSamplesAcrossBlocks)
{
    // The note ends at 100 + 2755 = 2855, which is delta 295 in the sixth block (2560 to 3071).
    run(8192, 512, {100}, 2756);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].sample, 100);
    EXPECT_EQ(sent[0].status, 0x90);
    EXPECT_EQ(sent[0].note, 64);
    EXPECT_EQ(sent[0].velocity, 100);
    EXPECT_EQ(sent[1].sample, 100 + 2755);
    EXPECT_EQ(sent[1].status, 0x80);
    EXPECT_EQ(sent[1].note, 64);
    EXPECT_EQ(sent[1].velocity, 64);
    EXPECT_EQ(out.getCountdown(2), 0);
}

TEST_F(MidiOutputTest, RetriggerEndsThePendingNoteFirstAtTheSameDelta)
{
    // Left alone, the first note would end at 10 + 2755 = 2765; the second note-on at 1000 cuts it
    // short.
    run(4096, 256, {10, 1000}, 2756);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1].status, 0x80);
    EXPECT_EQ(sent[1].sample, 1000);
    EXPECT_EQ(sent[2].status, 0x90);
    EXPECT_EQ(sent[2].sample, 1000);
    EXPECT_EQ(sent[3].status, 0x80);
    EXPECT_EQ(sent[3].sample, 1000 + 2755);
}

TEST_F(MidiOutputTest, ShortLengthsStillGetTheirNoteOff)
{
    // Lengths below 1 act like 1: the countdown of the starting sample already ends the note.
    for (int length : {0, -5, 1}) {
        sent.clear();
        run(64, 64, {7}, length);
        ASSERT_EQ(sent.size(), 2u) << length;
        EXPECT_EQ(sent[0].status, 0x90);
        EXPECT_EQ(sent[1].status, 0x80);
        EXPECT_EQ(sent[1].sample, 7) << length;
    }
}

TEST_F(MidiOutputTest, NoteOffUsesTheNoteThatWasSent)
{
    out.sendNoteOn(0, 0, 3, 60, 90);
    out.countDown(0);
    out.countDown(1);
    out.countDown(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(out.getSentNote(0), 60);
    EXPECT_EQ(sent[1].note, 60);
    EXPECT_EQ(sent[1].sample, 2);
}

TEST_F(MidiOutputTest, VoicesOutsideTheRangeSendNothing)
{
    out.sendNoteOn(-1, 0, 10, 60, 90);
    out.sendNoteOn(7, 0, 10, 60, 90);
    out.sendNoteOff(99, 0);
    EXPECT_TRUE(sent.empty());
}

TEST(MidiOutputWithoutHostTest, CountdownsRunWithoutASender)
{
    MidiOutput out;
    out.sendNoteOn(1, 0, 2, 60, 90);
    EXPECT_EQ(out.getCountdown(1), 2);
    out.countDown(0);
    out.countDown(1);
    EXPECT_EQ(out.getCountdown(1), 0);
}

// The render loop skips the samples samplesUntilDue reports: the first note-off the countdowns
// would send comes right after them.
TEST_F(MidiOutputTest, SamplesUntilDueReachesTheNextNoteOff)
{
    // Lengths 16 and 17 lie on either side of the limit, with 15 and 16 samples to skip at their
    // start. Voice 0 is struck again at 20, before its first note would end at 39.
    struct Note {
        int voice;
        int32_t at;
        int32_t length;
    } notes[] = {{0, 0, 40}, {3, 5, 1}, {5, 5, 0}, {1, 9, 17}, {0, 20, 100}, {6, 30, 2}, {2, 31, 16}};
    constexpr int32_t kLimit = 16;
    size_t next = 0;
    for (int32_t j = 0; j < 200; ++j) {
        for (; next < std::size(notes) && notes[next].at == j; ++next)
            out.sendNoteOn(notes[next].voice, j, notes[next].length, 60, 90);
        // The same countdowns, run on alone.
        int ends = 0;
        // The copy reports to its own counter, so looking ahead changes neither the countdowns of
        // out nor the sent list.
        MidiOutput ahead = out;
        ahead.setSender([](void* context, VstEvents*) { ++*static_cast<int*>(context); }, &ends);
        // Counts the samples whose countDown() sends nothing: a note-off at sample j itself gives
        // 0, and none within the limit gives 16.
        int32_t firstEnd = 0;
        for (; firstEnd < kLimit; ++firstEnd) {
            ahead.countDown(j + firstEnd);
            if (ends != 0)
                break;
        }
        EXPECT_EQ(out.samplesUntilDue(kLimit), firstEnd) << "sample " << j;
        out.countDown(j);
    }
    // The last pending note, struck at 20 with length 100, ended at 119, so the limit itself is
    // the answer.
    EXPECT_EQ(out.samplesUntilDue(kLimit), kLimit);
}

}  // namespace
