// Ostin's identity answers and parameter queries: texts, counts, capabilities, output pins.
#include <cstdio>
#include <cstring>

#include "core/Ostin.h"
#include "core/OstinIdentity.h"
#include "platform/vst/VstText.h"

namespace {
// Exactly these texts; every other capability is answered "cannot".
constexpr const char* kCapabilities[] = {"receiveVstEvents", "receiveVstMidiEvent", "sendVstMidiEvent",
                                         "receiveVstTimeInfo"};
// Upper bound handed to the manager with each of the three text queries below, so the host's
// buffers must hold at least this many characters.
constexpr int kParameterTextLength = kVstMaxParamStrLen;
}  // namespace

// Passing this test also proves that the manager exists, which is why the callers below
// dereference it without a check of their own.
bool Ostin::isParameterIndex(int32_t index) const
{
    return parameters != nullptr && index >= 0 && index < getNumParams();
}

// An index outside the range reads as 0, the same answer as without a manager.
float Ostin::getParameter(int32_t index)
{
    return isParameterIndex(index) ? parameters->getNormalized(index) : 0.0f;
}

float Ostin::getPlainValue(int32_t index)
{
    return isParameterIndex(index) ? parameters->getPlain(index) : 0.0f;
}

// The text is emptied before the index is checked, so a rejected index leaves the host an empty
// string and not whatever its buffer held.
void Ostin::getParameterName(int32_t index, char* text)
{
    if (text == nullptr)
        return;
    text[0] = '\0';
    if (isParameterIndex(index))
        parameters->getName(index, text, kParameterTextLength);
}

void Ostin::getParameterLabel(int32_t index, char* label)
{
    if (label == nullptr)
        return;
    label[0] = '\0';
    if (isParameterIndex(index))
        parameters->getLabel(index, label, kParameterTextLength);
}

void Ostin::getParameterDisplay(int32_t index, char* text)
{
    if (text == nullptr)
        return;
    text[0] = '\0';
    if (isParameterIndex(index))
        parameters->getDisplay(index, text, kParameterTextLength);
}

bool Ostin::getOutputProperties(int32_t index, VstPinProperties* properties)
{
    if (properties == nullptr || index < 0 || index >= ostin::kOutputCount)
        return false;
    // Pins 0 and 1 are the stereo mix. The other fourteen form one pair per voice: pins 2 and 3
    // give (index - 2) / 2 = 0, pins 14 and 15 give 6. The digit therefore stays a single
    // character.
    if (index < 2) {
        copyVstText(properties->label, kVstMaxLabelLen, "Ostin Mix");
    } else {
        char label[kVstMaxLabelLen];
        std::snprintf(label, sizeof(label), "Ostin %c ", static_cast<char>('0' + (index - 2) / 2));
        copyVstText(properties->label, kVstMaxLabelLen, label);
    }
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

int32_t Ostin::getNumMidiInputChannels() { return ostin::kMidiChannelCount; }
int32_t Ostin::getNumMidiOutputChannels() { return ostin::kMidiChannelCount; }

bool Ostin::getEffectName(char* name)
{
    copyVstText(name, kVstMaxEffectNameLen, ostin::kEffectName);
    // The result tells the host whether there was a buffer to fill; the vendor and product texts
    // answer in the same way.
    return name != nullptr;
}

bool Ostin::getVendorString(char* text)
{
    copyVstText(text, kVstMaxVendorStrLen, ostin::kVendorString);
    return text != nullptr;
}

bool Ostin::getProductString(char* text)
{
    copyVstText(text, kVstMaxProductStrLen, ostin::kProductString);
    return text != nullptr;
}

int32_t Ostin::getVendorVersion() { return ostin::kVendorVersion; }

// The comparison is exact and case-sensitive. In the VST convention 1 means yes, -1 means no and 0
// means "don't know"; this effect answers only 1 or -1, a null text included.
int32_t Ostin::canDo(const char* text)
{
    if (text == nullptr)
        return -1;
    for (const char* capability : kCapabilities)
        if (std::strcmp(text, capability) == 0)
            return 1;
    return -1;
}

VstPlugCategory Ostin::getPlugCategory() { return kPlugCategSynth; }
