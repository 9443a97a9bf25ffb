// The plug-in's parameter table: names, ranges, engine values, texts and editor values.
#include "params/OstinParameterManager.h"
#include "params/ParameterLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

using namespace ostin;

namespace
{
// Checks the parameter table through one OstinParameterManager that is created anew for each test.
// The fixture's helpers turn getters that fill a character buffer into strings, so texts can be
// compared directly. Most tests walk a table of rows: they set a plain or normalized value where
// one is needed, then read back the name, engine value, text or editor value. Rows of one test
// share the same manager, so a value set by an earlier row stays set. Indexes run through seven
// voice blocks, then seven mixer blocks, then the global parameters.
class OstinTable : public ::testing::Test
{
protected:
    std::string name(int index, int length)
    {
        // Zeroed, so a getter that writes nothing yields an empty string. The length passed on
        // excludes the terminator, so the buffer must be larger than the longest request, 64 here.
        char text[80] = {};
        params.getName(index, text, length);
        return text;
    }
    std::string label(int index, int length = 8)
    {
        char text[80] = {};
        params.getLabel(index, text, length);
        return text;
    }
    std::string display(int index, int length = 8)
    {
        char text[80] = {};
        params.getDisplay(index, text, length);
        return text;
    }

    // Public test code reads defaults from this object until a test changes them.
    OstinParameterManager params;
};

// One index with both of its names; the requested length decides which of them the manager
// returns.
struct NameCase
{
    int index;
    const char* longName;
    const char* shortName;
};

TEST_F(OstinTable, NamesOfBlocksAndGlobals)
{
    // An index splits into block and position: 47 is 2 * 20 + 7, position 7 of voice 2, and 157 is
    // 140 + 4 * 4 + 1, position 1 of mixer block 4. The short names of 170 and 171 end in a space
    // that belongs to the expected text.
    const NameCase cases[] = {
        {0, "Voice 0 Pitch", "V0 Pitch"},
        {1, "Voice 0 Threshold", "V0 Thres"},
        {47, "Voice 2 Pitch Attack Curve", "V2PitACv"},
        {64, "Voice 3 Amp Decay Time", "V3AmpDTm"},
        {135, "Voice 6 MIDI Only", "V6MIDOnl"},
        {137, "Voice 6 FM Receive", "V6FMRecv"},
        {139, "Voice 6 AM Receive", "V6AMRecv"},
        {140, "Voice 0 FX Send", "V0FXSend"},
        {157, "Voice 4 Panning", "V4 Pan"},
        {166, "Voice 6 Level", "V6 Level"},
        {167, "Voice 6 Mute", "V6 Mute"},
        {168, "Master Level", "MastLevl"},
        {169, "Solo Channel", "Solo"},
        {170, "L Delay Time", "L Delay "},
        {171, "R Delay Time", "R Delay "},
        {172, "L Delay Tempo Sync", "LDlySync"},
        {174, "Delay Fdbk", "DelFdbk"},
        {175, "Filter Frequency", "FiltFreq"},
        {176, "Filter Width", "FiltWidt"},
        {178, "FX Mute", "FX Mute"},
        {181, "Play/Stop", "PlayStop"},
        {182, "Clock Rate", "ClockRat"},
    };
    for (const NameCase& c : cases)
    {
        // A length of 64 has room for the long name, while 8 selects the short one.
        EXPECT_EQ(c.longName, name(c.index, 64)) << c.index;
        EXPECT_EQ(c.shortName, name(c.index, 8)) << c.index;
        EXPECT_EQ(c.longName, params.getNameString(c.index));
    }
}

// Short names as hosts with 8-character name fields show them; "%d" is the voice number.
const char* const kVoiceShortNames[kVoiceBlockSize] = {
    "V%d Pitch", "V%d Thres", "V%dAmpATm", "V%dAmpACv", "V%dAmpDTm", "V%dAmpDCv", "V%dPitATm",
    "V%dPitACv", "V%dPitDTm", "V%dPitDCv", "V%dPitAmt", "V%dFMFreq", "V%dFMAmnt", "V%dTimbrX",
    "V%dTimbrY", "V%dMIDOnl", "V%dFMSend", "V%dFMRecv", "V%dAMSend", "V%dAMRecv"};
// In the order of the mixer block, which repeats for each voice after all the voice blocks.
const char* const kMixerShortNames[kMixerBlockSize] = {"V%dFXSend", "V%d Pan", "V%d Level", "V%d Mute"};
// One entry per global parameter, starting at kGlobalBase; the position in the list is the offset
// from it.
const char* const kGlobalShortNames[] = {"MastLevl", "Solo",     "L Delay ", "R Delay ", "LDlySync",
                                         "RDlySync", "DelFdbk",  "FiltFreq", "FiltWidt", "FX Level",
                                         "FX Mute",  "Tempo",    "ClokMode", "PlayStop", "ClockRat"};

// Works out the short name from the block layout, independently of the manager. Index 150 is 10
// past the mixer base: 10 % 4 = 2 picks the level entry and 10 / 4 = 2 the voice, giving "V2
// Level". The index must be from 0 to kParameterCount - 1, as the last branch indexes its array
// unchecked.
std::string expectedShortName(int index)
{
    char text[32] = {};
    if (index < kMixerBase)
        std::snprintf(text, sizeof text, kVoiceShortNames[index % kVoiceBlockSize], index / kVoiceBlockSize);
    else if (index < kGlobalBase)
        std::snprintf(text, sizeof text, kMixerShortNames[(index - kMixerBase) % kMixerBlockSize],
                      (index - kMixerBase) / kMixerBlockSize);
    else
        std::snprintf(text, sizeof text, "%s", kGlobalShortNames[index - kGlobalBase]);
    return text;
}

TEST_F(OstinTable, AllParametersRegisteredWithShortNamesOfAtMostEight)
{
    EXPECT_EQ(kParameterCount, params.getParameterCount());
    for (int i = 0; i < kParameterCount; ++i)
    {
        const std::string expected = expectedShortName(i);
        // Checks the test's own lists, so a mistyped entry is reported as such and not just as a
        // mismatch.
        EXPECT_LE(expected.size(), 8u) << i;
        EXPECT_EQ(expected, name(i, 8)) << i;
        EXPECT_GT(name(i, 64).size(), 0u) << i;
        EXPECT_TRUE(params.isRandomizable(i)) << i;
    }
    // One past the last index gives an empty name.
    EXPECT_EQ("", name(kParameterCount, 8));
}

// The default is given twice, as a plain value and as its position in the range from 0 to 1, which
// also pins down the mapping for the type.
struct RangeCase
{
    int index;
    float min;
    float max;
    float defaultValue;
    int type;
    float defaultNormalized;
};

TEST_F(OstinTable, RangesDefaultsAndTypes)
{
    using T = bm_paramManager::Type;
    // Plain ranges map linearly: decay time 400 in 10 to 2000 is 390 / 1990. Decibels are linear
    // in dB, so -3 in -60 to 0 is 57 / 60 = 0.95. The filter frequency is logarithmic: 1000 lies
    // two of the three decades from 10 to 10000, hence 2 / 3.
    const RangeCase cases[] = {
        {voiceParameter(3, kVoicePitch), 0, 100, 60, T::kTypeNoteNumber, 0.6f},
        {voiceParameter(3, kVoiceThreshold), 0, 6, 0, T::kTypeSteps, 0.0f},
        {voiceParameter(3, kVoiceAmpAttackTime), 0.001f, 25, 0.001f, T::kTypePlain, 0.0f},
        {voiceParameter(3, kVoiceAmpDecayTime), 10, 2000, 400, T::kTypePlain, 390.0f / 1990.0f},
        {voiceParameter(3, kVoicePitchAttackTime), 0.001f, 25, 0.1f, T::kTypePlain, 0.099f / 24.999f},
        {voiceParameter(3, kVoicePitchDecayCurve), -1, 1, -0.5f, T::kTypePlain, 0.25f},
        {voiceParameter(3, kVoicePitchAmount), 0, 1, 0.1f, T::kTypePlain, 0.1f},
        {voiceParameter(3, kVoiceMidiOnly), 0, 1, 0, T::kTypeSwitch, 0.0f},
        {voiceParameter(3, kVoiceAmReceive), 0, 1, 0, T::kTypePlain, 0.0f},
        {mixerParameter(5, kMixerPanning), -1, 1, 0, T::kTypePlain, 0.5f},
        {mixerParameter(5, kMixerLevel), -60, 0, -3, T::kTypeDecibel, 0.95f},
        {mixerParameter(5, kMixerMute), 0, 1, 0, T::kTypeSwitch, 0.0f},
        {kSoloChannel, -1, 6, -1, T::kTypeSteps, 0.0f},
        {kLeftDelayTime, 0, 1999, 0, T::kTypeSyncTime, 0.0f},
        {kDelayFeedback, -60, -0.5f, -12, T::kTypeDecibel, 48.0f / 59.5f},
        {kFilterFrequency, 10, 10000, 1000, T::kTypeExponential, 2.0f / 3.0f},
        {kFilterWidth, 1, 7, 5.8f, T::kTypePlain, 0.8f},
        {kFxLevel, -60, 0, -60, T::kTypeDecibel, 0.0f},
        {kTempo, 20, 240, 120, T::kTypeSteps, 100.0f / 220.0f},
        {kClockMode, 0, 2, 0, T::kTypeSteps, 0.0f},
        {kClockRate, 0, 2, 1, T::kTypeSteps, 0.5f},
    };
    for (const RangeCase& c : cases)
    {
        EXPECT_EQ(c.min, params.getMin(c.index)) << c.index;
        EXPECT_EQ(c.max, params.getMax(c.index)) << c.index;
        EXPECT_EQ(c.defaultValue, params.getDefault(c.index)) << c.index;
        // Nothing has been set yet, so the current value must equal the default.
        EXPECT_EQ(c.defaultValue, params.getPlain(c.index)) << c.index;
        EXPECT_EQ(c.type, params.getType(c.index)) << c.index;
        // Normalized values come from a calculation and get a small tolerance; the limits and
        // defaults above must match exactly.
        EXPECT_NEAR(c.defaultNormalized, params.getNormalized(c.index), 1e-6f) << c.index;
    }
}

// A row fills in either plain or normalized and leaves the other NAN, which decides the setter
// that is used.
struct EngineCase
{
    int index;
    float plain; // set through setPlain unless NAN
    float normalized; // set through setNormalized when plain is NAN
    float engine;
    float tolerance;
};

TEST_F(OstinTable, EngineValues)
{
    const float kUnset = NAN;
    const int pitch = voiceParameter(4, kVoicePitch);
    // Pitch follows 440 * 2^((note - 57) / 12), so 60 gives 523.25. Levels follow 10^(dB / 20), so
    // -3 gives 0.708, but -60 gives exactly 0 and not 0.001. The FX mute is inverted: switched on,
    // its engine value is 0. Clock rate steps 0, 1 and 2 become 1, 2 and 4.
    const EngineCase cases[] = {
        {pitch, 60, kUnset, 523.2511f, 1e-3f},
        {pitch, 57, kUnset, 440.0f, 0.0f},
        {pitch, 0, kUnset, 16.351598f, 1e-4f},
        {pitch, 100, kUnset, 5274.0410f, 1e-2f},
        {voiceParameter(1, kVoiceFmFrequency), kUnset, 0.0f, 1.0f, 0.0f},
        {voiceParameter(1, kVoiceFmFrequency), kUnset, 1.0f, 4.0f, 0.0f},
        {voiceParameter(1, kVoiceFmAmount), kUnset, 0.5f, 5.0f, 0.0f},
        {voiceParameter(1, kVoiceThreshold), kUnset, 0.5f, 3.0f, 0.0f},
        {voiceParameter(1, kVoiceAmpDecayTime), 400, kUnset, 400.0f, 0.0f},
        {mixerParameter(2, kMixerLevel), -3, kUnset, 0.70794576f, 1e-5f},
        {mixerParameter(2, kMixerLevel), -60, kUnset, 0.0f, 0.0f},
        {mixerParameter(2, kMixerLevel), kUnset, 1.0f, 1.0f, 1e-6f},
        {kMasterLevel, kUnset, 0.0f, 0.0f, 0.0f},
        {kDelayFeedback, -0.5f, kUnset, 0.94406086f, 1e-5f},
        {kDelayFeedback, -12, kUnset, 0.25118864f, 1e-5f},
        {kFilterFrequency, kUnset, 1.0f, 10000.0f, 0.05f},
        {kFilterFrequency, kUnset, 0.0f, 10.0f, 1e-4f},
        {kClockRate, kUnset, 0.0f, 1.0f, 0.0f},
        {kClockRate, kUnset, 0.5f, 2.0f, 0.0f},
        {kClockRate, kUnset, 1.0f, 4.0f, 0.0f},
        {kFxMute, kUnset, 1.0f, 0.0f, 0.0f},
        {kFxMute, kUnset, 0.0f, 1.0f, 0.0f},
        {kTempo, kUnset, 1.0f, 240.0f, 0.0f},
        {kSoloChannel, kUnset, 0.0f, -1.0f, 0.0f},
        {kLeftDelayTime, 250.7f, kUnset, 250.7f, 1e-3f},
    };
    for (const EngineCase& c : cases)
    {
        // NAN compares unequal to itself, so isnan is the test that works here.
        if (std::isnan(c.plain))
            params.setNormalized(c.index, c.normalized);
        else
            params.setPlain(c.index, c.plain);
        // A tolerance of 0 demands an exact result.
        EXPECT_NEAR(c.engine, params.getEngineValue(c.index), c.tolerance)
            << c.index << " plain " << c.plain << " n " << c.normalized;
    }
}

TEST_F(OstinTable, ClockRateHalfIsPlainOneEngineTwo)
{
    // Half of the range 0 to 2 is step 1, and the engine value is 2 to the power of the step.
    params.setNormalized(kClockRate, 0.5f);
    EXPECT_EQ(1.0f, params.getPlain(kClockRate));
    EXPECT_EQ(2.0f, params.getEngineValue(kClockRate));
}

// A plain value and the exact text expected for it, including padding.
struct DisplayCase
{
    int index;
    float plain;
    const char* text;
};

TEST_F(OstinTable, HostTexts)
{
    // Note names count octaves from -2, so 60 is 60 / 12 - 2 = 3, "C3". Most numbers are rounded
    // to whole and right-aligned in four places, so 0.7 shows as "   1". Delay times are cut, not
    // rounded, and filled with zeros: 250.7 becomes "0250". The filter frequency shows one decimal
    // at 10 and 55.5 but none at 1000.
    const DisplayCase cases[] = {
        {voiceParameter(0, kVoicePitch), 60, "C3"},
        {voiceParameter(0, kVoicePitch), 57, "A2"},
        {voiceParameter(0, kVoicePitch), 0, "C-2"},
        {voiceParameter(0, kVoiceThreshold), 3, "   3"},
        {voiceParameter(0, kVoiceAmpDecayTime), 400.4f, " 400"},
        {voiceParameter(0, kVoiceAmpAttackCurve), -0.5f, "  -0"},
        {voiceParameter(0, kVoiceTimbreX), 0.7f, "   1"},
        {voiceParameter(0, kVoiceMidiOnly), 1, "On"},
        {mixerParameter(0, kMixerLevel), -3, "  -3"},
        {mixerParameter(0, kMixerMute), 0, "Off"},
        {kSoloChannel, -1, "Off"},
        {kSoloChannel, 3, "V3"},
        {kSoloChannel, 0, "V0"},
        {kLeftDelayTime, 250.7f, "0250"},
        {kRightDelayTime, 1999, "1999"},
        {kRightDelayTime, 5, "0005"},
        {kFilterFrequency, 1000, "1000"},
        {kFilterFrequency, 10, "10.0"},
        {kFilterFrequency, 55.5f, "55.5"},
        {kFilterWidth, 5.8f, "   6"},
        {kTempo, 120, " 120"},
        {kClockMode, 2, "   2"},
        {kClockRate, 1, "   1"},
    };
    for (const DisplayCase& c : cases)
    {
        // The delay rows rely on tempo sync being off, as it is in a new manager.
        params.setPlain(c.index, c.plain);
        EXPECT_EQ(c.text, display(c.index)) << c.index << " plain " << c.plain;
    }
}

TEST_F(OstinTable, SoloFromTheEditorsButtonValue)
{
    // The solo button of voice 2 sends (215 - 212) / 7.
    params.setNormalized(kSoloChannel, 3.0f / 7.0f);
    // The range -1 to 6 spans 7, so 3 / 7 lands on -1 + 3 = 2.
    EXPECT_EQ("V2", display(kSoloChannel));
    params.setNormalized(kSoloChannel, 0.0f);
    // The lowest value is -1, which means no voice is soloed.
    EXPECT_EQ("Off", display(kSoloChannel));
}

TEST_F(OstinTable, DelayTimeFreeAndTempoSynced)
{
    params.setPlain(kLeftDelayTime, 250.7f);
    EXPECT_EQ("0250", display(kLeftDelayTime));
    // The long unit needs a length above 4 even though "msec" has four letters; at 4 the short
    // form is returned.
    EXPECT_EQ("ms", label(kLeftDelayTime, 4));
    EXPECT_EQ("msec", label(kLeftDelayTime, 5));
    EXPECT_EQ(250.7f, params.getEditorValue(kLeftDelayTime));

    // Set before the value, because the mode decides how a normalized value is mapped: to steps
    // when synced, to milliseconds when free.
    params.setTempoSynced(kLeftDelayTime, true);
    params.setNormalized(kLeftDelayTime, 0.5f);
    EXPECT_EQ(7.0f, params.getPlain(kLeftDelayTime));
    EXPECT_EQ("1/8. ", display(kLeftDelayTime));
    // Synced engine values are in quarter notes: a dotted eighth is 0.5 * 1.5 = 0.75, and the
    // whole note below is 4.
    EXPECT_EQ(0.75f, params.getEngineValue(kLeftDelayTime));
    // The text is already a note length, so no unit is shown.
    EXPECT_EQ("", label(kLeftDelayTime));
    params.setNormalized(kLeftDelayTime, 1.0f);
    EXPECT_EQ("1/1  ", display(kLeftDelayTime));
    EXPECT_EQ(4.0f, params.getEngineValue(kLeftDelayTime));

    // The right delay keeps its own mode.
    EXPECT_FALSE(params.isTempoSynced(kRightDelayTime));
    params.setTempoSynced(kLeftDelayTime, false);
    // Leaving sync keeps the normalized position: it was 1.0, so the plain value becomes the top
    // of the millisecond range and not the earlier 250.7.
    EXPECT_FLOAT_EQ(1999.0f, params.getPlain(kLeftDelayTime));
    EXPECT_EQ("1999", display(kLeftDelayTime));
}

TEST_F(OstinTable, DelayTextsAreCutToTheLength)
{
    char text[8];
    // The filler makes any write beyond the expected end visible.
    std::memset(text, 'x', sizeof text);
    params.setPlain(kLeftDelayTime, 1234);
    params.getDisplay(kLeftDelayTime, text, 2);
    EXPECT_STREQ("12", text);
    // Length 2 means two characters plus the terminator at index 2, so index 3 must still hold the
    // filler.
    EXPECT_EQ('x', text[3]);
    // Filled again so that leftovers of the first text cannot pass for the second.
    std::memset(text, 'x', sizeof text);
    params.getDisplay(kSoloChannel, text, 1);
    EXPECT_STREQ("O", text);
}

TEST_F(OstinTable, Labels)
{
    EXPECT_EQ("dB", label(kMasterLevel));
    EXPECT_EQ("dB", label(mixerParameter(6, kMixerLevel)));
    EXPECT_EQ("Hz", label(kFilterFrequency));
    EXPECT_EQ("Oct", label(kFilterWidth));
    EXPECT_EQ("bpm", label(kTempo));
    EXPECT_EQ("msec", label(voiceParameter(2, kVoiceAmpAttackTime)));
    // With room for two characters the unit is shortened to "ms" and not cut to its first letters.
    EXPECT_EQ("ms", label(voiceParameter(2, kVoiceAmpAttackTime), 2));
    // Pitch shows a note name and clock rate a step number, so neither has a unit.
    EXPECT_EQ("", label(voiceParameter(2, kVoicePitch)));
    EXPECT_EQ("", label(kClockRate));
}

TEST_F(OstinTable, EditorGetsPlainValuesForPitchThresholdDelaysAndTempo)
{
    for (int i = 0; i < kParameterCount; ++i)
    {
        // Spells out the rule apart from the manager: the pitch and threshold of every voice,
        // found by their position within a block of 20, plus both delay times and the tempo.
        const bool plain = (i < kMixerBase && (i % 20 == kVoicePitch || i % 20 == kVoiceThreshold)) ||
                           i == kLeftDelayTime || i == kRightDelayTime || i == kTempo;
        EXPECT_EQ(plain, params.isPlainForEditor(i)) << i;
        // The editor value must be exactly one of the two stored forms, so no tolerance is
        // allowed.
        EXPECT_EQ(plain ? params.getPlain(i) : params.getNormalized(i), params.getEditorValue(i)) << i;
    }
    // Defaults seen through the editor: note 60 and 120 bpm arrive as they are, not scaled to 0 to
    // 1.
    EXPECT_EQ(60.0f, params.getEditorValue(voiceParameter(6, kVoicePitch)));
    EXPECT_EQ(120.0f, params.getEditorValue(kTempo));
    // Indexes just outside either end are answered with false.
    EXPECT_FALSE(params.isPlainForEditor(-1));
    EXPECT_FALSE(params.isPlainForEditor(kParameterCount));
}
} // namespace
