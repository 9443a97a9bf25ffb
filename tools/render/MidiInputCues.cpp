// MIDI for the plug-in from the command line or a MIDI file, placed on the render's frames.
#include "tools/render/MidiInputCues.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "tools/host/TestHost.h"
#include "tools/render/CommandLine.h"
#include "tools/render/RenderPlan.h"

namespace {

// Turns typed cues and MIDI files into messages placed on the render's frames. Both sources yield
// MidiCue values: parseCue() splits the typed text, while readMidiFileCues() gathers the tracks'
// events in ticks, merges them and converts them to seconds through the tempo changes.
// scheduleCues() then maps seconds or bars to frames and sorts them, and MidiInputFeed hands them
// to the host block by block. That last step relies on the sorted order and on blocks arriving in
// ascending order. Parsing errors travel back as text, with an empty string for success.
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kControlChange = 0xB0;
constexpr double kDefaultMicrosPerQuarter = 500000.0;  // 120 bpm until the file says otherwise
constexpr double kMaxCueSeconds = 24.0 * 3600.0;

// A trailing "s" selects seconds: "1.5s" is stored as 1.5 with inBars false, "2.5" as 2.5 with
// inBars true, halfway through the second bar. The cue is written only once the value has passed
// its range check.
std::string parseTime(const std::string& text, MidiCue& cue)
{
    const bool seconds = !text.empty() && text.back() == 's';
    double value = 0.0;
    if (!CommandLine::toDouble(seconds ? text.substr(0, text.size() - 1) : text, value))
        return "\"" + text + "\" is neither seconds (1.5s) nor a bar (2.5)";
    if (seconds ? (value < 0.0 || value > kMaxCueSeconds) : (value < 1.0 || value > 100000.0))
        return "\"" + text + "\" is before the start or too far: seconds from 0, bars from 1";
    cue.time = value;
    cue.inBars = !seconds;
    return {};
}

std::string parseDataByte(const std::string& text, const char* what, uint8_t& out)
{
    long long value = 0;
    if (!CommandLine::toInt(text, value) || value < 0 || value > 127)
        return std::string(what) + " \"" + text + "\" is not 0 to 127";
    out = static_cast<uint8_t>(value);
    return {};
}

// The parts are read into a local cue that is copied out only when all of them are good, so the
// caller's cue is unchanged after an error. The first problem found is the one reported.
std::string parseCue(const std::string& text, uint8_t status, const char* first, const char* second, MidiCue& cue)
{
    const size_t a = text.find(':');
    // When the first colon is missing, b becomes npos as well, so one test covers both. In
    // "1.5s:60:100" the colons are at 4 and 7, and the middle part is the 7 - 4 - 1 = 2 characters
    // from position 5.
    const size_t b = a == std::string::npos ? a : text.find(':', a + 1);
    if (b == std::string::npos)
        return "\"" + text + "\" is not TIME:" + first + ":" + second;
    MidiCue parsed;
    parsed.status = status;
    std::string problem = parseTime(text.substr(0, a), parsed);
    if (problem.empty())
        problem = parseDataByte(text.substr(a + 1, b - a - 1), first, parsed.data1);
    if (problem.empty())
        problem = parseDataByte(text.substr(b + 1), second, parsed.data2);
    if (problem.empty())
        cue = parsed;
    return problem;
}

// A bounded reader over the file's bytes: reading past the end only sets failed.
class ByteReader {
public:
    // Keeps a reference, so the vector must outlive the reader. The range from..to must lie inside
    // it, because next() checks only against end_.
    ByteReader(const std::vector<uint8_t>& bytes, size_t from, size_t to) : bytes_(bytes), at_(from), end_(to) {}

