// The render loop: clock, voices with cross-modulation, mix, FX delay and the sixteen outputs.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "core/Ostin.h"
#include "core/SafeConvert.h"
#include "dsp/shared_sample_rate.h"
#include "params/ParameterLayout.h"

using namespace ostin;

void Ostin::processReplacing(float**, float** outputs, int32_t sampleFrames)
{
    // Another thread is changing the program with no audio thread in sight: one block of silence.
    if (!handoff.enterAudio()) {
        for (int channel = 0; channel < 2 * kVoices + 2; ++channel)
            zeroVoiceOutput(outputs[channel], 0, sampleFrames);
        return;
    }
    beginAudioCall();
    readBlockValues();
    const int32_t rate = truncateClamped(blockValues.clockRate, 1, 4, 2);
    const float filterFrequency = blockValues.filterFrequency;
    const float filterWidth = blockValues.filterWidth;
    setupClock(rate);
    const float leftMs = delayTimeMs(0, leftDelaySynced);
    const float rightMs = delayTimeMs(1, rightDelaySynced);

    std::fill(std::begin(outputsWritten), std::end(outputsWritten), 0);
    if (restingBlocks && restsThroughBlock(sampleFrames, leftMs, rightMs, filterFrequency, filterWidth)) {
        restBlock(outputs, sampleFrames);
    } else {
        for (int32_t start = 0; start < sampleFrames; start += kSubBlock) {
            const int32_t end = start + std::min(kSubBlock, sampleFrames - start);
            startSubBlock(leftMs, rightMs, filterFrequency, filterWidth);
            findSoundingVoices();
            renderSubBlock(outputs, start, end);
        }
    }
    if (sampleFrames > 0)
        for (int k = 0; k < kVoices; ++k) {
            zeroVoiceOutput(outputs[2 * k + 2], outputsWritten[k / kLanes], sampleFrames);
            std::memcpy(outputs[2 * k + 3], outputs[2 * k + 2], sizeof(float) * static_cast<size_t>(sampleFrames));
        }
    if (lanesLoaded)
        for (ostin_voice_lanes& lanes : voiceLanes)
            lanes.store();
    lanesLoaded = false;
    clock.finishBlock();
    renderedFrames = sampleFrames;
    handoff.leaveAudio();
}

void Ostin::useWideLanes(bool wide)
{
#if OSTIN_WIDE_LANES
    __builtin_cpu_init();
    wideLanes = wide && __builtin_cpu_supports("avx2");
#else
    (void)wide;
    wideLanes = false;
#endif
    fx.useWideRuns(wideLanes);
}

// The manager's values derive through several virtual calls each: at short blocks that came to
// more than ten instructions per sample, for values that mostly stay as they were.
void Ostin::readBlockValues()
{
    const uint32_t count = parameters->changeCount();
    if (count == blockValuesCount)
        return;
    blockValuesCount = count;
    BlockValues& v = blockValues;
    v.clockRate = parameters->getEngineValue(kClockRate);
    v.clockMode = parameters->getPlain(kClockMode);
    v.tempo = parameters->getPlain(kTempo);
    v.filterFrequency = parameters->getEngineValue(kFilterFrequency);
    v.filterWidth = parameters->getEngineValue(kFilterWidth);
    const int32_t delayTimes[2] = {kLeftDelayTime, kRightDelayTime};
    for (int side = 0; side < 2; ++side) {
        v.delayEngine[side] = parameters->getEngineValue(delayTimes[side]);
        v.delayPlain[side] = parameters->getPlain(delayTimes[side]);
    }
}

void Ostin::setupClock(int32_t rate)
{
    SequencerClock::BlockSettings settings;
    settings.mode = truncateClamped(blockValues.clockMode, 0, 2, 0);
    settings.rate = rate;
    settings.tempo = blockValues.tempo;
    settings.samplePeriod = currentSharedSamplePeriod();
    const VstTimeInfo* hostTime =
        settings.mode == SequencerClock::internalMode ? nullptr : getTimeInfo(SequencerClock::kTimeRequest);
    clock.setup(settings, hostTime);
    if (clock.countsHeld())
        for (int i = 0; i < kVoices; ++i)
            network.neuron(i).setCount(0);
}

float Ostin::delayTimeMs(int side, bool synced) const
{
    return synced ? blockValues.delayEngine[side] * clock.getMsPerBeat() : blockValues.delayPlain[side];
}

