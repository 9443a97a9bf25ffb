// MIDI for the plug-in from the command line or a MIDI file, placed on the render's frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TestHost;
struct RenderPlan;

// One message at a time in seconds from the start of the render, or at a bar of the
// host's ruler (bar 1 is the start of the timeline).
struct MidiCue {
    double time = 0.0;
    bool inBars = false;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

struct ScheduledMidi {
    int64_t frame = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

// "T:NOTE:VELOCITY" and "T:CONTROLLER:VALUE" with T as "1.5s" (seconds) or "2.5" (bar);
// channel 1. An error text, empty if fine.
std::string parseNoteCue(const std::string& text, MidiCue& cue);
std::string parseControllerCue(const std::string& text, MidiCue& cue);

// The note and controller messages of a standard MIDI file (format 0 or 1), timed in
// seconds through its tempo map. An error text, empty if fine.
std::string readMidiFileCues(const std::string& path, std::vector<MidiCue>& cues);

// The cues as frames of this plan, in time order; cues before the start or past the end
// of the render are left out.
std::vector<ScheduledMidi> scheduleCues(const std::vector<MidiCue>& cues, const RenderPlan& plan);

// Hands each block's share of the schedule to the host before the block is rendered.
class MidiInputFeed {
public:
    explicit MidiInputFeed(const std::vector<ScheduledMidi>& schedule) : schedule_(schedule) {}

    void queueBlock(TestHost& host, int64_t blockStart, int32_t frames);

private:
    const std::vector<ScheduledMidi>& schedule_;
    size_t next_ = 0;
};
