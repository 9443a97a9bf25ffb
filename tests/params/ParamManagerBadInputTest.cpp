// Unregistered indices, non-finite and out-of-range values, and small buffers never misbehave.
#include "params/OstinParameterManager.h"
#include "params/ParameterLayout.h"
#include "tests/params/TypeRegistry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Both neighbours of the registered range come first, since an off-by-one bounds check lets
// exactly those through; INT_MAX and INT_MIN catch index arithmetic that overflows before it is
// compared.
const int kUnregistered[] = {-1, ostin::kParameterCount, 5000, INT_MAX, INT_MIN};

const float kInf = std::numeric_limits<float>::infinity();
// NAN compares false with everything, so it slips through a clamp built from plain comparisons.
// 3e9f and the larger values exceed the int range of about 2.1e9, where a float-to-int cast is
// undefined, so clamping has to come before truncation.
const float kBadValues[] = {NAN, kInf, -kInf, -1.0f, 2.0f, 1e30f, -1e30f, 3e9f, -3e9f,
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()};

// A heap buffer of exactly length + 1 bytes, so the sanitizer sees every write past it.
struct ExactBuffer
{
    // The parentheses select the count-and-value constructor. The 'x' fill matters: any '\0' found
    // later must have been written by the call under test.
    explicit ExactBuffer(int length) : bytes(static_cast<size_t>(length) + 1, 'x') {}
    char* data() { return bytes.data(); }
    // Searches only the owned bytes; strlen would run past the end of an unterminated buffer.
    bool terminated() const { return std::memchr(bytes.data(), '\0', bytes.size()) != nullptr; }
    std::vector<char> bytes;
};

TEST(ParamManagerBadInput, UnregisteredIndicesReadAsZeroAndEmpty)
{
    OstinParameterManager params;
    for (int index : kUnregistered)
    {
        // All setters run before the getters, so a write that created an entry or stored a value
        // would show up in the reads below.
        params.setNormalized(index, 0.7f);
        params.setPlain(index, 3.0f);
        params.increment(index);
        params.decrement(index);
        params.setTempoSynced(index, true);
        params.setTempoSyncFlag(index, 1);
        params.setRandomizable(index, true);
        params.randomize(index);
        EXPECT_EQ(0.0f, params.getNormalized(index)) << index;
        EXPECT_EQ(0.0f, params.getPlain(index));
        EXPECT_EQ(0.0f, params.getEngineValue(index));
        EXPECT_EQ(0.0f, params.getEngineValueWithOffset(index, 0.5f));
        EXPECT_EQ(0.0f, params.getEditorValue(index));
        EXPECT_EQ(0.0f, params.getMin(index));
        EXPECT_EQ(0.0f, params.getMax(index));
        EXPECT_EQ(0.0f, params.getDefault(index));
        EXPECT_EQ(0.0f, params.plainToNormalized(index, 5.0f));
        EXPECT_EQ(0.0f, params.normalizedToPlain(index, 0.5f));
        EXPECT_EQ(0.0f, params.plainToEngine(index, 5.0f));
        EXPECT_EQ(0, params.getType(index));
        EXPECT_EQ(0, params.getTempoSyncFlag(index));
        EXPECT_FALSE(params.isTempoSynced(index));
        EXPECT_FALSE(params.isRandomizable(index));
        EXPECT_EQ("", params.getNameString(index));

        char text[32];
        // The three methods share one signature, so auto deduces a single pointer-to-member type.
        // Adding an overload to any of them would break this list.
        for (auto fill : {&bm_paramManager::getName, &bm_paramManager::getLabel, &bm_paramManager::getDisplay})
        {
            // Refilled for each method, so an empty string must come from this call and not from
            // the one before.
            std::memset(text, 'x', sizeof text);
            (params.*fill)(index, text, 16);
            EXPECT_STREQ("", text) << index;
        }
        params.getNormalizedText(index, text);
        EXPECT_STREQ("", text);
        params.getDisplayNoSpaces(index, text, 16);
        EXPECT_STREQ("", text);
        // The preset 9 shows that parseText overwrites its output with 0 for an unknown index even
        // though it returns false.
        float out = 9.0f;
        EXPECT_FALSE(params.parseText(index, "5", &out));
        EXPECT_EQ(0.0f, out);
        // getStepNames leaves the caller's vector as it was for an unknown index, so the single
        // entry survives.
        std::vector<std::string> names{"keep"};
        params.getStepNames(index, names);
        EXPECT_EQ(1u, names.size());
    }
    EXPECT_EQ(ostin::kParameterCount, params.getParameterCount()) << "lookups never create entries";
}

