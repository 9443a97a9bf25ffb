// Writes MIDI events stamped with sample positions as a format-0 standard MIDI file.
#include "tools/render/MidiFileWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

// Collects channel messages stamped with sample positions and builds a standard MIDI file from
// them in memory. add() only filters and stores; the work happens in bytes(), where trackBytes()
// sorts a copy of the events, turns positions into ticks and encodes the gaps between them, and
// bytes() then puts the chunk headers in front. write() sends that same result to disk. The tempo
// given to the constructor feeds both the tick map and the tempo event. Building consumes nothing,
// so events can be added afterwards and the file built again.
constexpr double kDefaultSampleRate = 44100.0;
constexpr double kDefaultTempo = 120.0;
constexpr uint32_t kMaxDelta = 0x0FFFFFFF;     // largest four-byte variable-length quantity
constexpr uint32_t kMaxTempoMicros = 0xFFFFFF;  // the tempo meta event holds 24 bits
// Below the int64_t limit of about 9.2e18, so the capped value in tickForSample() fits the result
// of llround.
constexpr long double kMaxTick = 4.0e18L;

// NaN and infinity fail too; both values checked with this are later used as divisors.
bool isPositive(double value) { return std::isfinite(value) && value > 0.0; }

void putBigEndian(std::vector<uint8_t>& out, uint32_t value, int byteCount)
{
    for (int shift = 8 * (byteCount - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// Seven-bit groups are collected lowest first and written highest first, with the top bit set on
// each byte but the last: 200 becomes 0x81 0x48. Values above kMaxDelta would lose their high
// bits, which is why putDelta() splits them first.
void putVariableLength(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t groups[4];
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && count < 4);
    while (count > 1) {
        out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
    }
    out.push_back(groups[0]);
}

// Deltas beyond four bytes are bridged with empty text events.
void putDelta(std::vector<uint8_t>& out, uint64_t delta)
{
    while (delta > kMaxDelta) {
        putVariableLength(out, kMaxDelta);
        out.insert(out.end(), {0xFF, 0x01, 0x00});
        delta -= kMaxDelta;
    }
    putVariableLength(out, static_cast<uint32_t>(delta));
}

// Program change and channel pressure carry one data byte. The answer holds for channel messages
// only, which is all that add() lets in.
int dataByteCount(uint8_t status)
{
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

int log2OfPowerOfTwo(int value)
{
    int power = 0;
    while ((1 << power) < value) {
        ++power;
    }
    return power;
}

}  // namespace

// Unusable arguments fall back to the defaults. The resolution must stay within 15 bits because a
// set top bit in the header's division field means SMPTE timing.
MidiFileWriter::MidiFileWriter(double sampleRate, double tempo, int ticksPerQuarter)
    : sampleRate_(isPositive(sampleRate) ? sampleRate : kDefaultSampleRate),
      tempo_(isPositive(tempo) ? tempo : kDefaultTempo),
      ticksPerQuarter_(ticksPerQuarter > 0 && ticksPerQuarter <= 0x7FFF ? ticksPerQuarter
                                                                         : kDefaultTicksPerQuarter)
{
}

void MidiFileWriter::setTimeSignature(int numerator, int denominator)
{
    const bool powerOfTwo = denominator > 0 && (denominator & (denominator - 1)) == 0;
    // Numerator and denominator power are each written as a single byte. A refused signature
    // leaves the previous one in place.
    if (numerator <= 0 || numerator > 255 || !powerOfTwo || denominator > 128) {
        return;
    }
    numerator_ = numerator;
    denominatorPower_ = log2OfPowerOfTwo(denominator);
}

void MidiFileWriter::add(int64_t samplePosition, uint8_t status, uint8_t data1, uint8_t data2)
{
    if (status < 0x80 || status >= 0xF0) {
        return;
    }
    MidiFileEvent event;
    event.samplePosition = samplePosition;
    event.bytes[0] = status;
    // A data byte with its top bit set would be read as a status byte and throw the rest of the
    // track out of step.
    event.bytes[1] = static_cast<uint8_t>(data1 & 0x7F);
    event.bytes[2] = static_cast<uint8_t>(data2 & 0x7F);
    events_.push_back(event);
}

// At 44100 Hz, 120 bpm and 960 ticks per quarter, sample 22050 gives 22050 * 120 * 960 / (60 *
// 44100) = 960, one quarter. Positions before the start collapse onto tick 0.
int64_t MidiFileWriter::tickForSample(int64_t samplePosition) const
{
    if (samplePosition <= 0) {
        return 0;
    }
    // Extended precision keeps the product exact for any realistic length, so the
    // rounding sees the true quotient.
    const long double ticks = static_cast<long double>(samplePosition) * tempo_ * ticksPerQuarter_ /
                              (60.0L * static_cast<long double>(sampleRate_));
    return std::llround(std::min(ticks, kMaxTick));
}

std::vector<uint8_t> MidiFileWriter::trackBytes() const
{
    std::vector<MidiFileEvent> sorted = events_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const MidiFileEvent& a, const MidiFileEvent& b) {
        return a.samplePosition < b.samplePosition;
    });

    std::vector<uint8_t> track;
    const double micros = std::round(60.0e6 / tempo_);
    // The limits are tested on the double, since casting an out-of-range value to uint32_t is
    // undefined. 120 bpm gives 500000.
    const uint32_t tempoMicros =
        micros < 1.0 ? 1u : micros > kMaxTempoMicros ? kMaxTempoMicros : static_cast<uint32_t>(micros);
    track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03});
    putBigEndian(track, tempoMicros, 3);
    // 24 MIDI clocks per metronome click, eight 32nd notes per quarter.
    track.insert(track.end(), {0x00, 0xFF, 0x58, 0x04, static_cast<uint8_t>(numerator_),
                               static_cast<uint8_t>(denominatorPower_), 24, 8});

    int64_t lastTick = 0;
    for (const MidiFileEvent& event : sorted) {
        const int64_t tick = tickForSample(event.samplePosition);
        // The events are sorted and the tick map never decreases, so the difference cannot be
        // negative and the cast is lossless.
        putDelta(track, static_cast<uint64_t>(tick - lastTick));
        lastTick = tick;
        track.insert(track.end(), event.bytes, event.bytes + 1 + dataByteCount(event.bytes[0]));
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    return track;
}

std::vector<uint8_t> MidiFileWriter::bytes() const
{
    const std::vector<uint8_t> track = trackBytes();
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
    // The header's length field counts its three 16-bit values, not the id or the length itself.
    putBigEndian(file, 6, 4);
    putBigEndian(file, 0, 2);  // format 0
    putBigEndian(file, 1, 2);  // one track
    putBigEndian(file, static_cast<uint32_t>(ticksPerQuarter_), 2);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    putBigEndian(file, static_cast<uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

bool MidiFileWriter::write(const std::string& path) const
{
    const std::vector<uint8_t> data = bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Closing flushes the buffer, so the state tested next also covers errors that appear only
    // then, as well as a failed open.
    out.close();
    return static_cast<bool>(out);
}
