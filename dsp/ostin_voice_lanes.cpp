// Loading four voices' oscillators and settings into lanes, and their phases back.
#include "dsp/ostin_voice_lanes.h"

namespace {

// An empty lane reads a table of zeros at index 0 (and its guard point).
const float kSilentTable[2] = {0.0f, 0.0f};

} // namespace

// Copies one oscillator of each voice, the one `member` picks, into plain arrays and loads each
// array as a whole lane vector. It relies on voice[] and count, so load() fills those first.
void ostin_voice_lanes::loadOscillators(Oscillators& lanes, bmsp_oscillator_wavetable ostin_voice::*member)
{
    float phase[kLanes] = {}, fraction[kLanes] = {}, increment[kLanes] = {}, hz[kLanes] = {};
    // An empty lane keeps phase, increment, hzToIncrement and mask at 0 with length 1, so it stays
    // on index 0 and never leaves the two points of kSilentTable.
    float length[kLanes] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t mask[kLanes] = {};
    lanes.guarded = true;
    for (int k = 0; k < kLanes; ++k) {
        lanes.tables[k] = kSilentTable;
        if (k >= count) continue;
        const bmsp_oscillator_wavetable& o = voice[k]->*member;
        // stepRead takes one flag for all lanes, so a single table without its guard point clears
        // it for the group. Empty lanes leave it alone because kSilentTable has two points.
        lanes.guarded = lanes.guarded && o.guarded;
        phase[k] = o.phase;
        fraction[k] = o.fraction;
        increment[k] = o.increment;
        hz[k] = o.hzToIncrement;
        length[k] = o.tableLength;
        mask[k] = o.mask;
        lanes.tables[k] = o.table;
    }
    lanes.phase = bmsp_load(phase);
    lanes.fraction = bmsp_load(fraction);
    lanes.increment = bmsp_load(increment);
    lanes.hzToIncrement = bmsp_load(hz);
    lanes.length = bmsp_load(length);
    lanes.mask = bmsp_load(mask);
}

// Stepping changes only phase and fraction, so nothing else is written back and the voices'
// increments and tables stay as they were.
void ostin_voice_lanes::storeOscillators(const Oscillators& lanes, bmsp_oscillator_wavetable ostin_voice::*member)
{
    float phase[kLanes], fraction[kLanes];
    bmsp_store(phase, lanes.phase);
    bmsp_store(fraction, lanes.fraction);
    for (int k = 0; k < count; ++k) {
        bmsp_oscillator_wavetable& o = voice[k]->*member;
        o.phase = phase[k];
        o.fraction = fraction[k];
    }
}

void ostin_voice_lanes::load(ostin_voice* voices, int n)
{
    count = n < 0 ? 0 : (n > kLanes ? kLanes : n);
    // One bit for each loaded voice from lane 0 up: count 3 gives 8 - 1 = 7, count 0 gives 0.
    present = (1u << count) - 1u;
    float deviation[kLanes] = {}, cubic[4][kLanes] = {};
    for (int k = 0; k < kLanes; ++k) {
        voice[k] = k < count ? voices + k : nullptr;
        if (k >= count) continue;
        const ostin_voice& v = *voice[k];
        deviation[k] = v.fmDeviation;
        for (int i = 0; i < 4; ++i) cubic[i][k] = v.shaper[i];
    }
    fmDeviation = bmsp_load(deviation);
    // cubic is turned on its side: shaper[i] holds coefficient i of all four voices, one in each
    // lane.
    for (int i = 0; i < 4; ++i) shaper[i] = bmsp_load(cubic[i]);
    loadOscillators(carrierLanes, &ostin_voice::carrier);
    loadOscillators(modulatorLanes, &ostin_voice::modulator);
}

void ostin_voice_lanes::store()
{
    storeOscillators(carrierLanes, &ostin_voice::carrier);
    storeOscillators(modulatorLanes, &ostin_voice::modulator);
}
