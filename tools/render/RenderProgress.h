// Progress of a render on stderr: a self-overwriting line on a terminal, steps of 10 % elsewhere.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

class RenderProgress {
public:
    enum class Mode {
        Off,
        Terminal,  // one line rewritten in place, shown once the render has taken a moment
        Lines,     // a line at each tenth of the render, for logs
    };

    RenderProgress(std::FILE* out, Mode mode, int64_t totalFrames, double sampleRate);

    void update(int64_t doneFrames);
    // Completes the line on a terminal; a render that never showed progress prints nothing.
    void finish();

private:
    using Clock = std::chrono::steady_clock;

    void printTerminalLine(int64_t doneFrames);

    std::FILE* out_;
    Mode mode_;
    int64_t totalFrames_;
    double sampleRate_;
    Clock::time_point start_;
    Clock::time_point lastPrint_;
    bool shown_ = false;
    int lastTenth_ = -1;
};
