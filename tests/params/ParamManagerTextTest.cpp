// Names, labels, value texts with their length limits, and parsing of typed values.
#include "tests/params/TypeRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
// length must stay below 64, because the byte at text[length] is read back.
std::string nameOf(bm_paramManager& manager, int index, int length)
{
    char text[64];
    std::memset(text, 'x', sizeof text);
    manager.getName(index, text, length);
    // The terminator is expected at text[length] even when the name is shorter: for "Note Value"
    // with length 40, byte 40 must be '\0' as well. Callers therefore need length + 1 bytes,
    // however short the name.
    EXPECT_EQ('\0', text[length]);
    return text;
}

// Same contract as nameOf: length counts characters, and the terminator sits at text[length].
std::string labelOf(bm_paramManager& manager, int index, int length)
{
    char text[64];
    std::memset(text, 'x', sizeof text);
    manager.getLabel(index, text, length);
    EXPECT_EQ('\0', text[length]);
    return text;
}

TEST(ParamManagerText, NameIsShortUpToEightCharactersAndCut)
{
    TypeRegistry registry;
    // Up to 8 characters the short name is used, and cut if needed, so length 4 yields "Note" from
    // "NoteVal".
    EXPECT_EQ("NoteVal", nameOf(registry, 7, 8));
    EXPECT_EQ("Note", nameOf(registry, 7, 4));
    EXPECT_EQ("", nameOf(registry, 7, 0));
    EXPECT_EQ("Note Valu", nameOf(registry, 7, 9)) << "9 characters take the long name, cut";
    EXPECT_EQ("Note Value", nameOf(registry, 7, 40));
    EXPECT_EQ("Delay N Sync", registry.getNameString(TypeRegistry::kSyncedTimeNorm));
}

struct LabelCase
{
    int index;
    int length;
    const char* label;
};

TEST(ParamManagerText, LabelsFollowTypeAndSync)
{
    // Times read "ms" up to length 4 and "msec" from 5, the first length beyond the four letters;
    // shorter lengths cut the label, as "m" shows. Synced times and rates have no unit because
    // their text is a note value.
    const LabelCase cases[] = {
        {8, 4, "ms"},   {8, 5, "msec"}, {8, 1, "m"},   {10, 5, "msec"},
        {TypeRegistry::kSyncedTime, 5, ""}, {TypeRegistry::kSyncedTimeNorm, 5, ""},
        {9, 5, "Hz"},   {11, 2, "Hz"},  {TypeRegistry::kSyncedRate, 5, ""}, {TypeRegistry::kSyncedRateNorm, 5, ""},
        {4, 8, "Hz"},   {5, 1, "d"},    {0, 8, "u"},   {1, 8, ""},
    };
    TypeRegistry registry;
    for (const LabelCase& c : cases)
        EXPECT_EQ(c.label, labelOf(registry, c.index, c.length)) << "index " << c.index << " length " << c.length;
}

TEST(ParamManagerText, ValueTextsAreCutToLengthMinusOne)
{
    TypeRegistry registry;
    char text[16];
    std::memset(text, 'x', sizeof text);
    // Unlike getName, length includes the terminator here: 4 bytes hold "100" and '\0', and
    // text[4] keeps its fill.
    registry.formatValue(4, text, 10000.0f, 4);
    EXPECT_STREQ("100", text);
    EXPECT_EQ('x', text[4]) << "nothing is written past the buffer of length bytes";
    std::memset(text, 'x', sizeof text);
    // One byte has room only for the terminator.
    registry.formatValue(4, text, 10000.0f, 1);
    EXPECT_STREQ("", text);
    std::memset(text, 'x', sizeof text);
    registry.formatValue(4, text, 10000.0f, 0);
    EXPECT_EQ('x', text[0]) << "a buffer of length 0 is not touched";
}

struct FormatCase
{
    int index;
    float plain;
    const char* text;
};

TEST(ParamManagerText, FormatsByTypeAndMagnitude)
{
    // Index 3 shows the decimals rule: three below 1, which includes negative values, two below
    // 10, one below 100, and otherwise a whole number padded to four characters. The choice
    // precedes rounding, so 9.999 gets two decimals and becomes "10.00". Steps and note values
    // truncate instead: 2.9 gives 2, and 3.9 gives the name of step 3. Note 127 is G8, from 127 /
    // 12 - 2 = 8 with remainder 7.
    const FormatCase cases[] = {
        {3, 0.1234f, "0.123"}, {3, -5.0f, "-5.000"}, {3, 9.999f, "10.00"}, {3, 99.94f, "99.9"},
        {3, 100.0f, " 100"},   {0, 12.5f, "  12"},   {0, -0.4f, "  -0"},   {6, 2.9f, "   2"},
        {6, -1.0f, "  -1"},    {1, 0.5f, "Off"},     {1, 0.50001f, "On"},  {12, 127.0f, "G8"},
        {12, 11.0f, "B-2"},    {12, 12.0f, "C-1"},   {8, 1999.0f, "1999"}, {TypeRegistry::kSyncedTime, 14.0f, "1/1  "},
        {TypeRegistry::kSyncedTime, 3.9f, "1/8 T"},   {10, 0.5f, " 500"},  {7, 3.0f, "1/8 T"},
    };
    TypeRegistry registry;
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.text, registry.format(c.index, c.plain)) << "index " << c.index << " plain " << c.plain;
}

