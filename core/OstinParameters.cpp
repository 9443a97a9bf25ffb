// Parameter changes: every value is stored in the current program and applied to the engine.
#include "core/Ostin.h"
#include "core/SafeConvert.h"
#include "dsp/bmsp_numeric.h"
#include "params/ParameterLayout.h"
#include "platform/vst/NormalizedValue.h"

using namespace ostin;

namespace {
constexpr int kMaxThreshold = 6;
}  // namespace

// The current program's record holds the value; the engine follows it (followRecord).
void Ostin::setParameter(int32_t index, float value)
{
    if (!isParameterIndex(index))
        return;
    // Chunks and hosts may hand anything; the engine only ever sees 0..1.
    value = sanitizedNormalized(value);
    const uint32_t state = programState.load(std::memory_order_acquire);
    storeRelaxed(programs[programOf(state)].values[index], value);
    followRecord(index, value, state);
}

// Another thread's store to the same value, or a program change, between the record's store and
// the apply would leave the engine on a value the record no longer holds: the record is read
// again after the apply and its value applied. Every apply lies between two read-modify-writes
// of one word, so of two overlapping calls the later store is seen by the other, or its apply
// comes last.
void Ostin::followRecord(int32_t index, float value, uint32_t state)
{
    // Enough passes for every real interleaving; more would mean the value is rewritten without pause.
    constexpr int kPasses = 8;
    for (int pass = 0; pass < kPasses; ++pass) {
        applyOrder.fetch_add(1, std::memory_order_acq_rel);
        applyValue(index, value);
        applyOrder.fetch_add(1, std::memory_order_acq_rel);
        const uint32_t now = programState.load(std::memory_order_acquire);
        const float held = loadRelaxed(programs[programOf(now)].values[index]);
        if (serialOf(now) == serialOf(state) && bmsp::floatBits(held) == bmsp::floatBits(value))
            return;
        state = now;
        value = held;
    }
}

void Ostin::applyValue(int32_t index, float value)
{
    parameters->setNormalized(index, value);
    applyParameter(index, value, parameters->getPlain(index));
    if (editorLink != nullptr)
        editorLink->parameterChanged(index, parameters->getEditorValue(index));
}

// Voice parameters must be sorted out first, since the mixer test checks only the upper bound.
// Within a block the quotient picks the voice and the remainder the setting: kMixerBase +
// kMixerBlockSize + 1 is setting 1 of voice 1.
void Ostin::applyParameter(int32_t index, float value, float plain)
{
    if (isVoiceParameter(index))
        applyVoiceParameter(index / kVoiceBlockSize, voiceOffset(index), value, plain);
    else if (index < kGlobalBase)
        applyMixerParameter((index - kMixerBase) / kMixerBlockSize, (index - kMixerBase) % kMixerBlockSize, value);
    else
        applyGlobalParameter(index, value, plain);
}

// Values kept in this object's relaxed fields or in the network are written at once from the
// calling thread. Those held inside a voice are only marked, for applyVoiceSettings to pick up on
// the audio thread.
void Ostin::applyVoiceParameter(int v, int k, float value, float plain)
{
    const int index = voiceParameter(v, k);
    switch (k) {
    case kVoicePitch:
        // Pitch and amp decay have two users: the voice takes its part later through the mark,
        // while the MIDI note number and gate length below are stored immediately.
        requestVoiceSetting(v, 1u << k);
        midiNote[v] = static_cast<uint8_t>(truncateClamped(plain, 0, 127, 60));
        break;
    case kVoiceThreshold: {
        const int threshold = truncateClamped(plain, 0, kMaxThreshold, 0);
        network.neuron(v).setThreshold(threshold);
        if (editorLink != nullptr)
            editorLink->showNeuronThreshold(v, threshold);
        break;
    }
    case kVoiceAmpDecayTime:
        requestVoiceSetting(v, 1u << k);
        // Maps 0..1 to 0.01..0.99 of a clock step, with 0.5 staying 0.5, so a note has some length
        // yet ends before a full step.
        gateFraction[v] = value * 0.98f + 0.01f;
        break;
    case kVoiceMidiOnly: audioEnabled[v] = value != 1.0f; break;
    case kVoiceFmSend: fmSend[v] = parameters->getEngineValue(index); break;
    case kVoiceFmReceive: fmReceive[v] = parameters->getEngineValue(index); break;
    case kVoiceAmSend: amSend[v] = parameters->getEngineValue(index); break;
    case kVoiceAmReceive: amReceive[v] = parameters->getEngineValue(index); break;
    default: requestVoiceSetting(v, 1u << k); break;  // envelopes, FM and timbre
    }
}

