// Times the built plug-in through its entry point, as a host drives it: the worst case (all seven
// voices struck as a chord every 2048 samples, 4 blocks of 512, with cross FM and AM and the FX up), several instances
// side by side on one thread, and the cost of each second after a burst against a fresh idle
// instance. Builds for Linux and for the 32-bit DLL (run under wine), so that both are timed alike.
//   ostin-worst-case PLUGIN worst [SECONDS] [BLOCK] [INSTANCES] [CHORD_EVERY_SAMPLES]
//   ostin-worst-case PLUGIN after [BURST_SECONDS] [WINDOWS] [BLOCK]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "params/ParameterLayout.h"
#include "tools/host/TestHost.h"
#include "tools/host/WorstCaseScene.h"

#if defined(__has_include)
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define OSTIN_WINDOW_DUMPS 1
#endif
#endif

namespace {

using namespace ostin;

constexpr double kRate = 44100.0;
// A chord every 4 blocks of 512 samples, whatever the block size; 0: one chord at the start only.
int chordSamples = 2048;
constexpr int kInitProgram = 41;

// Under callgrind each window's instructions go to a dump of their own.
void endWindow(const char* name)
{
#ifdef OSTIN_WINDOW_DUMPS
    CALLGRIND_DUMP_STATS_AT(name);
#else
    (void)name;
#endif
}

class Instance {
public:
    bool load(const std::string& path, int32_t block)
    {
        host.answers().sampleRate = kRate;
        host.answers().blockSize = block;
        if (!host.load(path))
            return false;
        host.open();
        host.dispatch(effSetProgram, 0, kInitProgram);
        return true;
    }
    void worstCaseScene()
    {
        setWorstCaseScene([this](int32_t index, float value) { host.setParameter(index, value); }, 0.9f);
    }
    void chord(int32_t delta)
    {
        for (uint8_t note : {60, 62, 64, 65, 67, 69, 71})
            host.queueMidi(delta, 0x90, note, 100);
    }
    // One block; while `playing`, a chord at each multiple of chordSamples it holds.
    void block(int32_t frames, bool playing)
    {
        if (playing) {
            const int64_t every = chordSamples > 0 ? chordSamples : INT64_MAX / 2;
            for (int64_t at = (position + every - 1) / every * every; at < position + frames; at += every)
                chord(static_cast<int32_t>(at - position));
        }
        position += frames;
        host.process(frames);
    }

private:
    TestHost host;
    int64_t position = 0;  // samples rendered
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int worst(const std::string& path, double seconds, int32_t block, int count)
{
    std::vector<std::unique_ptr<Instance>> instances;
    for (int i = 0; i < count; ++i) {
        instances.push_back(std::make_unique<Instance>());
        if (!instances.back()->load(path, block))
            return 1;
        instances.back()->worstCaseScene();
    }
    const long blocks = static_cast<long>(seconds * kRate / block);
    // Two seconds to reach the steady state, untimed.
    for (long b = 0; b < static_cast<long>(2.0 * kRate / block); ++b)
        for (auto& instance : instances)
            instance->block(block, true);
    const auto start = std::chrono::steady_clock::now();
    for (long b = 0; b < blocks; ++b)
        for (auto& instance : instances)
            instance->block(block, true);
    const double taken = secondsSince(start);
    const double audio = static_cast<double>(blocks) * block / kRate;
    std::printf("worst case: %d instance(s), blocks of %d, %.1f s of audio each: %.3f s, %.1f x real time per "
                "instance, %.1f ns per sample per instance\n",
                count, block, audio, taken, audio * count / taken, 1e9 * taken / (audio * kRate * count));
    return 0;
}

// The cost of each second after a burst, and of the same second of a fresh idle instance.
int after(const std::string& path, double burstSeconds, int windows, int32_t block)
{
    Instance sounding, fresh;
    if (!sounding.load(path, block) || !fresh.load(path, block))
        return 1;
    sounding.worstCaseScene();
    fresh.worstCaseScene();
    const long perWindow = static_cast<long>(kRate / block);
    for (long b = 0; b < static_cast<long>(burstSeconds * kRate / block); ++b)
        sounding.block(block, true);
    endWindow("burst");
    std::printf("second  after-sound ns/sample  fresh-idle ns/sample  ratio\n");
    int quietFrom = -1;
    for (int w = 0; w < windows; ++w) {
        auto start = std::chrono::steady_clock::now();
        for (long b = 0; b < perWindow; ++b)
            sounding.block(block, false);
        const double afterSound = secondsSince(start);
        endWindow("after");
        start = std::chrono::steady_clock::now();
        for (long b = 0; b < perWindow; ++b)
            fresh.block(block, false);
        const double idle = secondsSince(start);
        endWindow("fresh");
        const double samples = static_cast<double>(perWindow) * block;
        const double ratio = afterSound / idle;
        if (ratio > 1.2)
            quietFrom = -1;
        else if (quietFrom < 0)
            quietFrom = w;
        std::printf("%6d  %22.2f  %20.2f  %5.2f\n", w, 1e9 * afterSound / samples, 1e9 * idle / samples, ratio);
    }
    std::printf("within 1.2x of a fresh idle instance from second %d after the burst on\n", quietFrom);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PLUGIN worst [SECONDS] [BLOCK] [INSTANCES] | after [BURST] [WINDOWS] [BLOCK]\n",
                     argv[0]);
        return 2;
    }
    const std::string path = argv[1], mode = argv[2];
    const auto arg = [&](int i, double fallback) { return argc > i ? std::atof(argv[i]) : fallback; };
    chordSamples = static_cast<int>(arg(6, 2048));
    if (mode == "worst")
        return worst(path, arg(3, 10.0), static_cast<int32_t>(arg(4, 512)), static_cast<int>(arg(5, 1)));
    if (mode == "after")
        return after(path, arg(3, 5.0), static_cast<int>(arg(4, 60)), static_cast<int32_t>(arg(5, 512)));
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
}
