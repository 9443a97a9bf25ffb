// Index layout of the plug-in's 183 parameters: voice blocks, mixer blocks and globals.
#pragma once

namespace ostin
{
// Changing this count shifts kMixerBase and kGlobalBase, while the global indices below are
// written out by hand and must be moved with them.
constexpr int kVoiceCount = 7;
constexpr int kParameterCount = 183;

// Voice block: parameter v * 20 + k.
constexpr int kVoiceBlockSize = 20;
// These offsets must follow the row order of kVoiceRows, which registers row k at offset k.
constexpr int kVoicePitch = 0;
constexpr int kVoiceThreshold = 1;
constexpr int kVoiceAmpAttackTime = 2;
constexpr int kVoiceAmpAttackCurve = 3;
constexpr int kVoiceAmpDecayTime = 4;
constexpr int kVoiceAmpDecayCurve = 5;
constexpr int kVoicePitchAttackTime = 6;
constexpr int kVoicePitchAttackCurve = 7;
constexpr int kVoicePitchDecayTime = 8;
constexpr int kVoicePitchDecayCurve = 9;
constexpr int kVoicePitchAmount = 10;
constexpr int kVoiceFmFrequency = 11;
constexpr int kVoiceFmAmount = 12;
constexpr int kVoiceTimbreX = 13;
constexpr int kVoiceTimbreY = 14;
constexpr int kVoiceMidiOnly = 15;
constexpr int kVoiceFmSend = 16;
constexpr int kVoiceFmReceive = 17;
constexpr int kVoiceAmSend = 18;
constexpr int kVoiceAmReceive = 19;

// Mixer block: parameter 140 + v * 4 + m.
constexpr int kMixerBase = kVoiceCount * kVoiceBlockSize;
// Must equal the number of mixer offsets that follow, as it is the distance between two voices'
// mixer blocks.
constexpr int kMixerBlockSize = 4;
constexpr int kMixerFxSend = 0;
constexpr int kMixerPanning = 1;
constexpr int kMixerLevel = 2;
constexpr int kMixerMute = 3;

// Global parameters.
constexpr int kGlobalBase = kMixerBase + kVoiceCount * kMixerBlockSize;
// From here on the order must match kGlobalRows.
constexpr int kMasterLevel = 168;
constexpr int kSoloChannel = 169;
constexpr int kLeftDelayTime = 170;
constexpr int kRightDelayTime = 171;
constexpr int kLeftDelaySync = 172;
constexpr int kRightDelaySync = 173;
constexpr int kDelayFeedback = 174;
constexpr int kFilterFrequency = 175;
constexpr int kFilterWidth = 176;
constexpr int kFxLevel = 177;
constexpr int kFxMute = 178;
constexpr int kTempo = 179;
constexpr int kClockMode = 180;
constexpr int kPlayStop = 181;
constexpr int kClockRate = 182;

// 140 + 7 * 4 is 168 and 182 + 1 is 183. Only the two ends are checked, so swapped indices in
// between would still compile.
static_assert(kGlobalBase == kMasterLevel && kClockRate + 1 == kParameterCount, "layout");

// Voice 3 with k = 11 gives 71. Arguments are not checked: k = 20 would land on the next voice's
// pitch.
constexpr int voiceParameter(int voice, int k)
{
    return voice * kVoiceBlockSize + k;
}

// Voice 2 with m = 1 gives 140 + 8 + 1 = 149.
constexpr int mixerParameter(int voice, int m)
{
    return kMixerBase + voice * kMixerBlockSize + m;
}

constexpr bool isVoiceParameter(int index)
{
    return index >= 0 && index < kMixerBase;
}

// Offset k within a voice block (meaningful for voice parameters only).
constexpr int voiceOffset(int index)
{
    // Index 71 gives 11.
    return index % kVoiceBlockSize;
}
} // namespace ostin
