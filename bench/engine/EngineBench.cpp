// Render-loop cost: real-time factor at 44.1 kHz in the worst case, at rest and with only
// the FX tail running, by block size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <memory>
#include <vector>

#include "bench/engine/EngineSetups.h"
#include "platform/vst/ScopedDenormalFlush.h"

namespace {

constexpr double kSampleRate = 44100.0;

// The host side: a version answer, no time information, MIDI out swallowed.
intptr_t VSTCALLBACK quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : (opcode == audioMasterProcessEvents ? 1 : 0);
}

class EngineUnderTest {
public:
    explicit EngineUnderTest(int32_t blockSize)
        : effect(std::make_unique<Ostin>(&quietHost)), buffers(16, std::vector<float>(blockSize)), frames(blockSize)
    {
        for (auto& b : buffers)
            pointers.push_back(b.data());
        effect->setSampleRate(static_cast<float>(kSampleRate));
        effect->resume();
    }
    Ostin& operator*() { return *effect; }
    // As a host's call reaches it: through the entry point's flush-to-zero mode.
    void render()
    {
        ScopedDenormalFlush flush;
        effect->processReplacing(nullptr, pointers.data(), frames);
    }
    // Let the glides, smoothers and the network settle into their steady state.
    void warmUp()
    {
        for (int i = 0; i < static_cast<int>(2.0 * kSampleRate) / frames; ++i)
            render();
    }
    float sample() const { return buffers[0][0]; }
    // A scene that runs away to NaN or infinity would be timed on meaningless arithmetic.
    bool outputsFinite() const
    {
        for (const auto& b : buffers)
            for (float x : b)
                if (!std::isfinite(x))
                    return false;
        return true;
    }

private:
    std::unique_ptr<Ostin> effect;
    std::vector<std::vector<float>> buffers;
    std::vector<float*> pointers;
    int32_t frames;
};

void report(benchmark::State& state, int32_t frames)
{
    const double samples = static_cast<double>(state.iterations()) * frames;
    state.SetItemsProcessed(static_cast<int64_t>(samples));
    // Audio seconds per CPU second.
    state.counters["realtime"] = benchmark::Counter(samples / kSampleRate, benchmark::Counter::kIsRate);
    state.counters["ns_per_sample"] =
        benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
}

void worstCase(benchmark::State& state, bool wideLanes)
{
    const auto frames = static_cast<int32_t>(state.range(0));
    EngineUnderTest engine(frames);
    (*engine).useWideLanes(wideLanes);
    engine_setups::worstCase(*engine);
    engine.warmUp();
    if (!engine.outputsFinite())
        state.SkipWithError("the worst-case scene does not stay finite");
    for (auto _ : state) {
        engine.render();
        benchmark::DoNotOptimize(engine.sample());
    }
    report(state, frames);
}

// Eight lanes where the processor has AVX2; then the four-lane loop that others run.
void BM_WorstCase(benchmark::State& state) { worstCase(state, true); }
void BM_WorstCaseFourLanes(benchmark::State& state) { worstCase(state, false); }

void BM_NoVoiceSounding(benchmark::State& state)
{
    const auto frames = static_cast<int32_t>(state.range(0));
    EngineUnderTest engine(frames);
    engine_setups::idle(*engine);
    engine.warmUp();
    for (auto _ : state) {
        engine.render();
        benchmark::DoNotOptimize(engine.sample());
    }
    report(state, frames);
}

void BM_FxTailOnly(benchmark::State& state)
{
    const auto frames = static_cast<int32_t>(state.range(0));
    EngineUnderTest engine(frames);
    engine_setups::fxTailOnly(*engine);
    engine.warmUp();
    engine_setups::stopClock(*engine);
    engine.warmUp();  // the 10 ms voices end; the tail at full feedback rings for minutes
    for (auto _ : state) {
        engine.render();
        benchmark::DoNotOptimize(engine.sample());
    }
    report(state, frames);
}

// A fresh instance that has never sounded: the quiet path's cost, the yardstick for the rest.
void BM_FreshIdle(benchmark::State& state)
{
    const auto frames = static_cast<int32_t>(state.range(0));
    EngineUnderTest engine(frames);
    for (auto _ : state) {
        engine.render();
        benchmark::DoNotOptimize(engine.sample());
    }
    report(state, frames);
}

// Each second after a 5-second worst-case burst (the clock then stopped, feedback at -6 dB),
// against the same second of a fresh instance: counters after_s<N> give the ratio, quiet_from
// the first second from which every later one stays within 1.2x.
void BM_IdleAfterSound(benchmark::State& state)
{
    constexpr int32_t frames = 512;
    constexpr int kWindows = 60;
    const auto timed = [](EngineUnderTest& engine, long blocks) {
        const auto start = std::chrono::steady_clock::now();
        for (long b = 0; b < blocks; ++b)
            engine.render();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> ratios(kWindows, 0.0);
    for (auto _ : state) {
        EngineUnderTest engine(frames), fresh(frames);
        engine_setups::worstCase(*engine);
        (*engine).setParameter(ostin::kDelayFeedback, 0.9f);
        const long perSecond = static_cast<long>(kSampleRate) / frames;
        for (long b = 0; b < 5 * perSecond; ++b)
            engine.render();
        engine_setups::stopClock(*engine);
        for (int w = 0; w < kWindows; ++w) {
            const double after = timed(engine, perSecond);
            ratios[w] += after / timed(fresh, perSecond);
        }
    }
    int quietFrom = -1;
    for (int w = 0; w < kWindows; ++w) {
        const double ratio = ratios[w] / static_cast<double>(state.iterations());
        state.counters["after_s" + std::to_string(w)] = ratio;
        quietFrom = ratio > 1.2 ? -1 : (quietFrom < 0 ? w : quietFrom);
    }
    state.counters["quiet_from"] = quietFrom;
}

// Sixteen instances rendering side by side on one thread, block by block: the cost per instance
// and sample, to read against BM_WorstCase of one (shared cache lines would show here).
void BM_SixteenInstances(benchmark::State& state)
{
    constexpr int kInstances = 16;
    const auto frames = static_cast<int32_t>(state.range(0));
    std::vector<std::unique_ptr<EngineUnderTest>> engines;
    for (int i = 0; i < kInstances; ++i) {
        engines.push_back(std::make_unique<EngineUnderTest>(frames));
        engine_setups::worstCase(**engines.back());
        engines.back()->warmUp();
    }
    for (auto _ : state)
        for (auto& engine : engines) {
            engine->render();
            benchmark::DoNotOptimize(engine->sample());
        }
    // Per instance: as many samples as one instance rendered.
    report(state, frames);
    state.counters["ns_per_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * frames * kInstances,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                         benchmark::Counter::OneK::kIs1000);
}

}  // namespace

BENCHMARK(BM_FreshIdle)->Arg(32)->Arg(1024);
BENCHMARK(BM_IdleAfterSound)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixteenInstances)->Arg(32)->Arg(1024);
BENCHMARK(BM_WorstCase)->Arg(32)->Arg(64)->Arg(256)->Arg(1024);
BENCHMARK(BM_WorstCaseFourLanes)->Arg(32)->Arg(1024);
BENCHMARK(BM_NoVoiceSounding)->Arg(32)->Arg(1024);
BENCHMARK(BM_FxTailOnly)->Arg(32)->Arg(1024);
BENCHMARK_MAIN();
