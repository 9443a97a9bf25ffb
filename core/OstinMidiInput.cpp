// MIDI input: seven keys play their voices, controllers drive their assigned parameters,
// and controller learn teaches the assignment table.
#include <atomic>

#include "core/HostMidiEvents.h"
#include "core/Ostin.h"
#include "params/MidiAssignmentsFile.h"
#include "params/ParameterLayout.h"
#include "platform/os/SettingsFolder.h"

namespace {

constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kNoController = 255;
constexpr uint8_t kAllNotesOff = 123;
constexpr uint8_t kMonoOn = 126;

// The controller seen last while any instance of the process was learning.
std::atomic<uint8_t> lastLearnController{kNoController};

// The voice a key plays, or -1.
int voiceOfKey(uint8_t note)
{
    static constexpr uint8_t keys[Ostin::kVoices] = {60, 62, 64, 65, 67, 69, 71};
    for (int v = 0; v < Ostin::kVoices; ++v)
        if (keys[v] == note)
            return v;
    return -1;
}

// A controller number is a MIDI data byte; above 127 the message is broken, and 255 would
// pass for "none" in the learn logic.
bool isUsableController(uint8_t controller)
{
    return controller <= 127 && controller != kAllNotesOff && controller != kMonoOn;
}

}  // namespace

int32_t Ostin::processEvents(VstEvents* events)
{
    if (!handoff.enterAudio()) {
        holdMidi(events);
        return 1;
    }
    beginAudioCall();
    HostMidiEvents::forEach(events, [this](const MidiMessage& message) { receiveMidi(message); });
    handoff.leaveAudio();
    return 1;
}

// A program change waiting for this block comes first, then the settings and resets requested
// since the last block, then MIDI held back from a call that could not enter.
void Ostin::beginAudioCall()
{
    if (ProgramHandoff::Ticket* change = handoff.takePending()) {
        applyProgramChange(static_cast<const ProgramChange&>(*change));
        ProgramHandoff::markApplied(*change);
    }
    applyVoiceSettings();
    for (int32_t i = 0; i < heldMidiCount; ++i)
        receiveMidi(heldMidi[i]);
    heldMidiCount = 0;
}

// Audio thread, while another thread changes the program: the messages wait for the next call.
void Ostin::holdMidi(VstEvents* events)
{
    HostMidiEvents::forEach(events, [this](const MidiMessage& message) {
        if (heldMidiCount < kHeldMidi)
            heldMidi[heldMidiCount++] = message;
    });
}

void Ostin::receiveMidi(const MidiMessage& message)
{
    if (message.status == kNoteOn)
        playKey(message.data1 & 0x7F, message.data2 & 0x7F);
    else if (message.status == kControlChange && isUsableController(message.data1))
        onController(message.data1, message.data2);
}

// The network is not pulsed: a key plays its voice directly, MIDI Only or not.
void Ostin::playKey(uint8_t note, uint8_t velocity)
{
    const int voice = voiceOfKey(note);
    if (velocity == 0 || voice < 0)
        return;
    voices[voice].trigger(velocity / 127.0f);
    if (editorLink != nullptr)
        editorLink->flashNeuron(voice);
}

void Ostin::onController(uint8_t controller, uint8_t value)
{
    if (learning == 0) {
        // A data byte above 127 is broken MIDI; it must not push a value past 1.
        const float normalized = (value > 127 ? 127 : value) / 127.0f;
        for (const MidiAssignment& assignment : midiAssignments.parametersOf(controller))
            setParameter(assignment.parameter, normalized);
        return;
    }
    // The first message arms the controller, the same one again completes the assignment.
    if (lastLearnController.exchange(controller) != controller)
        return;
    const int32_t parameter = learnParameter;
    midiAssignments.assign(controller, parameter);
    saveMidiAssignmentTable();
    lastLearnController = kNoController;
    learning = 0;
    if (editorLink != nullptr)
        editorLink->highlightParameter(parameter, false);
}

void Ostin::startMidiLearn(int32_t index)
{
    if (index < 0 || index >= ostin::kParameterCount)
        return;
    if (learning == 0) {
        learnParameter = index;
        learning = 1;
        if (editorLink != nullptr)
            editorLink->highlightParameter(index, true);
        return;
    }
    const int32_t armed = learnParameter;
    if (armed != index) {
        if (editorLink != nullptr)
            editorLink->highlightParameter(armed, false);
        learnParameter = index;
        if (editorLink != nullptr)
            editorLink->highlightParameter(index, true);
        return;
    }
    // The armed parameter clicked again: forget all its controllers.
    midiAssignments.removeParameter(index);
    saveMidiAssignmentTable();
    if (editorLink != nullptr)
        editorLink->highlightParameter(index, false);
    learning = 0;
}

void Ostin::loadMidiAssignmentTable()
{
    loadMidiAssignments(midiAssignments, ensureSettingsFolder());
}

// The one file operation on the audio thread: a learn completed by a controller message.
void Ostin::saveMidiAssignmentTable()
{
    saveMidiAssignments(midiAssignments, ensureSettingsFolder(), &replaceFile);
}
