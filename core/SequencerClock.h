// The sequencer clock: position and tempo from the host or its own tempo, step detection.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>

#include "core/SafeConvert.h"
#include "platform/vst/VstAbi.h"

// Runs on the audio thread: setup once per block, then step and advance once per sample.
// Only the running flag is written from other threads (Play/Stop).
class SequencerClock {
public:
    enum Mode : int32_t { hostMode = 0, hostResetMode = 1, internalMode = 2 };

    struct BlockSettings {
        int32_t mode = hostMode;   // plain Clock Mode, truncated
        int32_t rate = 2;          // 32nd notes per step: 1, 2 or 4
        double tempo = 120.0;      // internal tempo in beats per minute (mode 2)
        double samplePeriod = 1.0 / 44100.0;
    };

    // Host request for time information: tempo, position and the transport state.
    static constexpr intptr_t kTimeRequest = kVstTempoValid | kVstPpqPosValid | kVstTransportPlaying;

    // Once per block before any sample; hostTime may be null (no answer).
    void setup(const BlockSettings& settings, const VstTimeInfo* hostTime);

    // Per sample, before the voices: true when a tick happens at this sample.
    bool step()
    {
        if (held || !isRunning())
            return false;
        // Most samples stay inside the 32nd note of the last step: there floor(position * 8)
        // is that step (times 8 is exact), and two comparisons say so.
        if (position >= lastStepStart && position < lastStepEnd)
            return false;
        // Floor, not truncation: toward zero, the 32nd notes before position 0 (a host's
        // pre-roll) would start one 32nd early and step 0 would last two.
        int32_t s = 0;
        if (!truncateExact(std::floor(position * 8.0), s) || s == lastClockStep)
            return false;
        setLastStep(s);
        return s % rate == 0;
    }
    // Per sample, at its end.
    void advance() { position += increment; }
    static constexpr int32_t kUsualRun = 16;  // the render loop's sub-block
    // step() and advance() for up to `samples` samples, as long as step() would find nothing
    // (the clock still, or inside the last step's 32nd note); returns how many it took.
    int32_t advanceWithoutStep(int32_t samples)
    {
        const double start = position;
        double p = start;
        // The render loop's whole sub-block is the usual case: its adds without a count.
        if (samples == kUsualRun) {
#pragma GCC unroll 16
            for (int32_t k = 1; k < kUsualRun; ++k)
                p += increment;
        } else {
            for (int32_t k = 1; k < samples; ++k)
                p += increment;
        }
        const double last = p;  // the position the last sample's step() would see
        if (samples > 0)
            p += increment;
        // A running clock only moves forward (its increment is above 0): when the last
        // sample's position is inside the 32nd note, so is every one before it.
        if (isStill() || (start >= lastStepStart && last < lastStepEnd)) {
            position = p;
            return samples;
        }
        p = start;
        int32_t k = 0;
        if (start >= lastStepStart)
            for (; k < samples && p < lastStepEnd; ++k)
                p += increment;
        position = p;
        return k;
    }
    // No step can tick in this block.
    bool isStill() const { return held || !isRunning(); }
    // After the last sample of the block.
    void finishBlock() { clockPosition = position; }

    // Set by setup: in mode 1 with the transport stopped every count is held at 0.
    bool countsHeld() const { return holdCounts; }

    bool isRunning() const { return clockRunning.load(std::memory_order_relaxed); }
    // Any thread: Play/Stop in mode 2.
    void setRunning(bool running) { clockRunning.store(running, std::memory_order_relaxed); }

    double getPosition() const { return clockPosition; }
    double getBlockPosition() const { return position; }
    double getIncrement() const { return increment; }
    int32_t getLastStep() const { return lastClockStep; }
    float getMsPerBeat() const { return msPerBeat; }
    int32_t getStepSamples() const { return stepSamples; }
    bool isHeld() const { return held; }

private:
    void setupFromHost(const BlockSettings& settings, const VstTimeInfo* hostTime);
    void setupInternal(const BlockSettings& settings);
    bool setTempo(double quarterNotesPerSample, double tempo);
    void hold();

    std::atomic<bool> clockRunning{false};
    double clockPosition = 0.0;  // quarter notes, kept between blocks
    int32_t lastClockStep = 0;   // index of the last 32nd note seen
    // Where that 32nd note begins and ends; an empty range until a step sets it.
    double lastStepStart = 0.0;
    double lastStepEnd = 0.0;
    void setLastStep(int32_t s)
    {
        lastClockStep = s;
        lastStepStart = s / 8.0;
        lastStepEnd = (s + 1.0) / 8.0;
    }

    // Values of the current block.
    double position = 0.0;
    double increment = 0.0;
    float msPerBeat = 500.0f;
    int32_t stepSamples = 5512;
    int32_t rate = 2;
    bool holdCounts = false;
    bool held = false;  // no usable time this block: the clock stands still and fires nothing
};