    // Big-endian, first byte highest. Past the end the missing bytes count as 0, so callers must
    // look at failed before relying on the value.
    uint32_t read(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 8 | next();
        return value;
    }
    uint8_t next()
    {
        if (at_ >= end_) {
            failed = true;
            return 0;
        }
        return bytes_[at_++];
    }
    // Gives 0 at the end without setting failed. readTrack() then takes the 0 for a data byte and
    // either finds no running status or fails on the following next().
    uint8_t peek() const { return at_ < end_ ? bytes_[at_] : 0; }
    // The inverse of putVariableLength() in the writer: 0x81 0x48 gives 1 * 128 + 72 = 200. A
    // fourth byte that still has its top bit set marks the data as failed.
    uint32_t variableLength()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t byte = next();
            value = value << 7 | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                return value;
        }
        failed = true;
        return value;
    }
    // Compares with what is left instead of adding first, so a huge count cannot wrap at_ around.
    // Too large a count moves to the end and sets failed.
    void skip(uint32_t count) { at_ = count > end_ - at_ ? (failed = true, end_) : at_ + count; }
    bool atEnd() const { return at_ >= end_; }
    size_t position() const { return at_; }

    bool failed = false;

private:
    const std::vector<uint8_t>& bytes_;
    size_t at_;
    size_t end_;
};

// Either a tempo change, using microsPerQuarter, or a message, using cue. The cue's time stays 0
// until readMidiFileCues() knows the tempo map.
struct TickEvent {
    uint64_t tick = 0;
    bool tempo = false;
    double microsPerQuarter = 0.0;
    MidiCue cue;
};

bool keepsMessage(uint8_t type) { return type == kNoteOn || type == kNoteOff || type == kControlChange; }

// One track's events in absolute ticks; running status as the file format allows.
bool readTrack(ByteReader track, std::vector<TickEvent>& events)
{
    uint64_t tick = 0;
    uint8_t running = 0;
    while (!track.atEnd() && !track.failed) {
        tick += track.variableLength();
        uint8_t status = track.peek();
        // A byte with its top bit set is a new status and is consumed. A lower one is already the
        // first data byte of a message that repeats the running status, so it is left for the
        // reads below.
        if (status >= 0x80)
            track.next();
        else if (running != 0)
            status = running;
        else
            return false;
        if (status == 0xFF) {
            const uint8_t type = track.next();
            const uint32_t length = track.variableLength();
            if (type == 0x51 && length == 3) {
                TickEvent e;
                e.tick = tick;
                e.tempo = true;
                e.microsPerQuarter = static_cast<double>(track.read(3));
                events.push_back(e);
            } else {
                track.skip(length);
            }
        } else if (status == 0xF0 || status == 0xF7) {
            track.skip(track.variableLength());
        } else {
            running = status;
            // Dropping the low four bits removes the channel, so messages from all channels end up
            // on channel 1.
            const uint8_t type = status & 0xF0;
            const bool twoBytes = type != 0xC0 && type != 0xD0;
            TickEvent e;
            e.tick = tick;
            e.cue.status = type;
            e.cue.data1 = track.next() & 0x7F;
            e.cue.data2 = twoBytes ? track.next() & 0x7F : 0;
            // Other kinds are still read above, since their data bytes must be consumed to reach
            // the next event.
            if (keepsMessage(type))
                events.push_back(e);
        }
    }
    return !track.failed;
}

}  // namespace

std::string parseNoteCue(const std::string& text, MidiCue& cue)
{
    return parseCue(text, kNoteOn, "NOTE", "VELOCITY", cue);
}

std::string parseControllerCue(const std::string& text, MidiCue& cue)
{
    return parseCue(text, kControlChange, "CONTROLLER", "VALUE", cue);
}

