// Posting into the editor's mailbox: value first, then its pending mark.
#include "editor/EditorMailbox.h"

void EditorMailbox::postParameter(int index, float value)
{
    if (index < 0 || index >= ostin::kParameterCount)
        return;
    // The value is stored before its bit is set with release order. deliver() takes the bits with
    // acquire order, so whoever sees the bit also sees this value or a newer one. Swapped, the
    // editor could show the old value.
    parameters[index].store(value, std::memory_order_relaxed);
    // One bit per parameter: index 70 is bit 6 of word 1.
    pendingParameters[index / kWordBits].fetch_or(uint64_t{1} << (index % kWordBits), std::memory_order_release);
}

void EditorMailbox::forgetParameter(int index)
{
    if (index < 0 || index >= ostin::kParameterCount)
        return;
    // Only the mark goes. The stored value may stay, since deliver() reads marked entries only.
    pendingParameters[index / kWordBits].fetch_and(~(uint64_t{1} << (index % kWordBits)), std::memory_order_relaxed);
}

void EditorMailbox::postNeuronInput(int neuron, int level)
{
    if (!isNeuron(neuron))
        return;
    // Clamped to 0..7 first, so the narrowing to int8_t cannot wrap.
    inputLevels[neuron].store(static_cast<int8_t>(level < 0 ? 0 : level > 7 ? 7 : level), std::memory_order_relaxed);
    pendingInputs.fetch_or(static_cast<uint8_t>(1u << neuron), std::memory_order_release);
}

void EditorMailbox::postNeuronThreshold(int neuron, int threshold)
{
    if (!isNeuron(neuron))
        return;
    // 0..6 matches the seven steps that OstinEditor scales by 6.
    thresholds[neuron].store(static_cast<int8_t>(threshold < 0 ? 0 : threshold > 6 ? 6 : threshold),
                             std::memory_order_relaxed);
    pendingThresholds.fetch_or(static_cast<uint8_t>(1u << neuron), std::memory_order_release);
}

void EditorMailbox::postFlash(int neuron)
{
    if (isNeuron(neuron))
        pendingFlashes.fetch_or(static_cast<uint8_t>(1u << neuron), std::memory_order_release);
}

void EditorMailbox::postHighlight(int index, bool on)
{
    if (index < 0 || index >= ostin::kParameterCount)
        return;
    // Index and state share one atomic so they cannot be read apart: index 5 gives 11 for on and
    // 10 for off. It never equals kNoHighlight, because the index is not negative.
    highlight.store(index << 1 | (on ? 1 : 0), std::memory_order_release);
}

void EditorMailbox::postProgramChange() { programChanged.store(true, std::memory_order_release); }

void EditorMailbox::discard()
{
    for (auto& word : pendingParameters)
        word.store(0, std::memory_order_relaxed);
    pendingInputs.store(0, std::memory_order_relaxed);
    pendingThresholds.store(0, std::memory_order_relaxed);
    pendingFlashes.store(0, std::memory_order_relaxed);
    highlight.store(kNoHighlight, std::memory_order_relaxed);
    programChanged.store(false, std::memory_order_relaxed);
}
