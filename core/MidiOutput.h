// MIDI out of the sequencer: one note-on per firing and its note-off after the gate length.
#pragma once

#include <cstdint>

#include "platform/vst/VstAbi.h"

// Audio thread only. Each event goes out alone in a list built in place, so sending
// allocates nothing; the receiver copies what it needs before the call returns.
class MidiOutput {
public:
    static constexpr int kVoices = 7;
    using Sender = void (*)(void* context, VstEvents* events);

    MidiOutput();

    // Without a sender nothing is sent, but the countdowns still run.
    void setSender(Sender sendEvents, void* context);

    // A pending note of the voice is ended first, at the same delta. A length below one
    // sample still gets its note-off, in the same sample.
    void sendNoteOn(int voice, int32_t delta, int32_t length, uint8_t note, uint8_t velocity);
    void sendNoteOff(int voice, int32_t delta);

    // Once per sample after the outputs: counts down and ends the notes that are due.
    void countDown(int32_t delta)
    {
        if (pending != 0 && now >= nextDue)
            endDueNotes(delta);
        ++now;
    }

    // countDown for `samples` samples in which no note can end.
    bool hasPendingNotes() const { return pending != 0; }
    void skip(int32_t samples) { now += samples; }
    // How many of the next `limit` samples end no note.
    int32_t samplesUntilDue(int32_t limit) const
    {
        if (pending == 0 || nextDue - now >= limit)
            return limit;
        return nextDue > now ? static_cast<int32_t>(nextDue - now) : 0;
    }

    // Samples until the voice's note-off, counting this one; 0 when none is pending.
    int32_t getCountdown(int voice) const
    {
        return (pending >> voice & 1u) != 0 ? static_cast<int32_t>(dueAt[voice] - now + 1) : 0;
    }
    uint8_t getSentNote(int voice) const { return sentNote[voice]; }

private:
    void endDueNotes(int32_t delta);
    void findNextDue();
    void send(uint8_t status, uint8_t note, uint8_t velocity, int32_t delta);

    // The countdowns as the samples at which they end, so a sample costs one comparison.
    int64_t now = 0;                  // samples counted so far
    int64_t dueAt[kVoices] = {};      // the sample whose countdown ends the voice's note
    int64_t nextDue = INT64_MAX;      // the earliest of them
    uint8_t pending = 0;              // bit v: voice v has a note-off to come
    uint8_t sentNote[kVoices] = {};
    Sender sender = nullptr;
    void* senderContext = nullptr;
    VstMidiEvent event{};
    VstEvents list{};
};
