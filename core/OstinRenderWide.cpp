// The voices' lanes with AVX2: all seven voices in one group of eight lanes. This file alone is
// compiled for AVX2, and it runs only where the processor has it (Ostin::wideLanes).
#include "core/Ostin.h"
#include "dsp/ostin_voice_lanes_wide.h"

namespace {

bmsp_f8 joined(const float* low, const float* high) { return bmsp_join(bmsp_load(low), bmsp_load(high)); }

}  // namespace

// As renderLanes: each voice's (AM, FM, left, right) row is added voice by voice, so that each
// sum adds in voice order.
void Ostin::renderLanesWide(int32_t count)
{
    ostin_voice_lanes_wide lanes(voiceLanes[0], voiceLanes[1]);
    const LaneRun& low = laneRuns[0];
    const LaneRun& high = laneRuns[1];
    unsigned sounding[kSubBlock];
    bmsp_f8 modulator[kSubBlock];
    for (int32_t k = 0; k < count; ++k) {
        sounding[k] = low.sounding[k] | high.sounding[k] << kLanes;
        modulator[k] = lanes.modulator(sounding[k]);
    }
    struct {
        bmsp_f8 fmReceive, amReceive, amSend, fmSend, left, right;
    } mix;
    const LaneMix& a = laneMix[0];
    const LaneMix& b = laneMix[1];
    mix = {bmsp_join(a.fmReceive, b.fmReceive), bmsp_join(a.amReceive, b.amReceive), bmsp_join(a.amSend, b.amSend),
           bmsp_join(a.fmSend, b.fmSend),       bmsp_join(a.left, b.left),           bmsp_join(a.right, b.right)};
    for (int32_t k = 0; k < count; ++k) {
        const bmsp_f8 fmIn = bmsp_splat_like(mix.fmReceive, modulation.fm());
        const bmsp_f8 amIn = bmsp_splat_like(mix.amReceive, modulation.am());
        const int at = k * kLanes;
        const bmsp_f8 p = lanes.carrier(sounding[k], joined(low.amplitude + at, high.amplitude + at),
                                        joined(low.pitchHz + at, high.pitchHz + at), joined(low.level + at, high.level + at),
                                        modulator[k], mix.fmReceive * fmIn, mix.amReceive * amIn);
        _mm256_storeu_ps(laneOutputs + k * kLaneGroups * kLanes, p.v);
        const bmsp_f8 am = mix.amSend * p, fm = mix.fmSend * p, l = mix.left * p, r = mix.right * p;
        bmsp_f4 rows[2][kLanes] = {{bmsp_low(am), bmsp_low(fm), bmsp_low(l), bmsp_low(r)},
                                   {bmsp_high(am), bmsp_high(fm), bmsp_high(l), bmsp_high(r)}};
        bmsp_f4 sums = bmsp_splat(0.0f), fxSums = bmsp_splat(0.0f);
        for (int g = 0; g < kLaneGroups; ++g) {
            bmsp_transpose(rows[g][0], rows[g][1], rows[g][2], rows[g][3]);
            for (int lane = 0; lane < kLanes && g * kLanes + lane < kVoices; ++lane) {
                sums = sums + rows[g][lane];
                fxSums = fxSums + rows[g][lane] * fxSendRow[g * kLanes + lane];
            }
        }
        finishLaneSample(k, sums, fxSums);
    }
    lanes.split(voiceLanes[0], voiceLanes[1]);
}
