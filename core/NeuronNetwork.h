// The seven neurons and their connections: depth-first pulses and guarded connection edits.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/ConnectionGraph.h"
#include "core/Neuron.h"

// Connection edits come from the editor and program threads while the clock walks the
// network on the audio thread. The whole graph is one atomic word: an edit builds a
// candidate, runs the cycle guard on it and installs it by compare-exchange, so racing
// edits never install a graph the guard has not seen, and a walk reads one snapshot.
class NeuronNetwork {
public:
    static constexpr int kNeurons = ConnectionGraph::kNeurons;

    enum class Toggle { added, removed, refused, invalid };

    Neuron& neuron(int n) { return neurons[n]; }
    const Neuron& neuron(int n) const { return neurons[n]; }

    ConnectionGraph connections() const
    {
        return ConnectionGraph(targets.load(std::memory_order_relaxed));
    }

    // Any thread. Out-of-range neurons are never connected.
    bool isConnected(int from, int to) const { return connections().connects(from, to); }

    // Any thread but the audio thread: removes a connection, or adds it unless that would
    // make a cycle reachable from neuron 0.
    Toggle toggleConnection(int from, int to);

    // Any thread.
    void clearConnections() { targets.store(0, std::memory_order_relaxed); }

    // Audio thread: one clock pulse into neuron 0, passed on depth-first in ascending order.
    void pulseFirst();

private:
    void pulse(int n, ConnectionGraph graph, int depthLeft);

    Neuron neurons[kNeurons];
    std::atomic<uint64_t> targets{0};
};
