// The normalized → plain → engine → text path of every parameter type, stepping, sync and snapshots.
#include "tests/params/TypeRegistry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct PathCase
{
    int index;
    float normalized;
    float plain;
    float engine;
    const char* text;
};

void expectClose(float expected, float actual, const char* what, const PathCase& c)
{
    // Relative above 1 and absolute below: 10000 may be off by 0.1, while 0.5 may be off by
    // 0.00001. A purely relative limit would demand exactness at 0.
    const float tolerance = 1e-5f * std::max(1.0f, std::fabs(expected));
    EXPECT_NEAR(expected, actual, tolerance) << what << " of index " << c.index << " at n=" << c.normalized;
}

constexpr int kSyncedTime = TypeRegistry::kSyncedTime;
constexpr int kSyncedRate = TypeRegistry::kSyncedRate;
constexpr int kSyncedTimeNorm = TypeRegistry::kSyncedTimeNorm;
constexpr int kSyncedRateNorm = TypeRegistry::kSyncedRateNorm;

// Index 4 runs exponentially over 10..10000, so 1/3 gives 10 * 1000^(1/3) = 100. Index 5 is in
// decibels: -30 gives 10^(-30/20) = 0.0316. Index 7 scales by 0.99 * 15 and truncates: 0.5 gives
// 7.425, so 7. Synced times use the full 15, so 1 gives 15, which still shows and sounds as the
// last note value. Synced rates run backwards, 15 * (1 - n), and their engine value is the
// reciprocal of the note length: 1 / 0.125 = 8.
const PathCase kPaths[] = {
    {0, 0.25f, 25.0f, 25.0f, "  25"},
    {1, 0.5f, 0.0f, 0.0f, "Off"},
    {1, 0.51f, 1.0f, 1.0f, "On"},
    {2, 0.5f, 50.0f, 0.5f, "  50"},
    {3, 0.0005f, 0.5f, 0.5f, "0.500"},
    {3, 0.005f, 5.0f, 5.0f, "5.00"},
    {3, 0.05f, 50.0f, 50.0f, "50.0"},
    {3, 0.5f, 500.0f, 500.0f, " 500"},
    {4, 0.0f, 10.0f, 10.0f, "10.0"},
    {4, 1.0f / 3.0f, 100.0f, 100.0f, " 100"},
    {4, 1.0f, 10000.0f, 10000.0f, "10000"},
    {5, 0.0f, -60.0f, 0.0f, " -60"},
    {5, 0.5f, -30.0f, 0.0316228f, " -30"},
    {5, 1.0f, 0.0f, 1.0f, "   0"},
    {6, 0.5f, 3.0f, 3.0f, "   3"},
    {6, 0.58f, 3.0f, 3.0f, "   3"}, // 3.48 rounds down
    {6, 0.59f, 4.0f, 4.0f, "   4"},
    {7, 0.0f, 0.0f, 0.125f, "1/32 "},
    {7, 0.5f, 7.0f, 0.75f, "1/8. "},
    {7, 1.0f, 14.0f, 4.0f, "1/1  "}, // the 0.99 keeps 1 on the last real step
    {8, 0.25f, 499.75f, 499.75f, " 500"},
    {kSyncedTime, 0.5f, 7.0f, 0.75f, "1/8. "},
    {kSyncedTime, 1.0f, 15.0f, 4.0f, "1/1  "},
    {9, 0.25f, 0.316228f, 0.316228f, "0.316"},
    {kSyncedRate, 0.0f, 15.0f, 0.25f, "1/1  "},
    {kSyncedRate, 0.5f, 7.0f, 1.0f / 0.75f, "1/8. "},
    {kSyncedRate, 1.0f, 0.0f, 8.0f, "1/32 "},
    {10, 0.25f, 0.25f, 250.0f, " 250"},
    {kSyncedTimeNorm, 0.5f, 0.5f, 0.75f, "1/8. "},
    {kSyncedTimeNorm, 1.0f, 1.0f, 4.0f, "1/1  "},
    {11, 0.25f, 0.25f, 0.316228f, "0.250"},
    {kSyncedRateNorm, 0.0f, 0.0f, 0.25f, "1/1  "},
    {kSyncedRateNorm, 0.5f, 0.5f, 1.0f / 0.75f, "1/8. "},
    {12, 0.0f, 0.0f, 0.0f, "C-2"},
    {12, 0.57f, 57.0f, 57.0f, "A2"},
    {12, 0.6f, 60.0f, 60.0f, "C3"},
    {12, 0.61f, 61.0f, 61.0f, "C#3"},
    {12, 1.0f, 100.0f, 100.0f, "E6"},
};

