// The per-sample steps of the voices' oscillators in lanes, for any lane width.
#pragma once

#include "dsp/ostin_voice.h"

// ostin_voice::finish for one voice in each lane of F (bmsp_f4: four voices, bmsp_f8: eight),
// with the same bits as each voice's own finish(). I is F's int type, Tables what gathers
// read. The derived classes move the oscillators in and out.
template <class F, class I, class Tables>
class ostin_voice_lane_steps {
public:
    // finish() of each lane is modulator() and then carrier(), sample by sample. The modulator
    // does not depend on the inputs, so a caller can run it ahead through the samples, which
    // leaves only the carrier waiting for the buses. Lanes whose bit in `sounding` is clear
    // give +0 and keep their phases.
    F modulator(unsigned sounding) {
        const Phases before{modulatorLanes.phase, modulatorLanes.fraction};
        const F m = read<false>(modulatorLanes, modulatorLanes.increment);
        if ((sounding & present) != present) hold(modulatorLanes, before, bmsp_lanes_like(m, sounding));
        return m;
    }
    F carrier(unsigned sounding, F amplitude, F pitchHz, F level, F m, F fmInput, F amInput) {
        const Phases before{carrierLanes.phase, carrierLanes.fraction};
        const F hz = ostin_voice::carrierOffset(pitchHz, fmDeviation, m, amplitude, fmInput);
        const F s =
            read<true>(carrierLanes, bmsp_oscillator_wavetable::offsetStep(carrierLanes.increment, hz, carrierLanes.hzToIncrement));
        const F out = ostin_voice::shapeOutput(s, amplitude, amInput, shaper, level);
        if ((sounding & present) == present) return out;
        const auto sounded = bmsp_lanes_like(out, sounding);
        hold(carrierLanes, before, sounded);
        return bmsp_keep(sounded, out);
    }

protected:
    struct Oscillators {
        F phase, fraction, increment, hzToIncrement, length;
        I mask;
        Tables tables;
        bool guarded;  // every lane's table has its guard point
    };
    // The modulators wrap once a cycle, the carriers under FM on most samples.
    template <bool kOftenWraps>
    static F read(Oscillators& o, F step) {
        return bmsp_oscillator_wavetable::stepRead<kOftenWraps>(o.phase, o.fraction, step, o.length, o.mask, o.tables,
                                                                o.guarded);
    }
    struct Phases {
        F phase, fraction;
    };
    // Lanes outside `moved` return to where they were.
    template <class M>
    static void hold(Oscillators& o, const Phases& before, M moved) {
        o.phase = bmsp_select(moved, o.phase, before.phase);
        o.fraction = bmsp_select(moved, o.fraction, before.fraction);
    }

    unsigned present = 0;  // bit k: lane k holds a voice
    // Left to the derived classes, which set them whole: the eight lanes are joined anew for
    // every sub-block, where zeroing them first would cost as much as joining them.
    Oscillators carrierLanes;
    Oscillators modulatorLanes;
    F fmDeviation{};
    F shaper[4]{};
};