TEST(ParamManagerText, DerivedTexts)
{
    TypeRegistry registry;
    char text[32];
    registry.setNormalized(0, 0.25f);
    registry.getNormalizedText(0, text);
    EXPECT_STREQ("0.250000", text);
    registry.setNormalized(0, 1.0f);
    registry.getNormalizedText(0, text);
    EXPECT_STREQ("1.000000", text);

    // The display text would be "  25"; the padding is removed at the front here, and at the end
    // for the note value below.
    registry.setPlain(0, 25.0f);
    registry.getDisplayNoSpaces(0, text, 8);
    EXPECT_STREQ("25", text);
    registry.setPlain(TypeRegistry::kSyncedTime, 5.0f);
    registry.getDisplayNoSpaces(TypeRegistry::kSyncedTime, text, 8);
    EXPECT_STREQ("1/8", text);
    std::memset(text, 'x', sizeof text);
    // With length 0 this method still writes a terminator, whereas formatValue leaves the buffer
    // alone.
    registry.getDisplayNoSpaces(0, text, 0);
    EXPECT_STREQ("", text);

    // The argument is normalized and is converted first: 0.6 of 0..100 is note 60, which is C3.
    registry.formatNormalized(12, text, 0.6f, 32);
    EXPECT_STREQ("C3", text);
    registry.formatNormalized(4, text, 1.0f, 32);
    EXPECT_STREQ("10000", text);
    std::memset(text, 'x', sizeof text);
    // Three bytes hold "10" and the terminator, so text[3] must keep its fill.
    registry.formatNormalized(4, text, 1.0f, 3);
    EXPECT_STREQ("10", text) << "never more than the caller's length";
    EXPECT_EQ('x', text[3]);
}

struct MillisecondCase
{
    float ms;
    int length;
    const char* text;
};

TEST(ParamManagerText, Milliseconds)
{
    // Below 1000 the text is whole milliseconds padded to three characters; from 1000 on it is
    // seconds with three decimals. 12345 becomes "12.345", which length 3 cuts to "12.".
    const MillisecondCase cases[] = {
        {250.0f, 8, "250"}, {12.3f, 8, " 12"}, {999.4f, 8, "999"},
        {1000.0f, 8, "1.000"}, {1500.0f, 8, "1.500"}, {12345.0f, 3, "12."},
    };
    TypeRegistry registry;
    for (const MillisecondCase& c : cases)
    {
        char text[16];
        std::memset(text, 'x', sizeof text);
        registry.formatMilliseconds(text, c.ms, c.length);
        EXPECT_STREQ(c.text, text) << c.ms;
        // length excludes the terminator here, as it does for getName, and the byte at
        // text[length] is set even when the text is shorter.
        EXPECT_EQ('\0', text[c.length]);
    }
}

struct SyncNameCase
{
    const char* text;
    bool found;
    float index;
};

TEST(ParamManagerText, ParseSyncName)
{
    // Spaces inside or around a name do not matter, but case does, so "1/8 t" fails. A character
    // directly behind a name, as in "1/16.x", spoils the match, while text after a run of three
    // spaces is ignored.
    const SyncNameCase cases[] = {
        {"1/8 T", true, 3},   {"1/8 t", false, -1},  {"1/8T", true, 3},    {"1/32", true, 0},
        {"1/1", true, 14},    {" 1/1  ", true, 14},  {"1/8. ", true, 7},   {"1/16.", true, 4},
        {"1/16.x", false, -1}, {"1/2   T", true, 11}, {"", false, -1},     {"1/4   junk", true, 8},
        {"1 / 4", true, 8},   {"1/64", false, -1},
    };
    TypeRegistry registry;
    for (const SyncNameCase& c : cases)
    {
        // The preset equals the expected index of the failing cases, so an unsuccessful search
        // must not leave a step number behind.
        float out = -1.0f;
        EXPECT_EQ(c.found, registry.parseSyncName(c.text, &out)) << '"' << c.text << '"';
        EXPECT_EQ(c.index, out) << '"' << c.text << '"';
    }
}

struct ParseCase
{
    int index;
    const char* text;
    float preset;
    bool result;
    float out;
};

TEST(ParamManagerText, ParseTextClampsAlsoOnFailure)
{
    // The number may have leading blanks and a trailing unit, and "nan" counts as parsed but lands
    // on the minimum. Note-value parameters accept only names, so "250" fails there and the preset
    // 9 stays, being inside 0..15.
    const ParseCase cases[] = {
        {5, "abc", 5.0f, false, 0.0f},       // no number: the preset is clamped into -60..0
        {5, "-12.5", 5.0f, true, -12.5f},    {5, "-100", 0.0f, true, -60.0f},
        {5, "  -3 dB", 0.0f, true, -3.0f},   {0, "12345678901", 0.0f, true, 100.0f},
        {0, "nan", 50.0f, true, 0.0f},       {0, "", 50.0f, false, 50.0f},
        {1, "1", 7.0f, false, 1.0f},         // switches never parse
        {7, "1/16T", 0.0f, true, 1.0f},      {7, "250", 9.0f, false, 9.0f},
        {8, "250", 0.0f, true, 250.0f},      {TypeRegistry::kSyncedTime, "1/8.", 0.0f, true, 7.0f},
        {TypeRegistry::kSyncedTime, "250", 0.0f, false, 0.0f},
        {TypeRegistry::kSyncedRate, "1/4", 0.0f, true, 6.0f}, // 14 - 8, inside 0.1..10
        {TypeRegistry::kSyncedRate, "1/32", 0.0f, true, 10.0f}, // 14 - 0 clamped to the maximum
        {9, "2.5", 0.0f, true, 2.5f},
    };
    TypeRegistry registry;
    for (const ParseCase& c : cases)
    {
        // out is input as well as output: when parsing fails, parseText clamps the value already
        // in it, so the preset decides the expected result.
        float out = c.preset;
        EXPECT_EQ(c.result, registry.parseText(c.index, c.text, &out)) << "index " << c.index << " '" << c.text << "'";
        EXPECT_EQ(c.out, out) << "index " << c.index << " '" << c.text << "'";
    }
}
} // namespace