TEST(ParamManagerTypes, NormalizedToPlainToEngineToText)
{
    TypeRegistry registry;
    for (const PathCase& c : kPaths)
    {
        registry.setNormalized(c.index, c.normalized);
        // Compared exactly, because an in-range normalized value must be stored untouched; only
        // the derived values get a tolerance.
        EXPECT_EQ(c.normalized, registry.getNormalized(c.index));
        expectClose(c.plain, registry.getPlain(c.index), "plain", c);
        expectClose(c.engine, registry.getEngineValue(c.index), "engine", c);
        EXPECT_EQ(c.text, registry.display(c.index)) << "index " << c.index << " at n=" << c.normalized;
    }
}

TEST(ParamManagerTypes, DecibelEndsAreSilenceAndUnity)
{
    TypeRegistry registry;
    registry.setNormalized(5, 0.0f);
    // The bottom of the range is forced to exact zero; the formula alone would give 10^(-60/20) =
    // 0.001, which is still audible signal.
    EXPECT_EQ(0.0f, registry.getEngineValue(5));
    registry.setNormalized(5, 1.0f);
    EXPECT_FLOAT_EQ(1.0f, registry.getEngineValue(5));
    // The plain path agrees with the stored-normalized path.
    EXPECT_EQ(0.0f, registry.plainToEngine(5, -60.0f));
    // 10^(-6/20) = 0.5011872.
    EXPECT_NEAR(0.5011872f, registry.plainToEngine(5, -6.0f), 1e-5f);
}

struct PlainCase
{
    int index;
    float plain;
    float normalized;
};

TEST(ParamManagerTypes, PlainToNormalizedIsClampedToUnit)
{
    // Exponential types invert through logarithms: 1000 in 10..10000 gives log(100) / log(1000) =
    // 2/3, and values below the minimum, negative ones included, give 0. The synced rate is
    // mirrored: (15 - 7) / 15 = 8/15.
    const PlainCase cases[] = {
        {0, 25.0f, 0.25f},   {0, 150.0f, 1.0f},        {0, -10.0f, 0.0f},
        {1, 1.0f, 1.0f},     {1, 3.0f, 1.0f},          {4, 1000.0f, 2.0f / 3.0f},
        {4, 5.0f, 0.0f},     {4, -5.0f, 0.0f},         {5, -3.0f, 0.95f},
        {7, 7.0f, 7.0f / 15}, {8, 999.5f, 0.5f},       {kSyncedTime, 7.0f, 7.0f / 15},
        {9, 1.0f, 0.5f},     {kSyncedRate, 7.0f, 8.0f / 15}, {10, 0.3f, 0.3f},
        {12, 60.0f, 0.6f},
    };
    TypeRegistry registry;
    for (const PlainCase& c : cases)
    {
        EXPECT_NEAR(c.normalized, registry.plainToNormalized(c.index, c.plain), 1e-6f)
            << "index " << c.index << " plain " << c.plain;
        // The clamp applies to the normalized value only; getPlain returns what was set, so 150
        // stays 150 in a 0..100 parameter.
        registry.setPlain(c.index, c.plain);
        EXPECT_EQ(c.plain, registry.getPlain(c.index)) << "setPlain stores the plain value unclamped";
    }
}

TEST(ParamManagerTypes, SyncedRateStepsRoundTripThroughText)
{
    // Every note value survives plain → normalized → plain and shows its own name.
    TypeRegistry registry;
    for (int step = 0; step < bm_paramManager::kSyncSteps; ++step)
    {
        registry.setPlain(kSyncedRate, static_cast<float>(step));
        EXPECT_EQ(bm_paramManager::syncNames[step], registry.display(kSyncedRate)) << step;
        // Exact on purpose: step 7 becomes 8/15 and must come back as 7. Because the conversion
        // truncates, a result slightly below 7 would turn into step 6.
        EXPECT_EQ(static_cast<float>(step), registry.normalizedToPlain(kSyncedRate, registry.getNormalized(kSyncedRate)));
        EXPECT_FLOAT_EQ(1.0f / bm_paramManager::tempoMultipliers[step], registry.getEngineValue(kSyncedRate));
    }
}

