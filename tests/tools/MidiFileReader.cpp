// A small standard MIDI file parser for tests: header, tracks, events with absolute ticks.
#include "tests/tools/MidiFileReader.h"

#include <fstream>
#include <iterator>

namespace {

// Turns the bytes of a MIDI file into tracks of messages with absolute ticks, and is strict so
// that tests notice malformed output. parseMidiFile reads the header, then gives each track chunk
// its own ByteCursor, limited to that chunk, for parseTrack to consume. A cursor never reads past
// its end: it returns zeros and latches ok() to false, so callers may read several fields and
// check once. The cursor refers to the caller's data without copying it, so the data must outlive
// it.
class ByteCursor {
public:
    ByteCursor(const std::vector<uint8_t>& data, size_t begin, size_t end) : data_(data), at_(begin), end_(end) {}

    bool atEnd() const { return at_ >= end_; }
    size_t position() const { return at_; }
    bool ok() const { return ok_; }

    uint8_t byte()
    {
        if (at_ >= end_) {
            ok_ = false;
            return 0;
        }
        return data_[at_++];
    }
    uint32_t bigEndian(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = value << 8 | byte();
        }
        return value;
    }
    // Each byte adds seven bits, and a set high bit means another follows: 0x83 0x60 gives 3 * 128
    // + 96 = 480. At the end of the data byte() returns 0, which also ends the loop.
    uint32_t variableLength()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = byte();
            value = value << 7 | (b & 0x7F);
            if ((b & 0x80) == 0) {
                return value;
            }
        }
        ok_ = false;  // more than four bytes
        return value;
    }
    std::string text(int count)
    {
        std::string result;
        for (int i = 0; i < count; ++i) {
            result.push_back(static_cast<char>(byte()));
        }
        return result;
    }

private:
    const std::vector<uint8_t>& data_;
    size_t at_;
    size_t end_;
    bool ok_ = true;
};

// Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
// messages two. The low four bits are the channel and play no part.
int dataLength(uint8_t status)
{
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Succeeds only when an end-of-track event is the very last thing in the chunk. That event is
// stored in the track like the others.
bool parseTrack(ByteCursor& in, std::vector<MidiFileMessage>& track, std::string& error)
{
    int64_t tick = 0;
    // Last channel status seen, for events that omit theirs; 0 means none yet.
    uint8_t running = 0;
    while (!in.atEnd() && in.ok()) {
        // The file stores the distance from the previous event; summing gives absolute ticks.
        tick += in.variableLength();
        MidiFileMessage message;
        message.tick = tick;
        uint8_t status = in.byte();
        if (status == 0xFF) {
            const uint8_t type = in.byte();
            const uint32_t length = in.variableLength();
            message.bytes = {status, type};
            // Checking ok() stops a false length early instead of appending millions of zeros.
            for (uint32_t i = 0; i < length && in.ok(); ++i) {
                message.bytes.push_back(in.byte());
            }
            track.push_back(message);
            if (type == 0x2F) {
                if (!in.atEnd()) {
                    error = "bytes after end of track";
                }
                return error.empty() && in.ok();
            }
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            error = "unexpected system exclusive event";
            return false;
        }
        // Running status: the byte just read is already the first data byte. After 0x90 60 100, an
        // event of 60 0 becomes {0x90, 60, 0}.
        if (status < 0x80) {
            if (running == 0) {
                error = "data byte without status";
                return false;
            }
            message.bytes = {running, status};
            status = running;
        } else {
            running = status;
            message.bytes = {status, in.byte()};
        }
        if (dataLength(status) == 2 && message.bytes.size() == 2) {
            message.bytes.push_back(in.byte());
        }
        track.push_back(message);
    }
    // The loop got here without an end-of-track event, either at a clean event boundary or in the
    // middle of an event.
    error = in.ok() ? "track without end-of-track event" : "track cut short";
    return false;
}

}  // namespace

uint32_t MidiFileContents::tempoMicros() const
{
    if (tracks.empty()) {
        return 0;
    }
    for (const MidiFileMessage& m : tracks[0]) {
        // The payload length is not stored in bytes, so five means 0xFF, 0x51 and three payload
        // bytes. 07 A1 20 gives 500000, which is 120 bpm.
        if (m.isMeta(0x51) && m.bytes.size() == 5) {
            return static_cast<uint32_t>(m.bytes[2]) << 16 | m.bytes[3] << 8 | m.bytes[4];
        }
    }
    return 0;
}

// Lists the tracks one after the other and does not merge them by tick, so time order holds only
// within a track.
std::vector<MidiFileMessage> MidiFileContents::channelMessages() const
{
    std::vector<MidiFileMessage> result;
    for (const auto& track : tracks) {
        for (const MidiFileMessage& m : track) {
            if (m.bytes[0] >= 0x80 && m.bytes[0] < 0xF0) {
                result.push_back(m);
            }
        }
    }
    return result;
}

// On failure valid stays false, while the header fields and tracks read so far remain in the
// result.
MidiFileContents parseMidiFile(const std::vector<uint8_t>& data)
{
    MidiFileContents result;
    ByteCursor header(data, 0, data.size());
    if (header.text(4) != "MThd" || header.bigEndian(4) != 6) {
        result.error = "no MThd header of length 6";
        return result;
    }
    result.format = static_cast<int>(header.bigEndian(2));
    result.trackCount = static_cast<int>(header.bigEndian(2));
    result.ticksPerQuarter = static_cast<int>(header.bigEndian(2));
    size_t at = header.position();
    for (int t = 0; t < result.trackCount; ++t) {
        ByteCursor chunk(data, at, data.size());
        if (chunk.text(4) != "MTrk") {
            result.error = "no MTrk chunk";
            return result;
        }
        const uint32_t length = chunk.bigEndian(4);
        const size_t begin = chunk.position();
        // Comparing with the bytes left avoids an overflow in begin + length; begin cannot exceed
        // data.size(), so the subtraction does not wrap.
        if (!chunk.ok() || length > data.size() - begin) {
            result.error = "track length runs past the file";
            return result;
        }
        ByteCursor body(data, begin, begin + length);
        result.tracks.emplace_back();
        if (!parseTrack(body, result.tracks.back(), result.error)) {
            return result;
        }
        at = begin + length;
    }
    if (at != data.size()) {
        result.error = "bytes after the last track";
        return result;
    }
    // Catches a header that ended inside its last three fields, which were then read as zeros.
    result.valid = header.ok();
    return result;
}

MidiFileContents readMidiFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives empty data, which parseMidiFile refuses for its missing
    // MThd. The extra parentheses keep this from being read as a function declaration.
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseMidiFile(data);
}