TEST(ParamManagerBadInput, RegistrationOutsideTheIndexRangeIsIgnored)
{
    bm_paramManager manager;
    manager.addParameter(-1, "A", "A", "", 0, 1, 0, 0);
    manager.addParameter(INT_MAX, "B", "B", "", 0, 1, 0, 0);
    // Null texts are accepted and read back as empty. Registering index 2 in an empty manager also
    // leaves 0 and 1 as gaps, and the count is 1 because it counts entries, not the highest index
    // plus one.
    manager.addParameter(2, nullptr, nullptr, nullptr, 0, 1, 0.5f, 0);
    EXPECT_EQ(1, manager.getParameterCount());
    EXPECT_EQ("", manager.getNameString(2));
    EXPECT_EQ(0.5f, manager.getNormalized(2));
    EXPECT_EQ(0.0f, manager.getNormalized(1)) << "a gap below a registered index is not registered";
    EXPECT_EQ(0, manager.getType(1));
}

TEST(ParamManagerBadInput, DegenerateRangesDoNotDivideByZero)
{
    bm_paramManager manager;
    // With min equal to max, (plain - min) / (max - min) would be 0 / 0.
    manager.addParameter(0, "Flat", "Flat", "", 5, 5, 5, bm_paramManager::kTypePlain);
    manager.addParameter(1, "FlatDb", "FlatDb", "", -6, -6, -6, bm_paramManager::kTypeDecibel);
    // An exponential range works on the ratio max / min, which a minimum of 0 makes infinite.
    manager.addParameter(2, "ZeroExp", "ZeroExp", "", 0, 100, 10, bm_paramManager::kTypeExponential);
    // Here max - min is -20, so both the sign of the span and the order of the clamp limits are
    // reversed.
    manager.addParameter(3, "Inverted", "Inverted", "", 10, -10, 0, bm_paramManager::kTypeSteps);
    for (int i = 0; i < 4; ++i)
        for (float n : {0.0f, 0.5f, 1.0f})
        {
            manager.setNormalized(i, n);
            EXPECT_TRUE(std::isfinite(manager.getEngineValue(i))) << i << " at " << n;
            // Only the 0..1 bound is required, not a return to n, because a flat range maps every
            // n to the same plain value.
            const float back = manager.plainToNormalized(i, manager.getPlain(i));
            EXPECT_TRUE(back >= 0.0f && back <= 1.0f) << i;
        }
}

// Every conversion and text of every parameter type, fed values no host should send.
template <typename Manager>
void feedBadValues(Manager& manager, int count)
{
    for (int index = 0; index < count; ++index)
    {
        // count is an upper bound for indices and may include gaps; an empty name marks an index
        // to skip.
        if (manager.getNameString(index).empty())
            continue;
        for (float bad : kBadValues)
        {
            // Both setters are needed because setPlain keeps the raw plain value, so the later
            // conversions have to cope with it, while setNormalized derives the plain value from
            // its input.
            for (bool viaPlain : {false, true})
            {
                if (viaPlain)
                    manager.setPlain(index, bad);
                else
                    manager.setNormalized(index, bad);
                const float engine = manager.getEngineValue(index);
                EXPECT_TRUE(std::isfinite(engine)) << index << (viaPlain ? " plain " : " normalized ") << bad;
                const float n = manager.plainToNormalized(index, bad);
                EXPECT_TRUE(n >= 0.0f && n <= 1.0f) << index << " " << bad;
                // Here the bad value is the offset, added on top of whatever state the setter left
                // behind.
                EXPECT_TRUE(std::isfinite(manager.getEngineValueWithOffset(index, bad)));
                EXPECT_TRUE(std::isfinite(manager.plainToEngine(index, bad)));
                // The steps start from the bad state set above, so the stored texts below show the
                // value after one step up and one down.
                manager.increment(index);
                manager.decrement(index);
                for (int length : {0, 1, 2, 8, 24})
                {
                    ExactBuffer display(length);
                    manager.getDisplay(index, display.data(), length);
                    ExactBuffer name(length);
                    manager.getName(index, name.data(), length);
                    ExactBuffer label(length);
                    manager.getLabel(index, label.data(), length);
                    ExactBuffer noSpaces(length);
                    manager.getDisplayNoSpaces(index, noSpaces.data(), length);
                    ExactBuffer formatted(length);
                    manager.formatNormalized(index, formatted.data(), bad, length);
                    ExactBuffer value(length);
                    manager.formatValue(index, value.data(), bad, length);
                    ExactBuffer ms(length);
                    manager.formatMilliseconds(ms.data(), bad, length);
                    // These four put their terminator at text[length] at the latest, so they need
                    // length + 1 bytes and must terminate even for length 0.
                    for (ExactBuffer* b : {&name, &label, &noSpaces, &ms})
                        EXPECT_TRUE(b->terminated()) << index << " length " << length;
                    // For these three, length is the whole buffer including the terminator, so
                    // length 0 leaves no room for one and termination is checked from 1 upwards.
                    if (length > 0)
                    {
                        EXPECT_TRUE(display.terminated() && formatted.terminated() && value.terminated());
                    }
                }
                // getNormalizedText takes no length. Its text has eight characters, as in
                // "0.250000", so these 9 bytes are exactly enough with the terminator.
                ExactBuffer normalizedText(8);
                manager.getNormalizedText(index, normalizedText.data());
                EXPECT_TRUE(normalizedText.terminated());
            }
        }
    }
}

