// The oscillators of up to eight voices stepped together with AVX2, one voice in each lane.
#pragma once

#include "dsp/bmsp_lanes_wide.h"
#include "dsp/ostin_voice_lanes.h"

// Two groups of four lanes joined into one group of eight for the length of a sub-block: for
// code compiled for AVX2 only, on a processor that has it.
class ostin_voice_lanes_wide : public ostin_voice_lane_steps<bmsp_f8, bmsp_i8, bmsp_tables8> {
public:
    ostin_voice_lanes_wide(const ostin_voice_lanes& low, const ostin_voice_lanes& high)
    {
        present = low.present | high.present << 4;
        join(carrierLanes, low.carrierLanes, high.carrierLanes, present);
        join(modulatorLanes, low.modulatorLanes, high.modulatorLanes, present);
        fmDeviation = bmsp_join(low.fmDeviation, high.fmDeviation);
        for (int i = 0; i < 4; ++i)
            shaper[i] = bmsp_join(low.shaper[i], high.shaper[i]);
    }
    // The phases back into the two groups.
    void split(ostin_voice_lanes& low, ostin_voice_lanes& high) const
    {
        split(carrierLanes, low.carrierLanes, high.carrierLanes);
        split(modulatorLanes, low.modulatorLanes, high.modulatorLanes);
    }

private:
    using Narrow = ostin_voice_lanes::Oscillators;

    // An empty lane's mask is 0: whatever table it reads, it reads its first two points.
    static void join(Oscillators& wide, const Narrow& low, const Narrow& high, unsigned present)
    {
        wide.phase = bmsp_join(low.phase, high.phase);
        wide.fraction = bmsp_join(low.fraction, high.fraction);
        wide.increment = bmsp_join(low.increment, high.increment);
        wide.hzToIncrement = bmsp_join(low.hzToIncrement, high.hzToIncrement);
        wide.length = bmsp_join(low.length, high.length);
        wide.mask = bmsp_join(low.mask, high.mask);
        wide.guarded = low.guarded && high.guarded;
        for (int k = 0; k < 4; ++k) {
            wide.tables.lane[k] = low.tables[k];
            wide.tables.lane[k + 4] = high.tables[k];
        }
        wide.tables.shared = low.tables[0];
        for (int k = 0; k < 8; ++k)
            if ((present >> k & 1u) != 0 && wide.tables.lane[k] != wide.tables.shared)
                wide.tables.shared = nullptr;
    }
    static void split(const Oscillators& wide, Narrow& low, Narrow& high)
    {
        low.phase = bmsp_low(wide.phase);
        high.phase = bmsp_high(wide.phase);
        low.fraction = bmsp_low(wide.fraction);
        high.fraction = bmsp_high(wide.fraction);
    }
};