inline uint32_t Ostin::enabledVoices() const
{
    uint32_t enabled = 0;
#pragma GCC unroll kVoices
    for (int i = 0; i < kVoices; ++i)
        enabled |= (audioEnabled[i] ? 1u : 0u) << i;
    return enabled;
}

void Ostin::startSubBlock(float leftMs, float rightMs, float filterFrequency, float filterWidth)
{
    fx.updateSubBlock(leftMs, rightMs, filterFrequency, filterWidth);
    // Unrolled: each smoother's settled test then stands alone.
#pragma GCC unroll kVoices
    for (int i = 0; i < kVoices; ++i)
        stepSmoother(i, levelSmoothers[i], levelTarget[i]);
    enabledNow = enabledVoices();
    stepSmoother(kVoices, masterSmoother, masterTarget);
    stepSmoother(kVoices + 1, fxSmoother, fxTarget);
    masterNow = masterSmoother.value();
    fxNow = fxSmoother.value();
}

// Every sub-block of the block would take the quiet path and leave the engine as it found it,
// but for the positions and the AM filter's ripple: no voice sounds or is triggered, the clock
// cannot tick, no note-off falls due, the FX and every smoother rest, and the buses rest or
// their follower stands still after AM. A host's idle instances then cost one check a block.
bool Ostin::restsThroughBlock(int32_t frames, float leftMs, float rightMs, float filterFrequency,
                              float filterWidth) const
{
    return clock.isStill() && midiOut.samplesUntilDue(frames) == frames && fx.isSilent() &&
           fx.restsOn(leftMs, rightMs, filterFrequency, filterWidth) && modulation.isQuiet() && smoothersRest() &&
           noVoiceSounds();
}

// Each smoother would take its early return in stepSmoother.
bool Ostin::smoothersRest() const
{
    if (settledSmoothers != (1u << (kVoices + 2)) - 1u || masterTarget != appliedTargets[kVoices] ||
        fxTarget != appliedTargets[kVoices + 1])
        return false;
    for (int i = 0; i < kVoices; ++i)
        if (levelTarget[i] != appliedTargets[i])
            return false;
    return true;
}

// findSoundingVoices would find none.
bool Ostin::noVoiceSounds() const
{
    for (int i = 0; i < kVoices; ++i)
        if (audioEnabled[i] && !voices[i].getAmpEnvelope().isDone())
            return false;
    return true;
}

// The quiet sub-blocks of restsThroughBlock at once: the clock, the note-off countdowns and the
// AM filter's ripple move on, the mix is silence (the voices' own outputs are zeroed with every
// block's).
void Ostin::restBlock(float** outputs, int32_t frames)
{
    clock.advanceWithoutStep(frames);
    midiOut.skip(frames);
    if (!modulation.isResting())
        modulation.settle(frames);
    enabledNow = enabledVoices();
    soundingVoices = 0;
    quietSubBlock = true;
    std::fill(outputs[0], outputs[0] + frames, 0.0f);
    std::fill(outputs[1], outputs[1] + frames, 0.0f);
}

// A target the smoother already has needs no setting again. A step is a function of the
// smoother's state, target and coefficients alone: once it leaves the state as it was, every
// further step does too, until a new target.
inline void Ostin::stepSmoother(int n, bmsp_smoother_lag_processor& smoother, float target)
{
    if (target != appliedTargets[n]) {
        smoother.setTarget(target);
        appliedTargets[n] = target;
        settledSmoothers &= ~(1u << n);
    } else if ((settledSmoothers >> n & 1u) != 0) {
        return;
    }
    const uint32_t before = bmsp::floatBits(smoother.getState());
    smoother.step();
    if (bmsp::floatBits(smoother.getState()) != before)
        return;
    // Rounding stalls the glide up to about 1e-4 short of its target (the +5 offset). A level
    // of 0 must be silence, not -80 dB: there the glide rests on 0. Other targets keep the
    // stalled value (under 0.003 dB away), and with it the bits of every render.
    if (target == 0.0f)
        smoother.jumpTo(0.0f);
    settledSmoothers |= 1u << n;
}

// A voice whose envelope has ended renders nothing and does not advance: it is left out of
// the sub-block's lanes.
void Ostin::findSoundingVoices()
{
    soundingVoices = 0;
    for (int i = 0; i < kVoices; ++i)
        if ((enabledNow >> i & 1u) != 0 && !voices[i].getAmpEnvelope().isDone())
            soundingVoices |= 1u << i;
}

