// Ostin: the effect object a host talks to; owns the parameters and (later) the whole engine.
#pragma once

#include <cstdint>
#include <memory>

#include "params/OstinParameterManager.h"
#include "platform/vst/AudioEffectX.h"

class Ostin : public AudioEffectX {
public:
    explicit Ostin(audioMasterCallback host);
    ~Ostin() override;

    // Host-facing operations, in the order of the base's slots.
    void suspend() override;                     // any thread, processing off
    void resume() override;                      // any thread: asks the host for MIDI
    void setSampleRate(float rate) override;     // any thread, processing off
    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;  // audio thread
    void setParameter(int32_t index, float value) override;  // any thread
    float getParameter(int32_t index) override;              // any thread
    void setProgram(int32_t program) override;                // any thread
    void setProgramName(const char* name) override;           // any thread
    void getProgramName(char* name) override;                 // any thread
    void getParameterLabel(int32_t index, char* label) override;    // any thread
    void getParameterDisplay(int32_t index, char* text) override;   // any thread
    void getParameterName(int32_t index, char* text) override;      // any thread: the short name
    int32_t getChunk(void** data, bool isPreset) override;                   // any thread
    int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override;  // any thread
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;  // any thread
    bool getOutputProperties(int32_t index, VstPinProperties* properties) override;    // any thread
    int32_t getNumMidiInputChannels() override;   // any thread
    int32_t getNumMidiOutputChannels() override;  // any thread
    int32_t processEvents(VstEvents* events) override;  // audio thread
    bool getEffectName(char* name) override;      // any thread
    bool getVendorString(char* text) override;    // any thread
    bool getProductString(char* text) override;   // any thread
    int32_t getVendorVersion() override;          // any thread
    int32_t canDo(const char* text) override;     // any thread
    VstPlugCategory getPlugCategory() override;   // any thread

    // Editor thread: the plain value of a parameter, 0 without a manager.
    float getPlainValue(int32_t index);
    // Any thread: the effect's parameter manager (may be null).
    OstinParameterManager* getParameterManager() { return parameters.get(); }

private:
    bool isParameterIndex(int32_t index) const;

    std::unique_ptr<OstinParameterManager> parameters;

    // Engine members (voices, mixer, FX delay, clock, neurons, programs) follow here.
};
