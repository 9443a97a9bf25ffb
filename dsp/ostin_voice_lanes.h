// The oscillators of up to four voices stepped together, one voice in each lane of a bmsp_f4.
#pragma once

#include "dsp/bmsp_lanes.h"
#include "dsp/ostin_voice_lane_steps.h"

using bmsp_tables4 = const float* [4];

// Between load() and store() the oscillators' phases live here: whatever else reads or changes
// those voices' oscillators or settings belongs after store() and before the next load().
class ostin_voice_lanes : public ostin_voice_lane_steps<bmsp_f4, bmsp_i4, bmsp_tables4> {
public:
    static constexpr int kLanes = 4;

    // Nothing loaded: empty lanes.
    ostin_voice_lanes()
    {
        carrierLanes = Oscillators{};
        modulatorLanes = Oscillators{};
    }

    // The oscillators and settings of voices[0 .. count - 1], count <= kLanes; the lanes past
    // count hold nothing of meaning.
    void load(ostin_voice* voices, int count);
    // The oscillators' phases back into the voices.
    void store();

private:
    friend class ostin_voice_lanes_wide;

    template <int N>
    void loadVoices();
    template <int N>
    void loadOscillators(Oscillators& lanes, bmsp_oscillator_wavetable ostin_voice::*member);
    void storeOscillators(const Oscillators& lanes, bmsp_oscillator_wavetable ostin_voice::*member);

    ostin_voice* voice[kLanes] = {};
    int count = 0;
};