void Ostin::renderSubBlock(float** outputs, int32_t start, int32_t end)
{
    const int32_t count = end - start;
    // Nothing sounding, the FX silent and the buses quiet: the outputs are exactly zero
    // unless a tick starts something.
    const bool quiet = soundingVoices == 0 && fx.isSilent() && modulation.isQuiet();
    quietSubBlock = !runSequencer(start, end) && quiet;
    if (quietSubBlock) {
        // The buses' silent samples, as the voices' loop would have done them.
        if (!modulation.isResting())
            modulation.settle(count);
        std::memset(outputs[0] + start, 0, sizeof(float) * static_cast<size_t>(count));
        std::memset(outputs[1] + start, 0, sizeof(float) * static_cast<size_t>(count));
        return;
    }
    // With no voice sounding or triggered there is nothing to prepare.
    if ((soundingVoices | triggeredVoices) != 0)
        prepareVoices(count);
    const bool fxMade = renderVoices(outputs, start, count);
    mixOutputs(outputs, start, count, fxMade);
}

// Clock steps, ticks, MIDI out and note-off countdowns of the sub-block, in sample order;
// true when the clock triggered a voice.
bool Ostin::runSequencer(int32_t start, int32_t end)
{
    static_assert(SequencerClock::kUsualRun == kSubBlock, "the clock's usual run is the sub-block");
    // Most samples neither step the clock nor end a note: only the positions move.
    const int32_t quiet = clock.advanceWithoutStep(midiOut.samplesUntilDue(end - start));
    midiOut.skip(quiet);
    return start + quiet < end && runSequencerFrom(start + quiet, start, end);
}

// The rest of runSequencer from sample j, where the clock may step or a note end.
bool Ostin::runSequencerFrom(int32_t j, int32_t start, int32_t end)
{
    bool triggered = false;
    for (;;) {
        if (clock.step())
            triggered |= clockTick(j, j - start);
        midiOut.countDown(j);
        clock.advance();
        if (++j == end)
            return triggered;
        const int32_t quiet = clock.advanceWithoutStep(midiOut.samplesUntilDue(end - j));
        midiOut.skip(quiet);
        j += quiet;
        if (j == end)
            return triggered;
    }
}

bool Ostin::clockTick(int32_t j, int sample)
{
    bool triggered = false;
    network.pulseFirst();
    for (int i = 0; i < kVoices; ++i) {
        Neuron& neuron = network.neuron(i);
        if (editorLink != nullptr)
            editorLink->showNeuronInput(i, neuron.getCount() + 1);
        if (!neuron.takeFired())
            continue;
        if (audioEnabled[i]) {
            clockTriggers[i] |= 1u << sample;
            triggeredVoices |= 1u << i;
            if ((enabledNow >> i & 1u) != 0)
                soundingVoices |= 1u << i;
            triggered = true;
        }
        if (audible[i]) {
            const double length = static_cast<double>(clock.getStepSamples()) * gateFraction[i];
            midiOut.sendNoteOn(i, j, truncateClamped(length, 0, INT32_MAX, 0), midiNote[i], midiVelocity[i]);
        }
        if (editorLink != nullptr)
            editorLink->flashNeuron(i);
    }
    return triggered;
}

