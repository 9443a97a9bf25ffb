// Loading four voices' oscillators and settings into lanes, and their phases back.
#include "dsp/ostin_voice_lanes.h"

namespace {

// An empty lane reads a table of zeros at index 0 (and its guard point).
const float kSilentTable[2] = {0.0f, 0.0f};

} // namespace

// With the count fixed each lane is a plain read and the vectors are built in registers: the
// loop over a count known only at run time came to several times the instructions, every block.
template <int N>
void ostin_voice_lanes::loadOscillators(Oscillators& lanes, bmsp_oscillator_wavetable ostin_voice::*member)
{
    const bmsp_oscillator_wavetable* o[kLanes] = {};
    for (int k = 0; k < N; ++k)
        o[k] = &(voice[k]->*member);
    const auto gather = [&o](float bmsp_oscillator_wavetable::*field, float empty) {
        const auto lane = [&](int k) { return k < N ? o[k]->*field : empty; };
        return bmsp_make(lane(0), lane(1), lane(2), lane(3));
    };
    lanes.phase = gather(&bmsp_oscillator_wavetable::phase, 0.0f);
    lanes.fraction = gather(&bmsp_oscillator_wavetable::fraction, 0.0f);
    lanes.increment = gather(&bmsp_oscillator_wavetable::increment, 0.0f);
    lanes.hzToIncrement = gather(&bmsp_oscillator_wavetable::hzToIncrement, 0.0f);
    lanes.length = gather(&bmsp_oscillator_wavetable::tableLength, 1.0f);
    int32_t mask[kLanes] = {};
    lanes.guarded = true;
    for (int k = 0; k < kLanes; ++k) {
        lanes.tables[k] = k < N ? o[k]->table : kSilentTable;
        if (k >= N) continue;
        mask[k] = o[k]->mask;
        lanes.guarded = lanes.guarded && o[k]->guarded;
    }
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
    present = (1u << count) - 1u;
    for (int k = 0; k < kLanes; ++k)
        voice[k] = k < count ? voices + k : nullptr;
    switch (count) {
    case 0: loadVoices<0>(); break;
    case 1: loadVoices<1>(); break;
    case 2: loadVoices<2>(); break;
    case 3: loadVoices<3>(); break;
    default: loadVoices<4>(); break;
    }
}

template <int N>
void ostin_voice_lanes::loadVoices()
{
    const auto gather = [this](auto read) {
        const auto lane = [&](int k) { return k < N ? read(*voice[k]) : 0.0f; };
        return bmsp_make(lane(0), lane(1), lane(2), lane(3));
    };
    fmDeviation = gather([](const ostin_voice& v) { return v.fmDeviation; });
    for (int i = 0; i < 4; ++i)
        shaper[i] = gather([i](const ostin_voice& v) { return v.shaper[i]; });
    loadOscillators<N>(carrierLanes, &ostin_voice::carrier);
    loadOscillators<N>(modulatorLanes, &ostin_voice::modulator);
}

void ostin_voice_lanes::store()
{
    storeOscillators(carrierLanes, &ostin_voice::carrier);
    storeOscillators(modulatorLanes, &ostin_voice::modulator);
}
