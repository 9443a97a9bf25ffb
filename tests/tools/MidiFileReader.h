// A small standard MIDI file parser for tests: header, tracks, events with absolute ticks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct MidiFileMessage {
    int64_t tick = 0;
    std::vector<uint8_t> bytes;  // status and data, or 0xFF, type, payload for meta events

    bool isMeta(uint8_t type) const { return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == type; }
    bool isNoteOn() const { return (bytes[0] & 0xF0) == 0x90 && bytes.size() == 3 && bytes[2] > 0; }
    bool isNoteOff() const
    {
        return bytes.size() == 3 && ((bytes[0] & 0xF0) == 0x80 || ((bytes[0] & 0xF0) == 0x90 && bytes[2] == 0));
    }
};

struct MidiFileContents {
    bool valid = false;
    std::string error;
    int format = -1;
    int trackCount = 0;
    int ticksPerQuarter = 0;
    std::vector<std::vector<MidiFileMessage>> tracks;

    // Tempo meta event of the first track in microseconds per quarter, or 0.
    uint32_t tempoMicros() const;
    std::vector<MidiFileMessage> channelMessages() const;
};

MidiFileContents parseMidiFile(const std::vector<uint8_t>& data);
MidiFileContents readMidiFile(const std::filesystem::path& path);
