// The editor's redraw: the whole window, one control changed, and a dozen at once, drawn on
// the offscreen frame the way an idle pass draws them.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "core/Ostin.h"
#include "editor/OstinEditor.h"
#include "params/ParameterLayout.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/cairo/COffscreenContext.h"

namespace {

// Times the editor's open, idle and draw paths against a real plug-in object. Each benchmark
// builds an OpenEditor first, which creates the plug-in with this callback as its host, opens the
// editor and runs one idle pass, all before the timed loop starts. The changing cases feed values
// in through setParameter and then call idle, while WholeWindow draws the frame directly into an
// offscreen image.
intptr_t VSTCALLBACK silentHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

struct OpenEditor {
    OpenEditor() : plugin(std::make_unique<Ostin>(&silentHost))
    {
        editor = new OstinEditor(plugin.get());
        plugin->setEditor(editor);
        editor->open(nullptr);
        editor->idle();
    }
    ~OpenEditor() { editor->close(); }
    CFrame* frame() { return editor->getFrame(); }

    std::unique_ptr<Ostin> plugin;
    OstinEditor* editor = nullptr;
};

void WholeWindow(benchmark::State& state)
{
    OpenEditor open;
    COffscreenContext image(451, 425);
    for (auto _ : state) {
        open.frame()->draw(&image);
        image.flush();
    }
}
BENCHMARK(WholeWindow)->Unit(benchmark::kMicrosecond);

void IdleWithOneChangedSlider(benchmark::State& state)
{
    OpenEditor open;
    const int32_t level = ostin::mixerParameter(3, ostin::kMixerLevel);
    float value = 0.0f;
    for (auto _ : state) {
        // Climbs in steps of 0.05 and returns to 0 once past 0.9, so no iteration repeats the
        // value of the one before.
        value = value > 0.9f ? 0.0f : value + 0.05f;
        open.editor->setParameter(level, value);
        open.editor->idle();
    }
}
BENCHMARK(IdleWithOneChangedSlider)->Unit(benchmark::kMicrosecond);

void IdleWithEveryMixerControlChanged(benchmark::State& state)
{
    OpenEditor open;
    float value = 0.0f;
    for (auto _ : state) {
        value = value > 0.9f ? 0.0f : value + 0.05f;
        for (int v = 0; v < ostin::kVoiceCount; ++v) {
            open.editor->setParameter(ostin::mixerParameter(v, ostin::kMixerLevel), value);
            // Mute is set on every pass, but its value flips only where the ramp crosses 0.5 and
            // where it restarts.
            open.editor->setParameter(ostin::mixerParameter(v, ostin::kMixerMute), value > 0.5f ? 1.0f : 0.0f);
        }
        open.editor->idle();
    }
}
BENCHMARK(IdleWithEveryMixerControlChanged)->Unit(benchmark::kMicrosecond);

void IdleWithNothingChanged(benchmark::State& state)
{
    OpenEditor open;
    for (auto _ : state)
        open.editor->idle();
}
BENCHMARK(IdleWithNothingChanged)->Unit(benchmark::kMicrosecond);

// What a network firing every neuron posts between two idles of a host at 30 Hz or more (16ths
// at 240 bpm are 16 firings a second), then the idle that shows it: the cost per idle times the
// host's idle rate is the editor's share of a core beside a busy network.
void IdleWithEveryNeuronFlashing(benchmark::State& state)
{
    OpenEditor open;
    int level = 0;
    for (auto _ : state) {
        level = (level + 1) % 7;
        for (int v = 0; v < ostin::kVoiceCount; ++v) {
            open.editor->showNeuronInput(v, level + 1);
            open.editor->flashNeuron(v);
        }
        open.editor->idle();
    }
}
BENCHMARK(IdleWithEveryNeuronFlashing)->Unit(benchmark::kMicrosecond);

// A drag at the pointer's event rate: one move of the FM pad's handle per idle.
void IdleDuringAPadDrag(benchmark::State& state)
{
    OpenEditor open;
    // The handle at the pad's centre, where the press grabs it.
    open.plugin->setParameter(ostin::voiceParameter(0, ostin::kVoiceFmFrequency), 0.5f);
    open.plugin->setParameter(ostin::voiceParameter(0, ostin::kVoiceFmAmount), 0.5f);
    open.editor->idle();
    CFrame* frame = open.frame();
    frame->onMouseDown(CPoint(285, 194), kLButton);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40;
        frame->onMouseMoved(CPoint(265 + step, 184 + step / 2), kLButton);
        open.editor->idle();
    }
    frame->onMouseUp(CPoint(285, 194), kLButton);
}
BENCHMARK(IdleDuringAPadDrag)->Unit(benchmark::kMicrosecond);

// The editor's share of a core beside a network that plays: the engine renders in real time on
// an audio thread (16ths at 240 bpm, every neuron firing), while the editor thread idles at
// 60 Hz as a host does; the counter is the editor thread's CPU time spent in idle per second.
void IdleBesideANetworkFiringSixteenths(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int32_t kBlock = 512;
    constexpr double kRate = 44100.0;
    OpenEditor open;
    Ostin& effect = *open.plugin;
    effect.setSampleRate(float(kRate));
    effect.resume();
    effect.setParameter(ostin::kClockMode, 1.0f);
    effect.setParameter(ostin::kTempo, 1.0f);
    effect.setParameter(ostin::kClockRate, 0.5f);
    effect.setParameter(ostin::kPlayStop, 1.0f);
    for (int v = 0; v < ostin::kVoiceCount; ++v)
        effect.setParameter(ostin::voiceParameter(v, ostin::kVoiceThreshold), 0.0f);

    double idleSeconds = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::thread audio([&] {
            std::vector<std::vector<float>> buffers(16, std::vector<float>(kBlock));
            std::vector<float*> outputs;
            for (auto& b : buffers)
                outputs.push_back(b.data());
            auto next = Clock::now();
            while (!done.load()) {
                effect.processReplacing(nullptr, outputs.data(), kBlock);
                next += std::chrono::microseconds(int64_t(kBlock / kRate * 1e6));
                std::this_thread::sleep_until(next);
            }
        });
        const auto start = Clock::now();
        auto next = start;
        while (Clock::now() - start < std::chrono::seconds(3)) {
            timespec before{};
            timespec after{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
            open.editor->idle();
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
            idleSeconds += double(after.tv_sec - before.tv_sec) + double(after.tv_nsec - before.tv_nsec) * 1e-9;
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        done.store(true);
        audio.join();
    }
    state.counters["core_percent"] = 100.0 * idleSeconds / wallSeconds;
}
BENCHMARK(IdleBesideANetworkFiringSixteenths)->Iterations(1)->Unit(benchmark::kSecond);

void OpenAndClose(benchmark::State& state)
{
    OpenEditor open;
    for (auto _ : state) {
        // The constructor left the editor open, so closing comes first; each iteration ends open
        // again, which leaves the destructor one close to make.
        open.editor->close();
        open.editor->open(nullptr);
    }
}
BENCHMARK(OpenAndClose)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