void Ostin::requestVoiceSetting(int voice, uint32_t bits)
{
    pendingVoiceSettings[voice].fetch_or(bits, std::memory_order_release);
    // After the bits: the block that takes the flag down sees them.
    voiceSettingsPending.store(true, std::memory_order_release);
}

// Audio thread, before the block: the voices' own settings, from the values the manager
// holds now. The carrier comes first, then the modulator that follows it, then what
// follows the modulator, so that derived values always rest on the latest ones.
void Ostin::applyVoiceSettings()
{
    static constexpr int kOrder[] = {kVoicePitch,         kVoiceFmFrequency,     kVoicePitchAmount,
                                     kVoiceFmAmount,      kVoiceAmpAttackTime,   kVoiceAmpAttackCurve,
                                     kVoiceAmpDecayTime,  kVoiceAmpDecayCurve,   kVoicePitchAttackTime,
                                     kVoicePitchAttackCurve, kVoicePitchDecayTime, kVoicePitchDecayCurve,
                                     kVoiceTimbreX,       kVoiceTimbreY};
    // Most blocks have nothing to apply. The flag comes down before the voices' bits are read:
    // bits marked after those reads raise it again for the next block.
    if (!voiceSettingsPending.load(std::memory_order_relaxed))
        return;
    voiceSettingsPending.exchange(false, std::memory_order_acquire);
    for (int v = 0; v < kVoices; ++v) {
        if (pendingVoiceSettings[v].load(std::memory_order_relaxed) == 0)
            continue;
        const uint32_t bits = pendingVoiceSettings[v].exchange(0, std::memory_order_acquire);
        if ((bits & kResetVoice) != 0)
            voices[v].reset();
        for (int k : kOrder)
            if ((bits >> k & 1u) != 0)
                applyVoiceSetting(v, k);
    }
}

// The setters differ in the form they take: times, curves and the pitch amount get the plain
// value, frequencies and the FM amount the engine value, timbre the normalized one.
void Ostin::applyVoiceSetting(int v, int k)
{
    ostin_voice& voice = voices[v];
    const int index = voiceParameter(v, k);
    const float plain = parameters->getPlain(index);
    switch (k) {
    case kVoicePitch: voice.setFrequency(parameters->getEngineValue(index)); break;
    case kVoiceAmpAttackTime: voice.setAmpAttackTime(plain); break;
    case kVoiceAmpAttackCurve: voice.setAmpAttackCurve(plain); break;
    case kVoiceAmpDecayTime: voice.setAmpDecayTime(plain); break;
    case kVoiceAmpDecayCurve: voice.setAmpDecayCurve(plain); break;
    case kVoicePitchAttackTime: voice.setPitchAttackTime(plain); break;
    case kVoicePitchAttackCurve: voice.setPitchAttackCurve(plain); break;
    case kVoicePitchDecayTime: voice.setPitchDecayTime(plain); break;
    case kVoicePitchDecayCurve: voice.setPitchDecayCurve(plain); break;
    case kVoicePitchAmount: voice.setPitchAmount(plain); break;
    case kVoiceFmFrequency: voice.setFmFrequency(parameters->getEngineValue(index)); break;
    case kVoiceFmAmount: voice.setFmAmount(parameters->getEngineValue(index)); break;
    case kVoiceTimbreX: voice.setTimbreX(parameters->getNormalized(index)); break;
    case kVoiceTimbreY: voice.setTimbreY(parameters->getNormalized(index)); break;
    default: break;
    }
}

