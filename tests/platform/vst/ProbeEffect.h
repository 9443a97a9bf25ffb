// A test effect that records which virtuals the entry points reached, and can misbehave on demand.
#pragma once

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/vst/AEffEditor.h"
#include "platform/vst/AudioEffectX.h"

// Lets tests see which AudioEffectX virtuals were reached and with what arguments. The overridden
// calls pass through touch() first, which counts them and throws when throwing is set; after that
// they store their arguments in the last... fields or hand out canned answers. Tests set the
// public answer fields before a call and read the recorded ones after it. Both the effect and the
// editor below report their destruction through a flag owned by the test, which must outlive them.
class ProbeEffect : public AudioEffectX {
public:
    static constexpr int32_t kPrograms = 4;
    static constexpr int32_t kParams = 10;

    explicit ProbeEffect(audioMasterCallback host, bool* destroyed = nullptr)
        : AudioEffectX(host, kPrograms, kParams), destroyedFlag(destroyed)
    {
        // Four outputs match the fixed channel loop in processReplacing, which ignores its inputs.
        setNumInputs(0);
        setNumOutputs(4);
    }
    ~ProbeEffect() override
    {
        if (destroyedFlag != nullptr)
            *destroyedFlag = true;
    }

    int32_t calls = 0;
    bool throwing = false;
    // With its terminator this makes writeAnswer copy 101 bytes, so the receiving buffer needs at
    // least that much room unless the test sets a shorter answer.
    std::string answerText = std::string(100, 'w');  // longer than any limit
    std::string lastText;
    // No parameter index or normalized value equals -100, so an untouched field can be told from a
    // recorded one.
    int32_t lastIndex = -100;
    float lastValue = -100.0f;
    float parameterAnswer = 0.5f;
    float lastSampleRate = 0.0f;

    // Needs four valid channel pointers with sampleFrames floats behind each. A count of zero
    // writes nothing but is still counted as a call.
    void processReplacing(float**, float** outputs, int32_t sampleFrames) override
    {
        touch();
        for (int32_t channel = 0; channel < 4; ++channel)
            for (int32_t frame = 0; frame < sampleFrames; ++frame)
                outputs[channel][frame] = 0.0f;
    }
    // Does not forward to the base class; the value lives in lastValue alone, and getParameter
    // keeps answering parameterAnswer whatever was set.
    void setParameter(int32_t index, float value) override
    {
        touch();
        lastIndex = index;
        lastValue = value;
    }
    float getParameter(int32_t index) override
    {
        touch();
        lastIndex = index;
        return parameterAnswer;
    }
    void setSampleRate(float rate) override
    {
        touch();
        lastSampleRate = rate;
        // Forwarded so that the base class learns the rate too. When throwing is set, touch()
        // leaves before this, and neither lastSampleRate nor the base changes.
        AudioEffectX::setSampleRate(rate);
    }
    void setProgram(int32_t program) override
    {
        touch();
        AudioEffectX::setProgram(program);
    }
    void getParameterName(int32_t index, char* text) override { writeAnswer(index, text); }
    void getParameterLabel(int32_t index, char* text) override { writeAnswer(index, text); }
    void getParameterDisplay(int32_t index, char* text) override { writeAnswer(index, text); }
    void getProgramName(char* text) override { writeAnswer(0, text); }
    bool getProgramNameIndexed(int32_t, int32_t index, char* text) override { return writeAnswer(index, text); }
    bool getEffectName(char* text) override { return writeAnswer(0, text); }
    bool getVendorString(char* text) override { return writeAnswer(0, text); }
    bool getProductString(char* text) override { return writeAnswer(0, text); }
    void setProgramName(const char* text) override { readText(text); }
    int32_t canDo(const char* text) override
    {
        readText(text);
        return 1;
    }
    bool getOutputProperties(int32_t index, VstPinProperties* properties) override
    {
        touch();
        lastIndex = index;
        // The last of the four outputs, index 3, plays the refusing pin: the call is recorded but
        // properties stays untouched.
        if (index == 3)
            return false;
        std::memset(properties->label, 'L', sizeof(properties->label));  // unterminated on purpose
        properties->flags = 3;
        return true;
    }
    int32_t processEvents(VstEvents*) override
    {
        touch();
        return 1;
    }

private:
    void touch()
    {
        // Counted before the throw, so a call that fails still shows up in calls.
        ++calls;
        if (throwing)
            throw std::runtime_error("probe");
    }
    bool writeAnswer(int32_t index, char* text)
    {
        touch();
        lastIndex = index;
        // The length comes from answerText, not from the target, and the extra byte carries the
        // terminator.
        std::memcpy(text, answerText.c_str(), answerText.size() + 1);
        return true;
    }
    void readText(const char* text)
    {
        touch();
        // Builds a string from the pointer, so text must be non-null and terminated.
        lastText = text;
    }

    bool* destroyedFlag;
};

// An editor that remembers what the host asked of it.
class ProbeEditor : public AEffEditor {
public:
    explicit ProbeEditor(AudioEffect* owner, bool* destroyed) : AEffEditor(owner), destroyedFlag(destroyed) {}
    // Unlike ProbeEffect, the flag is written without a null check, so every editor needs one.
    ~ProbeEditor() override { *destroyedFlag = true; }
    // Hands out a pointer to the editor's own area, which is valid only as long as the editor
    // lives.
    bool getRect(ERect** rect) override
    {
        *rect = &area;
        return true;
    }
    void* parent() const { return systemWindow; }
    ERect area = {0, 0, 425, 451};

private:
    bool* destroyedFlag;
};
