// Root of the sample-at-a-time processing blocks.
#include "dsp/bmsp_block.h"

#include "dsp/bmsp_numeric.h"

// Checks a rate before touching any field, so the rate and the two values derived from it change
// together or not at all, and feeds blocks sample by sample through the virtual process.
void bmsp_block::setSampleRate(float rate) { applySampleRate(rate); }

bool bmsp_block::applySampleRate(float rate) {
    if (!bmsp::isValidSampleRate(rate)) return false;
    sampleRate = rate;
    samplePeriod = 1.0f / rate;
    samplesPerMs = rate * 0.001f;
    return true;
}

void bmsp_block::processBlock(const float* in, float* out, int count) {
    if (in == nullptr || out == nullptr) return;
    for (int i = 0; i < count; ++i) out[i] = process(in[i]);
}
