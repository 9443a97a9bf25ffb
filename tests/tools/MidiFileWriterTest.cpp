// MidiFileWriter: sample positions become the right ticks; the file parses back whole.
#include "tools/render/MidiFileWriter.h"

#include "tests/tools/MidiFileReader.h"
#include "tests/tools/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Checks MidiFileWriter by reading its output back with the test parser instead of comparing raw
// files. The tick table serves twice: first against tickForSample alone, then against the ticks
// found in the finished bytes, so a rounding error and a delta-time error can be told apart. The
// remaining tests cover the header and meta events, message order, very long gaps and writing to
// disk.
struct TickCase {
    double sampleRate;
    double tempo;
    int64_t sample;
    int64_t tick;  // round(sample * tempo / 60 * 960 / sampleRate), worked out by hand
};

// Beats at 97 bpm are not whole samples long: 27278.35 at 44100 Hz, 29690.72 at 48000 Hz.
const TickCase kTickCases[] = {
    {44100, 120, 0, 0},
    {44100, 120, 11, 0},            // 0.479 ticks
    {44100, 120, 12, 1},            // 0.522 ticks
    {44100, 120, 22050, 960},       // one beat
    {44100, 120, 88200 * 60, 230400},  // two minutes: 240 beats
    {48000, 120, 12, 0},            // 0.48
    {48000, 120, 13, 1},            // 0.52
    {48000, 120, 24000, 960},
    {44100, 97, 27278, 960},        // 959.988
    {44100, 97, 27279, 960},        // 960.023
    {44100, 97, 109113, 3840},      // the fourth beat, 109113.40 samples
    {48000, 97, 29691, 960},        // 960.009
    {48000, 97, 14845, 480},        // 479.988
    {48000, 97, 118763, 3840},      // bar 2 in 4/4: 118762.89
    {48000, 97, 48000 * 3600, 5587200},  // an hour: 5820 beats
};

TEST(MidiFileWriter, SamplePositionsRoundToTheNearestTick)
{
    for (const TickCase& c : kTickCases) {
        const MidiFileWriter writer(c.sampleRate, c.tempo);
        EXPECT_EQ(writer.tickForSample(c.sample), c.tick)
            << c.sample << " samples at " << c.tempo << " bpm, " << c.sampleRate << " Hz";
    }
}

TEST(MidiFileWriter, FileCarriesTheMessagesAtTheirTicks)
{
    for (const TickCase& c : kTickCases) {
        MidiFileWriter writer(c.sampleRate, c.tempo);
        writer.add(c.sample, 0x90, 60, 100);
        // One sample later may or may not be a new tick: at 44100 Hz and 120 bpm, sample 11 is
        // tick 0 and sample 12 is tick 1. Rounding each delta by itself would drift away from
        // these absolute ticks.
        writer.add(c.sample + 1, 0x80, 60, 64);
        const MidiFileContents file = parseMidiFile(writer.bytes());
        ASSERT_TRUE(file.valid) << file.error;
        const auto messages = file.channelMessages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].tick, c.tick) << c.sample << " samples at " << c.tempo << " bpm";
        EXPECT_EQ(messages[1].tick, writer.tickForSample(c.sample + 1));
    }
}

TEST(MidiFileWriter, HeaderTempoAndTimeSignature)
{
    MidiFileWriter writer(48000, 97);
    writer.setTimeSignature(6, 8);
    const MidiFileContents file = parseMidiFile(writer.bytes());
    ASSERT_TRUE(file.valid) << file.error;
    EXPECT_EQ(file.format, 0);
    EXPECT_EQ(file.trackCount, 1);
    EXPECT_EQ(file.ticksPerQuarter, 960);
    // Tempo is stored as whole microseconds per quarter, so 97 bpm must be rounded, not cut off to
    // 618556.
    EXPECT_EQ(file.tempoMicros(), 618557u);  // 60e6 / 97 = 618556.7

    const auto& track = file.tracks[0];
    ASSERT_GE(track.size(), 3u);
    const MidiFileMessage* signature = nullptr;
    for (const auto& m : track) {
        if (m.isMeta(0x58)) {
            signature = &m;
        }
    }
    ASSERT_NE(signature, nullptr);
    // The denominator is stored as a power of two, so the 3 stands for 8. The last two bytes are
    // 24 MIDI clocks per metronome click and 8 thirty-second notes per quarter.
    EXPECT_EQ(signature->bytes, (std::vector<uint8_t>{0xFF, 0x58, 6, 3, 24, 8}));
    // The end-of-track event must come last even when no message was added.
    EXPECT_TRUE(track.back().isMeta(0x2F));
}