void Ostin::applyMixerParameter(int v, int m, float value)
{
    switch (m) {
    case kMixerFxSend: fxSend[v] = parameters->getEngineValue(mixerParameter(v, m)); break;
    case kMixerPanning:
        // Each side falls off with a square: 0 gives left 1 and right 0, the centre 0.5 gives 0.75
        // on both, and 1 gives left 0 and right 1.
        panLeft[v] = 1.0f - value * value;
        panRight[v] = 1.0f - (1.0f - value) * (1.0f - value);
        break;
    case kMixerLevel:
        updateVoiceLevel(v);
        // Level 0 gives velocity 1, 0.5 gives 64 and 1 gives 127. Zero must not occur, since MIDI
        // reads a note-on with velocity 0 as a note-off.
        midiVelocity[v] = static_cast<uint8_t>(1 + truncateClamped(126.0 * value, 0, 126, 0));
        break;
    case kMixerMute: updateVoiceLevel(v); break;
    default: break;
    }
}

void Ostin::applyGlobalParameter(int32_t index, float value, float plain)
{
    switch (index) {
    case kMasterLevel: masterTarget = parameters->getEngineValue(index); break;
    case kSoloChannel: setSoloChannel(truncateClamped(plain, -1, kVoices - 1, -1)); break;
    case kLeftDelaySync:
        // The flag serves the engine; the manager is told as well, because it handles the delay
        // time parameter differently when synced.
        leftDelaySynced = plain == 1.0f;
        parameters->setTempoSynced(kLeftDelayTime, leftDelaySynced);
        break;
    case kRightDelaySync:
        rightDelaySynced = plain == 1.0f;
        parameters->setTempoSynced(kRightDelayTime, rightDelaySynced);
        break;
    case kDelayFeedback: fx.setFeedback(parameters->getEngineValue(index)); break;
    case kFxLevel:
    case kFxMute: applyFxLevel(); break;
    case kPlayStop:
        // Only the internal clock obeys Play/Stop; the host's transport drives the others.
        if (truncateClamped(parameters->getPlain(kClockMode), 0, 2, 0) == SequencerClock::internalMode)
            clock.setRunning(value > 0.5f);
        break;
    default: break;  // read by the render loop once per block
    }
}

// Mute acts as a factor on the level, so a change of either one recomputes the product from both.
void Ostin::applyFxLevel()
{
    fxTarget = parameters->getEngineValue(kFxMute) * parameters->getEngineValue(kFxLevel);
}

// Rebuilt from mute, solo and level together, so it can be called after a change of any of them.
// Mute wins over solo: with voice 2 soloed and muted, all seven targets are 0.
void Ostin::updateVoiceLevel(int v)
{
    const int solo = soloChannel;
    const bool isAudible = parameters->getPlain(mixerParameter(v, kMixerMute)) != 1.0f && (solo < 0 || solo == v);
    levelTarget[v] = isAudible ? parameters->getEngineValue(mixerParameter(v, kMixerLevel)) : 0.0f;
    audible[v] = isAudible;
}

void Ostin::setSoloChannel(int channel)
{
    // Must be stored before the loop, which reads it for each voice; a change of solo can affect
    // all of them.
    soloChannel = channel;
    for (int v = 0; v < kVoices; ++v)
        updateVoiceLevel(v);
}

// Stores normalized values, the form setParameter takes back. A rejected call leaves the earlier
// clipboard in place. The clipboard array must have room for kVoiceBlockSize values.
void Ostin::copyVoice(int voice)
{
    if (voice < 0 || voice >= kVoices || parameters == nullptr)
        return;
    for (int k = 0; k < kVoiceBlockSize; ++k)
        voiceClipboard[k] = parameters->getNormalized(voiceParameter(voice, k));
    clipboardValid = true;
}

void Ostin::pasteVoice(int voice)
{
    // A valid clipboard implies that a manager was there when it was filled, so it is not tested
    // again here.
    if (!clipboardValid || voice < 0 || voice >= kVoices)
        return;
    for (int k = 0; k < kVoiceBlockSize; ++k) {
        const int index = voiceParameter(voice, k);
        // Going through setParameter updates the program, engine and editor as any other change
        // does; the automate call then lets the host follow or record it.
        setParameter(index, voiceClipboard[k]);
        callHost(audioMasterAutomate, index, 0, nullptr, voiceClipboard[k]);
    }
}
