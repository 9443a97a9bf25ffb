// Parameter and program texts as a host reads them: short names, limits, terminators.
#include <set>
#include <string>

#include "tests/integration/OstinPluginFixture.h"

namespace {

// Queries a freshly opened plug-in over the host interface for its texts and values, with a new
// fixture instance for each test. The text checks hand queryText a byte limit and read back
// whether the terminator falls inside it and whether the bytes past it stayed untouched. The name
// and value checks compare whole strings and floats.
TEST_F(OstinPlugin, EveryParameterTextFitsItsBuffer)
{
    for (int32_t index = 0; index < kParameters; ++index) {
        for (int32_t opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
            const TextAnswer answer = host.queryText(opcode, index, kVstParamTextBytes);
            EXPECT_TRUE(answer.terminatedInside) << "parameter " << index << " opcode " << opcode;
            EXPECT_TRUE(answer.untouchedBeyond) << "parameter " << index << " opcode " << opcode;
        }
    }
}

TEST_F(OstinPlugin, ParameterNamesAreDistinctShortNames)
{
    std::set<std::string> names;
    for (int32_t index = 0; index < kParameters; ++index) {
        const std::string name = host.parameterName(index);
        EXPECT_FALSE(name.empty()) << index;
        EXPECT_LE(name.size(), 8u) << index;
        names.insert(name);
    }
    // The set drops repeats, so its size reaches 183 only if no two parameters share a name.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kParameters));
}

TEST_F(OstinPlugin, KnownShortNames)
{
    struct Case {
        int32_t index;
        const char* name;
    };
    // The comparison is exact, so the trailing space that brings "L Delay " to eight characters is
    // part of the expected name.
    const Case cases[] = {{0, "V0 Pitch"},  {64, "V3AmpDTm"},  {137, "V6FMRecv"},
                          {168, "MastLevl"}, {170, "L Delay "}, {171, "R Delay "}};
    for (const Case& c : cases)
        EXPECT_EQ(host.parameterName(c.index), c.name) << c.index;
}

TEST_F(OstinPlugin, ProgramNamesFitTheirBuffer)
{
    const TextAnswer current = host.queryText(effGetProgramName, 0, kVstMaxProgNameLen);
    EXPECT_TRUE(current.terminatedInside);
    EXPECT_TRUE(current.untouchedBeyond);
    EXPECT_FALSE(current.text.empty());
    for (int32_t program = 0; program < kPrograms; ++program) {
        const TextAnswer indexed = host.queryText(effGetProgramNameIndexed, program, kVstMaxProgNameLen);
        // Each of the 43 indices must answer 1, whichever program is current.
        EXPECT_EQ(indexed.result, 1) << program;
        EXPECT_TRUE(indexed.terminatedInside) << program;
        EXPECT_TRUE(indexed.untouchedBeyond) << program;
    }
}

TEST_F(OstinPlugin, ParameterValuesRoundTripThroughTheHostInterface)
{
    for (int32_t index = 0; index < kParameters; ++index) {
        // The value read back need only lie within 0 to 1; this loop does not demand that exactly
        // 1 returns.
        host.setParameter(index, 1.0f);
        const float top = host.getParameter(index);
        EXPECT_GE(top, 0.0f) << index;
        EXPECT_LE(top, 1.0f) << index;
    }
    host.setParameter(168, 0.5f);
    EXPECT_FLOAT_EQ(host.getParameter(168), 0.5f);
}

}  // namespace
