// AudioEffect: the AEffect record, the version-1 opcodes and the calls back to the host.
#include "platform/vst/AudioEffect.h"

#include <cstring>

#include "platform/vst/AEffEditor.h"
#include "platform/vst/VstText.h"

// Fills in the record the host holds, turns the basic opcodes into virtual calls and sends
// notifications back through the host callback. The constructor puts the static entry points and
// this object's address into the record. A host call then passes the entry's checks and reaches
// dispatcher, which picks the virtual method or hands editor opcodes to dispatchEditor. The counts
// and flags in the record are shared with those checks, so a derived constructor has to set them
// before the host starts calling.
AudioEffect::AudioEffect(audioMasterCallback host, int32_t numPrograms, int32_t numParams)
    : audioMaster(host)
{
    // Zeroing comes first because the lines below set only some fields; flags and initialDelay,
    // for instance, start at 0 from here.
    std::memset(&cEffect, 0, sizeof(cEffect));
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEntry;
    cEffect.process = processEntry;
    cEffect.setParameter = setParameterEntry;
    cEffect.getParameter = getParameterEntry;
    // A negative count becomes 0, and with 0 programs the entry checks refuse every program index.
    cEffect.numPrograms = numPrograms > 0 ? numPrograms : 0;
    cEffect.numParams = numParams > 0 ? numParams : 0;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    // Stored as an AudioEffect pointer, which is the exact type fromAEffect casts back to. Storing
    // a derived pointer here could give a wrong address under multiple inheritance.
    cEffect.object = this;
    cEffect.uniqueID = vstFourCC('N', 'o', 'E', 'f');
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingEntry;
    cEffect.processDoubleReplacing = processDoubleReplacingEntry;
}

AudioEffect::~AudioEffect()
{
    // Derived destructors have already run by now, so an editor's destructor must not rely on the
    // derived part of the effect.
    delete editor;
    // A host that keeps the record past effClose finds no object behind it.
    cEffect.object = nullptr;
    cEffect.magic = 0;
}

intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    switch (opcode) {
    case effOpen: open(); return 0;
    case effClose: close(); return 1;
    case effSetProgram: setProgram(static_cast<int32_t>(value)); return 0;
    case effGetProgram: return getProgram();
    case effSetProgramName: setProgramName(static_cast<const char*>(ptr)); return 0;
    case effGetProgramName: getProgramName(static_cast<char*>(ptr)); return 0;
    case effGetParamLabel: getParameterLabel(index, static_cast<char*>(ptr)); return 0;
    case effGetParamDisplay: getParameterDisplay(index, static_cast<char*>(ptr)); return 0;
    case effGetParamName: getParameterName(index, static_cast<char*>(ptr)); return 0;
    case effSetSampleRate: setSampleRate(opt); return 0;
    case effSetBlockSize: setBlockSize(static_cast<int32_t>(value)); return 0;
    case effMainsChanged:
        if (value != 0)
            resume();
        else
            suspend();
        return 0;
    // A nonzero index asks for a single program, zero for the whole bank; the result is the
    // chunk's size in bytes.
    case effGetChunk: return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk: return setChunk(ptr, static_cast<int32_t>(value), index != 0);
    case effEditGetRect:
    case effEditOpen:
    case effEditClose:
    case effEditIdle:
    case effSetEditKnobMode: return dispatchEditor(opcode, value, ptr);
    default: return 0;
    }
}

intptr_t AudioEffect::dispatchEditor(int32_t opcode, intptr_t value, void* ptr)
{
    // An effect without an editor answers 0 to all editor opcodes, so the cases below need no null
    // check.
    if (editor == nullptr)
        return 0;
    switch (opcode) {
    case effEditGetRect: return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen: return editor->open(ptr) ? 1 : 0;
    case effEditClose: editor->close(); return 0;
    case effEditIdle: editor->idle(); return 0;
    case effSetEditKnobMode: return editor->setKnobMode(static_cast<int32_t>(value)) ? 1 : 0;
    default: return 0;
    }
}

void AudioEffect::open() {}
void AudioEffect::close() {}
void AudioEffect::suspend() {}
void AudioEffect::resume() {}
void AudioEffect::setSampleRate(float rate) { sampleRate = rate; }
void AudioEffect::setBlockSize(int32_t size) { blockSize = size; }

void AudioEffect::processDoubleReplacing(double**, double** outputs, int32_t sampleFrames)
{
    // Runs over the record's output count, so outputs needs that many non-null channels;
    // processDoubleReplacingEntry checks this before calling.
    for (int32_t channel = 0; channel < cEffect.numOutputs; ++channel)
        for (int32_t frame = 0; frame < sampleFrames; ++frame)
            outputs[channel][frame] = 0.0;
}

void AudioEffect::setParameter(int32_t, float) {}
float AudioEffect::getParameter(int32_t) { return 0.0f; }

void AudioEffect::setProgram(int32_t program)
{
    // The entry checks the range too, but the effect's own code can call this directly. With 8
    // programs, 7 is taken, while 8 and -1 leave the current program as it was.
    if (program >= 0 && program < cEffect.numPrograms)
        curProgram = program;
}

int32_t AudioEffect::getProgram() { return curProgram; }
void AudioEffect::setProgramName(const char*) {}
void AudioEffect::getProgramName(char* name) { copyVstText(name, kVstMaxProgNameLen, ""); }
void AudioEffect::getParameterLabel(int32_t, char* label) { copyVstText(label, kVstParamTextBytes, ""); }
void AudioEffect::getParameterDisplay(int32_t, char* text) { copyVstText(text, kVstParamTextBytes, ""); }
void AudioEffect::getParameterName(int32_t, char* text) { copyVstText(text, kVstParamTextBytes, ""); }
int32_t AudioEffect::getChunk(void**, bool) { return 0; }
int32_t AudioEffect::setChunk(void*, int32_t, bool) { return 0; }

void AudioEffect::setEditor(AEffEditor* newEditor)
{
    // Setting the same editor again must not delete it, since the pointer is stored again just
    // below. Passing null deletes the current editor and clears the flag.
    if (newEditor != editor)
        delete editor;
    editor = newEditor;
    setFlag(effFlagsHasEditor, editor != nullptr);
}

void AudioEffect::setParameterAutomated(int32_t index, float value)
{
    // The effect takes the value before the host hears of it, so a host that reads the parameter
    // back during the callback gets the new value.
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::beginEdit(int32_t index) { callHost(audioMasterBeginEdit, index); }
void AudioEffect::endEdit(int32_t index) { callHost(audioMasterEndEdit, index); }

intptr_t AudioEffect::callHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) const
{
    if (audioMaster == nullptr)
        return 0;
    // The callback takes a non-const record, hence the cast that lets const methods ask the host
    // questions.
    return audioMaster(const_cast<AEffect*>(&cEffect), opcode, index, value, ptr, opt);
}

void AudioEffect::setFlag(int32_t flag, bool state)
{
    // Only the bits in flag change: with flags at 5, clearing 4 leaves 1, and setting 4 again
    // gives 5.
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}
