// The voices' lanes with AVX2: all seven voices in one group of eight lanes. This file alone is
// compiled for AVX2, and it runs only where the processor has it (Ostin::wideLanes). Whatever it
// defines must be its own: an inline function of a shared header that the compiler kept out of
// line here could be the copy the linker picks for the whole plug-in (`nm` on the object file
// should list Ostin::renderLanesWide and nothing else that is global).
#include "core/Ostin.h"
#include "core/StereoFxLanes.h"
#include "dsp/ostin_voice_lanes_wide.h"

namespace {

// Row r's lane k moves to row k's lane r: eight samples of eight lanes become eight lanes'
// samples.
__attribute__((always_inline)) inline void transpose8(bmsp_f8* r)
{
    __m256 t[8], u[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = _mm256_unpacklo_ps(r[i].v, r[i + 1].v);
        t[i + 1] = _mm256_unpackhi_ps(r[i].v, r[i + 1].v);
    }
    for (int i = 0; i < 8; i += 4) {
        u[i] = _mm256_shuffle_ps(t[i], t[i + 2], _MM_SHUFFLE(1, 0, 1, 0));
        u[i + 1] = _mm256_shuffle_ps(t[i], t[i + 2], _MM_SHUFFLE(3, 2, 3, 2));
        u[i + 2] = _mm256_shuffle_ps(t[i + 1], t[i + 3], _MM_SHUFFLE(1, 0, 1, 0));
        u[i + 3] = _mm256_shuffle_ps(t[i + 1], t[i + 3], _MM_SHUFFLE(3, 2, 3, 2));
    }
    for (int i = 0; i < 4; ++i) {
        r[i].v = _mm256_permute2f128_ps(u[i], u[i + 4], 0x20);
        r[i + 4].v = _mm256_permute2f128_ps(u[i], u[i + 4], 0x31);
    }
}

} // namespace

