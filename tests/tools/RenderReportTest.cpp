// RenderReport: note counts per voice when voices share a note, and level texts.
#include "tools/render/RenderReport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Sets the three message bytes and leaves the position at its default, since the counts do not
// depend on time.
RecordedMidiEvent message(uint8_t status, uint8_t note, uint8_t velocity)
{
    RecordedMidiEvent event;
    event.bytes[0] = status;
    event.bytes[1] = note;
    event.bytes[2] = velocity;
    return event;
}

// Five messages count: note 60 twice, 62 twice, once on each of two channels, and 99 once. The
// channel does not matter, and the 0xB0 message is no note although its second byte is 60.
TEST(RenderReport, CountsNoteOnsPerVoiceJoiningVoicesThatShareANote)
{
    const std::vector<RecordedMidiEvent> midi = {
        message(0x90, 60, 100), message(0x80, 60, 64), message(0x90, 62, 90), message(0x90, 60, 1),
        message(0x90, 64, 0),  // a note-on with velocity 0 is a note-off
        message(0x91, 62, 5),  message(0x90, 99, 80), message(0xB0, 60, 127),
    };
    // Voices with one note share an entry at the place of the first. The part about other notes
    // appears only when some are left over: with 99 given to V3 it is gone.
    const struct {
        std::vector<int> voiceNotes;
        const char* text;
    } cases[] = {
        {{60, 62, 64}, "V0 2, V1 2, V2 0, other notes 1"},
        {{60, 62, 60, 99}, "V0+V2 2, V1 2, V3 1"},
        {{64, 64}, "V0+V1 0, other notes 5"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RenderReport::notesPerVoice(midi, c.voiceNotes), c.text);
    }
    EXPECT_EQ(RenderReport::noteOnCount(midi), 5);
}

TEST(RenderReport, DecibelTexts)
{
    EXPECT_EQ(RenderReport::decibels(-std::numeric_limits<double>::infinity()), "-inf");
    // NaN is written like silence.
    EXPECT_EQ(RenderReport::decibels(std::numeric_limits<double>::quiet_NaN()), "-inf");
    EXPECT_EQ(RenderReport::decibels(-6.0206), "-6.0");
    EXPECT_EQ(RenderReport::decibels(2.94), "2.9");
}

}  // namespace
