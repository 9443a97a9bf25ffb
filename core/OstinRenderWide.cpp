// The voices' lanes with AVX2: all seven voices in one group of eight lanes. This file alone is
// compiled for AVX2, and it runs only where the processor has it (Ostin::wideLanes). Whatever it
// defines must be its own: an inline function of a shared header that the compiler kept out of
// line here could be the copy the linker picks for the whole plug-in (`nm` on the object file
// should list Ostin::renderLanesWide and nothing else that is global).
#include "core/Ostin.h"
#include "dsp/ostin_voice_lanes_wide.h"

// As renderLanes: each voice's (AM, FM, left, right) row is added voice by voice, so that each
// sum adds in voice order.
void Ostin::renderLanesWide(int32_t count)
{
    // The voices' amplitude and pitch runs into the lanes, eight voices and four samples at a
    // time: voices v and v + 4 share a row, whose halves the in-lane transpose turns alike.
    const auto intoLanes = [this](auto field, float* to) {
        for (int k = 0; k < kSubBlock; k += kLanes) {
            bmsp_f8 rows[kLanes];
            for (int v = 0; v < kLanes; ++v)
                rows[v] = bmsp_join(bmsp_load(field(voiceRuns[v]) + k), bmsp_load(field(voiceRuns[v + kLanes]) + k));
            bmsp_transpose_halves(rows[0], rows[1], rows[2], rows[3]);
            for (int j = 0; j < kLanes; ++j)
                bmsp_store8(to + laneAt(k + j, 0), rows[j]);
        }
    };
    intoLanes([](const VoiceRun& run) { return run.amplitude; }, ahead.amplitude);
    intoLanes([](const VoiceRun& run) { return run.pitchHz; }, ahead.pitchHz);
    ostin_voice_lanes_wide lanes(voiceLanes[0], voiceLanes[1]);
    unsigned sounding[kSubBlock];
    bmsp_f8 modulator[kSubBlock];
    for (int32_t k = 0; k < count; ++k) {
        sounding[k] = ahead.sounding[0][k] | ahead.sounding[1][k] << kLanes;
        modulator[k] = lanes.modulator(sounding[k]);
    }
    struct {
        bmsp_f8 fmReceive, amReceive, amSend, fmSend, left, right;
    } mix;
    const LaneMix& a = laneMix[0];
    const LaneMix& b = laneMix[1];
    mix = {bmsp_join(a.fmReceive, b.fmReceive), bmsp_join(a.amReceive, b.amReceive), bmsp_join(a.amSend, b.amSend),
           bmsp_join(a.fmSend, b.fmSend),       bmsp_join(a.left, b.left),           bmsp_join(a.right, b.right)};
    ModulationBuses::Values bus = modulation.values();
    for (int32_t k = 0; k < count; ++k) {
        const bmsp_f8 fmIn = bmsp_splat_like(mix.fmReceive, bus.fm);
        const bmsp_f8 amIn = bmsp_splat_like(mix.amReceive, bus.am);
        const int at = laneAt(k, 0);
        const bmsp_f8 p = lanes.carrier(sounding[k], bmsp_load8(ahead.amplitude + at), bmsp_load8(ahead.pitchHz + at),
                                        bmsp_load8(ahead.level + at), modulator[k], mix.fmReceive * fmIn,
                                        mix.amReceive * amIn);
        bmsp_store8(laneOutputs + at, p);
        // In-lane transposes turn (AM, FM, left, right) of eight voices into each voice's row,
        // voice v in the low half of rows[v] and voice v + 4 in the high half.
        bmsp_f8 rows[kLanes] = {mix.amSend * p, mix.fmSend * p, mix.left * p, mix.right * p};
        bmsp_transpose_halves(rows[0], rows[1], rows[2], rows[3]);
        bmsp_f4 sums = bmsp_splat(0.0f), fxSums = bmsp_splat(0.0f);
        for (int v = 0; v < kVoices; ++v) {
            const bmsp_f4 row = v < kLanes ? bmsp_low(rows[v]) : bmsp_high(rows[v - kLanes]);
            sums = sums + row;
            fxSums = fxSums + row * fxSendRow[v];
        }
        bus = finishLaneSample(k, sums, fxSums, bus);
    }
    modulation.publish(bus);
    lanes.split(voiceLanes[0], voiceLanes[1]);
}