TEST(MidiFileWriter, MessagesComeOutInTimeOrderKeepingTheOrderOfEqualTimes)
{
    MidiFileWriter writer(44100, 120);
    // Added first although it is the latest, so the writer has to sort.
    writer.add(44100, 0x90, 62, 90);
    writer.add(0, 0x90, 60, 100);
    // A retrigger: the note-off of the old note and the new note-on at the same sample.
    writer.add(22050, 0x80, 60, 64);
    // If this note-on came out before the note-off of the same tick, the new note would be cut at
    // once; the sort must therefore keep the order of adding.
    writer.add(22050, 0x90, 60, 100);
    writer.add(22050, 0xF8, 0, 0);  // not a channel message: left out
    writer.add(30000, 0x80, 60, 64);

    const MidiFileContents file = parseMidiFile(writer.bytes());
    ASSERT_TRUE(file.valid) << file.error;
    const auto messages = file.channelMessages();
    ASSERT_EQ(messages.size(), 5u);
    // At 44100 Hz and 120 bpm a second is 1920 ticks, so sample 30000 gives 30000 * 1920 / 44100 =
    // 1306.1, rounded to 1306.
    const int64_t ticks[] = {0, 960, 960, 1306, 1920};
    const std::vector<uint8_t> bytes[] = {{0x90, 60, 100}, {0x80, 60, 64}, {0x90, 60, 100}, {0x80, 60, 64}, {0x90, 62, 90}};
    for (size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i].tick, ticks[i]) << "message " << i;
        EXPECT_EQ(messages[i].bytes, bytes[i]) << "message " << i;
    }
}

TEST(MidiFileWriter, GapsLongerThanAVariableLengthQuantityAreBridged)
{
    // 0x0FFFFFFF ticks is the longest delta one event can carry; this gap is about three of them.
    MidiFileWriter writer(44100, 240);
    // At 240 bpm a second is 3840 ticks, so this is 10^10 * 3840 / 44100, about 870.7 million
    // ticks, against 268.4 million for one delta.
    const int64_t farSample = 10'000'000'000;
    writer.add(farSample, 0x90, 60, 100);
    const MidiFileContents file = parseMidiFile(writer.bytes());
    ASSERT_TRUE(file.valid) << file.error;
    const auto messages = file.channelMessages();
    // Whatever the writer puts in to bridge the gap must not appear as a channel message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].tick, writer.tickForSample(farSample));
    // The product is 805306365, which still fits in an int.
    EXPECT_GT(messages[0].tick, 3 * 0x0FFFFFFF);
}

TEST(MidiFileWriter, WritesTheFileItDescribes)
{
    TempFolder folder;
    MidiFileWriter writer(44100, 120);
    writer.add(0, 0x90, 60, 100);
    writer.add(2755, 0x80, 60, 64);
    ASSERT_TRUE(writer.write(folder.file("notes.mid").string()));
    const MidiFileContents file = readMidiFile(folder.file("notes.mid"));
    ASSERT_TRUE(file.valid) << file.error;
    EXPECT_EQ(file.channelMessages().size(), 2u);
    // The parent folder does not exist, so the file cannot be opened and write has to report it.
    EXPECT_FALSE(writer.write((folder.file("no-such-folder") / "x.mid").string()));
}

}  // namespace
