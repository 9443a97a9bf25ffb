// An in-process VST 2.4 host for tests and the command-line renderer: loads a binary by path
// and drives one instance of it, answering its callbacks and recording what it sends.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/vst/VstAbi.h"
#include "tools/host/HostRecords.h"
#include "tools/host/PluginLibrary.h"

class TestHost {
public:
    static constexpr std::size_t kTextBufferBytes = 256;
    static constexpr int32_t kMaxChannels = 64;

    TestHost() = default;
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // The answers given to the plug-in; change them before load or between calls.
    HostAnswers& answers() { return answers_; }
    void setTimeInfo(const VstTimeInfo& info);
    void clearTimeInfo();

    // Loads the binary and calls VSTPluginMain; false when either fails or it returns null.
    bool load(const std::string& path);
    AEffect* effect() const { return effect_; }
    const std::string& error() const { return error_; }

    // effOpen, sample rate and block size from the answers, then mains on.
    void open();
    // Mains off and effClose; the instance is gone afterwards.
    void close();
    void suspend();
    void resume();

    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f);

    // MIDI for the next process call, deltaFrames into that block.
    void queueMidi(int32_t deltaFrames, uint8_t status, uint8_t data1, uint8_t data2);
    // Sends the queued MIDI (effProcessEvents), then renders frames into the owned outputs,
    // which are filled with NaN first so unwritten samples show.
    void process(int32_t frames);
    int32_t outputCount() const { return static_cast<int32_t>(outputs_.size()); }
    const float* output(int32_t channel) const;
    // Sample position of the next block on the host's timeline.
    int64_t blockStart() const { return blockStart_; }

    void setParameter(int32_t index, float value);
    float getParameter(int32_t index);

    // Text queries into a buffer of kTextBufferBytes; limit is the bytes the call may use.
    TextAnswer queryText(int32_t opcode, int32_t index, std::size_t limit, intptr_t value = 0);
    std::string parameterName(int32_t index);
    std::string parameterLabel(int32_t index);
    std::string parameterDisplay(int32_t index);
    // The program chunk (true) or the bank chunk (false), copied; empty when the plug-in gives none.
    std::vector<uint8_t> chunk(bool program);
    std::string programName();
    std::string programNameIndexed(int32_t index);
    std::string effectName();
    std::string vendorString();
    std::string productString();
    intptr_t canDo(const char* text);

    // Recorded calls of the plug-in, oldest first.
    std::vector<RecordedMidiEvent> midiOut() const;
    std::vector<RecordedAutomation> automation() const;
    std::vector<RecordedEdit> edits() const;
    int32_t lastTimeRequestFlags() const;
    // How often the plug-in called the host with this opcode.
    int32_t callCount(int32_t opcode) const;
    int32_t totalCallCount() const;
    void clearRecords();

private:
    static intptr_t VSTCALLBACK callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                         void* ptr, float opt);
    intptr_t answer(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    void recordEvents(const VstEvents* events);
    void sendQueuedMidi();
    void prepareBuffers(int32_t frames);

    HostAnswers answers_;
    PluginLibrary library_;
    AEffect* effect_ = nullptr;
    std::string error_;

    std::vector<std::vector<float>> outputs_;
    std::vector<std::vector<float>> inputs_;
    std::vector<float*> outputPointers_;
    std::vector<float*> inputPointers_;
    std::vector<VstMidiEvent> queuedMidi_;
    int64_t blockStart_ = 0;

    mutable std::mutex recordsMutex_;  // the plug-in may call from its editor or audio thread
    std::vector<RecordedMidiEvent> midiOut_;
    std::vector<RecordedAutomation> automation_;
    std::vector<RecordedEdit> edits_;
    std::map<int32_t, int32_t> callCounts_;
    int32_t lastTimeRequestFlags_ = 0;
};