TEST(ParamManagerTypes, DefaultsAreAppliedThroughThePlainValue)
{
    TypeRegistry registry;
    // The plain default is kept exactly and the normalized value is derived from it; going the
    // other way would return 1000 only approximately.
    EXPECT_EQ(1000.0f, registry.getPlain(4));
    EXPECT_NEAR(2.0f / 3.0f, registry.getNormalized(4), 1e-6f);
    EXPECT_EQ(-6.0f, registry.getDefault(5));
    EXPECT_EQ(-60.0f, registry.getMin(5));
    EXPECT_EQ(0.0f, registry.getMax(5));
    EXPECT_EQ(bm_paramManager::kTypeDecibel, registry.getType(5));
    // Indices 0 to 12 plus the four synced variants.
    EXPECT_EQ(17, registry.getParameterCount());
}

struct StepCase
{
    int index;
    float start;
    bool up;
    float expected;
};

TEST(ParamManagerTypes, IncrementAndDecrementWrapOrClamp)
{
    // A step is one plain unit, and the limit applies after it, so 99.5 goes up to 100, not 100.5.
    // A switch counts as on above 0.5, which is why 0.7 goes down to 0.
    const StepCase cases[] = {
        {6, 6.0f, true, 0.0f},      {6, 0.0f, false, 6.0f},    // steps wrap both ways
        {7, 15.0f, true, 0.0f},     {7, 0.0f, false, 15.0f},   // note values wrap both ways
        {12, 100.0f, true, 0.0f},   {12, 0.0f, false, 0.0f},   // note numbers wrap up, stop at the bottom
        {0, 100.0f, true, 100.0f},  {0, 0.0f, false, 0.0f},    // others clamp
        {0, 99.5f, true, 100.0f},   {0, 40.0f, false, 39.0f},
        {1, 0.0f, true, 1.0f},      {1, 1.0f, true, 0.0f},     // switches toggle
        {1, 0.7f, false, 0.0f},     {1, 0.0f, false, 1.0f},
    };
    TypeRegistry registry;
    for (const StepCase& c : cases)
    {
        // Each case sets its own start value, so the shared registry carries nothing over from one
        // case to the next.
        registry.setPlain(c.index, c.start);
        if (c.up)
            registry.increment(c.index);
        else
            registry.decrement(c.index);
        EXPECT_EQ(c.expected, registry.getPlain(c.index))
            << "index " << c.index << (c.up ? " up from " : " down from ") << c.start;
    }
}

TEST(ParamManagerTypes, TempoSyncKeepsNormalizedAndRederivesPlain)
{
    TypeRegistry registry;
    registry.setNormalized(8, 0.5f);
    EXPECT_FLOAT_EQ(999.5f, registry.getPlain(8));
    // The stored 0.5 is reinterpreted: 0.5 * 1999 = 999.5 ms becomes 0.5 * 15 = 7.5, truncated to
    // note value 7. Since the normalized value is the one kept, switching back restores 999.5
    // without loss.
    registry.setTempoSynced(8, true);
    EXPECT_TRUE(registry.isTempoSynced(8));
    EXPECT_EQ(1, registry.getTempoSyncFlag(8));
    EXPECT_EQ(0.5f, registry.getNormalized(8));
    EXPECT_EQ(7.0f, registry.getPlain(8));
    registry.setTempoSynced(8, false);
    EXPECT_FLOAT_EQ(999.5f, registry.getPlain(8));

    // Types without a synced mode ignore setTempoSynced; the raw flag never makes them synced.
    registry.setTempoSynced(0, true);
    EXPECT_EQ(0, registry.getTempoSyncFlag(0));
    // The flag can be stored for any type, but isTempoSynced also depends on the type, so a value
    // of 3 has no effect on the conversion here.
    registry.setTempoSyncFlag(0, 3);
    EXPECT_EQ(3, registry.getTempoSyncFlag(0));
    EXPECT_FALSE(registry.isTempoSynced(0));
}

TEST(ParamManagerTypes, EngineValueWithOffsetIsClampedAndStoresNothing)
{
    TypeRegistry registry;
    registry.setNormalized(0, 0.5f);
    // The offset is added in the normalized domain: 0.5 + 0.25 = 0.75, or 75 in 0..100. The sum is
    // limited to 0..1 before conversion, so 1.5 gives 100 and -2.5 gives 0.
    EXPECT_FLOAT_EQ(75.0f, registry.getEngineValueWithOffset(0, 0.25f));
    EXPECT_FLOAT_EQ(100.0f, registry.getEngineValueWithOffset(0, 1.0f));
    EXPECT_FLOAT_EQ(0.0f, registry.getEngineValueWithOffset(0, -3.0f));
    EXPECT_EQ(0.5f, registry.getNormalized(0));
    EXPECT_EQ(50.0f, registry.getPlain(0));
}

