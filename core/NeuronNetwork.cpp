// Connection editing with its cycle guard, and the depth-first pulse walk.
#include "core/NeuronNetwork.h"

NeuronNetwork::Toggle NeuronNetwork::toggleConnection(int from, int to)
{
    if (!ConnectionGraph::isNeuron(from) || !ConnectionGraph::isNeuron(to))
        return Toggle::invalid;
    uint64_t seen = targets.load(std::memory_order_relaxed);
    for (;;) {
        const ConnectionGraph live(seen);
        const bool adding = !live.connects(from, to);
        // The candidate network the guard inspects before it takes effect.
        const ConnectionGraph checkTargets = adding ? live.with(from, to) : live.without(from, to);
        if (adding && checkTargets.reachesCycleFromFirst())
            return Toggle::refused;
        if (targets.compare_exchange_weak(seen, checkTargets.packed(), std::memory_order_relaxed))
            return adding ? Toggle::added : Toggle::removed;
    }
}

void NeuronNetwork::pulseFirst()
{
    pulse(0, connections(), ConnectionGraph::kGuardDepth);
}

void NeuronNetwork::pulse(int n, ConnectionGraph graph, int depthLeft)
{
    if (!neurons[n].receivePulse())
        return;
    // The guard keeps chains from neuron 0 shorter than seven links; the depth limit only
    // makes the end of the walk independent of that.
    if (depthLeft == 0)
        return;
    const uint8_t sendTo = graph.targetsOf(n);
    for (int t = 0; t < kNeurons; ++t)
        if (((sendTo >> t) & 1u) != 0)
            pulse(t, graph, depthLeft - 1);
}
