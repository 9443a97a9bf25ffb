// The render loop: clock, voices with cross-modulation, mix, FX delay and the sixteen outputs.
#include <algorithm>
#include <cstring>

#include "core/Ostin.h"
#include "core/SafeConvert.h"
#include "dsp/shared_sample_rate.h"
#include "params/ParameterLayout.h"

using namespace ostin;

void Ostin::processReplacing(float**, float** outputs, int32_t sampleFrames)
{
    applyVoiceSettings();
    const int32_t rate = truncateClamped(parameters->getEngineValue(kClockRate), 1, 4, 2);
    const float filterFrequency = parameters->getEngineValue(kFilterFrequency);
    const float filterWidth = parameters->getEngineValue(kFilterWidth);
    setupClock(rate);
    const float leftMs = delayTimeMs(kLeftDelayTime, leftDelaySynced);
    const float rightMs = delayTimeMs(kRightDelayTime, rightDelaySynced);

    for (int32_t start = 0; start < sampleFrames; start += kSubBlock) {
        const int32_t end = start + std::min(kSubBlock, sampleFrames - start);
        startSubBlock(leftMs, rightMs, filterFrequency, filterWidth);
        findSoundingVoices(outputs, start, end - start);
        renderSubBlock(outputs, start, end);
    }
    if (sampleFrames > 0)
        for (int k = 0; k < kVoices; ++k)
            std::memcpy(outputs[2 * k + 3], outputs[2 * k + 2], sizeof(float) * static_cast<size_t>(sampleFrames));
    clock.finishBlock();
}

void Ostin::setupClock(int32_t rate)
{
    SequencerClock::BlockSettings settings;
    settings.mode = truncateClamped(parameters->getPlain(kClockMode), 0, 2, 0);
    settings.rate = rate;
    settings.tempo = parameters->getPlain(kTempo);
    settings.samplePeriod = currentSharedSamplePeriod();
    const VstTimeInfo* hostTime =
        settings.mode == SequencerClock::internalMode ? nullptr : getTimeInfo(SequencerClock::kTimeRequest);
    clock.setup(settings, hostTime);
    if (clock.countsHeld())
        for (int i = 0; i < kVoices; ++i)
            network.neuron(i).setCount(0);
}

float Ostin::delayTimeMs(int32_t index, bool synced) const
{
    return synced ? parameters->getEngineValue(index) * clock.getMsPerBeat() : parameters->getPlain(index);
}

void Ostin::startSubBlock(float leftMs, float rightMs, float filterFrequency, float filterWidth)
{
    fx.updateSubBlock(leftMs, rightMs, filterFrequency, filterWidth);
    for (int i = 0; i < kVoices; ++i) {
        levelSmoothers[i].setTarget(levelTarget[i]);
        levelSmoothers[i].step();
    }
    masterSmoother.setTarget(masterTarget);
    masterSmoother.step();
    fxSmoother.setTarget(fxTarget);
    fxSmoother.step();
    for (int i = 0; i < kVoices; ++i) {
        VoiceMix& mix = mixNow[i];
        const float level = levelSmoothers[i].value();
        mix.enabled = audioEnabled[i];
        mix.fmReceive = fmReceive[i];
        mix.amReceive = amReceive[i];
        mix.fmSend = fmSend[i];
        mix.amSend = amSend[i];
        mix.left = panLeft[i] * level;
        mix.right = panRight[i] * level;
        mix.fxSend = fxSend[i];
    }
    masterNow = masterSmoother.value();
    fxNow = fxSmoother.value();
}

// A voice whose envelope has ended renders nothing and does not advance: it is left out of
// the sample loop, and its own outputs are zeroed here for the whole sub-block.
void Ostin::findSoundingVoices(float** outputs, int32_t start, int32_t count)
{
    soundingVoices = 0;
    for (int i = 0; i < kVoices; ++i) {
        if (mixNow[i].enabled && !voices[i].getAmpEnvelope().isDone())
            soundingVoices |= 1u << i;
        else
            std::memset(outputs[2 * i + 2] + start, 0, sizeof(float) * static_cast<size_t>(count));
    }
}

