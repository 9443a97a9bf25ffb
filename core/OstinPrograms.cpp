// The program bank: the factory programs, program selection, names and the state chunks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/FactoryBank.h"
#include "core/Ostin.h"
#include "core/ProgramRecordCopy.h"
#include "core/ProgramRepair.h"
#include "dsp/shared_sample_rate.h"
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
    ProgramChange change;
    change.program = program;
    submitProgramChange(change);
}

int32_t Ostin::getProgram() { return currentProgram(); }

void Ostin::submitProgramChange(ProgramChange& change)
{
    // Counted as stopped: an audio thread away for three of its blocks, and never less than 20 ms.
    const double blockSeconds = static_cast<double>(renderedFrames) * currentSharedSamplePeriod();
    const auto idleAfter = std::chrono::microseconds(std::max<int64_t>(20000, static_cast<int64_t>(3.0e6 * blockSeconds)));
    handoff.submit(change, idleAfter,
                   [this](ProgramHandoff::Ticket& ticket) { applyProgramChange(static_cast<ProgramChange&>(ticket)); });
}

// With the engine to itself: on the audio thread at a block boundary, or alone on another.
void Ostin::applyProgramChange(const ProgramChange& change)
{
    const uint32_t state = programState.load(std::memory_order_relaxed);
    const int32_t leaving = programOf(state);
    const uint32_t serial = serialOf(state);
    // An odd serial tells readers of whole records that they are being replaced.
    programState.store((serial + 1) << 8 | static_cast<uint32_t>(leaving), std::memory_order_relaxed);
    OstinProgram* first = change.restored.size() == 1 ? &programs[leaving] : programs;
    for (std::size_t i = 0; i < change.restored.size(); ++i)
        storeRecord(first[i], change.restored[i]);
    // After the restore: the program being left keeps the live counts, a restored one too.
    for (int i = 0; i < kVoices; ++i)
        __atomic_store_n(&programs[leaving].counts[i], network.neuron(i).getCount(), __ATOMIC_RELEASE);
    const int32_t program = change.program == kCurrentProgram ? leaving : change.program;
    programState.store((serial + 2) << 8 | static_cast<uint32_t>(program), std::memory_order_release);
    selectProgram(program);
}

void Ostin::selectProgram(int32_t program)
{
    modulation.zero();
    for (int v = 0; v < kVoices; ++v)
        requestVoiceSetting(v, kResetVoice);
    // The record's values as they stand, not stored again: a value another thread stores
    // meanwhile stays in the record, and the engine follows it.
    const OstinProgram& record = programs[program];
    const uint32_t state = programState.load(std::memory_order_relaxed);
    for (int32_t index = 0; index < kParameterCount; ++index)
        followRecord(index, loadRelaxed(record.values[index]), state);
    reapplyPitchAmounts();
    clearConnections(false);
    for (int a = 0; a < kVoices; ++a) {
        const int32_t count = repairedCount(loadRelaxed(record.counts[a]));
        network.neuron(a).setCount(count);
        if (editorLink != nullptr)
            editorLink->showNeuronInput(a, count + 1);
        // Requested row by row: the cycle guard refuses the first request that would close a
        // reachable cycle, and that byte stays as it was in the record.
        for (int b = 0; b < kVoices; ++b)
            if ((loadRelaxed(record.connections[OstinProgram::kNeurons * a + b]) != 0) != isConnected(a, b))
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
    if (name == nullptr)
        return;
    char stored[OstinProgram::kNameSize];
    copyVstText(stored, sizeof stored, name);
    OstinProgram& record = programs[currentProgram()];
    for (int i = 0; i < OstinProgram::kNameSize; ++i)
        storeRelaxed(record.name[i], stored[i]);
}

void Ostin::getProgramName(char* name)
{
    if (name == nullptr)
        return;
    const int32_t program = currentProgram();
    char stored[OstinProgram::kNameSize];
    for (int i = 0; i < OstinProgram::kNameSize; ++i)
        stored[i] = loadRelaxed(programs[program].name[i]);
    stored[OstinProgram::kNameSize - 1] = 0;
    char numbered[2 * OstinProgram::kNameSize];
    if (std::strcmp(stored, "init") == 0)
        std::snprintf(numbered, sizeof numbered, "%s %d", stored, static_cast<int>(program + 1));
    else
        copyVstText(numbered, sizeof numbered, stored);
    copyVstText(name, kVstMaxProgNameLen, numbered);
}

bool Ostin::getProgramNameIndexed(int32_t, int32_t index, char* text)
{
    if (text == nullptr || index < 0 || index >= kPrograms)
        return false;
    char stored[OstinProgram::kNameSize];
    for (int i = 0; i < OstinProgram::kNameSize; ++i)
        stored[i] = loadRelaxed(programs[index].name[i]);
    stored[OstinProgram::kNameSize - 1] = 0;
    copyVstText(text, kVstMaxProgNameLen, stored);
    return true;
}

// A copy that overlapped a restore is taken again.
void Ostin::copyRecordsOut(bool wholeBank)
{
    for (;;) {
        const uint32_t before = programState.load(std::memory_order_acquire);
        const int32_t first = wholeBank ? 0 : programOf(before);
        for (int32_t i = 0; i < (wholeBank ? kPrograms : 1); ++i)
            loadRecord(chunkCopy[i], programs[first + i]);
        const uint32_t after = programState.load(std::memory_order_relaxed);
        if ((serialOf(before) & 1u) == 0 && serialOf(before) == serialOf(after))
            return;
        std::this_thread::yield();
    }
}

// A copy of the records: values and connections as they are now, counts those saved at the
// last program change.
int32_t Ostin::getChunk(void** data, bool isPreset)
{
    if (data == nullptr)
        return 0;
    copyRecordsOut(!isPreset);
    *data = chunkCopy;
    return isPreset ? kProgramChunkBytes : kBankChunkBytes;
}

int32_t Ostin::setChunk(void* data, int32_t byteSize, bool isPreset)
{
    if (data == nullptr || byteSize != (isPreset ? kProgramChunkBytes : kBankChunkBytes))
        return 0;
    ProgramChange change;
    // Hosts may hand back the very memory getChunk gave them.
    change.restored.resize(static_cast<std::size_t>(byteSize / kProgramChunkBytes));
    std::memcpy(change.restored.data(), data, static_cast<std::size_t>(byteSize));
    for (OstinProgram& record : change.restored)
        repairRestoredProgram(record);
    submitProgramChange(change);
    return 1;
}
