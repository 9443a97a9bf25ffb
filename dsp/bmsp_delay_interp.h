// Delay line with a fractional delay, read by linear interpolation between two samples.
#pragma once

#include "dsp/bmsp_delay.h"
#include "dsp/bmsp_numeric.h"

class bmsp_delay_interp final : public bmsp_delay {
public:
    float process(float x) override {
        buffer[writeIndex] = x;
        if (++writeIndex >= length) writeIndex = 0;
        const float older = (1.0f - weight) * buffer[readIndex];
        if (++readIndex >= length) readIndex = 0;
        // Weighting two tiny samples can give a denormal number, which a feedback loop would keep.
        return bmsp::flushDenormal(weight * buffer[readIndex] + older);
    }
    void setDelayMs(float ms) override;

    // Delays under one sample are lengthened by one; longer than the buffer holds are shortened
    // to the longest it holds; non-finite values are refused.
    virtual void setDelayFractional(float samples);

    float getWeight() const { return weight; }

    // The positions copied into locals for a run of samples: stores into the buffer cannot
    // alias them, so a loop keeps them in registers. Sample by sample a run does what process
    // does: write at `write`, read at `read` and the sample after it, then step both on.
    struct Cursor {
        float* buffer;
        int length;
        int write;
        int read;

        // Samples that can pass before a position wraps around the end of the buffer; 0 when
        // the next sample's second read is the buffer's first sample.
        int straight() const {
            const int writes = length - write;
            const int reads = length - 1 - read;
            return writes < reads ? writes : reads;
        }
        // How far the older read trails the write. A run of fewer samples reads only what was
        // written before it: it may read everything first and write afterwards.
        int lag() const { return write >= read ? write - read : write - read + length; }
        // Sample k of a straight run.
        float* writeAt(int k) const { return buffer + write + k; }
        const float* olderAt(int k) const { return buffer + read + k; }
        const float* newerAt(int k) const { return buffer + read + k + 1; }
        // The next sample's second read, wherever the positions stand.
        const float* nextNewer() const { return read + 1 < length ? buffer + read + 1 : buffer; }
        // A straight run, or one sample anywhere.
        void advance(int samples) {
            write += samples;
            if (write >= length) write -= length;
            read += samples;
            if (read >= length) read -= length;
        }
    };
    Cursor cursor() { return {buffer, length, writeIndex, readIndex}; }
    void moveTo(const Cursor& at) {
        writeIndex = at.write;
        readIndex = at.read;
    }

private:
    // 1 - the fractional part of the delay: the share of the more recent sample.
    float weight = 0.0f;
};
