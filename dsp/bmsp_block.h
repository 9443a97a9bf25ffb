// Root of the sample-at-a-time processing blocks: the sample-rate fields and the per-sample interface.
#pragma once

class bmsp_block {
public:
    bmsp_block() = default;
    virtual ~bmsp_block() = default;

    // Forgets internal history.
    virtual void clear() {}
    // A rate <= 0, NaN or beyond 10 MHz is refused and the block keeps its rate.
    virtual void setSampleRate(float rate);
    // Reserved slot: no block of the library gives it meaning.
    virtual void control(int, float) {}
    virtual float process(float x) { return x; }
    // out[i] = process(in[i]); null buffers or count <= 0 do nothing.
    virtual void processBlock(const float* in, float* out, int count);
    virtual void setBypass(bool) {}

    float getSampleRate() const { return sampleRate; }
    float getSamplePeriod() const { return samplePeriod; }
    float getSamplesPerMs() const { return samplesPerMs; }

protected:
    // The base setting; false when the rate was refused.
    bool applySampleRate(float rate);

    float sampleRate = 44100.0f;
    float samplePeriod = 1.0f / 44100.0f;
    float samplesPerMs = 44100.0f * 0.001f;
};