void Ostin::prepareVoices(int32_t count)
{
    uint32_t samplesSounding[kLaneGroups * kLanes] = {};  // per voice, bit k: sample k
    const uint32_t whole = (1u << count) - 1u;
    uint32_t soundingThroughout = 0;  // bit i: voice i sounds at every sample
    for (uint32_t voice = soundingVoices | triggeredVoices; voice != 0; voice &= voice - 1) {
        const int i = __builtin_ctz(voice);
        const uint32_t triggers = clockTriggers[i];
        clockTriggers[i] = 0;
        if ((soundingVoices >> i & 1u) != 0) {
            samplesSounding[i] = triggers == 0 ? prepareRun(i, 0, count) : prepareVoice(i, triggers, count);
            soundingThroughout |= (samplesSounding[i] == whole ? 1u : 0u) << i;
            continue;
        }
        // Triggered but not rendered in this sub-block: nothing advances.
        for (uint32_t t = triggers; t != 0; t &= t - 1)
            voices[i].trigger(1.0f);
    }
    const uint32_t triggered = triggeredVoices;
    triggeredVoices = 0;
    if (soundingVoices == 0)
        return;
    for (int g = 0; g < kLaneGroups; ++g) {
        const uint32_t* voice = samplesSounding + g * kLanes;
        const unsigned throughout = soundingThroughout >> (g * kLanes) & ((1u << kLanes) - 1u);
        unsigned* sounding = ahead.sounding[g];
        if (throughout == (soundingVoices >> (g * kLanes) & ((1u << kLanes) - 1u))) {
            // The whole row, a few vector stores: the samples past count are never read.
            std::fill(sounding, sounding + kSubBlock, throughout);
            continue;
        }
        for (int32_t k = 0; k < count; ++k) {
            sounding[k] = 0;
            for (int lane = 0; lane < kLanes; ++lane)
                sounding[k] |= (voice[lane] >> k & 1u) << lane;
        }
    }
    for (unsigned groups = groupsSounding(); groups != 0; groups &= groups - 1) {
        const int g = __builtin_ctz(groups);
        runsIntoLanes(g, (triggered >> (g * kLanes) & ((1u << kLanes) - 1u)) != 0, !wideLanes);
    }
}

unsigned Ostin::groupsSounding() const
{
    unsigned groups = 0;
    for (int g = 0; g < kLaneGroups; ++g)
        if ((soundingVoices >> (g * kLanes) & ((1u << kLanes) - 1u)) != 0)
            groups |= 1u << g;
    return groups;
}

// Four voices' runs become the group's samples, four by four voices and samples at a time.
void Ostin::runsIntoLanes(int g, bool triggered, bool envelopes)
{
    const VoiceRun* runs = voiceRuns + g * kLanes;
    const auto transpose = [g](const float* const* from, float* to) {
        for (int k = 0; k < kSubBlock; k += kLanes) {
            bmsp_f4 rows[kLanes];
            for (int v = 0; v < kLanes; ++v)
                rows[v] = bmsp_load(from[v] + k);
            bmsp_transpose(rows[0], rows[1], rows[2], rows[3]);
            for (int j = 0; j < kLanes; ++j)
                bmsp_store(to + laneAt(k + j, g), rows[j]);
        }
    };
    const float* amplitude[kLanes] = {runs[0].amplitude, runs[1].amplitude, runs[2].amplitude, runs[3].amplitude};
    const float* pitchHz[kLanes] = {runs[0].pitchHz, runs[1].pitchHz, runs[2].pitchHz, runs[3].pitchHz};
    if (envelopes) {
        transpose(amplitude, ahead.amplitude);
        transpose(pitchHz, ahead.pitchHz);
    }
    if (triggered) {
        const float* level[kLanes] = {runs[0].level, runs[1].level, runs[2].level, runs[3].level};
        transpose(level, ahead.level);
        levelLanesHeld &= ~(1u << g);
        return;
    }
    // Without a trigger each voice's level is its velocity gain throughout; the lanes keep it
    // from one sub-block to the next. (Where a voice does not sound its level is not used.)
    static_assert(kVoices == 2 * kLanes - 1, "the second group has three voices");
    const ostin_voice* voice = voices + g * kLanes;
    const bmsp_f4 gains = bmsp_make(voice[0].getGain(), voice[1].getGain(), voice[2].getGain(),
                                    g * kLanes + 3 < kVoices ? voice[3].getGain() : 0.0f);
    if ((levelLanesHeld >> g & 1u) != 0 && sameBits(gains, heldGains[g]))
        return;
    for (int k = 0; k < kSubBlock; ++k)
        bmsp_store(ahead.level + laneAt(k, g), gains);
    heldGains[g] = gains;
    levelLanesHeld |= 1u << g;
}

bool Ostin::sameBits(bmsp_f4 a, bmsp_f4 b)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_castps_si128(a.v), _mm_castps_si128(b.v))) == 0xFFFF;
}

// Runs of samples between the clock's triggers, each started by its trigger; returns the
// samples at which the voice sounds (bit k: sample k).
uint32_t Ostin::prepareVoice(int i, uint32_t triggers, int32_t count)
{
    uint32_t sounding = 0;
    for (int32_t from = 0; from < count;) {
        if ((triggers >> from & 1u) != 0)
            voices[i].trigger(1.0f);
        const uint32_t later = triggers >> from >> 1;
        const int32_t to = later != 0 ? std::min(count, from + 1 + __builtin_ctz(later)) : count;
        sounding |= prepareRun(i, from, to);
        from = to;
    }
    return sounding;
}