std::string readMidiFileCues(const std::string& path, std::vector<MidiCue>& cues)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return path + ": cannot be read";
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ByteReader file(bytes, 0, bytes.size());
    const uint32_t magic = file.read(4);
    const uint32_t headerLength = file.read(4);
    // An empty or very short file fails here too, because missing bytes read as 0. The length test
    // also keeps headerLength - 6 below from wrapping.
    if (magic != 0x4D546864 || headerLength < 6)
        return path + ": not a standard MIDI file";
    file.read(2);  // format: 0 and 1 read alike, every track on one timeline
    const uint32_t tracks = file.read(2);
    const uint32_t division = file.read(2);
    file.skip(headerLength - 6);
    // A set top bit means SMPTE timing, which has no ticks per quarter; a zero division would
    // later be a divisor.
    if (file.failed || division == 0 || (division & 0x8000) != 0)
        return path + ": only files timed in ticks per quarter note are read";
    std::vector<TickEvent> events;
    for (uint32_t t = 0; t < tracks && !file.atEnd(); ++t) {
        const uint32_t id = file.read(4);
        const uint32_t length = file.read(4);
        // Must come before the track's reader is built, as it guarantees that the reader's range
        // lies within the bytes.
        if (file.failed || length > bytes.size() - file.position())
            return path + ": track " + std::to_string(t + 1) + " is cut short";
        if (id == 0x4D54726B && !readTrack(ByteReader(bytes, file.position(), file.position() + length), events))
            return path + ": track " + std::to_string(t + 1) + " is damaged";
        // readTrack() worked on a copy of a reader, so this one still stands at the start of the
        // chunk and has to be moved past it.
        file.skip(length);
    }
    // Tracks were read one after another, so their ticks have to be merged before time can be
    // accumulated. At equal ticks the track order is kept.
    std::stable_sort(events.begin(), events.end(),
                     [](const TickEvent& a, const TickEvent& b) { return a.tick < b.tick; });
    double seconds = 0.0;
    uint64_t lastTick = 0;
    double microsPerQuarter = kDefaultMicrosPerQuarter;
    for (const TickEvent& e : events) {
        // The stretch since the last event is timed with the tempo that held during it, so this
        // must precede the tempo update. With 480 ticks per quarter and 500000 microseconds, 960
        // ticks add 1 second.
        seconds += static_cast<double>(e.tick - lastTick) * microsPerQuarter * 1e-6 / division;
        lastTick = e.tick;
        if (e.tempo) {
            // A tempo of zero would stop time for everything after it, so the previous one stays
            // in force.
            if (e.microsPerQuarter > 0.0)
                microsPerQuarter = e.microsPerQuarter;
            continue;
        }
        MidiCue cue = e.cue;
        cue.time = seconds;
        // Cues are appended after whatever the caller already had. Every error return lies above
        // this loop, so a failed read adds none.
        cues.push_back(cue);
    }
    return {};
}

std::vector<ScheduledMidi> scheduleCues(const std::vector<MidiCue>& cues, const RenderPlan& plan)
{
    std::vector<ScheduledMidi> schedule;
    const double secondsPerQuarter = 60.0 / plan.tempo;
    for (const MidiCue& cue : cues) {
        // With four quarters per bar, 120 bpm and a start at quarter 0, bar 2.5 is 1.5 * 4 = 6
        // quarters, or 3 seconds; at 48000 Hz that is frame 144000.
        const double seconds = cue.inBars
                                   ? ((cue.time - 1.0) * plan.signature.quartersPerBar() - plan.startQuarter) *
                                         secondsPerQuarter
                                   : cue.time;
        // Rounding down rather than toward zero sends a cue just before the start to frame -1,
        // where it is dropped instead of landing on frame 0.
        const double frame = std::floor(seconds * plan.sampleRate);
        // Written as a negated range so that NaN is dropped as well, and tested before the cast to
        // an integer.
        if (!(frame >= 0.0 && frame < static_cast<double>(plan.totalFrames)))
            continue;
        schedule.push_back({static_cast<int64_t>(frame), cue.status, cue.data1, cue.data2});
    }
    std::stable_sort(schedule.begin(), schedule.end(),
                     [](const ScheduledMidi& a, const ScheduledMidi& b) { return a.frame < b.frame; });
    return schedule;
}

// next_ only moves forward, so each message is queued once and blocks must follow each other
// without gaps; a skipped stretch would give negative offsets. Frame 700 in a block starting at
// 512 is queued at offset 188.
void MidiInputFeed::queueBlock(TestHost& host, int64_t blockStart, int32_t frames)
{
    for (; next_ < schedule_.size() && schedule_[next_].frame < blockStart + frames; ++next_) {
        const ScheduledMidi& m = schedule_[next_];
        host.queueMidi(static_cast<int32_t>(m.frame - blockStart), m.status, m.data1, m.data2);
    }
}
