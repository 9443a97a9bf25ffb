// The C entry points of AudioEffect: no exception and no bad argument gets past them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/vst/AudioEffect.h"
#include "platform/vst/NormalizedValue.h"
#include "platform/vst/ScopedDenormalFlush.h"
#include "platform/vst/VstText.h"

namespace {

// Room for any text our methods produce; the host receives at most the call's limit of it.
constexpr std::size_t kScratchBytes = 256;
// Both limits are inclusive: 44100 passes, while 999 is refused and the effect keeps its previous
// rate.
constexpr float kLowestSampleRate = 1000.0f;
constexpr float kHighestSampleRate = 1536000.0f;

// Bytes the host's buffer is known to hold for a text-answer opcode; 0 for other opcodes.
std::size_t textAnswerCapacity(int32_t opcode)
{
    // This table drives two decisions: a nonzero size makes needsPointer demand a buffer, and
    // makes dispatchEntry route the answer through its scratch text. A new text-answer opcode has
    // to be added here to get both.
    switch (opcode) {
    case effGetProgramName:
    case effGetProgramNameIndexed: return kVstMaxProgNameLen;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName: return kVstParamTextBytes;
    case effGetEffectName: return kVstMaxEffectNameLen;
    case effGetVendorString: return kVstMaxVendorStrLen;
    case effGetProductString: return kVstMaxProductStrLen;
    default: return 0;
    }
}

// These opcodes carry text from the host to the effect, so dispatchEntry copies the text in before
// the call instead of copying an answer out after it.
bool isTextQuestion(int32_t opcode)
{
    return opcode == effSetProgramName || opcode == effCanDo || opcode == effString2Parameter;
}

bool needsPointer(int32_t opcode)
{
    switch (opcode) {
    case effEditGetRect:
    case effEditOpen:
    case effGetChunk:
    case effSetChunk:
    case effProcessEvents:
    case effGetInputProperties:
    case effGetOutputProperties:
    case effGetParameterProperties: return true;
    // Text opcodes are picked up from the two helpers, so the list above names only those whose
    // pointer is not text.
    default: return textAnswerCapacity(opcode) != 0 || isTextQuestion(opcode);
    }
}

bool isParameterOpcode(int32_t opcode)
{
    switch (opcode) {
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
    case effCanBeAutomated:
    case effString2Parameter:
    case effGetParameterProperties: return true;
    default: return false;
    }
}

// Zero-based and exclusive at the top: a count of 3 admits 0, 1 and 2, and a count of 0 admits
// nothing.
bool inRange(intptr_t value, int32_t count) { return value >= 0 && value < count; }

bool isInt32(intptr_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

// The answer a refused call gets: "cannot do" for canDo, nothing for the rest.
intptr_t refusal(int32_t opcode) { return opcode == effCanDo ? -1 : 0; }

bool argumentsAcceptable(const AEffect& record, int32_t opcode, int32_t index, intptr_t value,
                         void* ptr, float opt)
{
    // Must stay ahead of the switch, because the effProcessEvents case reads through ptr.
    if (ptr == nullptr && needsPointer(opcode))
        return false;
    if (isParameterOpcode(opcode) && !inRange(index, record.numParams))
        return false;
    switch (opcode) {
    case effSetProgram: return inRange(value, record.numPrograms);
    // The program number arrives in index here, whereas effSetProgram carries it in value.
    case effGetProgramNameIndexed: return inRange(index, record.numPrograms);
    case effGetInputProperties: return inRange(index, record.numInputs);
    case effGetOutputProperties: return inRange(index, record.numOutputs);
    case effSetSampleRate: return std::isfinite(opt) && opt >= kLowestSampleRate && opt <= kHighestSampleRate;
    // The upper limit protects the later cast to int32_t: where intptr_t has 64 bits, 4294967297
    // would otherwise arrive as a block size of 1.
    case effSetBlockSize: return value > 0 && value <= INT32_MAX;
    case effSetChunk: return value >= 0 && value <= INT32_MAX;
    case effSetEditKnobMode: return isInt32(value);
    case effProcessEvents: return static_cast<VstEvents*>(ptr)->numEvents >= 0;
    default: return true;
    }
}

}  // namespace

AudioEffect* AudioEffect::fromAEffect(AEffect* effect)
{
    // The magic number is compared before object is used, so a record that does not carry it
    // yields null and the entries refuse the call.
    if (effect == nullptr || effect->magic != kEffectMagic)
        return nullptr;
    return static_cast<AudioEffect*>(effect->object);
}

intptr_t AudioEffect::dispatchEntry(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                    void* ptr, float opt)
{
    try {
        AudioEffect* object = fromAEffect(effect);
        // The null test has to come first, since argumentsAcceptable is given the dereferenced
        // record and fromAEffect returns null for a null one.
        if (object == nullptr || !argumentsAcceptable(*effect, opcode, index, value, ptr, opt))
            return refusal(opcode);
        // The effect sees effClose through its virtual dispatcher while it is still whole, and is
        // deleted afterwards. The record is a member of the object and goes with it, so nothing
        // may touch effect after the delete. The answer is 1 whatever the dispatcher returned.
        if (opcode == effClose) {
            object->dispatcher(effClose, 0, 0, nullptr, 0.0f);
            delete object;
            return 1;
        }
        if (const std::size_t capacity = textAnswerCapacity(opcode)) {
            // Our methods write into scratch; the host gets a terminated copy within its limit.
            char scratch[kScratchBytes] = {};
            const intptr_t answer = object->dispatcher(opcode, index, value, scratch, opt);
            scratch[kScratchBytes - 1] = '\0';
            // Copied whatever the answer is, because AudioEffect::dispatcher returns 0 for program
            // names and parameter texts even when it has written them. Scratch starts zeroed, so a
            // method that writes nothing yields an empty text.
            copyVstText(static_cast<char*>(ptr), capacity, scratch);
            return answer;
        }
        if (isTextQuestion(opcode)) {
            // The host's text may be unterminated: read a bounded, terminated copy.
            char scratch[kScratchBytes];
            copyVstText(scratch, kScratchBytes, static_cast<const char*>(ptr));
            return object->dispatcher(opcode, index, value, scratch, opt);
        }
        if (opcode == effGetInputProperties || opcode == effGetOutputProperties) {
            VstPinProperties properties;
            // The effect works on a local copy that starts with the host's contents, so fields it
            // leaves alone keep their values, and the host's structure stays unchanged when the
            // answer is 0.
            std::memcpy(&properties, ptr, sizeof(properties));
            const intptr_t answer = object->dispatcher(opcode, index, value, &properties, opt);
            if (answer != 0) {
                properties.label[kVstMaxLabelLen - 1] = '\0';
                std::memcpy(ptr, &properties, sizeof(properties));
            }
            return answer;
        }
        return object->dispatcher(opcode, index, value, ptr, opt);
    } catch (...) {
        // An exception must not cross into the host's C call, so it becomes the same answer as a
        // refused call.
        return refusal(opcode);
    }
}

void AudioEffect::processEntry(AEffect*, float**, float**, int32_t)
{
    // Accumulating processing is not offered (effFlagsCanReplacing is set instead).
}

namespace {

template <typename Sample>
bool channelsPresent(Sample** channels, int32_t count)
{
    // Tested before the array pointer, so an effect with no inputs accepts a null input array.
    if (count <= 0)
        return true;
    if (channels == nullptr)
        return false;
    for (int32_t channel = 0; channel < count; ++channel)
        if (channels[channel] == nullptr)
            return false;
    return true;
}

template <typename Sample>
bool blockAcceptable(const AEffect& record, Sample** inputs, Sample** outputs, int32_t sampleFrames)
{
    // The channel counts come from the record, not from the host's call, so the host must supply
    // as many channels as the effect has declared.
    return sampleFrames > 0 && record.numOutputs > 0 && channelsPresent(outputs, record.numOutputs) &&
           channelsPresent(inputs, record.numInputs);
}

// One checked block for either sample type: a refused block leaves the outputs as they are.
template <typename Sample>
void processChecked(AudioEffect* object, const AEffect* effect, Sample** inputs, Sample** outputs,
                    int32_t sampleFrames, void (AudioEffect::*process)(Sample**, Sample**, int32_t))
{
    try {
        // The object test comes first because effect may be null, and then object is null as well.
        if (object == nullptr || !blockAcceptable(*effect, inputs, outputs, sampleFrames))
            return;
        // Lives until the block ends, so its destructor also runs when process throws.
        ScopedDenormalFlush flush;
        (object->*process)(inputs, outputs, sampleFrames);
    } catch (...) {
    }
}

}  // namespace

void AudioEffect::processReplacingEntry(AEffect* effect, float** inputs, float** outputs,
                                        int32_t sampleFrames)
{
    // Calling through a pointer to a virtual method still reaches the derived override.
    processChecked(fromAEffect(effect), effect, inputs, outputs, sampleFrames, &AudioEffect::processReplacing);
}

void AudioEffect::processDoubleReplacingEntry(AEffect* effect, double** inputs, double** outputs,
                                              int32_t sampleFrames)
{
    processChecked(fromAEffect(effect), effect, inputs, outputs, sampleFrames,
                   &AudioEffect::processDoubleReplacing);
}

void AudioEffect::setParameterEntry(AEffect* effect, int32_t index, float value)
{
    try {
        AudioEffect* object = fromAEffect(effect);
        if (object == nullptr || !inRange(index, effect->numParams))
            return;
        // The value goes through sanitizedNormalized first, so overrides never receive the host's
        // raw number.
        object->setParameter(index, sanitizedNormalized(value));
    } catch (...) {
    }
}

float AudioEffect::getParameterEntry(AEffect* effect, int32_t index)
{
    try {
        AudioEffect* object = fromAEffect(effect);
        if (object == nullptr || !inRange(index, effect->numParams))
            return 0.0f;
        const float value = object->getParameter(index);
        // Infinity and NaN become 0; a finite value is passed on even if it lies outside 0 to 1.
        return std::isfinite(value) ? value : 0.0f;
    } catch (...) {
        return 0.0f;
    }
}