// The mixer settings of the sub-block in lanes: read once, while some voice sounds.
void Ostin::loadLaneMix()
{
    const auto lanes = [](const Relaxed<float>* setting, int first) {
        return first + kLanes <= kVoices
                   ? bmsp_make(setting[first], setting[first + 1], setting[first + 2], setting[first + 3])
                   : bmsp_make(setting[first], setting[first + 1], setting[first + 2], 0.0f);
    };
    static_assert(kVoices == 2 * kLanes - 1, "the second group has three voices");
    const bmsp_f4 levels[kLaneGroups] = {
        bmsp_make(levelSmoothers[0].value(), levelSmoothers[1].value(), levelSmoothers[2].value(),
                  levelSmoothers[3].value()),
        bmsp_make(levelSmoothers[4].value(), levelSmoothers[5].value(), levelSmoothers[6].value(), 0.0f)};
    for (int g = 0; g < kLaneGroups; ++g) {
        const int first = g * kLanes;
        laneMix[g] = {lanes(fmReceive, first), lanes(amReceive, first), lanes(amSend, first),
                      lanes(fmSend, first),    lanes(panLeft, first) * levels[g], lanes(panRight, first) * levels[g]};
    }
    for (int i = 0; i < kVoices; ++i) {
        const float send = fxSend[i];
        fxSendRow[i] = bmsp_make(0.0f, 0.0f, send, send);
    }
}

bool Ostin::renderVoices(float** outputs, int32_t start, int32_t count)
{
    if (soundingVoices == 0) {
        renderSilentVoices(count);
        return false;
    }
    // Within a block only this loop moves the voices' oscillators (triggers restart envelopes
    // only), so once in lanes they stay there to the end of the block.
    if (!lanesLoaded) {
        voiceLanes[0].load(voices, kLanes);
        voiceLanes[1].load(voices + kLanes, kVoices - kLanes);
        lanesLoaded = true;
    }
    loadLaneMix();
    sumsZero = false;
#if OSTIN_WIDE_LANES
    if (wideLanes)
        return renderLanesWide(outputs, start, count);
#endif
    renderLanes(count);
    lanesIntoOutputs(outputs, start, count);
    return false;
}

// A voice's own output is silent where its group does not render.
void Ostin::zeroVoiceOutput(float* output, int32_t from, int32_t to)
{
    if (from < to)
        std::memset(output + from, 0, sizeof(float) * static_cast<size_t>(to - from));
}

// Each rendered group's outputs, by sample and voice, become the voices' own outputs.
void Ostin::lanesIntoOutputs(float** outputs, int32_t start, int32_t count)
{
    // The group's voices, as many as it holds.
    const auto intoOutputs = [&](int g, auto voicesInGroup) {
        constexpr int n = decltype(voicesInGroup)::value;
        float* out[n];
        for (int v = 0; v < n; ++v)
            out[v] = outputs[2 * (g * kLanes + v) + 2];
        if (outputsWritten[g] < start)
            for (int v = 0; v < n; ++v)
                zeroVoiceOutput(out[v], outputsWritten[g], start);
        outputsWritten[g] = start + count;
        int32_t k = 0;
        for (; k + kLanes <= count; k += kLanes) {
            bmsp_f4 rows[kLanes];
            for (int j = 0; j < kLanes; ++j)
                rows[j] = bmsp_load(laneOutputs + laneAt(k + j, g));
            bmsp_transpose(rows[0], rows[1], rows[2], rows[3]);
            for (int v = 0; v < n; ++v)
                bmsp_store(out[v] + start + k, rows[v]);
        }
        for (; k < count; ++k)
            for (int v = 0; v < n; ++v)
                out[v][start + k] = laneOutputs[laneAt(k, g) + v];
    };
    static_assert(kVoices == 2 * kLanes - 1, "the second group has three voices");
    const unsigned groups = groupsSounding();
    if ((groups & 1u) != 0)
        intoOutputs(0, std::integral_constant<int, kLanes>());
    if ((groups & 2u) != 0)
        intoOutputs(1, std::integral_constant<int, kLanes - 1>());
}

