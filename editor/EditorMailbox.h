// What other threads hand the open editor: each value stored whole in an atomic and marked
// pending, then taken on the editor thread, newest value first. No lock, no allocation, so
// the audio thread may post at any time, even while the editor closes.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "params/ParameterLayout.h"

class EditorMailbox {
public:
    static constexpr int kNeurons = ostin::kVoiceCount;

    // Any thread.
    void postParameter(int index, float value);
    void postNeuronInput(int neuron, int level);
    void postNeuronThreshold(int neuron, int threshold);
    void postFlash(int neuron);
    // Only the last outline request counts: a later one replaces or clears the earlier.
    void postHighlight(int index, bool on);
    void postProgramChange();

    // Editor thread: a value shown directly makes an older posted one stale.
    void forgetParameter(int index);

    // Editor thread: drops everything pending.
    void discard();

    // Editor thread: hands every pending item to sink, which offers parameter(index, value),
    // neuronInput(neuron, level), neuronThreshold(neuron, threshold), flash(neuron),
    // highlight(index, on) and programChange().
    template <typename Sink>
    void deliver(Sink& sink);

private:
    static constexpr int kWordBits = 64;
    static constexpr int kWords = (ostin::kParameterCount + kWordBits - 1) / kWordBits;
    static constexpr int32_t kNoHighlight = -1;
    static bool isNeuron(int neuron) { return neuron >= 0 && neuron < kNeurons; }

    std::array<std::atomic<float>, ostin::kParameterCount> parameters{};
    std::array<std::atomic<uint64_t>, kWords> pendingParameters{};
    std::array<std::atomic<int8_t>, kNeurons> inputLevels{};
    std::array<std::atomic<int8_t>, kNeurons> thresholds{};
    std::atomic<uint8_t> pendingInputs{0};
    std::atomic<uint8_t> pendingThresholds{0};
    std::atomic<uint8_t> pendingFlashes{0};
    std::atomic<int32_t> highlight{kNoHighlight};
    std::atomic<bool> programChanged{false};
};

template <typename Sink>
void EditorMailbox::deliver(Sink& sink)
{
    if (programChanged.exchange(false, std::memory_order_acquire))
        sink.programChange();
    for (int word = 0; word < kWords; ++word) {
        uint64_t bits = pendingParameters[word].exchange(0, std::memory_order_acquire);
        while (bits != 0) {
            const int bit = __builtin_ctzll(bits);
            bits &= bits - 1;
            const int index = word * kWordBits + bit;
            sink.parameter(index, parameters[index].load(std::memory_order_relaxed));
        }
    }
    const uint8_t inputs = pendingInputs.exchange(0, std::memory_order_acquire);
    const uint8_t limits = pendingThresholds.exchange(0, std::memory_order_acquire);
    const uint8_t flashes = pendingFlashes.exchange(0, std::memory_order_acquire);
    for (int n = 0; n < kNeurons; ++n) {
        if (limits & (1u << n))
            sink.neuronThreshold(n, thresholds[n].load(std::memory_order_relaxed));
        if (inputs & (1u << n))
            sink.neuronInput(n, inputLevels[n].load(std::memory_order_relaxed));
        if (flashes & (1u << n))
            sink.flash(n);
    }
    const int32_t request = highlight.exchange(kNoHighlight, std::memory_order_acquire);
    if (request != kNoHighlight)
        sink.highlight(request >> 1, (request & 1) != 0);
}
