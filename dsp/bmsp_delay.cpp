// Circular-buffer delay line with a whole-sample delay.
#include "dsp/bmsp_delay.h"

#include <algorithm>
#include <new>

#include "dsp/bmsp_numeric.h"

namespace {
constexpr int kInitialLength = 4096;
constexpr int kInitialDelay = 2048;
} // namespace

bmsp_delay::bmsp_delay() {
    storage.reset(new (std::nothrow) float[kInitialLength]);
    if (storage) {
        buffer = storage.get();
        length = kInitialLength;
        delaySamples = kInitialDelay;
    } else {
        buffer = &spare;
        length = 1;
        delaySamples = 0;
    }
    delayMs = static_cast<float>(delaySamples) / samplesPerMs;
    clear();
}

void bmsp_delay::clear() {
    std::fill(buffer, buffer + length, 0.0f);
    // process writes before it reads, so a lead of delaySamples gives exactly that delay, and a
    // lead of 0 returns the input itself.
    writeIndex = delaySamples;
    readIndex = 0;
}

void bmsp_delay::zeroSamples() { std::fill(buffer, buffer + length, 0.0f); }

void bmsp_delay::setSampleRate(float rate) {
    const float old = sampleRate;
    if (!applySampleRate(rate)) return;
    // Doubling the rate turns 4096 samples into 8196: 8192 plus 4 spare, the half lost to
    // truncation. The upper bound is one past kMaxLength, a length setLength refuses, so an
    // oversized result keeps the old buffer.
    const double scaled = static_cast<double>(length) * rate / old + 4.0 + 0.5;
    setLength(bmsp::truncateToInt(scaled, 1, kMaxLength + 1));
    setDelayMs(delayMs);
}

void bmsp_delay::setLength(int samples) {
    if (samples < 1 || samples > kMaxLength) return;
    if (samples != length) {
        std::unique_ptr<float[]> resized(new (std::nothrow) float[samples]);
        if (!resized) return;
        storage = std::move(resized);
        buffer = storage.get();
        length = samples;
    }
    if (delaySamples >= length) delaySamples = length - 1;
    // A new array starts uninitialised, and the old indices may lie beyond a shorter one.
    clear();
}

void bmsp_delay::setDelaySamples(int n) {
    delaySamples = bmsp::clampValue(n, 0, length - 1);
    delayMs = static_cast<float>(delaySamples) / samplesPerMs;
    writeIndex = readIndex + delaySamples;
    // Both terms are below length, so one subtraction is enough: read 6 and delay 5 in a length of
    // 8 give 3.
    if (writeIndex >= length) writeIndex -= length;
}

void bmsp_delay::setDelayMs(float ms) {
    if (!bmsp::isFinite(ms)) return;
    delayMs = ms;
    setDelaySamples(bmsp::truncateToInt(static_cast<double>(ms * samplesPerMs), 0, length - 1));
}

int bmsp_delay::wrapIndex(long long index) const {
    // The remainder takes the sign of index: -3 with length 8 stays -3, which then becomes 5.
    const long long reduced = index % length;
    return static_cast<int>(reduced < 0 ? reduced + length : reduced);
}
