// The in-process host of EngineHarness: version, time information, MIDI and automation.
#include "tests/core/EngineHarness.h"

#include <algorithm>
#include <limits>

namespace {
// Plays the host for one plug-in instance: callback() finds the harness a call belongs to, and
// answer() serves the time information and records MIDI and automation. The harness is found
// through resvd1 of the effect, or through this pointer while the plug-in's constructor runs,
// before resvd1 can be set. process() keeps the sample clock that gives recorded MIDI its absolute
// position.
thread_local EngineHarness* constructing = nullptr;
}

EngineHarness::EngineHarness(int32_t maxBlock) : maxFrames(maxBlock)
{
    constructing = this;
    plugin = std::make_unique<Ostin>(&EngineHarness::callback);
    constructing = nullptr;
    plugin->getAeffect()->resvd1 = reinterpret_cast<intptr_t>(this);
    outputs.assign(kOutputs, std::vector<float>(static_cast<size_t>(maxBlock), 0.0f));
    // Taken once: the channel vectors are not resized afterwards, so the pointers stay valid.
    for (auto& channel : outputs)
        outputPointers.push_back(channel.data());
    plugin->setSampleRate(44100.0f);
    plugin->resume();
    // Factory program 42, the Init kit: seven equal voices, voice 0 muted, no connections.
    plugin->setProgram(kInitProgram);
}

EngineHarness::~EngineHarness() { plugin->suspend(); }

void EngineHarness::setTimeInfo(const VstTimeInfo* info)
{
    hasTime = info != nullptr;
    if (hasTime)
        time = *info;
}

void EngineHarness::process(int32_t frames)
{
    frames = std::min(frames, maxFrames);
    // NaN marks samples the plug-in leaves unwritten, which would otherwise pass for silence or
    // for the previous block.
    for (auto& channel : outputs)
        std::fill(channel.begin(), channel.end(), std::numeric_limits<float>::quiet_NaN());
    // Events sent during the call below are stamped with this start plus their delta, so the clock
    // moves on only afterwards.
    currentBlockStart = nextBlockStart;
    plugin->processReplacing(nullptr, outputPointers.data(), frames);
    nextBlockStart += frames;
}

std::vector<float> EngineHarness::render(int32_t frames, int32_t blockSize, int channel)
{
    std::vector<float> signal;
    signal.reserve(static_cast<size_t>(frames));
    while (frames > 0) {
        // The last block takes the remainder: 12000 frames in blocks of 512 end with one of 224.
        const int32_t n = std::min(frames, blockSize);
        process(n);
        signal.insert(signal.end(), outputs[channel].begin(), outputs[channel].begin() + n);
        frames -= n;
    }
    return signal;
}

intptr_t VSTCALLBACK EngineHarness::callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t,
                                             void* ptr, float opt)
{
    // Answered before looking for an instance, so it works with a null effect too.
    if (opcode == audioMasterVersion)
        return kVstVersion;
    EngineHarness* self = effect != nullptr && effect->resvd1 != 0
                              ? reinterpret_cast<EngineHarness*>(effect->resvd1)
                              : constructing;
    return self != nullptr ? self->answer(opcode, index, ptr, opt) : 0;
}

intptr_t EngineHarness::answer(int32_t opcode, int32_t index, void* ptr, float opt)
{
    switch (opcode) {
    case audioMasterGetTime: return hasTime ? reinterpret_cast<intptr_t>(&time) : 0;
    case audioMasterProcessEvents: {
        const auto* events = static_cast<const VstEvents*>(ptr);
        for (int32_t i = 0; i < events->numEvents; ++i) {
            const auto* e = reinterpret_cast<const VstMidiEvent*>(events->events[i]);
            midi.push_back({currentBlockStart + e->deltaFrames, static_cast<uint8_t>(e->midiData[0]),
                            static_cast<uint8_t>(e->midiData[1]), static_cast<uint8_t>(e->midiData[2])});
        }
        return 1;
    }
    case audioMasterAutomate: automation.push_back({index, opt}); return 1;
    case audioMasterWantMidi: return 1;
    default: return 0;
    }
}
