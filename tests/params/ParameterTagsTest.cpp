// Mapping between control tags and parameter indices of the shown voice.
#include "params/ParameterTags.h"

#include <gtest/gtest.h>

#include <climits>

using namespace ostin;

namespace
{
// Checks the conversion between control tags and parameter indices in both directions. Two tables
// pin single conversions, including values that pass through unchanged and inputs that give -1.
// The last test then walks the slots of each voice block from index to tag and back. The way back
// needs the voice as a second argument, because a slot's tag is the same for every voice.
struct TagCase
{
    int tag;
    int voice;
    int parameter;
};

TEST(ParameterTags, TagToParameter)
{
    const TagCase cases[] = {
        {194, 2, 47},   {187, 0, 0},     {206, 6, 139},  {188, 3, 61},   {202, 5, 115},
        {208, 4, 181},  {209, 0, 181},   {213, 0, 169},  {215, 0, 169},  {219, 6, 169},
        {220, 3, 176},  {0, 5, 0},       {182, 5, 182},  {168, 2, 168},  {183, 0, 183},
        {184, 0, 184},  {186, 3, 186},   {207, 1, 207},  {210, 0, 210},  {212, 0, 212},
        {221, 0, 221},  {223, 0, 223},   {-1, 0, -1},    {INT_MAX, 0, INT_MAX},
        {187, -1, -1},  {206, 7, -1},    {190, INT_MAX, -1}, // no such voice
    };
    for (const TagCase& c : cases)
        EXPECT_EQ(c.parameter, tagToParameter(c.tag, c.voice)) << "tag " << c.tag << " voice " << c.voice;
}

TEST(ParameterTags, ParameterToTag)
{
    // Inside the voice blocks the tag depends on the index modulo 20: indices 19 and 139 both give
    // 206. With a 32-bit int, INT_MAX % 20 is 7, so the largest index gives 194, the same tag as
    // index 47 = 2 * 20 + 7.
    const TagCase cases[] = {
        {194, 0, 47}, {187, 0, 0}, {206, 0, 19}, {206, 0, 139}, {188, 0, 121},
        {187, 0, 140}, {-1, 0, -1}, {-1, 0, INT_MIN}, {187 + INT_MAX % 20, 0, INT_MAX},
    };
    for (const TagCase& c : cases)
        EXPECT_EQ(c.tag, parameterToTag(c.parameter)) << "parameter " << c.parameter;
}

TEST(ParameterTags, VoiceSlotsRoundTripForEveryVoice)
{
    for (int voice = 0; voice < kVoiceCount; ++voice)
        for (int k = 0; k < kVoiceBlockSize; ++k)
        {
            const int index = voiceParameter(voice, k);
            EXPECT_EQ(voiceSlotTag(k), parameterToTag(index));
            EXPECT_EQ(index, tagToParameter(parameterToTag(index), voice));
        }
    EXPECT_EQ(kTagVoiceSlotLast, voiceSlotTag(kVoiceAmReceive));
    EXPECT_EQ(kTagSoloLast, 219);
}
} // namespace
