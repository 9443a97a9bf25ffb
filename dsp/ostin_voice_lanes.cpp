// Loading four voices' carriers into lanes and their phases back.
#include "dsp/ostin_voice_lanes.h"

namespace {

// An empty lane reads a table of zeros at index 0.
const float kSilentTable[2] = {0.0f, 0.0f};

} // namespace

void ostin_voice_lanes::load(ostin_voice* voices, int n)
{
    count = n < 0 ? 0 : (n > kLanes ? kLanes : n);
    present = (1u << count) - 1u;
    float phases[kLanes] = {}, fractions[kLanes] = {}, increments[kLanes] = {}, hz[kLanes] = {};
    float lengths[kLanes] = {1.0f, 1.0f, 1.0f, 1.0f}, levels[kLanes] = {}, cubic[4][kLanes] = {};
    int32_t masks[kLanes] = {};
    for (int k = 0; k < kLanes; ++k) {
        voice[k] = k < count ? voices + k : nullptr;
        tables[k] = kSilentTable;
        if (k >= count) continue;
        const ostin_voice& v = *voice[k];
        const bmsp_oscillator_wavetable& c = v.carrier;
        phases[k] = c.phase;
        fractions[k] = c.fraction;
        increments[k] = c.increment;
        hz[k] = c.hzToIncrement;
        lengths[k] = c.tableLength;
        masks[k] = c.mask;
        tables[k] = c.table;
        levels[k] = v.gain;
        for (int i = 0; i < 4; ++i) cubic[i][k] = v.shaper[i];
    }
    phase = bmsp_load(phases);
    fraction = bmsp_load(fractions);
    increment = bmsp_load(increments);
    hzToIncrement = bmsp_load(hz);
    length = bmsp_load(lengths);
    mask = bmsp_load(masks);
    gain = bmsp_load(levels);
    for (int i = 0; i < 4; ++i) shaper[i] = bmsp_load(cubic[i]);
}

void ostin_voice_lanes::store()
{
    float phases[kLanes], fractions[kLanes];
    bmsp_store(phases, phase);
    bmsp_store(fractions, fraction);
    for (int k = 0; k < count; ++k) {
        voice[k]->carrier.phase = phases[k];
        voice[k]->carrier.fraction = fractions[k];
    }
}
