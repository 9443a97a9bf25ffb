// Note-on, note-off and the note-off countdowns of the sequencer's MIDI output.
#include "core/MidiOutput.h"

namespace {
constexpr uint8_t kNoteOn = 0x90;   // channel 1
constexpr uint8_t kNoteOff = 0x80;  // channel 1
constexpr uint8_t kNoteOffVelocity = 64;

bool isVoice(int voice) { return voice >= 0 && voice < MidiOutput::kVoices; }
}  // namespace

MidiOutput::MidiOutput()
{
    list.numEvents = 1;
    list.reserved = 0;
    // The list keeps pointing at this object's own event, so send() only refills that event; a
    // copied MidiOutput would still point at the original's.
    list.events[0] = reinterpret_cast<VstEvent*>(&event);
    list.events[1] = nullptr;
}

void MidiOutput::setSender(Sender sendEvents, void* context)
{
    sender = sendEvents;
    senderContext = context;
}

void MidiOutput::sendNoteOn(int voice, int32_t delta, int32_t length, uint8_t note, uint8_t velocity)
{
    if (!isVoice(voice))
        return;
    if ((pending >> voice & 1u) != 0)
        sendNoteOff(voice, delta);
    // The note-on's own sample counts: at now = 100, length 4 is due at 103, and length 1 or less
    // at 100.
    dueAt[voice] = now + (length > 1 ? length : 1) - 1;
    pending = static_cast<uint8_t>(pending | (1u << voice));
    // A new note can only bring the earliest end forward, so no rescan is needed.
    if (dueAt[voice] < nextDue)
        nextDue = dueAt[voice];
    sentNote[voice] = note;
    send(kNoteOn, note, velocity, delta);
}

void MidiOutput::sendNoteOff(int voice, int32_t delta)
{
    if (!isVoice(voice))
        return;
    // The bit must be cleared before findNextDue(), or the ended note would still count as the
    // earliest.
    pending = static_cast<uint8_t>(pending & ~(1u << voice));
    findNextDue();
    // Pending is not checked here, so a voice with no note due still sends a note-off for its last
    // sent note.
    send(kNoteOff, sentNote[voice], kNoteOffVelocity, delta);
}

void MidiOutput::endDueNotes(int32_t delta)
{
    for (int voice = 0; voice < kVoices; ++voice)
        if ((pending >> voice & 1u) != 0 && dueAt[voice] <= now)
            sendNoteOff(voice, delta);
}

void MidiOutput::findNextDue()
{
    // With nothing pending this stays, so the next note-on always sets nextDue.
    nextDue = INT64_MAX;
    for (int voice = 0; voice < kVoices; ++voice)
        if ((pending >> voice & 1u) != 0 && dueAt[voice] < nextDue)
            nextDue = dueAt[voice];
}

void MidiOutput::send(uint8_t status, uint8_t note, uint8_t velocity, int32_t delta)
{
    if (sender == nullptr)
        return;
    event = VstMidiEvent{};
    event.type = kVstMidiType;
    event.byteSize = static_cast<int32_t>(sizeof(VstMidiEvent));
    event.deltaFrames = delta;
    event.flags = kVstMidiEventIsRealtime;
    event.midiData[0] = static_cast<char>(status);
    // MIDI data bytes have seven bits: 200 goes out as 72.
    event.midiData[1] = static_cast<char>(note & 0x7F);
    event.midiData[2] = static_cast<char>(velocity & 0x7F);
    sender(senderContext, &list);
}
