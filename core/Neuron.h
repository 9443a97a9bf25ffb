// One neuron of the sequencer: counts pulses and fires when the count passes its threshold.
#pragma once

#include <atomic>
#include <cstdint>

// The count and threshold are written from the parameter and program threads as well as
// the audio thread; relaxed atomics keep every read whole without ordering costs.
class Neuron {
public:
    int32_t getCount() const { return count.load(std::memory_order_relaxed); }
    void setCount(int32_t value) { count.store(value, std::memory_order_relaxed); }

    int32_t getThreshold() const { return threshold.load(std::memory_order_relaxed); }
    // A threshold below the pulses already counted starts the count afresh.
    void setThreshold(int32_t value)
    {
        threshold.store(value, std::memory_order_relaxed);
        if (value < getCount())
            setCount(0);
    }

    // Audio thread: one pulse in; true (and the count back to 0) when it fires.
    bool receivePulse()
    {
        const int32_t received = getCount() + 1;
        if (received <= getThreshold()) {
            setCount(received);
            return false;
        }
        setCount(0);
        fired = true;
        return true;
    }

    // Audio thread: whether it fired since the last call, clearing the flag.
    bool takeFired()
    {
        const bool wasFired = fired;
        fired = false;
        return wasFired;
    }

    bool hasFired() const { return fired; }

private:
    std::atomic<int32_t> count{0};
    std::atomic<int32_t> threshold{0};
    bool fired = false;  // audio thread only
};