// As renderLanes and lanesIntoOutputs. Only the AM and FM sums wait for each sample: each voice's
// (AM, FM) pair is added voice by voice, so that each sum adds in voice order. The mix and the FX
// sends are summed eight samples at a time, voice by voice in the same order and with the same
// operations as the four-lane rows (g = level-and-pan times p, its FX send times g). Voices not
// sounding give +0, which adds exactly nothing.
// Each sample's carrier waits on the buses of the sample before, which leaves the processor idle
// for much of that time: the modulator's step, the last eight samples' mix and half of the
// sub-block's FX run go beside it, in the same loop (the worst case about 3 % faster on the
// 64-bit build and 10 % on the 32-bit one than with each in a loop of its own).
bool Ostin::renderLanesWide(float** outputs, int32_t start, int32_t count)
{
    constexpr int32_t kEight = 2 * kLanes;  // samples mixed at a time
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
    struct {
        bmsp_f8 fmReceive, amReceive, amSend, fmSend, left, right;
    } mix;
    const LaneMix& a = laneMix[0];
    const LaneMix& b = laneMix[1];
    mix = {bmsp_join(a.fmReceive, b.fmReceive), bmsp_join(a.amReceive, b.amReceive), bmsp_join(a.amSend, b.amSend),
           bmsp_join(a.fmSend, b.fmSend),       bmsp_join(a.left, b.left),           bmsp_join(a.right, b.right)};
    // The mix settings by voice, as the lanes hold them.
    float left[2 * kLanes], right[2 * kLanes], send[kVoices];
    bmsp_store8(left, mix.left);
    bmsp_store8(right, mix.right);
    for (int v = 0; v < kVoices; ++v)
        send[v] = _mm_cvtss_f32(_mm_movehl_ps(fxSendRow[v].v, fxSendRow[v].v));
    // The voices' own outputs: those of the groups that render, as lanesIntoOutputs.
    static_assert(kVoices == 2 * kLanes - 1, "the second group has three voices");
    const unsigned groups = groupsSounding();
    float* out[kVoices] = {};
    for (int v = 0; v < kVoices; ++v) {
        const int g = v / kLanes;
        if ((groups >> g & 1u) == 0)
            continue;
        out[v] = outputs[2 * v + 2];
        if (outputsWritten[g] < start)
            zeroVoiceOutput(out[v], outputsWritten[g], start);
        out[v] += start;
    }
    for (int g = 0; g < kLaneGroups; ++g)
        if ((groups >> g & 1u) != 0)
            outputsWritten[g] = start + count;
    const auto mixEight = [&](int32_t k) {
        bmsp_f8 voice[kEight];
        for (int j = 0; j < kEight; ++j)
            voice[j] = bmsp_load8(laneOutputs + laneAt(k + j, 0));
        transpose8(voice);
        const bmsp_f8 zero = bmsp_splat_like(voice[0], 0.0f);
        bmsp_f8 mixL = zero, mixR = zero, fxL = zero, fxR = zero;
        for (int v = 0; v < kVoices; ++v) {
            const bmsp_f8 gl = bmsp_splat_like(zero, left[v]) * voice[v], gr = bmsp_splat_like(zero, right[v]) * voice[v];
            const bmsp_f8 sends = bmsp_splat_like(zero, send[v]);
            mixL = mixL + gl;
            mixR = mixR + gr;
            fxL = fxL + gl * sends;
            fxR = fxR + gr * sends;
            if (out[v] != nullptr)
                bmsp_store8(out[v] + k, voice[v]);
        }
        bmsp_store8(mixLeft + k, mixL);
        bmsp_store8(mixRight + k, mixR);
        bmsp_store8(sendLeft + k, fxL);
        bmsp_store8(sendRight + k, fxR);
    };

    // A whole sub-block's FX run goes beside the carriers too: the reads of samples 0 .. 7 once
    // their sends are mixed, then their band steps a sample at a time; the rest after the loop.
    // (Mixing four samples at a time to start it sooner gained nothing.)
    stereo_fx::SubBlockRun fxRun;
    const bool fxBeside =
        fx.beginSubBlockRun(fxRun, sendLeft, sendRight, outputs[0] + start, outputs[1] + start) && count == kLongestRun;
    ReadAhead<kLongestRun> fxAhead(fxRun.state, fxRun.left, fxRun.right, kLongestRun);
    static_assert(kLongestRun == 2 * kEight, "the FX run's first half is mixed at sample 7");

    ModulationBuses::Values bus = modulation.values();
    for (int32_t k = 0; k < count; ++k) {
        const unsigned sounding = ahead.sounding[0][k] | ahead.sounding[1][k] << kLanes;
        const bmsp_f8 fmIn = bmsp_splat_like(mix.fmReceive, bus.fm);
        const bmsp_f8 amIn = bmsp_splat_like(mix.amReceive, bus.am);
        const int at = laneAt(k, 0);
        const bmsp_f8 p = lanes.carrier(sounding, bmsp_load8(ahead.amplitude + at), bmsp_load8(ahead.pitchHz + at),
                                        bmsp_load8(ahead.level + at), lanes.modulator(sounding), mix.fmReceive * fmIn,
                                        mix.amReceive * amIn);
        bmsp_store8(laneOutputs + at, p);
        // (AM, FM) pairs: voices 0, 1, 4, 5 in `low`, 2, 3, 6 (and the empty lane) in `high`.
        const bmsp_f8 am = mix.amSend * p, fm = mix.fmSend * p;
        const bmsp_f8 low{_mm256_unpacklo_ps(am.v, fm.v)}, high{_mm256_unpackhi_ps(am.v, fm.v)};
        bmsp_f4 sums = bmsp_splat(0.0f);
        sums = addPairs(sums, bmsp_low(low));
        sums = addPairs(sums, bmsp_low(high));
        sums = addPairs(sums, bmsp_high(low));
        sums = sums + bmsp_high(high);
        bus = finishBusSample(sums, bus);
        if (k % kEight == kEight - 1)
            mixEight(k + 1 - kEight);
        if (fxBeside) {
            if (k == kEight - 1) {
                fxAhead.read(0, 4);
                fxAhead.read(4, 4);
            } else if (k == kEight) {
                fxAhead.firstSteps();
            } else if (k > kEight && k < 2 * kEight - 1) {
                fxAhead.step(k - kEight + 1);
            }
        }
    }
    if (fxBeside) {
        fxAhead.read(8, 4);
        fxAhead.read(12, 4);
        for (int j = kEight; j < kLongestRun; ++j)
            fxAhead.step(j);
        fxAhead.lastSteps();
        fx.endSubBlockRun(fxRun, fxAhead.finish());
    }
    modulation.publish(bus);
    lanes.split(voiceLanes[0], voiceLanes[1]);

    for (int32_t k = count / kEight * kEight; k < count; ++k) {
        float mixL = 0.0f, mixR = 0.0f, fxL = 0.0f, fxR = 0.0f;
        for (int v = 0; v < kVoices; ++v) {
            const float p = laneOutputs[laneAt(k, 0) + v];
            const float gl = left[v] * p, gr = right[v] * p;
            mixL = mixL + gl;
            mixR = mixR + gr;
            fxL = fxL + gl * send[v];
            fxR = fxR + gr * send[v];
            if (out[v] != nullptr)
                out[v][k] = p;
        }
        mixLeft[k] = mixL;
        mixRight[k] = mixR;
        sendLeft[k] = fxL;
        sendRight[k] = fxR;
    }
    return fxBeside;
}
