// Circular-buffer delay line with a whole-sample delay.
#pragma once

#include <memory>

#include "dsp/bmsp_block.h"

class bmsp_delay : public bmsp_block {
public:
    // Longest buffer a delay line accepts: about 87 s at 192 kHz.
    static constexpr int kMaxLength = 1 << 24;

    bmsp_delay();
    bmsp_delay(const bmsp_delay&) = delete;
    bmsp_delay& operator=(const bmsp_delay&) = delete;

    // All samples 0, writeIndex = delaySamples, readIndex = 0.
    void clear() override;
    // All samples 0, the positions kept.
    void zeroSamples();
    // Keeps the delay in milliseconds: the buffer is rescaled to the new rate.
    void setSampleRate(float rate) override;
    float process(float x) override {
        buffer[writeIndex] = x;
        if (++writeIndex >= length) writeIndex = 0;
        const float out = buffer[readIndex];
        if (++readIndex >= length) readIndex = 0;
        return out;
    }

    // Resizes and clears; lengths outside 1 .. kMaxLength, or a failed allocation, change nothing.
    virtual void setLength(int samples);
    // Clamped to 0 .. length - 1; moves the write position, not the read position.
    virtual void setDelaySamples(int n);
    // Non-finite values are refused.
    virtual void setDelayMs(float ms);

    int getLength() const { return length; }
    int getDelaySamples() const { return delaySamples; }
    float getDelayMs() const { return delayMs; }
    int getReadIndex() const { return readIndex; }
    int getWriteIndex() const { return writeIndex; }
    const float* getBuffer() const { return buffer; }

protected:
    // Index reduced into 0 .. length - 1 for any int.
    int wrapIndex(long long index) const;

    float* buffer = nullptr;
    int length = 0;
    int readIndex = 0;
    int writeIndex = 0;
    int delaySamples = 0;
    float delayMs = 0.0f;

private:
    std::unique_ptr<float[]> storage;
    // Used only when even the first buffer cannot be allocated, so that process stays safe.
    float spare = 0.0f;
};
