// An Ostin built in-process with a recording host callback, for the engine entry points a
// host cannot reach (connections, copy and paste) and for tests that need the object itself.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Ostin.h"

struct HarnessMidiEvent {
    int64_t sample;  // block start + deltaFrames
    uint8_t status;
    uint8_t note;
    uint8_t velocity;
};

struct HarnessAutomation {
    int32_t index;
    float value;
};

class EngineHarness {
public:
    static constexpr int kOutputs = 16;
    static constexpr int kInitProgram = 41;

    explicit EngineHarness(int32_t maxBlock = 4096);
    ~EngineHarness();

    Ostin& effect() { return *plugin; }

    // The time information answered to the plug-in; null answers "none".
    void setTimeInfo(const VstTimeInfo* info);

    void setParameter(int32_t index, float value) { plugin->setParameter(index, value); }
    // Normalized value of a plain value for a linear parameter with this range.
    static float linear(double plain, double min, double max) { return static_cast<float>((plain - min) / (max - min)); }

    // Renders frames (at most maxBlock) into the owned outputs; the clock keeps its position.
    void process(int32_t frames);
    // Renders frames in blocks of blockSize, appending output channel to a whole signal.
    std::vector<float> render(int32_t frames, int32_t blockSize, int channel);
    const float* output(int channel) const { return outputs[channel].data(); }
    int64_t blockStart() const { return nextBlockStart; }

    std::vector<HarnessMidiEvent> midi;
    std::vector<HarnessAutomation> automation;

private:
    static intptr_t VSTCALLBACK callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                         void* ptr, float opt);
    intptr_t answer(int32_t opcode, int32_t index, void* ptr, float opt);

    std::unique_ptr<Ostin> plugin;
    std::vector<std::vector<float>> outputs;
    std::vector<float*> outputPointers;
    int32_t maxFrames;
    int64_t currentBlockStart = 0;
    int64_t nextBlockStart = 0;
    bool hasTime = false;
    VstTimeInfo time{};
};
