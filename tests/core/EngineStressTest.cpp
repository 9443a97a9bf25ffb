// Connection edits and parameter changes from other threads while the engine renders; run
// under AddressSanitizer and ThreadSanitizer by tools/test.sh.
#include "tests/core/EngineHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

#include "params/ParameterLayout.h"

using namespace ostin;

namespace {

// Renders this many blocks on one thread while a second edits, copies and pastes, a third races it
// on the connections and a fourth sets parameters. The audio thread raises the done flag when it
// has finished, and the other loops run until they see it. Afterwards the samples must have been
// finite, notes must have been sent, and the connections must hold no cycle reachable from the
// first neuron.
constexpr int kBlocks = 8000;

TEST(EngineStressTest, EditsFromOtherThreadsWhileRendering)
{
    EngineHarness engine(256);
    Ostin& effect = engine.effect();
    effect.setParameter(kClockMode, 1.0f);
    effect.setParameter(kTempo, 1.0f);
    effect.setParameter(kClockRate, 0.0f);
    effect.setParameter(kPlayStop, 1.0f);
    for (int v = 0; v < kVoiceCount; ++v)
        effect.setParameter(mixerParameter(v, kMixerFxSend), 0.5f);

    std::atomic<bool> done{false};
    std::atomic<int> badSamples{0};

    std::thread audio([&] {
        for (int block = 0; block < kBlocks; ++block) {
            // Block lengths run through 1 to 256, the maximum given to the harness, and start
            // again.
            engine.process(1 + block % 256);
            for (int channel = 0; channel < EngineHarness::kOutputs; ++channel)
                for (int j = 0; j < 1 + block % 256; ++j)
                    if (!std::isfinite(engine.output(channel)[j]))
                        badSamples.fetch_add(1);
        }
        done.store(true);
    });

    // The editor: connections, clearing, copy and paste.
    std::thread editor([&] {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> neuron(0, 6);
        for (int i = 0; !done.load(); ++i) {
            effect.toggleConnection(neuron(random), neuron(random));
            // At i = 0, 202, 404 the argument is true and the program is emptied too; at 101 and
            // 303 only the live connections go.
            if (i % 101 == 0)
                effect.clearConnections(i % 202 == 0);
            if (i % 37 == 0) {
                effect.copyVoice(neuron(random));
                effect.pasteVoice(neuron(random));
            }
            for (int a = 0; a < kVoiceCount; ++a)
                for (int b = 0; b < kVoiceCount; ++b)
                    (void)effect.isConnected(a, b);
        }
    });

    // A second editing thread racing the first on the same connections.
    std::thread racer([&] {
        std::mt19937 random(11);
        std::uniform_int_distribution<int> neuron(0, 6);
        while (!done.load())
            effect.toggleConnection(neuron(random), neuron(random));
    });

    // Host automation: every parameter, with values a host might send.
    std::thread automation([&] {
        std::mt19937 random(3);
        std::uniform_int_distribution<int> index(0, kParameterCount - 1);
        // Reaches a quarter beyond both ends of the normalized range 0 to 1.
        std::uniform_real_distribution<float> value(-0.25f, 1.25f);
        for (int i = 0; !done.load(); ++i) {
            const int p = index(random);
            // Keep the clock running internally so the network keeps firing.
            if (p == kClockMode || p == kPlayStop)
                continue;
            effect.setParameter(p, i % 53 == 0 ? std::nanf("") : value(random));
        }
    });

    // The other loops end only after this thread raises the flag. The results are read once all
    // four have stopped.
    audio.join();
    editor.join();
    racer.join();
    automation.join();
    EXPECT_EQ(badSamples.load(), 0);
    // Two toggles that are each allowed alone, such as 1 -> 2 and 2 -> 0 with 0 -> 1 present,
    // would together close a cycle, so the surviving connections are rebuilt into one graph and
    // checked as a whole.
    ConnectionGraph final;
    for (int a = 0; a < kVoiceCount; ++a)
        for (int b = 0; b < kVoiceCount; ++b)
            if (effect.isConnected(a, b))
                final = final.with(a, b);
    EXPECT_FALSE(final.reachesCycleFromFirst());
    EXPECT_FALSE(engine.midi.empty());
}

}  // namespace
