// Writes MIDI events stamped with sample positions as a format-0 standard MIDI file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MidiFileEvent {
    int64_t samplePosition = 0;
    uint8_t bytes[3] = {0, 0, 0};
};

// The render's tempo and sample rate fix the sample-to-tick map: a message at sample s
// lands at tick round(s * tempo / 60 * ticksPerQuarter / sampleRate), so a note on the
// beat of the render is on the beat of the file.
class MidiFileWriter {
public:
    static constexpr int kDefaultTicksPerQuarter = 960;

    MidiFileWriter(double sampleRate, double tempo, int ticksPerQuarter = kDefaultTicksPerQuarter);

    // Time signature meta event of the file; the denominator must be a power of two.
    void setTimeSignature(int numerator, int denominator);
    // Channel messages only (status 0x80..0xEF); anything else is ignored.
    void add(int64_t samplePosition, uint8_t status, uint8_t data1, uint8_t data2);

    int64_t tickForSample(int64_t samplePosition) const;
    size_t eventCount() const { return events_.size(); }
    // The whole file: header chunk, one track with tempo and time signature, the
    // messages in time order (equal times keep the order they were added), end of track.
    std::vector<uint8_t> bytes() const;
    bool write(const std::string& path) const;

private:
    std::vector<uint8_t> trackBytes() const;

    double sampleRate_;
    double tempo_;
    int ticksPerQuarter_;
    int numerator_ = 4;
    int denominatorPower_ = 2;
    std::vector<MidiFileEvent> events_;
};
