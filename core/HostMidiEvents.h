// Walks a host's event list and yields its MIDI messages, whatever the list holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/vst/VstAbi.h"

struct MidiMessage {
    uint8_t status;  // channel bits removed
    uint8_t data1;
    uint8_t data2;
};

class HostMidiEvents {
public:
    // No host sends more in one block; a larger count is a broken list, read no further.
    static constexpr int32_t kMaxEvents = 4096;
    // Hosts count byteSize with or without the type and byteSize fields; either way an
    // event of this size holds midiData.
    static constexpr int32_t kMinMidiByteSize = 24;

    // Calls visit(MidiMessage) for each MIDI event in list order. Null lists and entries,
    // counts below 1, short events and other event types are skipped.
    template <typename Visit>
    static void forEach(const VstEvents* events, Visit&& visit)
    {
        if (events == nullptr || events->numEvents <= 0)
            return;
        const int32_t count = events->numEvents < kMaxEvents ? events->numEvents : kMaxEvents;
        // The list is declared with two entries and allocated with numEvents: read the
        // entries by address, not by indexing past the declared array.
        const auto* entries = reinterpret_cast<const unsigned char*>(events) + offsetof(VstEvents, events);
        for (int32_t i = 0; i < count; ++i) {
            const VstEvent* event = nullptr;
            std::memcpy(&event, entries + static_cast<size_t>(i) * sizeof event, sizeof event);
            if (event == nullptr || event->type != kVstMidiType || event->byteSize < kMinMidiByteSize)
                continue;
            const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
            visit(MidiMessage{static_cast<uint8_t>(midi->midiData[0] & 0xF0),
                              static_cast<uint8_t>(midi->midiData[1]),
                              static_cast<uint8_t>(midi->midiData[2])});
        }
    }
};
