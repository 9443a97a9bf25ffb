// Engine settings shared by the benchmarks and the allocation test: the heaviest load the
// engine can be given, and the idle load.
#pragma once

#include "core/Ostin.h"
#include "params/ParameterLayout.h"

namespace engine_setups {

// Every voice sounding all the time: thresholds 0, neuron 0 feeding all others, 32nd notes
// at 240 bpm, two-second decays, FM, timbre and both modulation buses up, FX with feedback.
inline void worstCase(Ostin& effect)
{
    using namespace ostin;
    for (int v = 0; v < kVoiceCount; ++v) {
        const float block[kVoiceBlockSize] = {0.3f + 0.05f * v, 0.0f, 0.2f, 0.5f, 1.0f, 0.5f, 0.1f, 0.5f,
                                              1.0f, 0.5f,        0.5f, 0.6f, 0.8f, 0.7f, 0.6f, 0.0f,
                                              0.8f, 0.8f,        0.8f, 0.8f};
        for (int k = 0; k < kVoiceBlockSize; ++k)
            effect.setParameter(voiceParameter(v, k), block[k]);
        effect.setParameter(mixerParameter(v, kMixerFxSend), 1.0f);
        effect.setParameter(mixerParameter(v, kMixerPanning), 0.15f * v);
        effect.setParameter(mixerParameter(v, kMixerLevel), 0.9f);
        effect.setParameter(mixerParameter(v, kMixerMute), 0.0f);
        if (v > 0 && !effect.isConnected(0, v))
            effect.toggleConnection(0, v);
    }
    effect.setParameter(kMasterLevel, 1.0f);
    effect.setParameter(kSoloChannel, 0.0f);
    effect.setParameter(kLeftDelaySync, 0.0f);
    effect.setParameter(kRightDelaySync, 0.0f);
    effect.setParameter(kLeftDelayTime, 0.15f);
    effect.setParameter(kRightDelayTime, 0.22f);
    effect.setParameter(kDelayFeedback, 1.0f);
    effect.setParameter(kFilterFrequency, 0.6f);
    effect.setParameter(kFilterWidth, 0.4f);
    effect.setParameter(kFxLevel, 1.0f);
    effect.setParameter(kFxMute, 0.0f);
    effect.setParameter(kClockMode, 1.0f);
    effect.setParameter(kTempo, 1.0f);
    effect.setParameter(kClockRate, 0.0f);
    effect.setParameter(kPlayStop, 1.0f);
}

// No voice sounding and nothing in the FX delay: the clock stopped, the engine at rest.
inline void idle(Ostin& effect)
{
    worstCase(effect);
    effect.setParameter(ostin::kPlayStop, 0.0f);
    effect.suspend();
}

// The voices short and the clock stopped after a few notes: only the FX delay's long
// feedback tail runs, through its band filter and shaper.
inline void fxTailOnly(Ostin& effect)
{
    worstCase(effect);
    for (int v = 0; v < ostin::kVoiceCount; ++v)
        effect.setParameter(ostin::voiceParameter(v, ostin::kVoiceAmpDecayTime), 0.0f);
}
inline void stopClock(Ostin& effect) { effect.setParameter(ostin::kPlayStop, 0.0f); }

}  // namespace engine_setups
