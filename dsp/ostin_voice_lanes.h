// The oscillators of up to four voices stepped together, one voice in each lane of a bmsp_f4.
#pragma once

#include "dsp/bmsp_lanes.h"
#include "dsp/ostin_voice.h"

// ostin_voice::finish for four voices at once, with the same bits as each voice's own.
// Between load() and store() the oscillators' phases live here: whatever else reads or changes
// those voices' oscillators or settings belongs after store() and before the next load().
class ostin_voice_lanes {
public:
    static constexpr int kLanes = 4;

    // The oscillators and settings of voices[0 .. count - 1], count <= kLanes; the lanes past
    // count hold nothing of meaning.
    void load(ostin_voice* voices, int count);
    // The oscillators' phases back into the voices.
    void store();

    // finish() of each lane is modulator() and then carrier(), sample by sample. The modulator
    // does not depend on the inputs, so a caller can run it ahead through the samples, which
    // leaves only the carrier waiting for the buses. Lanes whose bit in `sounding` is clear
    // give +0 and keep their phases.
    bmsp_f4 modulator(unsigned sounding) {
        const Oscillators before = modulatorLanes;
        const bmsp_f4 m = read<false>(modulatorLanes, modulatorLanes.increment);
        if ((sounding & present) == present) return m;
        hold(modulatorLanes, before, bmsp_lanes_of(sounding));
        return m;
    }
    bmsp_f4 carrier(unsigned sounding, bmsp_f4 amplitude, bmsp_f4 pitchHz, bmsp_f4 level, bmsp_f4 m, bmsp_f4 fmInput,
                    bmsp_f4 amInput) {
        const Oscillators before = carrierLanes;
        const bmsp_f4 hz = ostin_voice::carrierOffset(pitchHz, fmDeviation, m, amplitude, fmInput);
        const bmsp_f4 s =
            read<true>(carrierLanes, bmsp_oscillator_wavetable::offsetStep(carrierLanes.increment, hz, carrierLanes.hzToIncrement));
        const bmsp_f4 out = ostin_voice::shapeOutput(s, amplitude, amInput, shaper, level);
        if ((sounding & present) == present) return out;
        const bmsp_m4 sounded = bmsp_lanes_of(sounding);
        hold(carrierLanes, before, sounded);
        return bmsp_keep(sounded, out);
    }

private:
    struct Oscillators {
        bmsp_f4 phase, fraction, increment, hzToIncrement, length;
        bmsp_i4 mask;
        const float* tables[kLanes];
        bool guarded;  // every lane's table has its guard point
    };
    // The modulators wrap once a cycle, the carriers under FM on most samples.
    template <bool kOftenWraps>
    static bmsp_f4 read(Oscillators& o, bmsp_f4 step) {
        return bmsp_oscillator_wavetable::stepRead<kOftenWraps>(o.phase, o.fraction, step, o.length, o.mask, o.tables,
                                                                o.guarded);
    }
    // Lanes outside `moved` return to where they were.
    static void hold(Oscillators& o, const Oscillators& before, bmsp_m4 moved) {
        o.phase = bmsp_select(moved, o.phase, before.phase);
        o.fraction = bmsp_select(moved, o.fraction, before.fraction);
    }
    void loadOscillators(Oscillators& lanes, bmsp_oscillator_wavetable ostin_voice::*member);
    void storeOscillators(const Oscillators& lanes, bmsp_oscillator_wavetable ostin_voice::*member);

    ostin_voice* voice[kLanes] = {};
    int count = 0;
    unsigned present = 0;  // bit k: lane k holds a voice
    Oscillators carrierLanes{};
    Oscillators modulatorLanes{};
    bmsp_f4 fmDeviation{};
    bmsp_f4 shaper[4]{};
};