TEST(ParamManagerBadInput, PluginTableSurvivesBadValues)
{
    OstinParameterManager params;
    // feedBadValues never changes the sync state, so one delay time is switched beforehand to run
    // the synced conversions as well.
    params.setTempoSynced(ostin::kRightDelayTime, true);
    feedBadValues(params, ostin::kParameterCount);
}

TEST(ParamManagerBadInput, EveryTypeSurvivesBadValues)
{
    TypeRegistry registry;
    // 32 bounds the indices and exceeds the number of entries; the gaps are skipped by their empty
    // names.
    feedBadValues(registry, 32);
}

TEST(ParamManagerBadInput, OutOfRangeValuesGiveInRangeTexts)
{
    OstinParameterManager params;
    char text[32];
    // NAN ends up at the bottom of the range, which this parameter shows as "Off"; the huge plain
    // value below ends at the top.
    params.setNormalized(ostin::kSoloChannel, NAN);
    params.getDisplay(ostin::kSoloChannel, text, 8);
    EXPECT_STREQ("Off", text);
    params.setPlain(ostin::kSoloChannel, 1e9f);
    params.getDisplay(ostin::kSoloChannel, text, 8);
    EXPECT_STREQ("V6", text);
    params.setPlain(ostin::kLeftDelayTime, 1e9f);
    params.getDisplay(ostin::kLeftDelayTime, text, 8);
    EXPECT_STREQ("1999", text);
    EXPECT_EQ(1999.0f, params.getEngineValue(ostin::kLeftDelayTime));
    params.setTempoSynced(ostin::kLeftDelayTime, true);
    // Normalized 2 is limited to 1, the last note value: a whole note, which is 4 quarter notes
    // for the engine.
    params.setNormalized(ostin::kLeftDelayTime, 2.0f);
    params.getDisplay(ostin::kLeftDelayTime, text, 8);
    EXPECT_STREQ("1/1  ", text);
    EXPECT_EQ(4.0f, params.getEngineValue(ostin::kLeftDelayTime));
    params.setPlain(ostin::kClockRate, -7.0f);
    EXPECT_EQ(1.0f, params.getEngineValue(ostin::kClockRate));
    // "C-1002" is note -12000, since -12000 / 12 - 2 = -1002. The engine value is limited
    // separately: 16.351598 equals 440 * 2^((12 - 69) / 12), the frequency of note 12.
    params.setPlain(ostin::voiceParameter(0, ostin::kVoicePitch), -1e9f);
    params.getDisplay(ostin::voiceParameter(0, ostin::kVoicePitch), text, 8);
    EXPECT_STREQ("C-1002", text) << "note numbers are limited before naming";
    EXPECT_NEAR(16.351598f, params.getEngineValue(ostin::voiceParameter(0, ostin::kVoicePitch)), 1e-4f);
    // Needs floor division: -1 lies one below C-2, so the octave is -1 - 2 = -3 and the remainder
    // 11 gives B. Truncating division would give octave -2 and a negative remainder.
    params.setPlain(ostin::voiceParameter(0, ostin::kVoicePitch), -1.0f);
    params.getDisplay(ostin::voiceParameter(0, ostin::kVoicePitch), text, 8);
    EXPECT_STREQ("B-3", text);
    // 1e20 does not fit an int, so the text stops at nine digits.
    params.setPlain(ostin::kTempo, 1e20f);
    params.getDisplay(ostin::kTempo, text, 16);
    EXPECT_STREQ("999999999", text);
}

TEST(ParamManagerBadInput, NullTextsAndOutputs)
{
    OstinParameterManager params;
    float out = 1.0f;
    EXPECT_FALSE(params.parseText(ostin::kMasterLevel, nullptr, &out));
    EXPECT_EQ(0.0f, out);
    // A null output makes parseText fail even for a valid number, whereas parseSyncName still
    // reports whether the name was found.
    EXPECT_FALSE(params.parseText(ostin::kMasterLevel, "3", nullptr));
    EXPECT_FALSE(params.parseSyncName(nullptr, &out));
    EXPECT_TRUE(params.parseSyncName("1/4", nullptr));
    // There is nothing to compare after these calls; they pass by returning without writing
    // through the null pointer.
    params.getName(0, nullptr, 8);
    params.getLabel(0, nullptr, 8);
    params.getDisplay(0, nullptr, 8);
    params.getDisplay(ostin::kSoloChannel, nullptr, 8);
    params.getDisplayNoSpaces(0, nullptr, 8);
    params.getNormalizedText(0, nullptr);
    params.formatMilliseconds(nullptr, 5.0f, 8);
    char text[4] = "abc";
    // A terminator placed at text[length] would land in front of the array here, so negative
    // lengths must be rejected before any write.
    params.getName(0, text, -5);
    params.getDisplay(0, text, -5);
    params.getDisplayNoSpaces(0, text, -5);
    EXPECT_STREQ("abc", text) << "negative lengths write nothing";
}
} // namespace
