// Registration of the parameter table and the plug-in's own engine values and texts.
#include "params/OstinParameterManager.h"

#include "params/ParameterLayout.h"
#include "params/ValueClamp.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace ostin;

namespace
{
// One line of the registration tables below. Its position in the table decides the parameter
// index, and its fields go to addParameter in the same order.
struct ParameterRow
{
    const char* name;      // "%s" stands for the voice prefix in block rows
    const char* shortName;
    const char* label;
    float min;
    float max;
    float defaultValue;
    int type;
};

using T = bm_paramManager::Type;

// Row k must describe the parameter at voice offset k, because registerBlocks passes the row
// number straight to voiceParameter. Moving a row would give its name, range and type to another
// index.
constexpr ParameterRow kVoiceRows[kVoiceBlockSize] = {
    {"%s Pitch", "%s Pitch", "", 0.0f, 100.0f, 60.0f, T::kTypeNoteNumber},
    {"%s Threshold", "%s Thres", "", 0.0f, 6.0f, 0.0f, T::kTypeSteps},
    {"%s Amp Attack Time", "%sAmpATm", "msec", 0.001f, 25.0f, 0.001f, T::kTypePlain},
    {"%s Amp Attack Curve", "%sAmpACv", "", -1.0f, 1.0f, -0.5f, T::kTypePlain},
    {"%s Amp Decay Time", "%sAmpDTm", "msec", 10.0f, 2000.0f, 400.0f, T::kTypePlain},
    {"%s Amp Decay Curve", "%sAmpDCv", "", -1.0f, 1.0f, -0.5f, T::kTypePlain},
    {"%s Pitch Attack Time", "%sPitATm", "msec", 0.001f, 25.0f, 0.1f, T::kTypePlain},
    {"%s Pitch Attack Curve", "%sPitACv", "", -1.0f, 1.0f, -0.5f, T::kTypePlain},
    {"%s Pitch Decay Time", "%sPitDTm", "msec", 10.0f, 2000.0f, 400.0f, T::kTypePlain},
    {"%s Pitch Decay Curve", "%sPitDCv", "", -1.0f, 1.0f, -0.5f, T::kTypePlain},
    {"%s Pitch Amount", "%sPitAmt", "", 0.0f, 1.0f, 0.1f, T::kTypePlain},
    {"%s FM Frequency", "%sFMFreq", "", 0.0f, 1.0f, 0.0f, T::kTypePlain},
    {"%s FM Amount", "%sFMAmnt", "", 0.0f, 1.0f, 0.0f, T::kTypePlain},
    {"%s Timbre X", "%sTimbrX", "", 0.0f, 1.0f, 0.0f, T::kTypePlain},
    {"%s Timbre Y", "%sTimbrY", "", 0.0f, 1.0f, 0.0f, T::kTypePlain},
    {"%s MIDI Only", "%sMIDOnl", "", 0.0f, 1.0f, 0.0f, T::kTypeSwitch},
    {"%s FM Send", "%sFMSend", "", 0.0f, 1.0f, 0.0f, T::kTypePlain},
    {"%s FM Receive", "%sFMRecv", "", 0.0f, 1.0f, 0.0f, T::kTypePlain},
    {"%s AM Send", "%sAMSend", "", 0.0f, 1.0f, 0.0f, T::kTypePlain},
    {"%s AM Receive", "%sAMRecv", "", 0.0f, 1.0f, 0.0f, T::kTypePlain},
};

// The same rule holds here with the mixer offsets: row 2 must be the level, since kMixerLevel is
// 2.
constexpr ParameterRow kMixerRows[kMixerBlockSize] = {
    {"%s FX Send", "%sFXSend", "", 0.0f, 1.0f, 0.0f, T::kTypePlain},
    {"%s Panning", "%s Pan", "", -1.0f, 1.0f, 0.0f, T::kTypePlain},
    {"%s Level", "%s Level", "dB", -60.0f, 0.0f, -3.0f, T::kTypeDecibel},
    {"%s Mute", "%s Mute", "", 0.0f, 1.0f, 0.0f, T::kTypeSwitch},
};

// Indices 168..182 in order.
constexpr ParameterRow kGlobalRows[kParameterCount - kGlobalBase] = {
    {"Master Level", "MastLevl", "dB", -60.0f, 0.0f, 0.0f, T::kTypeDecibel},
    {"Solo Channel", "Solo", "", -1.0f, 6.0f, -1.0f, T::kTypeSteps},
    {"L Delay Time", "L Delay ", "msec", 0.0f, 1999.0f, 0.0f, T::kTypeSyncTime},
    {"R Delay Time", "R Delay ", "msec", 0.0f, 1999.0f, 0.0f, T::kTypeSyncTime},
    {"L Delay Tempo Sync", "LDlySync", "", 0.0f, 1.0f, 0.0f, T::kTypeSwitch},
    {"R Delay Tempo Sync", "RDlySync", "", 0.0f, 1.0f, 0.0f, T::kTypeSwitch},
    {"Delay Fdbk", "DelFdbk", "dB", -60.0f, -0.5f, -12.0f, T::kTypeDecibel},
    {"Filter Frequency", "FiltFreq", "Hz", 10.0f, 10000.0f, 1000.0f, T::kTypeExponential},
    {"Filter Width", "FiltWidt", "Oct", 1.0f, 7.0f, 5.8f, T::kTypePlain},
    {"FX Level", "FX Level", "dB", -60.0f, 0.0f, -60.0f, T::kTypeDecibel},
    {"FX Mute", "FX Mute", "", 0.0f, 1.0f, 0.0f, T::kTypeSwitch},
    {"Tempo", "Tempo", "bpm", 20.0f, 240.0f, 120.0f, T::kTypeSteps},
    {"Clock Mode", "ClokMode", "", 0.0f, 2.0f, 0.0f, T::kTypeSteps},
    {"Play/Stop", "PlayStop", "", 0.0f, 1.0f, 0.0f, T::kTypeSwitch},
    {"Clock Rate", "ClockRat", "", 0.0f, 2.0f, 1.0f, T::kTypeSteps},
};

// The row's format with its "%s" replaced by prefix.
std::string withPrefix(const char* format, const std::string& prefix)
{
    // Only the first "%s" is replaced: "%s Pitch" with "Voice 3" gives "Voice 3 Pitch". A text
    // without a placeholder comes back unchanged.
    std::string text(format);
    const auto at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, prefix);
    return text;
}

