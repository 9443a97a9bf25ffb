// ParameterNames and parseParameterSetting: what --set accepts and what it refuses.
#include "tools/render/ParameterNames.h"

#include <gtest/gtest.h>

namespace {

// Builds a small name table on which the lookup tests run, with entries chosen to collide or to
// need trimming. The tests check that a key leads to exactly one parameter or to -1 with an error
// text, and that a key=value setting is split and its value checked. The two steps are tested
// apart: parsing a setting does not look its key up.
ParameterNames sampleNames()
{
    ParameterNames names;
    names.add(0, "V0 Pitch", "Voice 0 Pitch");
    names.add(1, "V0 Thres", "Voice 0 Threshold");
    // The short name ends in a blank, so "L Delay" matches only if blanks are trimmed from the
    // stored name as well.
    names.add(2, "L Delay ", "L Delay Time");
    names.add(3, "Tempo", "Tempo");
    // With an empty long name here, an empty or blank key must still be refused and not find this
    // parameter.
    names.add(4, "Twin", "");
    names.add(5, "Other", "twin");  // another parameter's short name as a long name
    return names;
}

TEST(ParameterNames, FindsByIndexShortOrLongNameIgnoringCaseAndBlanks)
{
    const struct {
        const char* key;
        int index;
    } cases[] = {
        {"0", 0}, {"5", 5}, {"005", 5}, {" 3 ", 3},
        {"V0 Pitch", 0}, {"v0 pitch", 0}, {"Voice 0 Threshold", 1}, {"VOICE 0 PITCH", 0},
        {"L Delay", 2}, {"l delay ", 2}, {"L Delay Time", 2},
        {"Tempo", 3},  // short and long name alike: one parameter, not ambiguous
        {"Other", 5},
    };
    const ParameterNames names = sampleNames();
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(names.find(c.key, error), c.index) << c.key << ": " << error;
    }
}

TEST(ParameterNames, RefusesUnknownOutOfRangeAndAmbiguousKeys)
{
    // Index 6 is one past the last entry, and the twenty-digit key is too large for a 64-bit
    // integer. "Pitch" and "V0" are only parts of names, so partial matches do not count. "twin"
    // fits both parameter 4 and parameter 5.
    const char* const keys[] = {"6", "999", "99999999999999999999", "-1", "1.5", "", "  ", "Pitch", "V0", "twin"};
    const ParameterNames names = sampleNames();
    for (const char* key : keys) {
        std::string error;
        EXPECT_EQ(names.find(key, error), -1) << key;
        EXPECT_FALSE(error.empty()) << key;
    }
}

TEST(ParameterSetting, SplitsAtTheLastEqualsSignAndReadsANormalizedValue)
{
    const struct {
        const char* text;
        const char* key;
        // In "a=b=0" the key keeps its own equals sign, because the split is at the last one.
        float value;
    } good[] = {
        {"180=1", "180", 1.0f}, {"V0 Pitch=0.25", "V0 Pitch", 0.25f}, {"a=b=0", "a=b", 0.0f}, {"x=1e-1", "x", 0.1f},
    };
    for (const auto& c : good) {
        ParameterSetting setting;
        std::string error;
        ASSERT_TRUE(parseParameterSetting(c.text, setting, error)) << c.text << ": " << error;
        EXPECT_EQ(setting.key, c.key);
        EXPECT_FLOAT_EQ(setting.value, c.value);
    }
    // Covers a missing sign, an empty key or value, numbers outside 0 to 1, values that are not
    // finite, and text left over after the number.
    const char* const bad[] = {"180", "=0.5", "180=", "180=1.01", "180=-0.1", "180=nan", "180=inf", "180=0.5x", "180=abc"};
    for (const char* text : bad) {
        ParameterSetting setting;
        std::string error;
        EXPECT_FALSE(parseParameterSetting(text, setting, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
