// Hands a whole-program change to the audio thread at a block boundary; without an audio thread the
// caller makes it itself, alone. The audio thread never waits for it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/os/CurrentThread.h"

class ProgramHandoff {
public:
    // One change in flight; the caller keeps it until submit returns.
    struct Ticket {
        std::atomic<bool> applied{false};
    };

    // Audio thread, at the start of processEvents and processReplacing. False while another thread
    // makes a change itself: the call must then leave the engine alone.
    bool enterAudio()
    {
        audioThread.store(currentThreadToken(), std::memory_order_relaxed);
        int expected = kFree;
        return owner.compare_exchange_strong(expected, kAudio, std::memory_order_acquire, std::memory_order_relaxed);
    }
    // Audio thread, after enterAudio succeeded: the change waiting for this block, now taken, or null.
    Ticket* takePending()
    {
        if (pending.load(std::memory_order_relaxed) == nullptr)
            return nullptr;
        return pending.exchange(nullptr, std::memory_order_acquire);
    }
    // Audio thread: after the change is applied; the caller may then return and drop it.
    static void markApplied(Ticket& ticket) { ticket.applied.store(true, std::memory_order_release); }
    // Audio thread: the end of a call that entered. Only this thread writes the count.
    void leaveAudio()
    {
        calls.store(calls.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        owner.store(kFree, std::memory_order_release);
    }

    // Host-facing threads: processing switched on (resume) or off (suspend).
    void setProcessing(bool on)
    {
        callsAtResume.store(calls.load(std::memory_order_relaxed), std::memory_order_relaxed);
        processing.store(on, std::memory_order_relaxed);
    }
    // Any thread: returns once apply(ticket) has run, on the audio thread at its next call or,
    // when no audio thread is running, here while the audio thread is kept out. An audio thread
    // that made no call for idleAfter counts as stopped.
    template <typename Apply>
    void submit(Ticket& ticket, std::chrono::microseconds idleAfter, Apply&& apply);

private:
    static constexpr int kFree = 0;
    static constexpr int kAudio = 1;
    static constexpr int kOther = 2;

    bool audioMayRun() const
    {
        return processing.load(std::memory_order_relaxed) &&
               calls.load(std::memory_order_relaxed) != callsAtResume.load(std::memory_order_relaxed);
    }
    bool onAudioThread() const { return audioThread.load(std::memory_order_relaxed) == currentThreadToken(); }
    bool withdraw(Ticket& ticket)
    {
        Ticket* expected = &ticket;
        return pending.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
    }
    // Waits between the audio thread's calls (each one is short) for the engine alone.
    template <typename Apply>
    void applyAlone(Ticket& ticket, Apply& apply)
    {
        int expected = kFree;
        while (!owner.compare_exchange_weak(expected, kOther, std::memory_order_acquire, std::memory_order_relaxed)) {
            expected = kFree;
            std::this_thread::yield();
        }
        apply(ticket);
        owner.store(kFree, std::memory_order_release);
    }

    std::atomic<int> owner{kFree};
    std::atomic<Ticket*> pending{nullptr};
    std::atomic<uint32_t> calls{0};          // audio calls finished
    std::atomic<uint32_t> callsAtResume{0};  // calls when processing was last switched
    std::atomic<bool> processing{false};
    std::atomic<std::uintptr_t> audioThread{0};  // the thread of the last audio call
};

template <typename Apply>
void ProgramHandoff::submit(Ticket& ticket, std::chrono::microseconds idleAfter, Apply&& apply)
{
    using Clock = std::chrono::steady_clock;
    // A host that changes programs from its audio thread between blocks: that thread is idle now.
    if (!audioMayRun() || onAudioThread()) {
        applyAlone(ticket, apply);
        return;
    }
    // One change at a time; a second caller waits for the first to be taken.
    Ticket* expected = nullptr;
    while (!pending.compare_exchange_weak(expected, &ticket, std::memory_order_release, std::memory_order_relaxed)) {
        expected = nullptr;
        std::this_thread::yield();
    }
    uint32_t seen = calls.load(std::memory_order_relaxed);
    Clock::time_point quietSince = Clock::now();
    while (!ticket.applied.load(std::memory_order_acquire)) {
        const uint32_t now = calls.load(std::memory_order_relaxed);
        if (now != seen || owner.load(std::memory_order_relaxed) == kAudio) {
            seen = now;
            quietSince = Clock::now();
        } else if (!audioMayRun() || Clock::now() - quietSince > idleAfter) {
            // The audio thread stopped calling: take the change back and make it here, unless
            // it has just been taken, in which case it is being applied now.
            if (withdraw(ticket)) {
                applyAlone(ticket, apply);
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}