// The format must take exactly one int. Its result is cut at 15 characters, which "Voice %d" and
// "V%d" stay well below.
std::string voicePrefix(const char* format, int voice)
{
    char prefix[16] = {};
    std::snprintf(prefix, sizeof prefix, format, voice);
    return prefix;
}

// The rows of one block, once per voice, with the voice's long and short prefixes.
void registerBlocks(bm_paramManager& manager, const ParameterRow* rows, int rowCount,
                    int (*indexOf)(int voice, int row))
{
    // Voices count from 0 in the indices and in the names alike, so the last one is "Voice 6".
    for (int v = 0; v < kVoiceCount; ++v)
    {
        const std::string longPrefix = voicePrefix("Voice %d", v);
        const std::string shortPrefix = voicePrefix("V%d", v);
        for (int k = 0; k < rowCount; ++k)
        {
            const ParameterRow& r = rows[k];
            // The prefixed strings are temporaries that die after this call; addParameter copies
            // them into the entry.
            manager.addParameter(indexOf(v, k), withPrefix(r.name, longPrefix).c_str(),
                                 withPrefix(r.shortName, shortPrefix).c_str(), r.label, r.min, r.max,
                                 r.defaultValue, r.type);
        }
    }
}

// The range check is needed because the offset is a plain remainder: mixer parameter 140 also has
// remainder 0 and would otherwise pass for a voice pitch.
bool isVoiceOffset(int index, int k)
{
    return isVoiceParameter(index) && voiceOffset(index) == k;
}
} // namespace

