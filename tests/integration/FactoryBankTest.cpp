// The factory bank's data: shape, the invariants every program keeps, and the rows fixed by design.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "core/ConnectionGraph.h"
#include "core/FactoryBank.h"
#include "core/FactoryRecipe.h"
#include "params/OstinParameterManager.h"
#include "params/ParameterLayout.h"

namespace {

using namespace ostin;

// Reads the factory programs as plain data and checks them without loading the plug-in. The first
// tests cover the whole bank: count, names, value ranges, clock settings and connections. Later
// ones pin the two Init programs and program 41 value by value, and the last two check that the
// recipe helpers and the parameter manager agree on units. Connections are a 7 x 7 table stored by
// row, so a>b sits at 7 * a + b. Names are read with a length limit, because a missing terminator
// is one of the faults tested for.
std::string nameOf(const FactoryProgram& p)
{
    return std::string(p.name, strnlen(p.name, FactoryProgram::kNameSize));
}

TEST(FactoryBank, HoldsFortyThreeProgramsAndNothingElse)
{
    for (int p = 0; p < kFactoryProgramCount; ++p)
        EXPECT_NE(factoryProgram(p), nullptr) << p;
    // 43 is the first index past the end, so a program count raised above 43 would fail here. The
    // last value is INT_MIN, written as a subtraction because 2147483648 does not fit an int
    // literal.
    for (int p : {-1, 43, 1000, -2147483647 - 1})
        EXPECT_EQ(factoryProgram(p), nullptr) << p;
}

TEST(FactoryBank, NamesAreNumberedTerminatedAndDistinct)
{
    std::set<std::string> titles;
    for (int p = 0; p < kFactoryProgramCount; ++p) {
        const FactoryProgram& program = *factoryProgram(p);
        const std::string name = nameOf(program);
        // nameOf stops at the first zero byte or at the field's end, so a length below 24 means a
        // terminator was found.
        ASSERT_LT(name.size(), 24u) << "program " << p << " has no terminator";
        char number[16];
        // Names count from 1 while indices count from 0: program 0 must begin with "01 - ", which
        // is five characters.
        std::snprintf(number, sizeof number, "%02d - ", p + 1);
        EXPECT_EQ(name.substr(0, 5), number);
        EXPECT_GT(name.size(), 5u) << name;
        for (std::size_t i = name.size(); i < 24; ++i)
            EXPECT_EQ(program.name[i], 0) << name << " byte " << i;
        // The last two programs share the title Init, so the check for distinct titles covers the
        // 41 before them.
        if (p < 41) {
            EXPECT_TRUE(titles.insert(name.substr(5)).second) << "title repeated: " << name;
        }
    }
    EXPECT_EQ(nameOf(*factoryProgram(41)), "42 - Init");
    EXPECT_EQ(nameOf(*factoryProgram(42)), "43 - Init");
}

TEST(FactoryBank, EveryProgramStaysInsideTheRecordRules)
{
    for (int p = 0; p < kFactoryProgramCount; ++p) {
        const FactoryProgram& program = *factoryProgram(p);
        SCOPED_TRACE(nameOf(program));
        for (int i = 0; i < kParameterCount; ++i) {
            EXPECT_TRUE(std::isfinite(program.values[i])) << i;
            EXPECT_GE(program.values[i], 0.0f) << i;
            EXPECT_LE(program.values[i], 1.0f) << i;
        }
        for (uint8_t c : program.connections)
            EXPECT_LE(c, 1);
        for (uint8_t c : program.counts)
            EXPECT_LE(c, 6);
    }
}

// Factory programs play on the host's transport, with every voice audible to the engine.
TEST(FactoryBank, EveryProgramFollowsTheHostClockUnsoloedAndUnmuted)
{
    for (int p = 0; p < kFactoryProgramCount; ++p) {
        const FactoryProgram& program = *factoryProgram(p);
        SCOPED_TRACE(nameOf(program));
        EXPECT_EQ(program.values[kClockMode], 0.0f);
        // Normalized 0 means no solo: the shared fixture computes (voice + 1) / 7, which gives 0
        // for voice -1.
        EXPECT_EQ(program.values[kSoloChannel], 0.0f);
        EXPECT_EQ(program.values[kFxMute], 0.0f);
        EXPECT_EQ(program.counts[0], 0);
        for (int v = 0; v < kVoiceCount; ++v)
            EXPECT_EQ(program.values[voiceParameter(v, kVoiceMidiOnly)], 0.0f) << "voice " << v;
    }
}

// Requested in row order, as a program change requests them, no connection may be refused.
TEST(FactoryBank, CycleGuardAcceptsEveryConnection)
{
    for (int p = 0; p < kFactoryProgramCount; ++p) {
        const FactoryProgram& program = *factoryProgram(p);
        ConnectionGraph graph;
        for (int a = 0; a < 7; ++a)
            for (int b = 0; b < 7; ++b) {
                if (program.connections[7 * a + b] != 1)
                    continue;
                // The connection is tried on a new graph and tested together with those taken
                // before it, so the order of the rows is part of what is checked.
                const ConnectionGraph candidate = graph.with(a, b);
                EXPECT_FALSE(candidate.reachesCycleFromFirst()) << nameOf(program) << ": " << a << ">" << b;
                graph = candidate;
            }
    }
}

// A sounding voice whose neuron the clock can never reach would be dead weight in a kit.
TEST(FactoryBank, EveryUnmutedVoiceOfADesignedKitIsReachableFromTheClock)
{
    // The Init programs at 41 and 42 are left out: they leave voices 1 to 6 unmuted but have no
    // connections, so those voices could not be reached.
    for (int p = 0; p < 41; ++p) {
        const FactoryProgram& program = *factoryProgram(p);
        // The initializer sets the first element alone, so the search starts from neuron 0.
        bool reached[7] = {true};
        // One pass is not enough when a path runs to lower numbers. With 0>3, 3>2 and 2>1, the
        // first pass reaches 3 and then 2, but row 2 has already gone by, so 1 waits for the
        // second pass. A path without repeats has at most six steps, so seven passes cover any
        // table.
        for (int pass = 0; pass < 7; ++pass)
            for (int a = 0; a < 7; ++a)
                for (int b = 0; b < 7; ++b)
                    if (reached[a] && program.connections[7 * a + b] == 1)
                        reached[b] = true;
        for (int v = 0; v < 7; ++v)
            if (program.values[mixerParameter(v, kMixerMute)] == 0.0f) {
                EXPECT_TRUE(reached[v]) << nameOf(program) << " voice " << v;
            }
    }
}

TEST(FactoryBank, InitProgramsAreExactlyAsDesigned)
{
    const float voice[20] = {0.484f, 0.06666667f, 0.1f, 0.25f, 0.2134831f, 0.0000002384f, 0, 0.25f,
                             0.1959799f, 0.25f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Listed in parameter order from kMasterLevel on, because the loop below pairs entry i with
    // kMasterLevel + i. The comparisons are exact, so a change in the last digit of a stored value
    // shows.
    const float globals[15] = {1.0f, 0, 0.4666667f, 0.5333334f, 1, 1, 0.7327586f, 0.4915254f,
                               0.8f, 1.0f, 0, 0.4545455f, 0, 0, 0.5f};
    for (int p : {41, 42}) {
        const FactoryProgram& program = *factoryProgram(p);
        SCOPED_TRACE(nameOf(program));
        for (int v = 0; v < kVoiceCount; ++v) {
            for (int k = 0; k < kVoiceBlockSize; ++k)
                EXPECT_EQ(program.values[voiceParameter(v, k)], voice[k]) << "voice " << v << " k " << k;
            EXPECT_EQ(program.values[mixerParameter(v, kMixerFxSend)], 0.0f);
            EXPECT_EQ(program.values[mixerParameter(v, kMixerPanning)], 0.5f);
            EXPECT_EQ(program.values[mixerParameter(v, kMixerLevel)], 0.9f);
            EXPECT_EQ(program.values[mixerParameter(v, kMixerMute)], v == 0 ? 1.0f : 0.0f);
        }
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(program.values[kMasterLevel + i], globals[i]) << kMasterLevel + i;
        for (uint8_t c : program.connections)
            EXPECT_EQ(c, 0);
        for (uint8_t c : program.counts)
            EXPECT_EQ(c, 0);
    }
}

TEST(FactoryBank, ProgramFortyOneCascadesFromNeuronZero)
{
    const std::set<std::pair<int, int>> expected = {{0, 1}, {0, 2}, {0, 3}, {0, 5}, {0, 6},
                                                    {1, 2}, {3, 4}, {4, 5}, {4, 6}};
    const FactoryProgram& program = *factoryProgram(40);
    for (int a = 0; a < 7; ++a)
        for (int b = 0; b < 7; ++b)
            EXPECT_EQ(program.connections[7 * a + b], expected.count({a, b}) ? 1 : 0) << a << ">" << b;
}

// The recipes' unit helpers must land on the plain values the parameter table reads back.
TEST(FactoryUnits, RecipeUnitsReadBackAsTheirPlainValues)
{
    using namespace FactoryUnits;
    OstinParameterManager manager;
    struct Case {
        int index;
        float normalized;
        float plain;
        float tolerance;
    };
    // A tolerance of 0 demands the exact plain value; the others leave room for rounding on scales
    // that do not convert exactly in float. For clockRate the argument and the plain value differ:
    // 1, 2 and 4 read back as steps 0, 1 and 2.
    const Case cases[] = {
        {voiceParameter(0, kVoicePitch), note(19), 19, 0},
        {voiceParameter(0, kVoicePitch), note(96), 96, 0},
        {voiceParameter(1, kVoiceThreshold), threshold(3), 3, 0},
        {voiceParameter(1, kVoiceThreshold), threshold(6), 6, 0},
        {voiceParameter(2, kVoiceAmpAttackTime), attackMs(0.3), 0.3f, 1e-4f},
        {voiceParameter(2, kVoiceAmpDecayTime), decayMs(420), 420, 1e-3f},
        {voiceParameter(2, kVoiceAmpDecayCurve), curve(-0.6), -0.6f, 1e-6f},
        {mixerParameter(3, kMixerPanning), pan(-0.4), -0.4f, 1e-6f},
        {mixerParameter(3, kMixerLevel), decibels(-14), -14, 1e-4f},
        {kSoloChannel, noSolo(), -1, 0},
        {kDelayFeedback, feedbackDb(-16), -16, 1e-4f},
        {kFilterFrequency, filterHz(1800), 1800, 2.0f},
        {kFilterWidth, widthOct(3), 3, 1e-5f},
        {kTempo, tempoBpm(120), 120, 0},
        {kClockRate, clockRate(1), 0, 0},
        {kClockRate, clockRate(2), 1, 0},
        {kClockRate, clockRate(4), 2, 0},
        {kLeftDelayTime, delayMs(133), 133, 1e-3f},
    };
    for (const Case& c : cases) {
        manager.setNormalized(c.index, c.normalized);
        EXPECT_NEAR(manager.getPlain(c.index), c.plain, c.tolerance) << "parameter " << c.index;
    }
}

TEST(FactoryUnits, SyncedDelayStepsReadBackAsTheirNoteValue)
{
    OstinParameterManager manager;
    // Must come before the reads: with sync on, this parameter reads back as a step from 0 to 14,
    // while the case above reads the same index as 133 milliseconds.
    manager.setTempoSynced(kLeftDelayTime, true);
    for (int i = 0; i < 15; ++i) {
        manager.setNormalized(kLeftDelayTime, FactoryUnits::syncStep(i));
        EXPECT_EQ(manager.getPlain(kLeftDelayTime), static_cast<float>(i));
    }
}

} // namespace
