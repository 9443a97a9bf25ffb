// Base of a VST 2.4 effect: keeps the AEffect record and maps the version-1 opcodes to virtuals.
#pragma once

#include <cstdint>

#include "platform/vst/VstAbi.h"

class AEffEditor;

class AudioEffect {
public:
    AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams);
    virtual ~AudioEffect();
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // Any thread: the opcode-to-method mapping; arguments have been checked by the entry.
    virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    // Any thread (effOpen / effClose).
    virtual void open();
    virtual void close();
    // Any thread, processing off: effMainsChanged 0 / 1.
    virtual void suspend();
    virtual void resume();
    // Any thread, processing off. Overrides call the base so getSampleRate stays current.
    virtual void setSampleRate(float rate);
    virtual void setBlockSize(int32_t size);

    // Audio thread: frames > 0, every output channel non-null, denormals flushed.
    virtual void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) = 0;
    // Audio thread: not offered (no flag); writes silence for hosts that call it anyway.
    virtual void processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames);

    // Any thread: index is within 0 .. numParams - 1 when it comes from the host.
    virtual void setParameter(int32_t index, float value);
    virtual float getParameter(int32_t index);

    // Any thread: program selection and names (text buffers hold kVstMaxProgNameLen bytes).
    virtual void setProgram(int32_t program);
    virtual int32_t getProgram();
    virtual void setProgramName(const char* name);
    virtual void getProgramName(char* name);

    // Any thread: parameter texts; the buffer takes kVstMaxParamStrLen characters plus terminator.
    virtual void getParameterLabel(int32_t index, char* label);
    virtual void getParameterDisplay(int32_t index, char* text);
    virtual void getParameterName(int32_t index, char* text);

    // Any thread: state as an opaque block owned by the effect; isPreset true for one program.
    virtual int32_t getChunk(void** data, bool isPreset = false);
    virtual int32_t setChunk(void* data, int32_t byteSize, bool isPreset = false);

    // Takes ownership (the effect deletes it) and sets or clears effFlagsHasEditor.
    void setEditor(AEffEditor* newEditor);
    AEffEditor* getEditor() const { return editor; }

    // Editor thread: a parameter change made by the user, reported to the host.
    virtual void setParameterAutomated(int32_t index, float value);
    // Editor thread: brackets a user gesture on parameter index.
    void beginEdit(int32_t index);
    void endEdit(int32_t index);

    AEffect* getAeffect() { return &cEffect; }
    float getSampleRate() const { return sampleRate; }
    int32_t getBlockSize() const { return blockSize; }
    int32_t getCurrentProgram() const { return curProgram; }
    int32_t getNumPrograms() const { return cEffect.numPrograms; }
    int32_t getNumParams() const { return cEffect.numParams; }
    audioMasterCallback getHostCallback() const { return audioMaster; }

    // AEffect setters, used by constructors.
    void setNumInputs(int32_t inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(int32_t outputs) { cEffect.numOutputs = outputs; }
    void setUniqueID(int32_t id) { cEffect.uniqueID = id; }
    void setInitialDelay(int32_t delay) { cEffect.initialDelay = delay; }
    void isSynth(bool state = true) { setFlag(effFlagsIsSynth, state); }
    void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }
    void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
    void canDoubleReplacing(bool state = true) { setFlag(effFlagsCanDoubleReplacing, state); }

protected:
    // Calls the host; 0 when there is no host callback.
    intptr_t callHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f) const;

    audioMasterCallback audioMaster;
    AEffEditor* editor = nullptr;
    float sampleRate = 44100.0f;
    int32_t blockSize = 1024;
    int32_t curProgram = 0;
    AEffect cEffect;

private:
    void setFlag(int32_t flag, bool state);
    intptr_t dispatchEditor(int32_t opcode, intptr_t value, void* ptr);

    // The C entry points the host calls; they live in AudioEffectEntry.cpp.
    static AudioEffect* fromAEffect(AEffect* effect);
    static intptr_t VSTCALLBACK dispatchEntry(AEffect* effect, int32_t opcode, int32_t index,
                                              intptr_t value, void* ptr, float opt);
    static void VSTCALLBACK processEntry(AEffect* effect, float** inputs, float** outputs,
                                         int32_t sampleFrames);
    static void VSTCALLBACK processReplacingEntry(AEffect* effect, float** inputs, float** outputs,
                                                  int32_t sampleFrames);
    static void VSTCALLBACK processDoubleReplacingEntry(AEffect* effect, double** inputs,
                                                        double** outputs, int32_t sampleFrames);
    static void VSTCALLBACK setParameterEntry(AEffect* effect, int32_t index, float value);
    static float VSTCALLBACK getParameterEntry(AEffect* effect, int32_t index);
};
