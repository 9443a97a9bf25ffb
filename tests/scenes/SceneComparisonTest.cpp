// Comparing scene records: exact texts and bytes, the first difference named, the largest sample
// difference in dBFS, non-finite samples and records out of step.
#include "tests/tools/TempFolder.h"
#include "tools/scenes/SceneComparison.h"
#include "tools/scenes/SceneReader.h"
#include "tools/scenes/SceneWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Builds scene records in memory and checks what a comparison reports about them. A table covers
// single pairs, one comparison object is then fed several pairs to check its running totals, and a
// last test compares whole files through two readers. Three small helpers make the text, byte and
// sample records, so a case needs only a key and its values. The verdicts are separate: a pair can
// differ in its bits and still lie within a tolerance in decibels.
SceneRecord text(const std::string& key, const std::string& value)
{
    return {SceneKind::Text, key, std::vector<uint8_t>(value.begin(), value.end())};
}

SceneRecord bytes(const std::string& key, std::vector<uint8_t> value) { return {SceneKind::Bytes, key, value}; }

SceneRecord samples(const std::string& key, const std::vector<float>& values)
{
    SceneRecord record{SceneKind::Samples, key, std::vector<uint8_t>(values.size() * sizeof(float))};
    // Copies the bits of the floats, so NaN and the sign of -0.0 reach the comparison intact.
    std::memcpy(record.payload.data(), values.data(), record.payload.size());
    return record;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// The level of no sample difference at all, as the logarithm of zero. Differing texts or bytes
// have this level too, and yet are not within any tolerance.
constexpr double kNone = -std::numeric_limits<double>::infinity();
// Expected when a NaN meets a number, so that no finite tolerance can accept it.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

struct Case {
    const char* what;
    SceneRecord a;
    SceneRecord b;
    bool identical;
    bool within120;    // within -120 dBFS
    double dbfs;       // largest difference, to 0.1 dB
    const char* first; // the difference reported
};

TEST(SceneComparisonTest, PairsOfRecords)
{
    // The levels are 20 * log10 of the difference: 2^-23 gives -138.5, which is within -120, and
    // 0.001 gives -60, which is not. Signed zeros differ in their bits but by nothing in level, so
    // they are not identical and still within. Equal NaNs count as identical. Lines of text count
    // from 1, bytes and samples from 0.
    const Case cases[] = {
        {"same text", text("k", "a\nb"), text("k", "a\nb"), true, true, kNone, ""},
        {"text differs on its second line", text("k", "a\nbc\nd"), text("k", "a\nbx\nd"), false, false, kNone,
         "line 2: \"bc\" vs \"bx\""},
        {"text longer on one side", text("k", "a\n"), text("k", "a\nb"), false, false, kNone,
         "line 2: \"\" vs \"b\""},
        {"bytes differ", bytes("k", {1, 2, 3, 4}), bytes("k", {1, 2, 3, 5}), false, false, kNone,
         "byte 3 of 4: 0x04 vs 0x05"},
        {"bytes of other lengths", bytes("k", {1, 2}), bytes("k", {1, 2, 3}), false, false, kNone, "2 bytes vs 3"},
        {"same samples", samples("k", {0.5f, kNaN}), samples("k", {0.5f, kNaN}), true, true, kNone, ""},
        {"samples one step of 2^-23 apart", samples("k", {0.5f, 0.25f}), samples("k", {0.5f, 0.25f + 0x1p-23f}),
         false, true, -138.5, "sample 1: 0.25 vs 0.250000119"},
        {"samples 1e-3 apart", samples("k", {0.001f, 0.0f}), samples("k", {0.0f, 0.0f}), false, false, -60.0,
         "sample 0: 0.00100000005 vs 0"},
        {"signed zeros", samples("k", {0.0f}), samples("k", {-0.0f}), false, true, kNone, "sample 0: 0 vs -0"},
        {"a NaN against a number", samples("k", {0.0f, kNaN}), samples("k", {0.0f, 0.0f}), false, false, kUnbounded,
         "sample 1: nan vs 0"},
        {"samples of other lengths", samples("k", {0.0f}), samples("k", {0.0f, 0.0f}), false, false, kNone,
         "4 bytes vs 8"},
        {"other keys", text("k", "a"), text("j", "a"), false, false, kNone, "out of step with text \"j\""},
        {"other kinds", text("k", "a"), bytes("k", {'a'}), false, false, kNone, "out of step with bytes \"k\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each pair, because results add up over calls to compare().
        SceneComparison comparison;
        comparison.compare(c.a, c.b);
        EXPECT_EQ(comparison.identical(), c.identical);
        EXPECT_EQ(comparison.withinDecibels(-120.0), c.within120);
        // Infinities are tested for equality, since the distance between two equal ones is NaN;
        // finite levels get 0.1 dB of room.
        if (std::isinf(c.dbfs))
            EXPECT_EQ(comparison.largestDifferenceDbfs(), c.dbfs);
        else
            EXPECT_NEAR(comparison.largestDifferenceDbfs(), c.dbfs, 0.1);
        EXPECT_EQ(comparison.firstDifference, c.first);
        // The key reported is the one from the first record, as the case with keys "k" and "j"
        // shows.
        EXPECT_EQ(comparison.firstKey, c.identical ? "" : "k");
    }
}

// Over several records the first difference stays the first, and the largest is found wherever it is.
TEST(SceneComparisonTest, FirstAndLargestOverManyRecords)
{
    SceneComparison comparison;
    comparison.compare(text("identity", "x"), text("identity", "x"));
    comparison.compare(samples("early", {0.0f, 1e-6f}), samples("early", {0.0f, 0.0f}));
    comparison.compare(text("names", "a"), text("names", "b"));
    comparison.compare(samples("late", {0.1f, 0.2f, 0.3f}), samples("late", {0.1f, 0.2f, 0.3f + 0.01f}));
    // All four pairs count as records, the equal one included. "early", "names" and "late" differ,
    // two of them by one sample each and one as text.
    EXPECT_EQ(comparison.records, 4);
    EXPECT_EQ(comparison.differingRecords, 3);
    EXPECT_EQ(comparison.differingSamples, 2);
    EXPECT_EQ(comparison.differingNonSampleRecords(), 1);
    EXPECT_EQ(comparison.firstKey, "early");
    EXPECT_EQ(comparison.largestKey, "late");
    // The index is within its record: 0.3 against 0.31 is the third sample of "late". That
    // difference of 0.01 gives -40 dBFS, against -120 for the 1e-6 in "early".
    EXPECT_EQ(comparison.largestIndex, 2);
    EXPECT_NEAR(comparison.largestDifferenceDbfs(), -40.0, 0.1);
    // ASSERT, because the next line indexes the list. Entries stand in the order the differences
    // were met, so "names" is second.
    ASSERT_EQ(comparison.listed.size(), 3u);
    EXPECT_EQ(comparison.listed[1], "names: line 1: \"a\" vs \"b\"");
}

TEST(SceneComparisonTest, FilesWithARecordMoreAreOutOfStep)
{
    TempFolder folder;
    // The result of open() may be ignored here, because close() also answers false after a failed
    // open.
    const auto write = [&folder](const char* name, int records) {
        SceneWriter writer;
        writer.open(folder.file(name).string());
        for (int i = 0; i < records; ++i)
            writer.text("record " + std::to_string(i), "same");
        return writer.close();
    };
    ASSERT_TRUE(write("two.scenes", 2));
    ASSERT_TRUE(write("three.scenes", 3));
    struct FilePair {
        const char* a;
        const char* b;
        bool identical;
    };
    for (const FilePair& c : {FilePair{"two.scenes", "two.scenes", true}, FilePair{"two.scenes", "three.scenes", false},
                              FilePair{"three.scenes", "two.scenes", false}}) {
        SCOPED_TRACE(std::string(c.a) + " against " + c.b);
        // Reading uses up a reader, so every pair opens its own two, even when both name the same
        // file.
        SceneReader a;
        SceneReader b;
        ASSERT_TRUE(a.open(folder.file(c.a).string()));
        ASSERT_TRUE(b.open(folder.file(c.b).string()));
        const SceneComparison comparison = SceneComparison::ofFiles(a, b);
        EXPECT_EQ(comparison.identical(), c.identical);
        EXPECT_EQ(comparison.outOfStep, !c.identical);
        // Only records present on both sides are counted, so the third one leaves the count at 2.
        // It is still named as the first difference, whichever side holds it.
        EXPECT_EQ(comparison.records, 2);
        EXPECT_EQ(comparison.firstKey, c.identical ? "" : "record 2");
    }
}

}  // namespace
