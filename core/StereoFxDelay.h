// The FX return: cubic shaper, band filter and delay line per side, with gliding settings.
#pragma once

#include "core/Relaxed.h"
#include "core/StereoFxRun.h"
#include "dsp/BandSection.h"
#include "dsp/LinearRamp.h"
#include "dsp/bmsp_delay_interp.h"

// Audio thread, except for the feedback gain (any thread) and the set-up calls made while
// processing is off.
class StereoFxDelay {
public:
    static constexpr int kDelayLength = 96000;  // samples at 44100 Hz, about 2.18 s
    // The longest delay the lines hold: longer (tempo-synced) times stay at this length
    // instead of wrapping around the buffer.
    static constexpr float kLongestDelayMs = (kDelayLength - 4) / 44.1f;

    StereoFxDelay();

    // Sample-rate change, processing off: delay lines keep their durations, glides their times.
    void setSampleRate(float rate);
    // Empties the delay lines and the filter and feedback state.
    void clear();

    // NaN becomes 0 and gains beyond 0 .. 1 are held there: whatever a host automates, the
    // loop's gain stays finite.
    void setFeedback(float gain) { delayFeedback = gain > 0.0f ? (gain < 1.0f ? gain : 1.0f) : 0.0f; }
    float getFeedback() const { return delayFeedback; }

    // Once per sub-block: glide the delay times and the filter frequency one step and
    // recompute the band sections.
    void updateSubBlock(float leftMs, float rightMs, float filterFrequency, float filterWidth);
    // updateSubBlock with these settings would change nothing: the glides rest on them and the
    // lines and sections are set to them.
    bool restsOn(float leftMs, float rightMs, float filterFrequency, float filterWidth) const
    {
        return resting && leftMs == restingOn[0] && rightMs == restingOn[1] && filterFrequency == restingOn[2] &&
               filterWidth == restingOn[3];
    }

    // One sub-block: the FX sends in, the FX return (what the delay lines give) out. Each side
    // feeds back only into itself; both run together, one per SSE2 lane.
    void process(const float* sendLeft, const float* sendRight, float* returnLeft, float* returnRight, int samples);
    // process() of a whole sub-block, its run made by the caller beside work of its own (the
    // eight-lane render loop): begin, then the run's parts (ReadAhead, core/StereoFxLanes.h)
    // on `run`, then end with what its finish() returned. begin declines (false) unless
    // process() would read the sub-block ahead in one run; a silent FX, whose shortcut needs
    // every send first, always declines. The sends are read by the run's parts, not by begin.
    bool beginSubBlockRun(stereo_fx::SubBlockRun& run, const float* sendLeft, const float* sendRight,
                          float* returnLeft, float* returnRight);
    void endSubBlockRun(const stereo_fx::SubBlockRun& run, int lastSignal);
    // One sample.
    void process(float sendLeft, float sendRight)
    {
        float left = 0.0f, right = 0.0f;
        process(&sendLeft, &sendRight, &left, &right, 1);
    }
    // Both lines empty and the filters at rest.
    bool isSilent() const { return silent; }
    float returnLeft() const { return delayOutLeft; }
    float returnRight() const { return delayOutRight; }

    // Settings of the current sub-block.
    float leftDelayMs() const { return delayTimeRampLeft.output; }
    float rightDelayMs() const { return delayTimeRampRight.output; }
    float lowPassFrequency() const { return bandLowPass.frequency; }
    float highPassFrequency() const { return bandHighPass.frequency; }

    // 0.45 (3u - u^3) is a soft clipper only up to |u| = 1; beyond, it folds and then
    // grows as u^3, which would let the feedback loop run away to infinity. The input is
    // held at the clipper's knee instead, and so is NaN (at -1): kept, it would circulate for ever.
    static float shape(float u)
    {
        const float x = u > 1.0f ? 1.0f : (u >= -1.0f ? u : -1.0f);
        return 0.45f * (3.0f * x - x * x * x);
    }

    // A loop whose every value stayed at or below this size for a whole line length is
    // silent: 1e-18 (-360 dBFS) is far below anything audible, and what such a state would
    // add to a later signal (about 1e-18 times the loop's gain) is under half a unit in the
    // last place of any float sample above 1e-10 (-200 dBFS). Without it the loop's rounding
    // keeps a value near 1e-36 circulating for ever once it has decayed.
    static constexpr float kSilenceFloor = 1.0e-18f;
    // The floor in use; 0 counts every nonzero value as signal (the loop then goes silent only
    // on exact zeros).
    void setSilenceFloor(float floor) { silenceFloor = floor > 0.0f ? floor : 0.0f; }

    static float clampDelayMs(float ms);

    // Whole sub-blocks through the run compiled for AVX2: only where the processor has it.
    // The same bits either way.
    void useWideRuns(bool wide) { wideRuns = wide; }

private:
    // Returns the last sample at which a line was given or gave a value above the silence
    // floor in size, or -1.
    int processLanes(const float* sendLeft, const float* sendRight, float* returnLeft, float* returnRight,
                     int samples);
    // Once both lines hold nothing above the floor and the filters are at rest below it, the
    // loop is emptied: silence in then gives exactly silence out, and the loop skips its work
    // until a send arrives. Where the read and write positions stand in an all-zero buffer is
    // never heard.
    void trackSilence(int lastSignal, int samples);
    void setLowPass(float hz);
    void setHighPass(float hz);

    // The settings' sections (their state unused) and all four sections in lanes: the high-pass
    // pair (left, right) in lanes 0 and 1, the low-pass pair in lanes 2 and 3.
    BandSection bandLowPass;
    BandSection bandHighPass;
    BandSectionLanes::Saved bands{};
    bmsp_delay_interp delayLeft;
    bmsp_delay_interp delayRight;
    LinearRamp delayTimeRampLeft;
    LinearRamp delayTimeRampRight;
    LinearRamp filterFrequencyRamp;
    Relaxed<float> delayFeedback{0.5f};
    float delayOutLeft = 0.0f;
    float delayOutRight = 0.0f;
    float silenceFloor = kSilenceFloor;
    int zeroRun = 0;        // samples since a line was last given or gave a value above the floor
    bool silent = false;
    // What the lines and sections were last set to.
    float appliedLeftMs = -1.0f;
    float appliedRightMs = -1.0f;
    bool coefficientsCurrent = false;
    // The last update's settings, and whether it left every glide at rest on them.
    float restingOn[4] = {};
    bool resting = false;
    bool wideRuns = false;
};
