// Per-sample cost of the DSP blocks and of one sounding voice, side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/BandSection.h"
#include "dsp/bmsp_delay_interp.h"
#include "dsp/bmsp_eg_breakpoint_ar.h"
#include "dsp/bmsp_filter_rbj_low_pass.h"
#include "dsp/bmsp_oscillator_wavetable.h"
#include "dsp/bmsp_smoother_lag_processor.h"
#include "dsp/ostin_voice.h"

namespace {

constexpr int kBlock = 256;

// Runs `sample` kBlock times per iteration into a buffer; reports samples per second.
template <typename Sample>
void runBlocks(benchmark::State& state, Sample sample) {
    std::vector<float> out(kBlock);
    for (auto _ : state) {
        for (int i = 0; i < kBlock; ++i) out[i] = sample();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

// Long segments, so that the run restarts rarely: 1 s attack, 2 s decay.
bmsp_eg_breakpoint_ar longEnvelope(float curve) {
    bmsp_eg_breakpoint_ar envelope;
    envelope.setAttackTime(1000.0f);
    envelope.setDecayTime(2000.0f);
    envelope.setAttackCurve(curve);
    envelope.setDecayCurve(curve);
    return envelope;
}

void BM_OscillatorProcess(benchmark::State& state) {
    bmsp_oscillator_wavetable osc;
    osc.setFrequency(523.25f);
    runBlocks(state, [&] { return osc.process(0.0f); });
}
BENCHMARK(BM_OscillatorProcess);

void BM_EnvelopeLinear(benchmark::State& state) {
    bmsp_eg_breakpoint_ar envelope = longEnvelope(0.0f);
    envelope.start();
    runBlocks(state, [&] {
        if (envelope.isDone()) envelope.start();
        return envelope.processLinear();
    });
}
BENCHMARK(BM_EnvelopeLinear);

// The yardstick of the voice: one oscillator read plus one straight envelope step.
void BM_OscillatorPlusLinearEnvelope(benchmark::State& state) {
    bmsp_oscillator_wavetable osc;
    osc.setFrequency(523.25f);
    bmsp_eg_breakpoint_ar envelope = longEnvelope(0.0f);
    envelope.start();
    runBlocks(state, [&] {
        if (envelope.isDone()) envelope.start();
        return osc.process(0.0f) + envelope.processLinear();
    });
}
BENCHMARK(BM_OscillatorPlusLinearEnvelope);

// Curve value x 100 as the argument.
void BM_EnvelopeCurved(benchmark::State& state) {
    bmsp_eg_breakpoint_ar envelope = longEnvelope(static_cast<float>(state.range(0)) / 100.0f);
    envelope.trigger();
    runBlocks(state, [&] {
        if (envelope.isDone()) envelope.trigger();
        return envelope.process(0.0f);
    });
}
BENCHMARK(BM_EnvelopeCurved)->Arg(-50)->Arg(-100)->Arg(0)->Arg(30)->Arg(100);

// Segment length in samples as the argument, curve -0.5: short segments plan more pieces.
void BM_EnvelopeCurvedSegmentLength(benchmark::State& state) {
    bmsp_eg_breakpoint_ar envelope;
    envelope.setSampleRate(1000.0f); // one sample per millisecond
    envelope.setAttackTime(static_cast<float>(state.range(0)));
    envelope.setDecayTime(static_cast<float>(state.range(0)));
    envelope.setAttackCurve(-0.5f);
    envelope.setDecayCurve(-0.5f);
    envelope.trigger();
    runBlocks(state, [&] {
        if (envelope.isDone()) envelope.trigger();
        return envelope.process(0.0f);
    });
}
BENCHMARK(BM_EnvelopeCurvedSegmentLength)->Arg(88)->Arg(441)->Arg(4410)->Arg(44100)->Arg(384000);

// processRun as the render loop asks for it: sub-blocks of 16, cut where the envelope is
// retriggered. Arguments: curve value x 100 and samples between triggers (0: none, the 2 s
// decay runs to its end and starts again). 1378 samples are sixteenths at 240 BPM.
void BM_EnvelopeRun(benchmark::State& state) {
    bmsp_eg_breakpoint_ar envelope;
    const float curve = static_cast<float>(state.range(0)) / 100.0f;
    envelope.setAttackTime(2.0f);
    envelope.setDecayTime(2000.0f);
    envelope.setAttackCurve(curve);
    envelope.setDecayCurve(curve);
    envelope.trigger();
    const int every = static_cast<int>(state.range(1));
    std::vector<float> out(kBlock);
    int sinceTrigger = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBlock;) {
            if (sinceTrigger == every || envelope.isDone()) {
                envelope.trigger();
                sinceTrigger = 0;
            }
            const int run = std::min(16, std::min(kBlock - i, every > 0 ? every - sinceTrigger : kBlock));
            const int made = envelope.processRun(out.data() + i, run);
            i += made;
            sinceTrigger += made;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_EnvelopeRun)
    ->Args({0, 1378})->Args({-50, 1378})->Args({-100, 1378})->Args({50, 1378})
    ->Args({0, 0})->Args({-50, 0})->Args({-100, 0});

// What a plain powf per sample would cost, for comparison.
void BM_EnvelopeCurvedPowfPerSample(benchmark::State& state) {
    const int length = 88200;
    const float exponent = std::pow(10.0f, 0.5f);
    int counter = 0;
    runBlocks(state, [&] {
        const float t = static_cast<float>(counter) / static_cast<float>(length);
        if (++counter >= length) counter = 0;
        return 1.0f - std::pow(1.0f - t, exponent);
    });
}
BENCHMARK(BM_EnvelopeCurvedPowfPerSample);

// A typical sounding voice: curved envelopes, pitch sweep, FM and timbre on.
ostin_voice typicalVoice() {
    ostin_voice voice;
    voice.setFrequency(180.0f);
    voice.setFmFrequency(2.0f);
    voice.setFmAmount(3.0f);
    voice.setPitchAmount(0.5f);
    voice.setTimbreX(0.3f);
    voice.setTimbreY(0.2f);
    voice.setAmpAttackTime(2.0f);
    voice.setAmpAttackCurve(-0.5f);
    voice.setAmpDecayTime(1000.0f);
    voice.setAmpDecayCurve(-0.5f);
    voice.setPitchAttackTime(1.0f);
    voice.setPitchAttackCurve(-0.5f);
    voice.setPitchDecayTime(200.0f);
    voice.setPitchDecayCurve(-0.5f);
    return voice;
}

void BM_VoiceRender(benchmark::State& state) {
    ostin_voice voice = typicalVoice();
    voice.trigger(1.0f);
    runBlocks(state, [&] {
        if (voice.getAmpEnvelope().isDone()) voice.trigger(1.0f);
        return voice.render(0.0f, 0.0f);
    });
}
BENCHMARK(BM_VoiceRender);

// Seven voices cross-modulating through FM and AM buses, as the render loop drives them.
void BM_SevenVoicesWithBuses(benchmark::State& state) {
    std::vector<ostin_voice> voices(7);
    for (int i = 0; i < 7; ++i) {
        voices[i] = typicalVoice();
        voices[i].setFrequency(80.0f + 70.0f * i);
        voices[i].setAmpDecayTime(300.0f + 150.0f * i);
        voices[i].trigger(1.0f);
    }
    float fmBus = 0.0f, amBus = 0.0f;
    runBlocks(state, [&] {
        float mix = 0.0f, fmSum = 0.0f, amSum = 0.0f;
        for (ostin_voice& v : voices) {
            if (v.getAmpEnvelope().isDone()) v.trigger(1.0f);
            const float p = v.render(0.1f * fmBus, 0.1f * amBus);
            mix += p;
            fmSum += 0.1f * p;
            amSum += 0.1f * p;
        }
        fmBus = fmSum * 8000.0f;
        amBus = amSum;
        return mix;
    });
}
BENCHMARK(BM_SevenVoicesWithBuses);

void BM_SmootherProcess(benchmark::State& state) {
    bmsp_smoother_lag_processor follower;
    follower.setRiseTime(0.0005f);
    follower.setFallTime(0.01f);
    int n = 0;
    runBlocks(state, [&] { return follower.process((++n & 64) ? 1.0f : 0.0f); });
}
BENCHMARK(BM_SmootherProcess);

void BM_DelayInterpProcess(benchmark::State& state) {
    bmsp_delay_interp line;
    line.setLength(96000);
    line.setDelayMs(333.3f);
    float x = 0.0f;
    runBlocks(state, [&] {
        x = line.process(x * 0.5f + 0.1f);
        return x;
    });
}
BENCHMARK(BM_DelayInterpProcess);

void BM_RbjLowPassProcess(benchmark::State& state) {
    bmsp_filter_rbj_low_pass filter;
    filter.setFrequency(10000.0f);
    int n = 0;
    runBlocks(state, [&] { return filter.process((++n & 32) ? 0.5f : -0.5f); });
}
BENCHMARK(BM_RbjLowPassProcess);

// Sixteen silent samples at once, after a signal, as the AM bus's filter gets them while no
// voice sounds: once settled into the two states its anti-denormal offset swaps, the cost of
// a run no longer grows with its length.
void BM_RbjLowPassSilence(benchmark::State& state) {
    bmsp_filter_rbj_low_pass filter;
    filter.setFrequency(10000.0f);
    for (int n = 0; n < 1000; ++n) filter.process((n & 32) ? 0.5f : -0.5f);
    for (auto _ : state) benchmark::DoNotOptimize(filter.processSilence(16));
    state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_RbjLowPassSilence);

void BM_BandSectionPair(benchmark::State& state) {
    BandSection high, low;
    high.setHighPass(300.0f);
    low.setLowPass(3000.0f);
    int n = 0;
    runBlocks(state, [&] { return low.process(high.process((++n & 32) ? 0.5f : -0.5f)); });
}
BENCHMARK(BM_BandSectionPair);

} // namespace

BENCHMARK_MAIN();
