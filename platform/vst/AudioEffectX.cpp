// AudioEffectX: version-2 opcodes, default answers and the version-2 host services.
#include "platform/vst/AudioEffectX.h"

// Adds the version-2 opcodes on top of AudioEffect and wraps further host services. A host call
// arrives in dispatcher, which handles the newer opcodes itself, sends identity questions to
// dispatchIdentity and leaves the rest to the base class. The default methods mostly decline or
// answer 0, so a derived effect overrides what it offers. In the other direction, the service
// methods pack their arguments into callHost, whose 0 without a host callback reads as null, false
// or "don't know".
AudioEffectX::AudioEffectX(audioMasterCallback host, int32_t numPrograms, int32_t numParams)
    : AudioEffect(host, numPrograms, numParams)
{
}

AudioEffectX::~AudioEffectX() = default;

intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    switch (opcode) {
    case effProcessEvents: return processEvents(static_cast<VstEvents*>(ptr));
    case effCanBeAutomated: return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter: return string2parameter(index, static_cast<const char*>(ptr)) ? 1 : 0;
    case effGetProgramNameIndexed:
        // The arguments change places: value carries the category and index the program, while the
        // method takes the category first.
        return getProgramNameIndexed(static_cast<int32_t>(value), index, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetInputProperties:
        return getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetOutputProperties:
        return getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effSetBypass: return setBypass(value != 0) ? 1 : 0;
    // Passed on whole, with all four arguments; the entry applies no opcode-specific check, so an
    // override has to validate index, value and ptr itself.
    case effVendorSpecific: return vendorSpecific(index, value, ptr, opt);
    case effGetTailSize: return getTailSize();
    case effGetNumMidiInputChannels: return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels: return getNumMidiOutputChannels();
    case effBeginSetProgram: return beginSetProgram() ? 1 : 0;
    case effEndSetProgram: return endSetProgram() ? 1 : 0;
    case effStartProcess: return startProcess();
    case effStopProcess: return stopProcess();
    case effGetPlugCategory:
    case effGetEffectName:
    case effGetVendorString:
    case effGetProductString:
    case effGetVendorVersion:
    case effGetVstVersion:
    case effCanDo: return dispatchIdentity(opcode, ptr);
    // An opcode unknown here still gets a defined answer, as the base dispatcher returns 0 for
    // what it does not handle either.
    default: return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

intptr_t AudioEffectX::dispatchIdentity(int32_t opcode, void* ptr)
{
    // For the name opcodes this is the entry's scratch buffer to write into, for effCanDo a
    // bounded copy of the host's question; the number-valued opcodes never use it.
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case effGetPlugCategory: return getPlugCategory();
    case effGetEffectName: return getEffectName(text) ? 1 : 0;
    case effGetVendorString: return getVendorString(text) ? 1 : 0;
    case effGetProductString: return getProductString(text) ? 1 : 0;
    case effGetVendorVersion: return getVendorVersion();
    case effGetVstVersion: return getVstVersion();
    // Returned as a number rather than reduced to 1 or 0, because a negative answer means a
    // definite no and 0 means unknown.
    case effCanDo: return canDo(text);
    default: return 0;
    }
}

int32_t AudioEffectX::processEvents(VstEvents*) { return 0; }
// Unlike its neighbours this default says yes, so an effect with a parameter that must not be
// automated has to override it.
bool AudioEffectX::canParameterBeAutomated(int32_t) { return true; }
bool AudioEffectX::string2parameter(int32_t, const char*) { return false; }
bool AudioEffectX::getProgramNameIndexed(int32_t, int32_t, char*) { return false; }
bool AudioEffectX::getInputProperties(int32_t, VstPinProperties*) { return false; }
bool AudioEffectX::getOutputProperties(int32_t, VstPinProperties*) { return false; }
VstPlugCategory AudioEffectX::getPlugCategory() { return kPlugCategUnknown; }
bool AudioEffectX::getEffectName(char*) { return false; }
bool AudioEffectX::getVendorString(char*) { return false; }
bool AudioEffectX::getProductString(char*) { return false; }
int32_t AudioEffectX::getVendorVersion() { return 0; }
int32_t AudioEffectX::getVstVersion() { return kVstVersion; }
int32_t AudioEffectX::canDo(const char*) { return 0; }
intptr_t AudioEffectX::vendorSpecific(int32_t, intptr_t, void*, float) { return 0; }
int32_t AudioEffectX::getTailSize() { return 0; }
bool AudioEffectX::setBypass(bool) { return false; }
int32_t AudioEffectX::getNumMidiInputChannels() { return 0; }
int32_t AudioEffectX::getNumMidiOutputChannels() { return 0; }
bool AudioEffectX::beginSetProgram() { return false; }
bool AudioEffectX::endSetProgram() { return false; }
int32_t AudioEffectX::startProcess() { return 0; }
int32_t AudioEffectX::stopProcess() { return 0; }

VstTimeInfo* AudioEffectX::getTimeInfo(int32_t filter)
{
    // The host returns an address as an integer, and 0 becomes a null pointer, so callers must
    // test the result before reading it. The structure belongs to the host and is not to be freed.
    return reinterpret_cast<VstTimeInfo*>(callHost(audioMasterGetTime, 0, filter));
}

bool AudioEffectX::sendVstEventsToHost(VstEvents* events)
{
    // Only an answer of exactly 1 counts as delivered, which is stricter than the nonzero test
    // used by the other services. A null list never reaches the host.
    return events != nullptr && callHost(audioMasterProcessEvents, 0, 0, events) == 1;
}

void AudioEffectX::wantEvents(int32_t filter) { callHost(audioMasterWantMidi, 0, filter); }

int32_t AudioEffectX::canHostDo(const char* text) const
{
    if (text == nullptr)
        return 0;
    // The cast only satisfies the callback's void pointer parameter; the text is a question for
    // the host to read.
    const intptr_t answer = callHost(audioMasterCanDo, 0, 0, const_cast<char*>(text));
    // Reduced to its sign while still at full width: 5 becomes 1, -3 becomes -1, and 0 stays 0.
    // Narrowing first could lose the high bits that hold the answer.
    return answer > 0 ? 1 : (answer < 0 ? -1 : 0);
}

bool AudioEffectX::getHostVendorString(char* text) const
{
    // The host writes straight into text, so the caller has to bring a buffer large enough for a
    // vendor name. On false the contents should not be used.
    return text != nullptr && callHost(audioMasterGetVendorString, 0, 0, text) != 0;
}

bool AudioEffectX::getHostProductString(char* text) const
{
    return text != nullptr && callHost(audioMasterGetProductString, 0, 0, text) != 0;
}

int32_t AudioEffectX::getHostVendorVersion() const
{
    return static_cast<int32_t>(callHost(audioMasterGetVendorVersion));
}

bool AudioEffectX::ioChanged() { return callHost(audioMasterIOChanged) != 0; }
bool AudioEffectX::updateDisplay() { return callHost(audioMasterUpdateDisplay) != 0; }

bool AudioEffectX::sizeWindow(int32_t width, int32_t height)
{
    // The width travels in index and the height in value; false means that the host declined or
    // that there is no callback, so the caller should keep its present size.
    return callHost(audioMasterSizeWindow, width, height) != 0;
}