// Together the three steps fill the indices 0..139, 140..167 and 168..182, so no slot stays empty.
OstinParameterManager::OstinParameterManager()
{
    registerBlocks(*this, kVoiceRows, kVoiceBlockSize, voiceParameter);
    registerBlocks(*this, kMixerRows, kMixerBlockSize, mixerParameter);
    registerGlobals();
}

OstinParameterManager::~OstinParameterManager() = default;

// Global rows count from 0, so index 168 takes row 0 and index 182 takes row 14.
void OstinParameterManager::registerGlobals()
{
    for (int i = kGlobalBase; i < kParameterCount; ++i)
    {
        const ParameterRow& r = kGlobalRows[i - kGlobalBase];
        addParameter(i, r.name, r.shortName, r.label, r.min, r.max, r.defaultValue, r.type);
    }
}

// Handles the few parameters whose engine value is not simply their type's conversion and leaves
// the rest to the base class. The special cases start from the stored plain or normalized value,
// so they must do their own clamping.
float OstinParameterManager::getEngineValue(int index)
{
    if (isVoiceOffset(index, kVoicePitch))
    {
        const double note = clampValue(getPlain(index), getMin(index), getMax(index));
        // Note 57 is the 440 Hz reference and 12 steps double the frequency: note 60 gives 440 *
        // 2^(3/12), about 523.25 Hz.
        return static_cast<float>(440.0 * std::pow(2.0, (note - 57.0) / 12.0));
    }
    // Maps 0..1 to 1..4, so a setting of 0.5 gives 2.5.
    if (isVoiceOffset(index, kVoiceFmFrequency))
        return clampValue(getNormalized(index), 0.0f, 1.0f) * 3.0f + 1.0f;
    if (isVoiceOffset(index, kVoiceFmAmount))
        return clampValue(getNormalized(index), 0.0f, 1.0f) * 10.0f;
    if (index == kClockRate)
    {
        static const float kMultipliers[3] = {1.0f, 2.0f, 4.0f};
        // The clamp keeps the array index within 0..2 even for NaN, which selects the first
        // multiplier.
        return kMultipliers[clampToInt(getPlain(index), 0, 2)];
    }
    // The result is a gain rather than a switch state: a muted effect gives 0 and an audible one
    // gives 1.
    if (index == kFxMute)
        return getNormalized(index) > 0.5f ? 0.0f : 1.0f;
    return bm_paramManager::getEngineValue(index);
}

// Solo and delay texts go through copyText, which also writes text[length], so the buffer needs
// length + 1 bytes for them.
void OstinParameterManager::getDisplay(int index, char* text, int length)
{
    char scratch[32] = {};
    if (index == kSoloChannel)
    {
        // The lower limit is -1 because that plain value stands for no solo voice.
        const int voice = clampToInt(getPlain(index), -1, kVoiceCount - 1);
        if (voice == -1)
            std::snprintf(scratch, sizeof scratch, "Off");
        else
            std::snprintf(scratch, sizeof scratch, "V%d", voice);
        copyText(text, scratch, length);
        return;
    }
    if (index == kLeftDelayTime || index == kRightDelayTime)
    {
        // While synced, the plain value is a step number and not a time: 8 shows "1/4  ".
        // Unsynced, 250 ms shows "0250", with fractions cut off.
        if (isTempoSynced(index))
            std::snprintf(scratch, sizeof scratch, "%s", syncNames[clampToInt(getPlain(index), 0, kSyncSteps)]);
        else
            std::snprintf(scratch, sizeof scratch, "%04d", clampToInt(getEngineValue(index), 0, 9999));
        copyText(text, scratch, length);
        return;
    }
    bm_paramManager::getDisplay(index, text, length);
}

bool OstinParameterManager::isPlainForEditor(int index)
{
    // getEditorValue in the base class asks this to choose between the plain and the normalized
    // value.
    return isVoiceOffset(index, kVoicePitch) || isVoiceOffset(index, kVoiceThreshold) || index == kLeftDelayTime ||
           index == kRightDelayTime || index == kTempo;
}
