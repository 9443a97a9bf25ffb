// VST 2.x effect: the version-2 opcodes as virtuals, plus time info, MIDI and host queries.
#pragma once

#include <cstdint>

#include "platform/vst/AudioEffect.h"

class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams);
    ~AudioEffectX() override;

    // Any thread: the version-1 mapping plus the opcodes below.
    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;

    // Audio thread, just before the block the events belong to; events is never null.
    virtual int32_t processEvents(VstEvents* events);

    // Any thread: parameter properties; index within 0 .. numParams - 1.
    virtual bool canParameterBeAutomated(int32_t index);
    virtual bool string2parameter(int32_t index, const char* text);

    // Any thread: program names by index (buffer of kVstMaxProgNameLen bytes).
    virtual bool getProgramNameIndexed(int32_t category, int32_t index, char* text);

    // Any thread: pin descriptions; index within the input or output count.
    virtual bool getInputProperties(int32_t index, VstPinProperties* properties);
    virtual bool getOutputProperties(int32_t index, VstPinProperties* properties);

    // Any thread: identity. Buffers hold kVstMaxEffectNameLen, kVstMaxVendorStrLen and
    // kVstMaxProductStrLen bytes.
    virtual VstPlugCategory getPlugCategory();
    virtual bool getEffectName(char* name);
    virtual bool getVendorString(char* text);
    virtual bool getProductString(char* text);
    virtual int32_t getVendorVersion();
    virtual int32_t getVstVersion();
    // Any thread: 1 can do, -1 cannot, 0 do not know; text is never null from the host.
    virtual int32_t canDo(const char* text);
    virtual intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt);
    virtual int32_t getTailSize();
    virtual bool setBypass(bool onOff);

    // Any thread.
    virtual int32_t getNumMidiInputChannels();
    virtual int32_t getNumMidiOutputChannels();
    virtual bool beginSetProgram();
    virtual bool endSetProgram();
    virtual int32_t startProcess();
    virtual int32_t stopProcess();

    // Audio thread: the host's transport for the request flags; null when the host has none.
    VstTimeInfo* getTimeInfo(int32_t filter);
    // Audio thread: MIDI out; true when the host took the events.
    bool sendVstEventsToHost(VstEvents* events);
    // Any thread (resume): asks the host for MIDI input.
    void wantEvents(int32_t filter = 1);
    // Any thread: host capability query, 1 / -1 / 0 as for canDo.
    int32_t canHostDo(const char* text) const;
    bool getHostVendorString(char* text) const;
    bool getHostProductString(char* text) const;
    int32_t getHostVendorVersion() const;
    // Any thread: the host should re-read the record's counts or the displayed values.
    bool ioChanged();
    bool updateDisplay();
    // Editor thread: asks the host to resize the editor window.
    bool sizeWindow(int32_t width, int32_t height);

private:
    intptr_t dispatchIdentity(int32_t opcode, void* ptr);
};
