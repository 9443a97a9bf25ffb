// Cost of the engine-value reads per block, value texts, and controller lookups.
#include "params/MidiAssignmentTable.h"
#include "params/OstinParameterManager.h"
#include "params/ParameterLayout.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void engineValuesOfAllParameters(benchmark::State& state)
{
    OstinParameterManager params;
    for (auto _ : state)
        for (int i = 0; i < ostin::kParameterCount; ++i)
            benchmark::DoNotOptimize(params.getEngineValue(i));
    state.SetItemsProcessed(state.iterations() * ostin::kParameterCount);
}
BENCHMARK(engineValuesOfAllParameters);

void setNormalizedOfAllParameters(benchmark::State& state)
{
    OstinParameterManager params;
    float n = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < ostin::kParameterCount; ++i)
            params.setNormalized(i, n);
        n = n < 1.0f ? n + 0.01f : 0.0f;
    }
    state.SetItemsProcessed(state.iterations() * ostin::kParameterCount);
}
BENCHMARK(setNormalizedOfAllParameters);

void displayTextsOfAllParameters(benchmark::State& state)
{
    OstinParameterManager params;
    char text[16];
    for (auto _ : state)
        for (int i = 0; i < ostin::kParameterCount; ++i)
        {
            params.getDisplay(i, text, 8);
            benchmark::DoNotOptimize(text);
        }
    state.SetItemsProcessed(state.iterations() * ostin::kParameterCount);
}
BENCHMARK(displayTextsOfAllParameters);

// One control change against a table of the given size, spread over 32 controllers.
void controllerLookup(benchmark::State& state)
{
    MidiAssignmentTable table;
    for (int i = 0; i < state.range(0); ++i)
        table.assign(i % 32, i % ostin::kParameterCount);
    int controller = 0;
    for (auto _ : state)
    {
        for (const MidiAssignment& a : table.parametersOf(controller))
            benchmark::DoNotOptimize(a.parameter);
        controller = (controller + 1) % 64;
    }
}
BENCHMARK(controllerLookup)->Arg(0)->Arg(8)->Arg(183);

// A learn completing: a new table is built and published. Replaced tables are kept until the table is
// destroyed, so the iterations are fixed and the table is rebuilt in small batches.
void learnOneAssignment(benchmark::State& state)
{
    constexpr int kBatch = 16;
    int round = 0;
    auto table = std::make_unique<MidiAssignmentTable>();
    for (auto _ : state)
    {
        table->assign(round % 128, round % ostin::kParameterCount);
        if (++round % kBatch == 0)
        {
            state.PauseTiming();
            table = std::make_unique<MidiAssignmentTable>();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(learnOneAssignment)->Iterations(100000);
} // namespace
