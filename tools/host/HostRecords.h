// What the test host answers a plug-in, and what it records of the plug-in's calls.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/vst/VstAbi.h"

// The host's side of the conversation; a test changes any of it before or between calls.
struct HostAnswers {
    intptr_t version = kVstVersion;  // audioMasterVersion; 0 plays "no host"
    double sampleRate = 44100.0;
    int32_t blockSize = 512;
    bool hasTimeInfo = false;        // false: audioMasterGetTime answers 0
    VstTimeInfo timeInfo = {};
    std::string vendor = "Ostin Test Host Makers";
    std::string product = "Ostin Test Host";
    int32_t vendorVersion = 1;
    std::map<std::string, int32_t> canDo;  // texts not listed answer 0
};

// One MIDI event the plug-in sent, placed on the host's sample timeline.
struct RecordedMidiEvent {
    int64_t samplePosition = 0;  // block start + deltaFrames
    int32_t deltaFrames = 0;
    int32_t noteLength = 0;
    uint8_t bytes[4] = {0, 0, 0, 0};
};

struct RecordedAutomation {
    int32_t index = 0;
    float value = 0.0f;
};

enum class EditGesture { Begin, End };

struct RecordedEdit {
    int32_t index = 0;
    EditGesture gesture = EditGesture::Begin;
};

// A text answer with what the plug-in did to the buffer around it.
struct TextAnswer {
    intptr_t result = 0;
    std::string text;
    bool terminatedInside = false;  // a terminator lies within the call's limit
    bool untouchedBeyond = true;    // no byte at or past the limit changed
};
