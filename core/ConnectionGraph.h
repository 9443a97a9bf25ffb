// The network's connections as one 64-bit value: row a's byte holds the targets of neuron a.
#pragma once

#include <cstdint>

// A plain value so that a whole network can be read, checked and replaced in one atomic
// step; bit b of row a means a sends its pulses to b.
class ConnectionGraph {
public:
    static constexpr int kNeurons = 7;
    static constexpr int kGuardDepth = 7;

    constexpr ConnectionGraph() = default;
    constexpr explicit ConnectionGraph(uint64_t packed) : bits(packed) {}

    static constexpr bool isNeuron(int n) { return n >= 0 && n < kNeurons; }

    constexpr uint64_t packed() const { return bits; }
    constexpr bool empty() const { return bits == 0; }

    // Targets of neuron a as a mask over the seven neurons (bit b = neuron b).
    constexpr uint8_t targetsOf(int a) const
    {
        return isNeuron(a) ? static_cast<uint8_t>((bits >> (8 * a)) & 0x7F) : 0;
    }

    constexpr bool connects(int a, int b) const
    {
        return isNeuron(b) && ((targetsOf(a) >> b) & 1u) != 0;
    }

    constexpr ConnectionGraph with(int a, int b) const
    {
        return isNeuron(a) && isNeuron(b) ? ConnectionGraph(bits | bit(a, b)) : *this;
    }

    constexpr ConnectionGraph without(int a, int b) const
    {
        return isNeuron(a) && isNeuron(b) ? ConnectionGraph(bits & ~bit(a, b)) : *this;
    }

    // True when a chain of seven connections starts at neuron 0: with seven neurons that
    // means a cycle the clock's pulses could reach.
    constexpr bool reachesCycleFromFirst() const { return chainAtLeast(0, kGuardDepth); }

private:
    static constexpr uint64_t bit(int a, int b) { return uint64_t{1} << (8 * a + b); }

    constexpr bool chainAtLeast(int n, int depth) const
    {
        const uint8_t targets = targetsOf(n);
        if (targets == 0)
            return false;
        if (--depth == 0)
            return true;
        for (int t = 0; t < kNeurons; ++t)
            if (((targets >> t) & 1u) != 0 && chainAtLeast(t, depth))
                return true;
        return false;
    }

    uint64_t bits = 0;
};
