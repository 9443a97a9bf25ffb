// The carriers of up to four voices stepped together, one voice in each lane of a bmsp_f4.
#pragma once

#include "dsp/bmsp_lanes.h"
#include "dsp/ostin_voice.h"

// The part of ostin_voice::finish that waits for the modulation buses, for four voices at once
// and with the same bits as each voice's own finish(). Between load() and store() the carriers'
// phases live here: whatever else reads or changes those voices' carriers or output settings
// belongs after store() and before the next load().
class ostin_voice_lanes {
public:
    static constexpr int kLanes = 4;

    // The carriers and output settings of voices[0 .. count - 1], count <= kLanes; the lanes
    // past count hold nothing of meaning.
    void load(ostin_voice* voices, int count);
    // The carriers' phases back into the voices.
    void store();

    // finish() of each lane with its prepared values and inputs. Lanes whose bit in `sounding`
    // is clear give +0 and keep their phases.
    bmsp_f4 finish(unsigned sounding, bmsp_f4 amplitude, bmsp_f4 pitchHz, bmsp_f4 fmHz, bmsp_f4 fmInput,
                   bmsp_f4 amInput) {
        const bmsp_f4 phaseBefore = phase, fractionBefore = fraction;
        const bmsp_f4 step =
            bmsp_oscillator_wavetable::offsetStep(increment, ostin_voice::carrierOffset(pitchHz, fmHz, fmInput), hzToIncrement);
        const bmsp_f4 s = bmsp_oscillator_wavetable::stepRead(phase, fraction, step, length, mask, tables);
        const bmsp_f4 out = ostin_voice::shapeOutput(s, amplitude, amInput, shaper, gain);
        if ((sounding & present) == present) return out;
        const bmsp_m4 sounded = bmsp_lanes_of(sounding);
        phase = bmsp_select(sounded, phase, phaseBefore);
        fraction = bmsp_select(sounded, fraction, fractionBefore);
        return bmsp_keep(sounded, out);
    }

private:
    ostin_voice* voice[kLanes] = {};
    int count = 0;
    unsigned present = 0;  // bit k: lane k holds a voice
    bmsp_f4 phase{}, fraction{}, increment{}, hzToIncrement{}, length{};
    bmsp_i4 mask{};
    const float* tables[kLanes] = {};
    bmsp_f4 shaper[4]{};
    bmsp_f4 gain{};
};
