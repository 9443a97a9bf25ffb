// Per-sample cost of the FX delay alone, in the engine's sub-blocks of 16 samples, with lines
// longer than a sub-block (read ahead) and shorter (read sample by sample).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/StereoFxDelay.h"

namespace {

constexpr int kSubBlock = 16;

// Delay time in tenths of a millisecond as the argument; full feedback, a send now and then.
void BM_StereoFxDelay(benchmark::State& state) {
    const float ms = static_cast<float>(state.range(0)) / 10.0f;
    StereoFxDelay fx;
    fx.setFeedback(1.0f);
    std::vector<float> sendLeft(kSubBlock), sendRight(kSubBlock), outLeft(kSubBlock), outRight(kSubBlock);
    int block = 0;
    for (auto _ : state) {
        fx.updateSubBlock(ms, ms * 1.3f, 2000.0f, 2.0f);
        const float send = (++block & 1023) < 16 ? 0.5f : 0.0f;
        for (int j = 0; j < kSubBlock; ++j) {
            sendLeft[j] = send;
            sendRight[j] = -send;
        }
        fx.process(sendLeft.data(), sendRight.data(), outLeft.data(), outRight.data(), kSubBlock);
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::DoNotOptimize(outRight.data());
    }
    state.SetItemsProcessed(state.iterations() * kSubBlock);
}
BENCHMARK(BM_StereoFxDelay)->Arg(3000)->Arg(2);

} // namespace

BENCHMARK_MAIN();
