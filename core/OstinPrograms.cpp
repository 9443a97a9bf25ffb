// The program bank: the factory programs, program selection, names and the state chunks.
#include <cstdio>
#include <cstring>

#include "core/FactoryBank.h"
#include "core/Ostin.h"
#include "core/ProgramRepair.h"
#include "params/ParameterLayout.h"
#include "platform/vst/VstText.h"

using namespace ostin;

namespace {

constexpr int32_t kProgramChunkBytes = static_cast<int32_t>(sizeof(OstinProgram));
constexpr int32_t kBankChunkBytes = kProgramChunkBytes * Ostin::kPrograms;
static_assert(kProgramChunkBytes == 836 && kBankChunkBytes == 35948, "chunk sizes are what hosts stored");

void copyFactoryProgram(const FactoryProgram& factory, OstinProgram& record)
{
    std::memset(&record, 0, sizeof record);
    std::memcpy(record.name, factory.name, sizeof record.name);
    record.name[OstinProgram::kNameSize - 1] = 0;
    std::memcpy(record.values, factory.values, sizeof record.values);
    for (int i = 0; i < OstinProgram::kNeurons * OstinProgram::kNeurons; ++i)
        record.connections[i] = factory.connections[i] == 1 ? 1 : 0;
    for (int i = 0; i < OstinProgram::kNeurons; ++i)
        record.counts[i] = factory.counts[i];
}

}  // namespace

void Ostin::loadFactoryBank()
{
    for (int p = 0; p < kPrograms; ++p)
        if (const FactoryProgram* factory = factoryProgram(p))
            copyFactoryProgram(*factory, programs[p]);
}

void Ostin::setProgram(int32_t program)
{
    if (program < 0 || program >= kPrograms)
        return;
    for (int i = 0; i < kVoices; ++i)
        programs[curProgram].counts[i] = network.neuron(i).getCount();
    curProgram = program;
    modulation.zero();
    for (int v = 0; v < kVoices; ++v)
        requestVoiceSetting(v, kResetVoice);
    OstinProgram& record = programs[program];
    for (int32_t index = 0; index < kParameterCount; ++index)
        setParameter(index, record.values[index]);
    reapplyPitchAmounts();
    clearConnections(false);
    for (int a = 0; a < kVoices; ++a) {
        const int32_t count = repairedCount(record.counts[a]);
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

// A voice's sweep depth is taken from its modulator frequency when Pitch Amount is set,
// and the FM Frequency that sets the modulator comes after it: pushed once, the depth
// would follow the program selected before. Applied again, a program sounds the same
// whatever came before it, and a restored chunk sounds as it did when it was saved.
void Ostin::reapplyPitchAmounts()
{
    for (int v = 0; v < kVoices; ++v) {
        const int32_t index = voiceParameter(v, kVoicePitchAmount);
        applyParameter(index, parameters->getNormalized(index), parameters->getPlain(index));
    }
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

// The records themselves are the chunks: values and connections are live, counts are
// those saved at the last program change.
int32_t Ostin::getChunk(void** data, bool isPreset)
{
    if (data == nullptr)
        return 0;
    if (isPreset) {
        *data = &programs[curProgram];
        return kProgramChunkBytes;
    }
    *data = programs;
    return kBankChunkBytes;
}

int32_t Ostin::setChunk(void* data, int32_t byteSize, bool isPreset)
{
    if (data == nullptr || byteSize != (isPreset ? kProgramChunkBytes : kBankChunkBytes))
        return 0;
    OstinProgram* first = isPreset ? &programs[curProgram] : programs;
    // Hosts may hand back the very memory getChunk gave them.
    std::memmove(first, data, static_cast<std::size_t>(byteSize));
    for (int32_t i = 0; i < byteSize / kProgramChunkBytes; ++i)
        repairRestoredProgram(first[i]);
    setProgram(curProgram);
    return 1;
}
