// Control tags of the editor and their mapping to parameter indices of the shown voice.
#pragma once

#include "params/ParameterLayout.h"

namespace ostin
{
// Tags 0..182 are parameter indices; no control carries 183.
constexpr int kTagAbout = 184;
constexpr int kTagConnectMode = 185;
constexpr int kTagVoiceSelector = 186;
constexpr int kTagVoiceSlotFirst = 187; // 187..206: voice-block offset k = tag - 187 of the shown voice
constexpr int kTagVoiceSlotLast = kTagVoiceSlotFirst + kVoiceBlockSize - 1;
constexpr int kTagPage = 207;
constexpr int kTagPlay = 208;
constexpr int kTagStop = 209;
constexpr int kTagClearAll = 210;
constexpr int kTagCopy = 211;
constexpr int kTagPaste = 212;
constexpr int kTagSoloFirst = 213; // 213..219: the solo button of voice tag - 213
constexpr int kTagSoloLast = kTagSoloFirst + kVoiceCount - 1;
constexpr int kTagFilterWidth = 220;
constexpr int kTagMixerPicture = 221;
constexpr int kTagDelayPicture = 222;
constexpr int kTagConnectHint = 223;

constexpr int voiceSlotTag(int k)
{
    return kTagVoiceSlotFirst + k;
}

// The voice-panel slot of any parameter index (187 + index mod 20); -1 for a negative index.
constexpr int parameterToTag(int index)
{
    return index < 0 ? -1 : kTagVoiceSlotFirst + index % kVoiceBlockSize;
}

// Parameter addressed by a tag while voice is shown; tags without a mapping are returned unchanged.
// A voice slot of a voice outside 0..6 addresses no parameter (-1).
constexpr int tagToParameter(int tag, int voice)
{
    if (tag >= kTagVoiceSlotFirst && tag <= kTagVoiceSlotLast)
        return voice >= 0 && voice < kVoiceCount ? voiceParameter(voice, tag - kTagVoiceSlotFirst) : -1;
    if (tag == kTagPlay || tag == kTagStop)
        return kPlayStop;
    if (tag >= kTagSoloFirst && tag <= kTagSoloLast)
        return kSoloChannel;
    if (tag == kTagFilterWidth)
        return kFilterWidth;
    return tag;
}
} // namespace ostin
