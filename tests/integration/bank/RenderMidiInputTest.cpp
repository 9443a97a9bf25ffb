// ostin-render's MIDI input: cues from the command line, MIDI files good and damaged, and
// their placement on the render's frames.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/TempFolder.h"
#include "tools/render/MidiInputCues.h"
#include "tools/render/RenderPlan.h"

namespace {

// Covers how cues become scheduled events: text cues are parsed into MidiCue values, MIDI files
// are built as bytes and read back as cues, and a cue list is placed on frames according to a
// RenderPlan. The helpers variableLength, be and midiFile encode the binary input for the two file
// tests, so those tests spell out little more than track contents. Both the text parsers and the
// file reader report through a string, where empty means success. Each test creates its own data
// and folder, so none depends on another having run.
TEST(RenderMidiInput, CuesReadTimeInSecondsOrBars)
{
    // The rows sit on the limits: 0 and 127 pass as data bytes, while 128 and -1 are refused. A
    // time with "s" is in seconds and may be 0; without it the time is a bar number counted from
    // 1, so "0:60:100" fails although "0s:71:0" passes.
    const struct {
        const char* text;
        bool ok;
        double time;
        bool inBars;
        int data1, data2;
    } cases[] = {{"1.5s:60:127", true, 1.5, false, 60, 127}, {"2.25:64:1", true, 2.25, true, 64, 1},
                 {"0s:71:0", true, 0.0, false, 71, 0},      {"0:60:100", false, 0, false, 0, 0},
                 {"1s:128:100", false, 0, false, 0, 0},     {"1s:60:-1", false, 0, false, 0, 0},
                 {"1s:60", false, 0, false, 0, 0},          {"xs:60:1", false, 0, false, 0, 0},
                 {"-1s:60:1", false, 0, false, 0, 0},       {"", false, 0, false, 0, 0}};
    for (const auto& c : cases) {
        MidiCue cue;
        const std::string problem = parseNoteCue(c.text, cue);
        EXPECT_EQ(problem.empty(), c.ok) << c.text << ": " << problem;
        // Refused rows carry filler zeros, so the cue's fields are compared on success alone.
        if (c.ok) {
            EXPECT_EQ(cue.time, c.time) << c.text;
            EXPECT_EQ(cue.inBars, c.inBars) << c.text;
            // The status is note-on even for the row with velocity 0.
            EXPECT_EQ(cue.status, 0x90);
            EXPECT_EQ(cue.data1, c.data1);
            EXPECT_EQ(cue.data2, c.data2);
        }
    }
    MidiCue cc;
    EXPECT_TRUE(parseControllerCue("3:7:64", cc).empty());
    EXPECT_EQ(cc.status, 0xB0);
}

// Encodes a MIDI variable-length number: seven bits per byte, most significant first, with the
// high bit set on every byte but the last. 480 is 3 * 128 + 96, so it becomes 0x83 0x60.
std::string variableLength(uint32_t n)
{
    // The last byte is made before the loop, so 0 still yields one byte.
    std::string out(1, static_cast<char>(n & 0x7F));
    for (n >>= 7; n != 0; n >>= 7)
        out.insert(out.begin(), static_cast<char>((n & 0x7F) | 0x80));
    return out;
}

// Writes the low bytes of value, most significant first; be(1000000, 3) gives 0F 42 40. Bits above
// the requested width are dropped.
std::string be(uint64_t value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// Wraps one track in a header (length 6, format 1, one track, ticks per quarter) and a track
// chunk. The chunk length is taken from the real track size, so a length mismatch has to be made
// by cutting the result afterwards.
std::string midiFile(const std::string& track, uint32_t division = 480)
{
    return "MThd" + be(6, 4) + be(1, 2) + be(1, 2) + be(division, 2) + "MTrk" + be(static_cast<uint32_t>(track.size()), 4) +
           track;
}

TEST(RenderMidiInput, FileEventsFollowItsTempoMapAndRunningStatus)
{
    // The end-of-track bytes in this track are given an explicit length, because converting the
    // literal alone would stop at its zero byte.
    TempFolder folder;
    // 60 bpm from tick 0; note 62 at one quarter (1 s), then by running status note 64 a
    // quarter later; the tempo doubles at tick 960, so the controller a quarter on is at 2.5 s.
    const std::string track = variableLength(0) + "\xFF\x51\x03" + be(1000000, 3) + variableLength(480) +
                              "\x90\x3E\x7F" + variableLength(480) + std::string("\x40\x50", 2) +
                              variableLength(0) + "\xFF\x51\x03" + be(500000, 3) + variableLength(480) +
                              "\xB0\x07\x20" + variableLength(0) + std::string("\xFF\x2F\x00", 3);
    // The unnamed stream closes at the end of this statement, so the bytes are on file before the
    // reader opens it.
    std::ofstream(folder.file("in.mid"), std::ios::binary) << midiFile(track);
    std::vector<MidiCue> cues;
    ASSERT_EQ(readMidiFileCues(folder.file("in.mid").string(), cues), "");
    // Tempo changes and the end marker produce no cues; a wrong count stops the test before the
    // indexing below.
    ASSERT_EQ(cues.size(), 3u);
    EXPECT_DOUBLE_EQ(cues[0].time, 1.0);
    EXPECT_EQ(cues[0].data1, 62);
    EXPECT_DOUBLE_EQ(cues[1].time, 2.0);
    EXPECT_EQ(cues[1].data1, 64);
    EXPECT_DOUBLE_EQ(cues[2].time, 2.5);
    EXPECT_EQ(cues[2].status, 0xB0);
}

TEST(RenderMidiInput, DamagedFilesAreRefusedWithoutReadingPastTheirEnd)
{
    TempFolder folder;
    // A valid note event, so the two division cases fail on the division alone. It is four bytes
    // long: cutting two from the file leaves a chunk that claims four and holds two.
    const std::string good = variableLength(0) + "\x90\x3C\x7F";
    const std::string cases[] = {
        "",
        "MThd",
        "RIFF" + be(6, 4) + be(0, 6),
        midiFile(good, 0),
        midiFile(good, 0xE728),                                            // SMPTE timing
        midiFile(good).substr(0, midiFile(good).size() - 2),                 // track cut short
        midiFile(variableLength(0) + "\x3C\x7F"),                            // data before any status
        midiFile(std::string("\xFF\xFF\xFF\xFF\xFF", 5)),                    // endless length
        midiFile(variableLength(0) + std::string("\xFF\x51\x40", 3)),        // meta longer than the track
    };
    for (const std::string& bytes : cases) {
        std::ofstream(folder.file("bad.mid"), std::ios::binary) << bytes;
        // A new list for each case; the byte count in the message tells which case failed.
        std::vector<MidiCue> cues;
        EXPECT_NE(readMidiFileCues(folder.file("bad.mid").string(), cues), "") << bytes.size();
    }
    std::vector<MidiCue> cues;
    EXPECT_NE(readMidiFileCues(folder.file("missing.mid").string(), cues), "");
}

TEST(RenderMidiInput, CuesLandOnFramesOfTheRenderInTimeOrder)
{
    // A quarter lasts 0.5 s, or 500 frames. Bar 2.5 is quarter (2.5 - 1) * 4 = 6, two after the
    // start at quarter 4, hence frame 1000. Cues in seconds count from the start of the render,
    // not from bar 1.
    RenderPlan plan;
    plan.sampleRate = 1000.0;
    plan.tempo = 120.0;  // a 4/4 bar is 2 s
    plan.totalFrames = 5000;
    plan.startQuarter = 4.0;  // the transport starts at bar 2
    std::vector<MidiCue> cues(5);
    cues[0] = {3.0, true, 0x90, 60, 1};   // bar 3: 2 s into the render
    cues[1] = {0.5, false, 0x90, 62, 1};  // 0.5 s
    cues[2] = {1.0, true, 0x90, 64, 1};   // bar 1: before the render starts
    cues[3] = {5.0, false, 0x90, 65, 1};  // at the end: left out
    cues[4] = {2.5, true, 0xB0, 7, 1};    // bar 2.5: 1 s
    // The input is deliberately out of order. The valid frames are 0 to 4999, so the cue at 5.0 s
    // falls on frame 5000 and is dropped.
    const std::vector<ScheduledMidi> schedule = scheduleCues(cues, plan);
    ASSERT_EQ(schedule.size(), 3u);
    EXPECT_EQ(schedule[0].frame, 500);
    EXPECT_EQ(schedule[1].frame, 1000);
    EXPECT_EQ(schedule[1].status, 0xB0);
    EXPECT_EQ(schedule[2].frame, 2000);
}

}  // namespace
