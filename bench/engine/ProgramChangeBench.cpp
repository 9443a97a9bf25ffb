// What program changes, chunk restores and their hand-over to the audio thread cost: the part of
// every block, a parameter change, and the work of the block that takes a change.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

#include "core/Ostin.h"
#include "core/ProgramHandoff.h"
#include "params/ParameterLayout.h"

namespace {

intptr_t VSTCALLBACK quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

std::unique_ptr<Ostin> makeEffect()
{
    auto effect = std::make_unique<Ostin>(&quietHost);
    effect->setSampleRate(44100.0f);
    effect->resume();
    return effect;
}

// Every block: processEvents and processReplacing each enter, look for a change and leave.
void BM_BlockBoundaryWithoutChange(benchmark::State& state)
{
    ProgramHandoff handoff;
    for (auto _ : state)
        for (int call = 0; call < 2; ++call) {
            benchmark::DoNotOptimize(handoff.enterAudio());
            benchmark::DoNotOptimize(handoff.takePending());
            handoff.leaveAudio();
        }
}

// One controller's or automation's change of an FX Send, the record read again after it.
void BM_SetParameter(benchmark::State& state)
{
    auto effect = makeEffect();
    float value = 0.0f;
    for (auto _ : state) {
        effect->setParameter(ostin::mixerParameter(3, ostin::kMixerFxSend), value);
        value = value < 1.0f ? value + 0.01f : 0.0f;
    }
}

// The two read-modify-writes that order overlapping parameter changes, alone.
void BM_ParameterOrderingWords(benchmark::State& state)
{
    std::atomic<uint32_t> order{0};
    for (auto _ : state) {
        order.fetch_add(1, std::memory_order_acq_rel);
        order.fetch_add(1, std::memory_order_acq_rel);
    }
    benchmark::DoNotOptimize(order.load());
}

// The work of the block that takes a program change: on the rendering thread it is applied at
// once, as the audio thread applies one it takes.
void BM_ProgramChangeApplied(benchmark::State& state)
{
    auto effect = makeEffect();
    int32_t program = 0;
    for (auto _ : state) {
        effect->setProgram(program);
        program = (program + 1) % Ostin::kPrograms;
    }
}

// A program or bank chunk: the caller's copy and repair, then the same application, with the
// records replaced field by field.
void BM_ChunkRestoreApplied(benchmark::State& state)
{
    auto effect = makeEffect();
    const bool preset = state.range(0) != 0;
    void* data = nullptr;
    const int32_t size = effect->getChunk(&data, preset);
    const std::vector<unsigned char> chunk(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    std::vector<unsigned char> copy = chunk;
    for (auto _ : state) {
        copy = chunk;
        benchmark::DoNotOptimize(effect->setChunk(copy.data(), size, preset));
    }
}

// getChunk's copy of one record or the bank, taken between changes.
void BM_GetChunk(benchmark::State& state)
{
    auto effect = makeEffect();
    const bool preset = state.range(0) != 0;
    for (auto _ : state) {
        void* data = nullptr;
        benchmark::DoNotOptimize(effect->getChunk(&data, preset));
        benchmark::DoNotOptimize(data);
    }
}

}  // namespace

BENCHMARK(BM_BlockBoundaryWithoutChange);
BENCHMARK(BM_SetParameter);
BENCHMARK(BM_ParameterOrderingWords);
BENCHMARK(BM_ProgramChangeApplied);
BENCHMARK(BM_ChunkRestoreApplied)->Arg(1)->Arg(0);
BENCHMARK(BM_GetChunk)->Arg(1)->Arg(0);
BENCHMARK_MAIN();