TEST(ParamManagerTypes, SnapshotsRecordUpdateAndRecall)
{
    TypeRegistry registry;
    registry.setNormalized(0, 0.1f);
    registry.setNormalized(6, 0.5f);
    // A snapshot covers just the listed indices, in any order, and its number is its position,
    // starting at 0.
    const int first = registry.takeSnapshot({6, 0});
    EXPECT_EQ(0, first);
    registry.setNormalized(0, 0.9f);
    registry.setNormalized(6, 1.0f);
    registry.recallSnapshot(first);
    EXPECT_EQ(0.1f, registry.getNormalized(0));
    // Recall brings back the plain value along with the normalized one: 0.5 * 6 = 3.
    EXPECT_EQ(3.0f, registry.getPlain(6));

    registry.setNormalized(0, 0.7f);
    // Overwrites the snapshot with the current values of the indices it already holds, so the next
    // recall yields 0.7 instead of 0.1.
    registry.updateSnapshot(first);
    registry.setNormalized(0, 0.2f);
    registry.recallSnapshot(first);
    EXPECT_EQ(0.7f, registry.getNormalized(0));
    EXPECT_EQ(1, registry.takeSnapshot({1}));
    registry.recallSnapshot(7); // no such snapshot: nothing happens
    registry.updateSnapshot(-1);
    EXPECT_EQ(0.7f, registry.getNormalized(0));
}

TEST(ParamManagerTypes, StepNamesOnlyForIntegerSteps)
{
    TypeRegistry registry;
    registry.addParameter(30, "Solo", "Solo", "", -1.0f, 2.0f, -1.0f, bm_paramManager::kTypeSteps);
    // For a step parameter the old content is replaced, so "stale" must be gone. For other types
    // and unknown indices the vector is left alone, as checked below.
    std::vector<std::string> names{"stale"};
    registry.getStepNames(30, names);
    EXPECT_EQ((std::vector<std::string>{"-1", "0", "1", "2"}), names);
    std::vector<std::string> untouched{"keep"};
    registry.getStepNames(0, untouched);
    registry.getStepNames(999, untouched);
    EXPECT_EQ(std::vector<std::string>{"keep"}, untouched);
}

TEST(ParamManagerTypes, RandomizeTossesCoinsForSwitchesAndStaysInRange)
{
    TypeRegistry registry;
    // A step parameter with the range 0..1 has just two states, so it is randomized like a switch.
    registry.addParameter(31, "Bit", "Bit", "", 0.0f, 1.0f, 0.0f, bm_paramManager::kTypeSteps);
    bool seen[2] = {false, false};
    // Gives 400 tosses in total; at even odds, seeing only one side is practically impossible, so
    // the final check does not fail by chance.
    for (int i = 0; i < 200; ++i)
    {
        for (int index : {1, 31})
        {
            registry.randomize(index);
            const float n = registry.getNormalized(index);
            ASSERT_TRUE(n == 0.0f || n == 1.0f) << n;
            seen[n == 1.0f] = true;
        }
        registry.randomize(0);
        ASSERT_GE(registry.getNormalized(0), 0.0f);
        ASSERT_LE(registry.getNormalized(0), 1.0f);
    }
    EXPECT_TRUE(seen[0] && seen[1]);

    registry.setNormalized(0, 0.5f);
    // Exclusion turns randomize into a no-op, so the stored 0.5 must come back exactly.
    registry.setRandomizable(0, false);
    EXPECT_FALSE(registry.isRandomizable(0));
    registry.randomize(0);
    EXPECT_EQ(0.5f, registry.getNormalized(0));
}

TEST(ParamManagerTypes, ReRegisteringAnIndexReplacesItsEntry)
{
    TypeRegistry registry;
    // The new range and default take effect at once: 0 in -1..1 gives (0 + 1) / 2 = 0.5. The count
    // stays the same because the index was already registered.
    registry.addParameter(0, "Again", "Again", "", -1.0f, 1.0f, 0.0f, bm_paramManager::kTypeDecibel);
    EXPECT_EQ(17, registry.getParameterCount());
    EXPECT_EQ("Again", registry.getNameString(0));
    EXPECT_EQ(bm_paramManager::kTypeDecibel, registry.getType(0));
    EXPECT_EQ(0.5f, registry.getNormalized(0));
}

TEST(ParamManagerTypes, BaseEditorValueIsNormalized)
{
    TypeRegistry registry;
    registry.setNormalized(12, 0.6f);
    // Tells which of the two values getEditorValue returns; false means the normalized 0.6 and not
    // the plain 60.
    EXPECT_FALSE(registry.isPlainForEditor(12));
    EXPECT_EQ(0.6f, registry.getEditorValue(12));
}
} // namespace