void Ostin::renderSubBlock(float** outputs, int32_t start, int32_t end)
{
    const int32_t count = end - start;
    // Nothing sounding, the FX silent and the buses at rest: the outputs are exactly zero
    // unless a tick starts something.
    const bool quiet = soundingVoices == 0 && fx.isSilent() && modulation.isResting();
    if (!runSequencer(start, end) && quiet) {
        std::memset(outputs[0] + start, 0, sizeof(float) * static_cast<size_t>(count));
        std::memset(outputs[1] + start, 0, sizeof(float) * static_cast<size_t>(count));
        return;
    }
    prepareVoices(count);
    renderVoices(outputs, start, count);
    mixOutputs(outputs, start, count);
}

// Clock steps, ticks, MIDI out and note-off countdowns of the sub-block, in sample order;
// true when the clock triggered a voice.
bool Ostin::runSequencer(int32_t start, int32_t end)
{
    bool triggered = false;
    for (int32_t j = start; j < end; ++j) {
        if (clock.step())
            triggered |= clockTick(j, j - start);
        midiOut.countDown(j);
        clock.advance();
    }
    return triggered;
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
            if (mixNow[i].enabled)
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
    for (int i = 0; i < kVoices; ++i) {
        const uint32_t triggers = clockTriggers[i];
        clockTriggers[i] = 0;
        if ((soundingVoices >> i & 1u) != 0) {
            prepareVoice(i, triggers, count);
            continue;
        }
        // Triggered but not rendered in this sub-block: nothing advances.
        for (uint32_t t = triggers; t != 0; t &= t - 1)
            voices[i].trigger(1.0f);
    }
}

// Runs of samples between the clock's triggers, each started by its trigger.
void Ostin::prepareVoice(int i, uint32_t triggers, int32_t count)
{
    VoiceRun& run = voiceRuns[i];
    run.sounding = 0;
    for (int32_t from = 0; from < count;) {
        if ((triggers >> from & 1u) != 0)
            voices[i].trigger(1.0f);
        const uint32_t later = triggers >> from >> 1;
        const int32_t to = later != 0 ? std::min(count, from + 1 + __builtin_ctz(later)) : count;
        const int made = voices[i].prepare(run.amplitude + from, run.pitchHz + from, run.fmHz + from, to - from);
        run.sounding |= ((1u << made) - 1u) << from;
        from = to;
    }
}

void Ostin::renderVoices(float** outputs, int32_t start, int32_t count)
{
    for (int32_t k = 0; k < count; ++k) {
        const int32_t j = start + k;
        const float fmIn = modulation.fm();
        const float amIn = modulation.am();
        float amSum = 0.0f, fmSum = 0.0f, mixL = 0.0f, mixR = 0.0f, fxL = 0.0f, fxR = 0.0f;
        for (uint32_t sounding = soundingVoices; sounding != 0; sounding &= sounding - 1) {
            const int i = __builtin_ctz(sounding);
            const VoiceRun& run = voiceRuns[i];
            if ((run.sounding >> k & 1u) == 0) {
                outputs[2 * i + 2][j] = 0.0f;
                continue;
            }
            const VoiceMix& mix = mixNow[i];
            const float p = voices[i].finish(run.amplitude[k], run.pitchHz[k], run.fmHz[k], mix.fmReceive * fmIn,
                                             mix.amReceive * amIn);
            outputs[2 * i + 2][j] = p;
            // A silent sample adds exactly nothing; skipping it keeps every sum bit for bit.
            if (p == 0.0f)
                continue;
            amSum += mix.amSend * p;
            fmSum += mix.fmSend * p;
            const float gl = mix.left * p;
            const float gr = mix.right * p;
            mixL += gl;
            mixR += gr;
            fxL += gl * mix.fxSend;
            fxR += gr * mix.fxSend;
        }
        mixLeft[k] = mixL;
        mixRight[k] = mixR;
        sendLeft[k] = fxL;
        sendRight[k] = fxR;
        if (amSum != 0.0f || fmSum != 0.0f || !modulation.isResting())
            modulation.update(amSum, fmSum);
    }
}

// The FX return joins the mix: the two mix outputs.
void Ostin::mixOutputs(float** outputs, int32_t start, int32_t count)
{
    float* left = outputs[0] + start;
    float* right = outputs[1] + start;
    fx.process(sendLeft, sendRight, left, right, count);
    for (int32_t k = 0; k < count; ++k) {
        left[k] = (fxNow * left[k] + mixLeft[k]) * masterNow;
        right[k] = (fxNow * right[k] + mixRight[k]) * masterNow;
    }
}

void Ostin::sendToHost(void* context, VstEvents* events)
{
    static_cast<Ostin*>(context)->sendVstEventsToHost(events);
}
