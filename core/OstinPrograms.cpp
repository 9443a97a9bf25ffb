// Program selection and names. Until the factory bank arrives every program is the Init kit.
#include <cstdio>
#include <cstring>

#include "core/Ostin.h"
#include "core/OstinIdentity.h"
#include "core/SafeConvert.h"
#include "params/ParameterLayout.h"
#include "platform/vst/VstText.h"

using namespace ostin;

namespace {

// The Init kit: seven identical voices, voice 0 muted in the mix, no connections.
constexpr float kInitVoice[kVoiceBlockSize] = {0.484f,     0.06666667f, 0.1f,  0.25f, 0.2134831f,
                                               0.0000002384f, 0.0f,     0.25f, 0.1959799f, 0.25f};
constexpr float kInitMixer[kMixerBlockSize] = {0.0f, 0.5f, 0.9f, 0.0f};
constexpr float kInitGlobals[kParameterCount - kGlobalBase] = {
    1.0f, 0.0f, 0.4666667f, 0.5333334f, 1.0f, 1.0f, 0.7327586f, 0.4915254f,
    0.8f, 1.0f, 0.0f,       0.4545455f, 0.0f, 0.0f, 0.5f};

void fillInitKit(OstinProgram& program)
{
    for (int v = 0; v < kVoiceCount; ++v) {
        for (int k = 0; k < kVoiceBlockSize; ++k)
            program.values[voiceParameter(v, k)] = kInitVoice[k];
        for (int m = 0; m < kMixerBlockSize; ++m)
            program.values[mixerParameter(v, m)] = kInitMixer[m];
    }
    program.values[mixerParameter(0, kMixerMute)] = 1.0f;
    for (int g = kGlobalBase; g < kParameterCount; ++g)
        program.values[g] = kInitGlobals[g - kGlobalBase];
}

// Restored counts beyond any threshold would only overflow the next pulses.
int32_t restoredCount(int32_t count) { return count < 0 ? 0 : (count > 6 ? 6 : count); }

}  // namespace

void Ostin::loadDefaultPrograms()
{
    for (OstinProgram& program : programs)
        fillInitKit(program);
}

void Ostin::setProgram(int32_t program)
{
    if (program < 0 || program >= kPrograms)
        return;
    for (int i = 0; i < kVoices; ++i)
        programs[curProgram].counts[i] = network.neuron(i).getCount();
    curProgram = program;
    modulation.zero();
    for (ostin_voice& voice : voices)
        voice.reset();
    OstinProgram& record = programs[program];
    for (int32_t index = 0; index < kParameterCount; ++index)
        setParameter(index, record.values[index]);
    clearConnections(false);
    for (int a = 0; a < kVoices; ++a) {
        const int32_t count = restoredCount(record.counts[a]);
        network.neuron(a).setCount(count);
        if (editorLink != nullptr)
            editorLink->showNeuronInput(a, count + 1);
        // Requested row by row: the cycle guard refuses the first request that would close a
        // reachable cycle, and that byte stays as it was in the record.
        for (int b = 0; b < kVoices; ++b)
            if ((record.connection(a, b) != 0) != isConnected(a, b))
                toggleConnection(a, b);
    }
    if (editorLink != nullptr)
        editorLink->programChanged();
}

void Ostin::setProgramName(const char* name)
{
    if (name != nullptr)
        copyVstText(programs[curProgram].name, OstinProgram::kNameSize, name);
}

void Ostin::getProgramName(char* name)
{
    if (name == nullptr)
        return;
    const OstinProgram& record = programs[curProgram];
    char stored[OstinProgram::kNameSize];
    copyVstText(stored, sizeof stored, record.name);
    char numbered[2 * OstinProgram::kNameSize];
    if (std::strcmp(stored, "init") == 0)
        std::snprintf(numbered, sizeof numbered, "%s %d", stored, static_cast<int>(curProgram + 1));
    else
        copyVstText(numbered, sizeof numbered, stored);
    copyVstText(name, kVstMaxProgNameLen, numbered);
}

bool Ostin::getProgramNameIndexed(int32_t, int32_t index, char* text)
{
    if (text == nullptr || index < 0 || index >= kPrograms)
        return false;
    copyVstText(text, kVstMaxProgNameLen, programs[index].name);
    return true;
}

int32_t Ostin::getChunk(void** data, bool)
{
    if (data != nullptr)
        *data = nullptr;
    return 0;
}

int32_t Ostin::setChunk(void*, int32_t, bool) { return 0; }
