// One-shot envelope through a list of breakpoints, each segment shaped by a power curve.
#pragma once

#include <algorithm>
#include <climits>

#include "dsp/bmsp_eg.h"
#include "dsp/bmsp_power_curve.h"

struct bmsp_breakpoint {
    float level = 0.0f;
    // Duration of the segment that ends at this breakpoint.
    float timeMs = 0.0f;
    // timeMs in samples, truncated, at least 1.
    int samples = 1;
    // Shape of the segment that starts at this breakpoint, usually -1 .. 1.
    float curve = 0.0f;
};

class bmsp_eg_breakpoint : public bmsp_eg {
public:
    static constexpr int kMaxBreakpoints = 16;

    bmsp_eg_breakpoint();

    void setSampleRate(float rate) override;
    // One sample of the curved run; the input is ignored.
    float process(float) override {
        if (stage < 0) {
            output = startLevel;
            return output;
        }
        // Past the end of a shortened segment the curve holds the output (updateSamples).
        const float value = curve.valueAt(counter);
        output = value;
        if (++counter >= segmentLength) finishCurvedSegment();
        return value;
    }
    // process() up to `samples` times into out[]; stops once the envelope is done and returns
    // how many samples it wrote. Each segment's part is written by the curve in one pass.
    int processRun(float* out, int samples) {
        if (samples == bmsp_power_curve::kRun && hasRunInPiece()) {
            runInPiece(out);
            return samples;
        }
        // Usually the whole run lies inside a segment that goes on after it.
        if (stage < 0 || samples <= 0 || samples >= segmentLength - counter) return processRunAcross(out, samples);
        curve.fill(out, counter, samples);
        counter += samples;
        output = out[samples - 1];
        return samples;
    }

    // Whether processRun(out, 16) lies inside one piece of the curve and ends before its segment
    // does; then runInPiece() gives it, in one inline pass of the piece's formula.
    bool hasRunInPiece() const { return counter < runLimit && curve.hasRunInPiece(counter); }
    void runInPiece(float* out) {
        output = curve.runInPiece(out, counter);
        counter += bmsp_power_curve::kRun;
    }
    // The same with each value written multiplied by gain in float (value * gain); the output
    // stays the value.
    void runInPiece(float* out, float gain) {
        output = curve.runInPiece(out, counter, gain);
        counter += bmsp_power_curve::kRun;
    }
    // The kind of processRun(out, 16) that bmsp_power_curve::runWith() gives (none when the run
    // reaches the end of its segment), and that run written by Runs, where it has a kind.
    bmsp_power_curve::Run runKind() const {
        return counter < runLimit ? curve.runAt(counter) : bmsp_power_curve::Run::none;
    }
    template <class Runs, class... Gain>
    void runWith(bmsp_power_curve::Run kind, float* out, Gain... gain) {
        output = curve.runWith<Runs>(kind, out, counter, gain...);
        counter += bmsp_power_curve::kRun;
    }

    // Starts a curved run; returns whether the first segment is convex.
    virtual bool trigger();
    // Index of the new breakpoint, or -1 when the list is full.
    virtual int addBreakpoint(float level, float timeMs);
    // Reserved slots: nothing gives them meaning.
    virtual void reservedEdit(int, float, float) {}
    virtual void reservedSelect(int) {}
    // Out-of-range indices are ignored, as are non-finite values. Levels are limited to
    // +-1e6, times to 0 .. 1e9 ms (negative is 0), curves to -10 .. 10.
    virtual void setLevel(int i, float level);
    // Breakpoint 0's time is never changed.
    virtual void setTime(int i, float timeMs);
    // Takes effect when a segment starting at breakpoint i next begins.
    virtual void setCurve(int i, float curve);
    // Prepares a straight-line run (processLinear); trigger() starts the same way.
    virtual void start();
    // Idle at the last breakpoint's level from the next sample on.
    virtual void stop();
    virtual bool isActive() const { return stage >= 0; }
    virtual bool isDone() const { return stage == -1; }
    // One sample of a straight-line run.
    virtual float processLinear() {
        if (stage < 0) {
            output = startLevel;
            return output;
        }
        output = static_cast<float>(counter) * shape + startLevel;
        if (++counter >= segmentLength) finishLinearSegment();
        return output;
    }
    // Recomputes a breakpoint's samples; a running segment takes the new length at once.
    virtual void updateSamples(int i);

    int getBreakpointCount() const { return count; }
    // Out-of-range indices give an empty breakpoint.
    bmsp_breakpoint getBreakpoint(int i) const;
    int getStage() const { return stage; }
    int getCounter() const { return counter; }
    int getSegmentLength() const { return segmentLength; }
    float getStartLevel() const { return startLevel; }
    float getOutput() const { return output; }
    float getShape() const { return shape; }
    float getDelta() const { return delta; }
    bool isConvex() const { return convex; }

private:
    bool isIndex(int i) const { return i >= 0 && i < count; }
    // start() but for the curve.
    void restart();
    // After every change of stage or segmentLength.
    void updateRunLimit() { runLimit = stage >= 0 ? segmentLength - bmsp_power_curve::kRun : INT_MIN; }
    // processRun() for a run that finishes a segment, or none at all.
    int processRunAcross(float* out, int samples);
    // The segment after this one, or done (false) past the last breakpoint.
    bool enterNextSegment();
    void finishCurvedSegment();
    void finishLinearSegment();
    // Shapes the running segment from the curve value cv stored on its first breakpoint and that
    // value's exponent.
    void beginCurve(float cv, double exponent);

    bmsp_breakpoint breakpoints[kMaxBreakpoints];
    // 10^|curve| of each breakpoint, worked out when its curve is set rather than at every segment
    // start; 1 for a straight segment.
    double exponents[kMaxBreakpoints];
    int count = 0;
    int stage = -1;
    int counter = 0;
    float startLevel = 0.0f;
    int segmentLength = 1;
    // A run of 16 from a counter under this one ends before the segment does (none when idle).
    int runLimit = INT_MIN;
    // Curve value of the running segment; in a straight-line run, the increment per sample.
    float shape = 0.0f;
    float delta = 0.0f;
    bool convex = false;
    float output = 0.0f;
    bmsp_power_curve curve;
};