// No voice sounds: the sums are 0 and the buses settle.
void Ostin::renderSilentVoices(int32_t count)
{
    // They stay 0 from one silent sub-block to the next.
    if (!sumsZero) {
        const bmsp_f4 zero = bmsp_splat(0.0f);
        for (int k = 0; k < kSubBlock; k += kLanes) {
            bmsp_store(mixLeft + k, zero);
            bmsp_store(mixRight + k, zero);
            bmsp_store(sendLeft + k, zero);
            bmsp_store(sendRight + k, zero);
        }
        sumsZero = true;
    }
    modulation.settle(count);
}

// Sample k of group g, its rows added into the sums.
void Ostin::renderLaneGroup(int g, ostin_voice_lanes& lanes, bmsp_f4 m, int32_t k, bmsp_f4 fmIn, bmsp_f4 amIn,
                            bmsp_f4& sums, bmsp_f4& fxSums)
{
    const LaneMix& mix = laneMix[g];
    const int at = laneAt(k, g);
    const bmsp_f4 p = lanes.carrier(ahead.sounding[g][k], bmsp_load(ahead.amplitude + at), bmsp_load(ahead.pitchHz + at),
                                    bmsp_load(ahead.level + at), m, mix.fmReceive * fmIn, mix.amReceive * amIn);
    bmsp_store(laneOutputs + at, p);
    bmsp_f4 rows[kLanes] = {mix.amSend * p, mix.fmSend * p, mix.left * p, mix.right * p};
    bmsp_transpose(rows[0], rows[1], rows[2], rows[3]);
    for (int lane = 0; lane < kLanes && g * kLanes + lane < kVoices; ++lane) {
        sums = sums + rows[lane];
        fxSums = fxSums + rows[lane] * fxSendRow[g * kLanes + lane];
    }
}

// Sample k of each group: its voices' outputs, and their (AM, FM, left, right) rows added voice
// by voice into the sums, so that each sum adds in voice order as one voice at a time would.
// Voices not sounding give +0, which adds exactly nothing (no sum is ever -0: it starts at +0
// and only -0 plus -0 gives -0).
void Ostin::renderLanes(int32_t count)
{
    // Working copies: the oscillators' phases stay in registers across the sub-block.
    ostin_voice_lanes lanes[kLaneGroups] = {voiceLanes[0], voiceLanes[1]};
    const unsigned groups = groupsSounding();
    bmsp_f4 modulator[kLaneGroups][kSubBlock];
    for (int g = 0; g < kLaneGroups; ++g)
        for (int32_t k = 0; k < count; ++k)
            modulator[g][k] = lanes[g].modulator(ahead.sounding[g][k]);
    ModulationBuses::Values bus = modulation.values();
    for (int32_t k = 0; k < count; ++k) {
        const bmsp_f4 fmIn = bmsp_splat(bus.fm);
        const bmsp_f4 amIn = bmsp_splat(bus.am);
        bmsp_f4 sums = bmsp_splat(0.0f), fxSums = bmsp_splat(0.0f);
        for (int g = 0; g < kLaneGroups; ++g)
            if ((groups >> g & 1u) != 0)
                renderLaneGroup(g, lanes[g], modulator[g][k], k, fmIn, amIn, sums, fxSums);
        bus = finishLaneSample(k, sums, fxSums, bus);
    }
    modulation.publish(bus);
    voiceLanes[0] = lanes[0];
    voiceLanes[1] = lanes[1];
}

// The FX return joins the mix: the two mix outputs.
void Ostin::mixOutputs(float** outputs, int32_t start, int32_t count, bool fxMade)
{
    float* left = outputs[0] + start;
    float* right = outputs[1] + start;
    if (!fxMade)
        fx.process(sendLeft, sendRight, left, right, count);
    // Four samples at a time: the same operations in each lane.
    const bmsp_f4 fx4 = bmsp_splat(fxNow), master4 = bmsp_splat(masterNow);
    int32_t k = 0;
    for (; k + kLanes <= count; k += kLanes) {
        bmsp_store(left + k, (fx4 * bmsp_load(left + k) + bmsp_load(mixLeft + k)) * master4);
        bmsp_store(right + k, (fx4 * bmsp_load(right + k) + bmsp_load(mixRight + k)) * master4);
    }
    for (; k < count; ++k) {
        left[k] = (fxNow * left[k] + mixLeft[k]) * masterNow;
        right[k] = (fxNow * right[k] + mixRight[k]) * masterNow;
    }
}

void Ostin::sendToHost(void* context, VstEvents* events)
{
    static_cast<Ostin*>(context)->sendVstEventsToHost(events);
}
