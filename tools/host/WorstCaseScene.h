// The heaviest load Ostin plays: every voice sending and receiving FM and AM and feeding the FX,
// struck by MIDI only (thresholds at their top, the internal clock off). One list for the
// benchmarks and the engine tests that must measure and check the same scene.
#pragma once

#include "params/ParameterLayout.h"

namespace ostin {

// set(index, value) applies one parameter's normalized value.
template <class Set>
void setWorstCaseScene(Set&& set, float feedback)
{
    for (int v = 0; v < kVoiceCount; ++v) {
        for (int k : {kVoiceFmSend, kVoiceFmReceive, kVoiceAmSend, kVoiceAmReceive})
            set(voiceParameter(v, k), 0.8f);
        set(voiceParameter(v, kVoiceThreshold), 1.0f);
        set(mixerParameter(v, kMixerFxSend), 1.0f);
        set(mixerParameter(v, kMixerMute), 0.0f);
    }
    set(kClockMode, 0.0f);
    set(kDelayFeedback, feedback);
    set(kFxLevel, 1.0f);
    set(kFxMute, 0.0f);
}

}  // namespace ostin
